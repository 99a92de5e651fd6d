/*
 * Lets a combo box take its properties from the current interaction mode, and lets a second kind
 * pass each new choice on to an action. The action-bound box has no manager; its index changes run
 * through CurrentIndexChangedSlot into the action.
 */
#include "KWB/Widgets/ModeComboBox.h"

#include "KWB/Actions/Action.h"

namespace Corvanta {
namespace KWB {

ModeComboBox::ModeComboBox(ModeManager* manager, QWidget* parent) : QComboBox(parent), ModeObjectItem(manager)
{
    RegisterInteractionModeMetaTypes();
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

ModeComboBox::~ModeComboBox() = default;

void ModeComboBox::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    // The properties are written before the signal, so listeners already see the box in its new
    // state.
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

ActionComboBox::ActionComboBox(Action* action, QWidget* parent) : ModeComboBox(nullptr, parent), m_action(action)
{
    if (!action)
        return;
    // The index signal carries the item's text as the chosen item's.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { CurrentIndexChangedSlot(itemText(index)); });
    addAction(action);
}

ActionComboBox::~ActionComboBox() = default;

void ActionComboBox::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    emit InteractionModeChanged(mode, subMode);
}

// Index changes made by the program arrive here too: clearing a filled box gives index -1, whose
// item text is empty, and still triggers the action.
void ActionComboBox::CurrentIndexChangedSlot(const QString& text)
{
    if (m_action)
        m_action->TriggerWithText(text);
}

} // namespace KWB
} // namespace Corvanta
