#include "KWB/Widgets/ActionLabel.h"

#include "KWB/Actions/Action.h"

namespace Corvanta {
namespace KWB {

ActionLabel::ActionLabel(const QString& text, Action* action, QWidget* parent) : Label(text, parent), m_action(action)
{
    if (!action)
        return;
    setEnabled(action->isEnabled());
    connect(action, &Action::Enabled, this, &ActionLabel::setEnabled);
}

ActionLabel::~ActionLabel() = default;

void ActionLabel::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
}

} // namespace KWB
} // namespace Corvanta
