#pragma once
// Actions of the document access layer: what a link, a bookmark or the open
// action does. An action keeps its typed action dictionary and gives it back
// for storing, so an action read from one place can be stored in another
// unchanged.
//
// Go-to and remote go-to actions give their destination /D as a
// destination value (local for go-to, remote for remote go-to).

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Destination.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Action {
public:
    using Ptr = std::shared_ptr<Action>;
    using ConstPtr = std::shared_ptr<const Action>;

    // The action object for the dictionary's kind. ERR_WRONG_PARAM for an
    // empty reference; ERR_INCONSISTENCY (the kind as extra value) for a
    // kind the system does not know.
    static Ptr Create(ADP::Dictionary_ActionPtr action, Core::Ptr core);
    virtual ~Action();

    ADP::Dictionary_Action::S GetType() const;
    // The action dictionary, for storing under /A or /OpenAction.
    virtual ADP::Dictionary_ActionPtr MakeADPObject() const;

protected:
    Action(ADP::Dictionary_ActionPtr action, Core::Ptr core);

    ADP::Dictionary_ActionPtr m_Action;
    Core::Ptr m_Core;
};

class GoToAction : public Action {
public:
    using Ptr = std::shared_ptr<GoToAction>;

    // /D as a local destination; empty when the action has none.
    Destination::Ptr GetDestination() const;

protected:
    friend class Action;
    using Action::Action;
};

class RemoteGoToAction : public Action {
public:
    using Ptr = std::shared_ptr<RemoteGoToAction>;

    // /D as a remote destination; empty when the action has none.
    Destination::Ptr GetDestination() const;

protected:
    friend class Action;
    using Action::Action;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
