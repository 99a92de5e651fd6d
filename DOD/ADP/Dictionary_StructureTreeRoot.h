#pragma once
// The root of a tagged document's logical structure tree: its top element
// or array of top elements ("K", one member per form), the next key of the
// parent tree and the class map (typed as a user property; its class
// entries are kept as read). Its /Type is required and must be
// /StructTreeRoot: Create refuses a dictionary without it, and reading one
// fails with ERR_PDF_OBJECT_DAMAGED (another name: ERR_PDF_SYNTAX). The ID
// tree, the parent tree, the role map and everything else not listed are
// kept as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_StructureElement.h"
#include "DOD/ADP/Dictionary_UserProperty.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_StructureTreeRoot(F)                                                                \
    F(Dictionary_StructureElementPtr, m_K, "K", Kit::Ref(Kit::Check))                                                  \
    F(Array<Dictionary_StructureElementPtr>::Ptr, m_Kids, "K", Kit::Ref(Kit::Check))                                   \
    F(IntegerPtr, m_ParentTreeNextKey, "ParentTreeNextKey", Kit::Ref())                                                \
    F(Dictionary_UserPropertyPtr, m_ClassMap, "ClassMap", Kit::Ref())

class Dictionary_StructureTreeRoot : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_StructureTreeRoot, DictionaryBase, CORVANTA_FIELDS_Dictionary_StructureTreeRoot,
                         Kit::RequiredTypeName("StructTreeRoot"))
};

using Dictionary_StructureTreeRootPtr = Dictionary_StructureTreeRoot::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
