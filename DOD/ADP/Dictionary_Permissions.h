#pragma once
// The permissions dictionary of the document (the signatures that restrict changes).
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Permissions(F)

class Dictionary_Permissions : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Permissions, DictionaryBase, CORVANTA_FIELDS_Dictionary_Permissions)
};

using Dictionary_PermissionsPtr = Dictionary_Permissions::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
