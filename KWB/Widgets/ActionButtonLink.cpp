#include "KWB/Widgets/ActionButtonLink.h"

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

} // namespace KWB
} // namespace Corvanta
