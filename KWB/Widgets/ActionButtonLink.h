#pragma once
// The link between a button and its action, shared by the action-bound
// buttons: for a checkable action the action's toggled() drives the
// button's setChecked() and the button's toggled() the action's
// setChecked(), so each follows the other; for any other action the
// button's clicked() calls the action's trigger(). Unlinking removes both
// kinds (removing a link that was never made is harmless).

//
// ActionButtonBinding is what the image buttons and the side panels' tool
// buttons keep of their action: the button takes the action's enabled,
// checkable and checked states, follows its changed() signal (an action
// turning checkable or plain switches the button between toggling and
// triggering), and holds the action among its own actions, so its shortcut
// works while the button has the focus. Binding again drops every link to
// the previous action. The action is not owned; a button that outlives its
// action keeps its last state.

#include <QMetaObject>
#include <QPointer>

class QAbstractButton;
class QAction;

namespace Corvanta {
namespace KWB {

class Action;

void LinkButtonToAction(QAbstractButton* button, QAction* action, bool checkable);
void UnlinkButtonFromAction(QAbstractButton* button, QAction* action);

class ActionButtonBinding {
public:
    // Nothing for a null action.
    void Bind(QAbstractButton* button, Action* action);
    Action* GetBoundAction() const { return m_action; }

private:
    void Follow(QAbstractButton* button);

    QPointer<Action> m_action;
    QMetaObject::Connection m_changed;
};

} // namespace KWB
} // namespace Corvanta
