#include "DOD/ADP/Memory/AutoLockPtr.h"

#include "DOD/ADP/Document.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

AutoLockPtr::AutoLockPtr(const SwapablePtrBase& reference)
{
    SwapableRef* record = reference.GetRef();
    // Direct objects are never swapped: nothing to pin.
    if (!record || record->objNum == 0)
        return;
    if (record->lockCount == 0xFFFF)
        throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
    AssignRef(record);
    ++record->lockCount;
}

AutoLockPtr::~AutoLockPtr()
{
    SwapableRef* record = m_ref;
    if (!record)
        return;
    if (record->lockCount > 0 && --record->lockCount == 0 && record->hasRetired && record->document)
        record->document->ReleaseRetired(record);
}

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
