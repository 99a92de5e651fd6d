#pragma once
// An object reference of the structure tree: a content item that is a whole
// object (an annotation, an XObject) on a page. "Type" and the page are held;
// the entry naming the object ("Obj") is kept as read, unbound, so that the
// object keeps its own class wherever its real holder reads it.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_ObjectReference(F)                                                                  \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Dictionary_PagePtr, m_Pg, "Pg", Kit::Ref())

class Dictionary_ObjectReference : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_ObjectReference, DictionaryBase, CORVANTA_FIELDS_Dictionary_ObjectReference)
};

using Dictionary_ObjectReferencePtr = Dictionary_ObjectReference::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
