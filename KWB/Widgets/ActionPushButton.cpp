#include "KWB/Widgets/ActionPushButton.h"

#include "KWB/Actions/Action.h"
#include "KWB/Widgets/ActionButtonLink.h"

namespace Corvanta {
namespace KWB {

ActionPushButton::ActionPushButton(Action* action, QWidget* parent) : ActionPushButton(action, QString(), parent) {}

ActionPushButton::ActionPushButton(Action* action, const QString& text, QWidget* parent)
    : ModePushButton(text, nullptr, parent)
{
    SetAction(action);
}

ActionPushButton::~ActionPushButton() = default;

void ActionPushButton::SetAction(Action* action)
{
    if (!action)
        return;
    if (m_action) {
        UnlinkButtonFromAction(this, m_action);
        disconnect(m_action, &Action::Enabled, this, &ActionPushButton::SetEnabled);
        disconnect(m_action, &Action::InteractionModeChanged, this, &ActionPushButton::SetInteractionModeSlot);
        removeAction(m_action);
    }
    m_action = action;
    SetEnabled(action->isEnabled());
    setCheckable(action->isCheckable());
    if (action->isCheckable())
        setChecked(action->isChecked());
    LinkButtonToAction(this, action, action->isCheckable());
    connect(action, &Action::Enabled, this, &ActionPushButton::SetEnabled);
    connect(action, &Action::InteractionModeChanged, this, &ActionPushButton::SetInteractionModeSlot);
    addAction(action);
}

void ActionPushButton::SetEnabled(bool enabled)
{
    if (m_action && m_action->IsDisabledByMode())
        enabled = false;
    QWidget::setEnabled(enabled);
}

void ActionPushButton::SetInteractionMode(const DocumentInteractionMode& mode,
                                          const DocumentInteractionSubMode& subMode)
{
    if (m_action)
        ApplyModeProperties(this, m_action->GetModeBehaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

void ActionPushButton::SetInteractionModeSlot(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    SetInteractionMode(mode, subMode);
}

} // namespace KWB
} // namespace Corvanta
