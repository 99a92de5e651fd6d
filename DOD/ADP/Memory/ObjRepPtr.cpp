#include "DOD/ADP/Memory/ObjRepPtr.h"

#include "DOD/ADP/Document.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

ObjRepPtr::ObjRepPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum)
    : RefPtr(document, objNum, genNum)
{
}

ObjRepPtr::ObjRepPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                     const SwapablePtrBase& reference)
{
    SwapableRef* record = reference.GetRef();
    // A record already indirect belongs to an object that has a number.
    if (!document || !record || record->objNum != 0 || objNum == 0 || genNum == 0xFFFF)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    AssignRef(record);
    record->modified = true;
    record->document = document;
    record->objNum = objNum;
    record->genNum = genNum;
}

namespace {

// 0: loaded and unpinned, 1: loaded and pinned, 2: not loaded, 3: no record.
int Group(const SwapableRef* record)
{
    if (!record)
        return 3;
    if (!record->object)
        return 2;
    return record->lockCount ? 1 : 0;
}

} // namespace

bool ObjRepPtr::Compare(const ObjRepPtr& a, const ObjRepPtr& b) noexcept
{
    const SwapableRef* ra = a.GetRef();
    const SwapableRef* rb = b.GetRef();
    const int ga = Group(ra);
    const int gb = Group(rb);
    if (ga != gb)
        return ga < gb;
    if (ga == 0)
        return ra->useStamp < rb->useStamp;
    return false;
}

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
