#pragma once
// The sort order of a portable collection: the field names to sort by and
// the direction of each, each given as one value or as an array.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CollectionSort(F)                                                                   \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref(Kit::Check))                                                                         \
    F(Array<NamePtr>::Ptr, m_SArray, "S", Kit::Ref(Kit::Check))                                                        \
    F(Boolean::Ptr, m_A, "A", Kit::Ref(Kit::Check))                                                                    \
    F(Array<Boolean::Ptr>::Ptr, m_AArray, "A", Kit::Ref(Kit::Check))

class Dictionary_CollectionSort : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CollectionSort, DictionaryBase, CORVANTA_FIELDS_Dictionary_CollectionSort)
};

using Dictionary_CollectionSortPtr = Dictionary_CollectionSort::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
