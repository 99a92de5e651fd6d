#pragma once
// The lock of a signature field ("Lock"): which fields signing the field
// locks. It holds the names as read and applies nothing. The "Fields" array
// of field names is kept as read and written back with the other entries the
// class does not hold.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SignatureFieldLock(F)                                                               \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Action, "Action", Kit::Ref())

class Dictionary_SignatureFieldLock : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SignatureFieldLock, DictionaryBase, CORVANTA_FIELDS_Dictionary_SignatureFieldLock)
};

using Dictionary_SignatureFieldLockPtr = Dictionary_SignatureFieldLock::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
