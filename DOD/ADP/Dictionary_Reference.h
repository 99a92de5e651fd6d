#pragma once
// The reference dictionary of a reference XObject: the file ("F"), the page of
// it the form stands for ("Page", a page number or a page label, each read
// at once through a reference to learn which) and the file's identifier
// ("ID"). A file given as a string and a "Page" of another kind are kept as
// read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Reference(F)                                                                        \
    F(Dictionary_FileSpecificationPtr, m_F, "F", Kit::Ref())                                                           \
    F(IntegerPtr, m_PageNumber, "Page", Kit::Ref(Kit::Check))                                                          \
    F(TextStringPtr, m_PageLabel, "Page", Kit::Ref(Kit::Check))                                                        \
    F(Array<ByteString::Ptr>::Ptr, m_ID, "ID", Kit::Ref())

class Dictionary_Reference : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Reference, DictionaryBase, CORVANTA_FIELDS_Dictionary_Reference)
};

using Dictionary_ReferencePtr = Dictionary_Reference::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
