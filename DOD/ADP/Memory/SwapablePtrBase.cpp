#include "DOD/ADP/Memory/SwapablePtrBase.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

COS::ObjectNumber SwapablePtrBase::GetObjNum() const
{
    if (!m_ref)
        throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
    return m_ref->objNum;
}

COS::GenerationNumber SwapablePtrBase::GetGenNum() const
{
    if (!m_ref)
        throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
    return m_ref->genNum;
}

bool SwapablePtrBase::IsIndirect() const
{
    if (!m_ref)
        throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
    return m_ref->objNum != 0;
}

bool SwapablePtrBase::IsDirect() const
{
    if (!m_ref)
        throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
    return m_ref->objNum == 0;
}

void SwapablePtrBase::LoadObject(CreatorFunc creator) const
{
    if (!m_ref || m_ref->objNum == 0 || m_ref->object || !m_ref->document || !creator)
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    // Hold the record: the creator may reach references that let go of it.
    SwapablePtrBase hold;
    hold.AssignRef(m_ref);
    SwapableRef* record = m_ref;
    Document& document = *record->document;
    COS::ObjectPtr raw = document.LoadCOSObject(record->objNum, record->genNum, record->modified);
    std::unique_ptr<Swapable> object;
    {
        // The raw object is this call's own and goes with it: a typed stream
        // takes its data instead of a copy.
        const StreamBase::DataHandOver handOver(*raw);
        object.reset(creator(document, raw));
    }
    if (!object)
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    if (record->object) {
        // Reading the object's own entries loaded it already through another
        // reference: keep that one.
        return;
    }
    record->object = object.release();
    document.OnObjectLoaded(record);
}

void SwapablePtrBase::OnSetNew() const
{
    if (!m_ref || m_ref->objNum == 0 || !m_ref->document)
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    m_ref->document->BackupObject(m_ref, Document::OP_MODIFY);
}

void SwapablePtrBase::MarkModified(CreatorFunc creator) const
{
    if (!m_ref || m_ref->objNum == 0)
        return;
    OnSetNew();
    if (m_ref->modified)
        return;
    IncTimeStamp();
    if (!m_ref->object)
        LoadObject(creator);
    m_ref->modified = true;
}

void SwapablePtrBase::Reset(Swapable* object)
{
    ReleaseRef();
    if (object) {
        RefPtr fresh(object);
        AssignRef(fresh.GetRef());
    }
}

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
