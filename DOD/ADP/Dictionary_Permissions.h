#pragma once
// The permissions dictionary of the document (the catalog's "Perms"): the
// signatures that restrict changes ("DocMDP") and grant usage rights ("UR",
// "UR3"), each bound unread until used.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Permissions(F)                                                                      \
    F(Dictionary_SignaturePtr, m_DocMDP, "DocMDP", Kit::Ref())                                                         \
    F(Dictionary_SignaturePtr, m_UR, "UR", Kit::Ref())                                                                 \
    F(Dictionary_SignaturePtr, m_UR3, "UR3", Kit::Ref())

class Dictionary_Permissions : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Permissions, DictionaryBase, CORVANTA_FIELDS_Dictionary_Permissions)
};

using Dictionary_PermissionsPtr = Dictionary_Permissions::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
