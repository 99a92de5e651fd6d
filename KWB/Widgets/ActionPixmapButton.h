#pragma once
// An image button bound to a user command (Action.h), as
// ActionButtonBinding (ActionButtonLink.h) binds one: a checkable action and
// the button keep each other's checked state through toggled()/setChecked()
// both ways, and for any other action a click calls the action's trigger().
//
// It has no mode manager and ignores mode changes itself: the action's table
// reaches it through the action's enabled state. SetAction rebinds it at any
// time.

#include "KWB/Widgets/ActionButtonLink.h"
#include "KWB/Widgets/PixmapButton.h"

namespace Corvanta {
namespace KWB {

class Action;

class ActionPixmapButton : public PixmapButton, private ActionButtonBinding {
    Q_OBJECT

public:
    ActionPixmapButton(Action* action, const QString& imageName, int width, int height, QWidget* parent = nullptr);
    ActionPixmapButton(Action* action, const QString& imageName, int width, int height, const QString& text,
                       QWidget* parent = nullptr);
    ~ActionPixmapButton() override;

    // The action must not be null.
    void SetAction(Action* action);
    Action* GetAction() const { return GetBoundAction(); }

    // Plain QWidget::setEnabled / setDisabled; the action may change the
    // state again on its next change.
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetDisabled(bool disabled) { setDisabled(disabled); }

    // Does nothing: the button follows its action.
    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;
};

} // namespace KWB
} // namespace Corvanta
