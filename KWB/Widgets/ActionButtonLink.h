#pragma once
// The link between a button and its action, shared by the action-bound
// buttons: for a checkable action the action's toggled() drives the
// button's setChecked() and the button's toggled() the action's
// setChecked(), so each follows the other; for any other action the
// button's clicked() calls the action's trigger(). Unlinking removes both
// kinds (removing a link that was never made is harmless).

class QAbstractButton;
class QAction;

namespace Corvanta {
namespace KWB {

void LinkButtonToAction(QAbstractButton* button, QAction* action, bool checkable);
void UnlinkButtonFromAction(QAbstractButton* button, QAction* action);

} // namespace KWB
} // namespace Corvanta
