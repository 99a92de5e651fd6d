#include "KWB/Widgets/ActionGroup.h"

#include "KWB/Model/DebugLogger.h"

#include <QAction>

namespace Corvanta {
namespace KWB {

ActionGroup::ActionGroup(QObject* parent) : QObject(parent) {}

ActionGroup::~ActionGroup() = default;

void ActionGroup::AddAction(QAction* action)
{
    if (!action)
        return;
    if (!action->isCheckable()) {
        KWB_LOG << Message("Tried to group uncheckable action:") << Message(action->objectName());
        return;
    }
    m_actions.emplace_back(action);
    connect(action, &QAction::toggled, this, &ActionGroup::ActionToggled);
}

void ActionGroup::RemoveAction(QAction* action)
{
    for (auto member = m_actions.begin(); member != m_actions.end(); ++member) {
        if (action && *member == action) {
            m_actions.erase(member);
            disconnect(action, &QAction::toggled, this, &ActionGroup::ActionToggled);
            return;
        }
    }
    KWB_LOG << Message("Action:") << Message(action ? action->objectName() : QString())
            << Message(",is not a part of a group");
}

void ActionGroup::SetExclusive(bool exclusive)
{
    m_exclusive = exclusive;
    if (!exclusive)
        return;
    // Only recorded actions that are still checked count: one unchecked
    // since it was recorded is not turned on again.
    std::vector<QPointer<QAction>> checked;
    for (const QPointer<QAction>& action : m_checked)
        if (action && action->isChecked())
            checked.push_back(action);
    for (const QPointer<QAction>& action : checked)
        if (action)
            action->setChecked(false);
    if (!checked.empty() && checked.front())
        checked.front()->setChecked(true);
}

std::vector<QAction*> ActionGroup::GetActions() const
{
    std::vector<QAction*> actions;
    for (const QPointer<QAction>& action : m_actions)
        if (action)
            actions.push_back(action);
    return actions;
}

void ActionGroup::ActionToggled(bool toggled)
{
    if (!toggled)
        return;
    QPointer<QAction> sender = qobject_cast<QAction*>(QObject::sender());
    if (m_exclusive) {
        const std::vector<QPointer<QAction>> checked = m_checked;
        m_checked.clear();
        for (const QPointer<QAction>& action : checked)
            if (action && action != sender)
                action->setChecked(false);
    }
    if (sender && sender->isChecked())
        m_checked.push_back(sender);
}

} // namespace KWB
} // namespace Corvanta
