#pragma once
// An article thread: its first bead and its information dictionary. /Type,
// when present, must be /Thread; /Thread is always written. The bead
// chain is not followed while reading. Until beads have a class of their
// own, /F is kept as read and written back.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Thread(F) \
    F(Dictionary_DocumentInformationPtr, m_I, "I", Kit::Ref())

class Dictionary_Thread : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Thread, DictionaryBase, CORVANTA_FIELDS_Dictionary_Thread, Kit::TypeName("Thread"))
};

using Dictionary_ThreadPtr = Dictionary_Thread::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
