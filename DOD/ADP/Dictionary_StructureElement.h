#pragma once
// A structure element of a tagged document: its structure type, its parent
// (the root or another element), its identifier, its page, one kid, its
// attribute stream and class name, its revision and its texts. "Type", when
// present, must be /StructElem; it is always written.
//
// A single kid ("K") is held by the member of its kind: a number as a
// marked-content identifier; a dictionary as a structure element, a
// marked-content reference or an object reference. A kid given by reference
// is bound by the one member its object's /Type names (/StructElem or none:
// element, /MCR: marked-content reference, /OBJR: object reference), told
// from the skeleton that checking reads; a parent ("P") given by reference
// is bound by the root member when its /Type is /StructTreeRoot, else by the
// element member; so no object is bound to two classes. A direct dictionary
// kid is read by every class that takes it, and the last written stands.
// Nothing loads the typed objects behind these references: they are held
// and written back as read, and walks over the tree go through ChainWalk.
//
// What no member holds is kept as read: an array of kids, attribute
// dictionaries and arrays, an array of class names, unknown keys.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_MarkedContentReference.h"
#include "DOD/ADP/Dictionary_ObjectReference.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_StructureTreeRoot;

#define CORVANTA_FIELDS_Dictionary_StructureElement(F)                                                                 \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(Memory::SwapablePtr<Dictionary_StructureTreeRoot>, m_PRoot, "P", Kit::Ref())                                     \
    F(Ptr, m_P, "P", Kit::Ref())                                                                                       \
    F(ByteString::Ptr, m_ID, "ID", Kit::Ref())                                                                         \
    F(Dictionary_PagePtr, m_Pg, "Pg", Kit::Ref())                                                                      \
    F(Ptr, m_K, "K", Kit::Ref(Kit::Check))                                                                             \
    F(IntegerPtr, m_KMCID, "K", Kit::Ref(Kit::Check))                                                                  \
    F(Dictionary_MarkedContentReferencePtr, m_KMCR, "K", Kit::Ref(Kit::Check))                                         \
    F(Dictionary_ObjectReferencePtr, m_KOBJR, "K", Kit::Ref(Kit::Check))                                               \
    F(StreamPtr, m_A, "A", Kit::Ref(Kit::Check))                                                                       \
    F(NamePtr, m_C, "C", Kit::Ref(Kit::Check))                                                                         \
    F(IntegerPtr, m_R, "R", Kit::Ref())                                                                                \
    F(StringPtr, m_T, "T", Kit::Ref())                                                                                 \
    F(StringPtr, m_Lang, "Lang", Kit::Ref())                                                                           \
    F(StringPtr, m_Alt, "Alt", Kit::Ref())                                                                             \
    F(StringPtr, m_E, "E", Kit::Ref())                                                                                 \
    F(StringPtr, m_ActualText, "ActualText", Kit::Ref())

class Dictionary_StructureElement : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_StructureElement, DictionaryBase, CORVANTA_FIELDS_Dictionary_StructureElement,
                         Kit::TypeName("StructElem"))
    // Leaves a kid or parent given by reference bound to one class only.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_StructureElementPtr = Dictionary_StructureElement::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
