#pragma once
// A portable collection: how a viewer presents the document's attachments
// (schema, initial document, view and sort order). Nothing is tested.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CollectionSchema.h"
#include "DOD/ADP/Dictionary_CollectionSort.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Collection(F)                                                                       \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Dictionary_CollectionSchemaPtr, m_Schema, "Schema", Kit::Ref())                                                  \
    F(ByteString::Ptr, m_D, "D", Kit::Ref())                                                                           \
    F(NamePtr, m_View, "View", Kit::Ref())                                                                             \
    F(Dictionary_CollectionSortPtr, m_Sort, "Sort", Kit::Ref())

class Dictionary_Collection : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Collection, DictionaryBase, CORVANTA_FIELDS_Dictionary_Collection)
};

using Dictionary_CollectionPtr = Dictionary_Collection::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
