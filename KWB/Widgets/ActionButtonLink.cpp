#include "KWB/Widgets/ActionButtonLink.h"

#include "KWB/Actions/Action.h"

#include <QAbstractButton>
#include <QAction>

namespace Corvanta {
namespace KWB {

void LinkButtonToAction(QAbstractButton* button, QAction* action, bool checkable)
{
    if (checkable) {
        QObject::connect(action, &QAction::toggled, button, &QAbstractButton::setChecked);
        QObject::connect(button, &QAbstractButton::toggled, action, &QAction::setChecked);
    } else {
        QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    }
}

void UnlinkButtonFromAction(QAbstractButton* button, QAction* action)
{
    QObject::disconnect(action, &QAction::toggled, button, &QAbstractButton::setChecked);
    QObject::disconnect(button, &QAbstractButton::toggled, action, &QAction::setChecked);
    QObject::disconnect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

void ActionButtonBinding::Bind(QAbstractButton* button, Action* action)
{
    if (!action)
        return;
    if (m_action) {
        UnlinkButtonFromAction(button, m_action);
        QObject::disconnect(m_changed);
        button->removeAction(m_action);
    }
    m_action = action;
    button->setEnabled(action->isEnabled());
    button->setCheckable(action->isCheckable());
    if (action->isCheckable())
        button->setChecked(action->isChecked());
    m_changed = QObject::connect(action, &QAction::changed, button, [this, button] { Follow(button); });
    LinkButtonToAction(button, action, action->isCheckable());
    button->addAction(action);
}

void ActionButtonBinding::Follow(QAbstractButton* button)
{
    if (!m_action)
        return;
    if (button->isEnabled() != m_action->isEnabled())
        button->setEnabled(m_action->isEnabled());
    if (button->isCheckable() == m_action->isCheckable())
        return;
    UnlinkButtonFromAction(button, m_action);
    button->setCheckable(m_action->isCheckable());
    LinkButtonToAction(button, m_action, button->isCheckable());
}

} // namespace KWB
} // namespace Corvanta
