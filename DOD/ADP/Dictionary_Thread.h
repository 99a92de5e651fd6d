#pragma once
// An article thread: its first bead and its information dictionary. /Type,
// when present, must be /Thread; /Thread is always written. The bead
// chain is not followed while reading.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Bead;

#define CORVANTA_FIELDS_Dictionary_Thread(F)                                                                           \
    F(Memory::SwapablePtr<Dictionary_Bead>, m_F, "F", Kit::Ref())                                                      \
    F(Dictionary_DocumentInformationPtr, m_I, "I", Kit::Ref())

class Dictionary_Thread : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Thread, DictionaryBase, CORVANTA_FIELDS_Dictionary_Thread, Kit::TypeName("Thread"))
};

using Dictionary_ThreadPtr = Dictionary_Thread::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
