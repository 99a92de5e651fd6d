#include "KWB/Views/BasicScrollArea.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Widgets/RegistryAction.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace Corvanta {
namespace KWB {

namespace {

int WheelDelta(const QWheelEvent* e)
{
    const QPoint delta = e->angleDelta();
    return delta.y() != 0 ? delta.y() : delta.x();
}

} // namespace

BasicScrollBar::BasicScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

bool BasicScrollBar::event(QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QScrollBar::event(e);
}

void BasicScrollBar::wheelEvent(QWheelEvent* e)
{
    const int delta = WheelDelta(e);
    if (e->modifiers() == Qt::ControlModifier) {
        if (Action* action = RegistryAction(delta > 0 ? ZoomInAction : ZoomOutAction))
            action->trigger();
    } else if (isEnabled() && delta != 0) {
        triggerAction(delta > 0 ? SliderSingleStepSub : SliderSingleStepAdd);
    }
    e->accept();
}

BasicScrollArea::BasicScrollArea(QWidget* parent)
    : QWidget(parent), m_layout(new QGridLayout(this)), m_viewport(new QWidget(this)),
      m_vScrollBar(new BasicScrollBar(Qt::Vertical, this)), m_hScrollBar(new BasicScrollBar(Qt::Horizontal, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(0);
    m_layout->setVerticalSpacing(0);
    m_layout->addWidget(m_viewport, 0, 0);
    m_layout->addWidget(m_vScrollBar, 0, 1);
    m_layout->addWidget(m_hScrollBar, 1, 0);
    m_vScrollBar->setMinimum(0);
    m_hScrollBar->setMinimum(0);
}

BasicScrollBar* BasicScrollArea::GetScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical ? m_vScrollBar : m_hScrollBar;
}

void BasicScrollArea::SetScrollBarVisible(Qt::Orientation orientation, bool visible)
{
    GetScrollBar(orientation)->setVisible(visible);
}

void BasicScrollArea::TrigerScrollBarAction(Qt::Orientation orientation, QAbstractSlider::SliderAction action)
{
    GetScrollBar(orientation)->triggerAction(action);
}

void BasicScrollArea::StopVerticalScrollBarRepeatAction()
{
    m_vScrollBar->SetRepeatAction(QAbstractSlider::SliderNoAction, 500, 50);
}

void BasicScrollArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(m_layout->cellRect(1, 1), QColor(223, 223, 223));
}

void BasicScrollArea::wheelEvent(QWheelEvent* e)
{
    if (m_scrollingEnabled) {
        QWidget* target = (e->modifiers() & Qt::ShiftModifier) ? m_hScrollBar : m_vScrollBar;
        QApplication::sendEvent(target, e);
    }
    e->ignore();
}

void BasicScrollArea::keyPressEvent(QKeyEvent* e)
{
    if (m_scrollingEnabled) {
        switch (e->key()) {
        case Qt::Key_Left:
            if (m_hScrollBar->isVisible())
                m_hScrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            if (m_hScrollBar->isVisible())
                m_hScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            m_vScrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            m_vScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            m_vScrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            m_vScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        default:
            break;
        }
    }
    e->ignore();
}

void BasicScrollArea::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit Resized();
}

} // namespace KWB
} // namespace Corvanta
