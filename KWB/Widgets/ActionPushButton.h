#pragma once
// The kit's standard push button (ModePushButton.h, built without a mode
// manager) bound to a user command (Action.h). It mirrors the action both
// ways as the image buttons do: a checkable action and the button keep each
// other's checked state through toggled()/setChecked(), and for any other
// action a click calls trigger(); the action is added to the button's own
// actions.
//
// It follows the modes through its action: the action's Enabled(bool) goes
// to SetEnabled, which keeps the button disabled while the action's table
// says "enabled" = "false" for the mode manager's current key, and the
// action's InteractionModeChanged makes the button write the action's row
// for that key onto itself, then emit its own InteractionModeChanged.
// SetAction rebinds it, dropping every link to the previous action.

#include "KWB/Widgets/ModePushButton.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

class Action;

class ActionPushButton : public ModePushButton {
    Q_OBJECT

public:
    explicit ActionPushButton(Action* action, QWidget* parent = nullptr);
    ActionPushButton(Action* action, const QString& text, QWidget* parent = nullptr);
    ~ActionPushButton() override;

    // The action must not be null.
    void SetAction(Action* action);
    Action* GetAction() const { return m_action; }

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

public slots:
    void SetEnabled(bool enabled) override;
    void SetInteractionModeSlot(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

private:
    QPointer<Action> m_action;
};

} // namespace KWB
} // namespace Corvanta
