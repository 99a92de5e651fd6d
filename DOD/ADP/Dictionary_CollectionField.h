#pragma once
// One column of a portable collection's schema: its data kind, display
// name, order, visibility and editability. Nothing is tested or converted.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CollectionField(F)                                                                  \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(TextStringPtr, m_N, "N", Kit::Ref())                                                                             \
    F(IntegerPtr, m_O, "O", Kit::Ref())                                                                                \
    F(Boolean::Ptr, m_V, "V", Kit::Ref())                                                                              \
    F(Boolean::Ptr, m_E, "E", Kit::Ref())

class Dictionary_CollectionField : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CollectionField, DictionaryBase, CORVANTA_FIELDS_Dictionary_CollectionField)
};

using Dictionary_CollectionFieldPtr = Dictionary_CollectionField::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
