#include "DOD/ADP/Memory/RefPtr.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

RefPtr::RefPtr(Swapable* object)
{
    if (!object)
        return;
    // The object is the record's from the call on: when no memory can be
    // had for the record, it goes with the failure rather than leak.
    try {
        m_ref = new SwapableRef;
    } catch (...) {
        delete object;
        throw;
    }
    m_ref->refCount = 1;
    m_ref->object = object;
}

RefPtr::RefPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum)
{
    if (!document || objNum == 0 || genNum == 0xFFFF)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_ref = new SwapableRef;
    m_ref->refCount = 1;
    m_ref->objNum = objNum;
    m_ref->genNum = genNum;
    m_ref->document = document;
    m_ref->useStamp = document->NextUseStamp();
}

RefPtr::RefPtr(const RefPtr& other) noexcept
{
    AssignRef(other.m_ref);
}

RefPtr& RefPtr::operator=(const RefPtr& other) noexcept
{
    AssignRef(other.m_ref);
    return *this;
}

RefPtr::~RefPtr()
{
    SwapableRef* record = m_ref;
    m_ref = nullptr;
    Release(record);
}

void RefPtr::Release(SwapableRef* record) noexcept
{
    if (!record || record->refCount <= 0)
        return;
    if (--record->refCount == 0) {
        delete record->object;
        delete record;
    }
}

void RefPtr::AssignRef(SwapableRef* record) noexcept
{
    if (record == m_ref)
        return;
    // Count the new record first: releasing the old one may free an object
    // that holds the last other count of the new record.
    if (record)
        ++record->refCount;
    SwapableRef* old = m_ref;
    m_ref = record;
    Release(old);
}

void RefPtr::ReleaseRef() const
{
    if (!m_ref)
        return;
    if (m_ref->refCount <= 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    SwapableRef* record = m_ref;
    m_ref = nullptr;
    Release(record);
}

void RefPtr::IncTimeStamp() const
{
    if (!m_ref)
        throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
    if (m_ref->objNum == 0)
        return;
    if (!m_ref->document)
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    m_ref->useStamp = m_ref->document->NextUseStamp();
}

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
