#include "DOD/DAL/Action.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The destination of a go-to kind from its three forms of /D.
Destination::Ptr WrapDestination(bool remote, const ADP::DestinationPtr& array, const ADP::NamePtr& name,
                                 const ADP::ByteString::Ptr& string, const Core::Ptr& core)
{
    if (!array.IsEmpty())
        return std::make_shared<Destination>(remote, array, core);
    if (!name.IsEmpty())
        return std::make_shared<Destination>(remote, name, core);
    if (!string.IsEmpty())
        return std::make_shared<Destination>(remote, string, core);
    return Destination::Ptr();
}

} // namespace

Action::Action(ADP::Dictionary_ActionPtr action, Core::Ptr core) : m_Action(std::move(action)), m_Core(std::move(core))
{
}

Action::~Action() = default;

Action::Ptr Action::Create(ADP::Dictionary_ActionPtr action, Core::Ptr core)
{
    if (action.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::Dictionary_Action::S kind = action->m_S;
    switch (kind) {
    case ADP::Dictionary_Action::S_GOTO:
        return Ptr(new GoToAction(std::move(action), std::move(core)));
    case ADP::Dictionary_Action::S_GOTO_R:
        return Ptr(new RemoteGoToAction(std::move(action), std::move(core)));
    case ADP::Dictionary_Action::S_UNKNOWN:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(kind));
    default:
        return Ptr(new Action(std::move(action), std::move(core)));
    }
}

ADP::Dictionary_Action::S Action::GetType() const
{
    return m_Action->m_S;
}

ADP::Dictionary_ActionPtr Action::MakeADPObject() const
{
    return m_Action;
}

Destination::Ptr GoToAction::GetDestination() const
{
    ADP::Memory::AutoLockPtr pin(m_Action);
    return WrapDestination(false, m_Action->m_GoTo_D, m_Action->m_GoTo_DName, m_Action->m_GoTo_DString, m_Core);
}

Destination::Ptr RemoteGoToAction::GetDestination() const
{
    ADP::Memory::AutoLockPtr pin(m_Action);
    return WrapDestination(true, m_Action->m_GoToR_D, m_Action->m_GoToR_DName, m_Action->m_GoToR_DString, m_Core);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
