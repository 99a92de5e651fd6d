#pragma once
// The pointer entering and leaving a widget. The offscreen platform sends no
// enter or leave events for QTest::mouseMove, so tests send them directly.

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

namespace Corvanta {
namespace KWB {
namespace KitTest {

inline void Enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
}

inline void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace KitTest
} // namespace KWB
} // namespace Corvanta
