#pragma once
// An image button bound to a user command (Action.h): it takes the action's
// enabled, checkable and checked states and follows the action's changed()
// signal; a checkable action and the button keep each other's checked state
// through toggled()/setChecked() both ways, and for any other action a click
// calls the action's trigger(). The action is added to the button's own
// actions, so its shortcut works while the button has the focus.
//
// It has no mode manager and ignores mode changes itself: the action's table
// reaches it through the action's enabled state. SetAction rebinds it at any
// time, dropping every link to the previous action (which also leaves the
// button's actions); an action turning checkable or plain later switches the
// button between toggling and triggering. The action is not owned; a button
// that outlives its action keeps its last state.

#include "KWB/Widgets/PixmapButton.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

class Action;

class ActionPixmapButton : public PixmapButton {
    Q_OBJECT

public:
    ActionPixmapButton(Action* action, const QString& imageName, int width, int height, QWidget* parent = nullptr);
    ActionPixmapButton(Action* action, const QString& imageName, int width, int height, const QString& text,
                       QWidget* parent = nullptr);
    ~ActionPixmapButton() override;

    // The action must not be null.
    void SetAction(Action* action);
    Action* GetAction() const { return m_action; }

    // Plain QWidget::setEnabled / setDisabled; the action may change the
    // state again on its next change.
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetDisabled(bool disabled) { setDisabled(disabled); }

    // Does nothing: the button follows its action.
    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

private slots:
    void OnActionChanged();

private:
    QPointer<Action> m_action;
};

} // namespace KWB
} // namespace Corvanta
