#pragma once
// An article thread.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /Thread; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Thread(F)

class Dictionary_Thread : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Thread, DictionaryBase, CORVANTA_FIELDS_Dictionary_Thread,
                         Kit::NameCheck("Type", "Thread", false, false))
};

using Dictionary_ThreadPtr = Dictionary_Thread::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
