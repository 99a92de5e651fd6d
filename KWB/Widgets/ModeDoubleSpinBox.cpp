/*
 * Applies the interaction mode's properties to a double spin box, and in the action-bound kind
 * forwards the text of each new value to an action. Without an action that second kind connects
 * nothing and behaves as an ordinary spin box.
 */
#include "KWB/Widgets/ModeDoubleSpinBox.h"

#include "KWB/Actions/Action.h"

namespace Corvanta {
namespace KWB {

ModeDoubleSpinBox::ModeDoubleSpinBox(ModeManager* manager, QWidget* parent)
    : QDoubleSpinBox(parent), ModeObjectItem(manager)
{
    RegisterInteractionModeMetaTypes();
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

ModeDoubleSpinBox::~ModeDoubleSpinBox() = default;

void ModeDoubleSpinBox::SetInteractionMode(const DocumentInteractionMode& mode,
                                           const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

ActionDoubleSpinBox::ActionDoubleSpinBox(Action* action, QWidget* parent)
    : ModeDoubleSpinBox(nullptr, parent), m_action(action)
{
    if (!action)
        return;
    // textChanged is emitted with every new value, carrying the shown text.
    connect(this, &QDoubleSpinBox::textChanged, this, &ActionDoubleSpinBox::ValueChanged);
    addAction(action);
}

ActionDoubleSpinBox::~ActionDoubleSpinBox() = default;

void ActionDoubleSpinBox::SetInteractionMode(const DocumentInteractionMode& mode,
                                             const DocumentInteractionSubMode& subMode)
{
    // This emits the signal declared by ActionDoubleSpinBox, which hides the base's signal of the
    // same name; a connection made to the base's signal does not receive it.
    emit InteractionModeChanged(mode, subMode);
}

void ActionDoubleSpinBox::ValueChanged(const QString& text)
{
    if (m_action)
        m_action->TriggerWithText(text);
}

} // namespace KWB
} // namespace Corvanta
