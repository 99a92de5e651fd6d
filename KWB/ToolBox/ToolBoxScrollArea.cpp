#include "KWB/ToolBox/ToolBoxScrollArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

double Clamp01(double value)
{
    return std::max(0.0, std::min(1.0, value));
}

int RoundedY(const QMouseEvent* event)
{
    return static_cast<int>(std::lround(event->localPos().y()));
}

} // namespace

ToolBoxScrollBar::ToolBoxScrollBar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(6);
    m_thumb = QRect(QPoint(0, 0), QPoint(width() - 1, static_cast<int>(height() * 0.5) - 1));
}

ToolBoxScrollBar::~ToolBoxScrollBar() = default;

QSize ToolBoxScrollBar::minimumSizeHint() const
{
    return QSize(6, 20);
}

void ToolBoxScrollBar::MoveThumb(double percent)
{
    m_thumb.moveTop(static_cast<int>((height() - m_thumb.height()) * percent));
    update();
    emit PercentChanged(percent);
}

void ToolBoxScrollBar::StepTo(double percent)
{
    percent = Clamp01(percent);
    if (percent == m_percent)
        return;
    m_percent = percent;
    MoveThumb(percent);
}

void ToolBoxScrollBar::SetPercent(double percent)
{
    StepTo(percent);
}

void ToolBoxScrollBar::TriggerScroll(Direction direction)
{
    const double step = std::max(0.1, std::min(1.0, m_thumbPercent * 1.125 - 0.125));
    StepTo(direction == Down ? m_percent + step : m_percent - step);
}

void ToolBoxScrollBar::SetThumbPercent(double thumbPercent)
{
    m_thumbPercent = thumbPercent;
    const int thumbHeight = static_cast<int>(height() * thumbPercent);
    const int top = static_cast<int>((height() - thumbHeight) * m_percent);
    m_thumb = QRect(0, top, width(), thumbHeight);
    update();
}

void ToolBoxScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point(static_cast<int>(std::lround(event->localPos().x())), RoundedY(event));
    if (m_thumb.contains(point)) {
        m_dragging = true;
        m_dragThumbTop = m_thumb.top();
        m_dragPressY = point.y();
    } else {
        TriggerScroll(point.y() >= m_thumb.top() ? Down : Up);
    }
}

void ToolBoxScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void ToolBoxScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int range = height() - m_thumb.height();
    const int top = std::max(0, std::min(range, m_dragThumbTop + (RoundedY(event) - m_dragPressY)));
    m_thumb.moveTop(top);
    m_percent = range > 0 ? static_cast<double>(static_cast<float>(top) / static_cast<float>(range)) : 0.0;
    update();
    emit PercentChanged(m_percent);
}

void ToolBoxScrollBar::wheelEvent(QWheelEvent* event)
{
    StepTo(event->angleDelta().y() > 0 ? m_percent - 0.1 : m_percent + 0.1);
}

void ToolBoxScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int radius = width() / 2;
    painter.setBrush(QColor(195, 195, 195));
    painter.drawRoundedRect(QRect(0, 0, width(), height()), radius, radius, Qt::AbsoluteSize);
    painter.setBrush(QColor(115, 115, 115));
    painter.drawRoundedRect(m_thumb, radius, radius, Qt::AbsoluteSize);
}

void ToolBoxScrollBar::resizeEvent(QResizeEvent*) {}

ToolBoxScrollArea::ToolBoxScrollArea(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_viewport = new QWidget(this);
    m_viewport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(m_viewport, 0);
    m_bar = new ToolBoxScrollBar(this);
    auto* barColumn = new QVBoxLayout;
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->addSpacing(18);
    barColumn->addWidget(m_bar);
    barColumn->addSpacing(18);
    m_layout->addLayout(barColumn);
    setLayout(m_layout);
    m_bar->hide();
    m_viewport->installEventFilter(this);
    connect(m_bar, &ToolBoxScrollBar::PercentChanged, this, &ToolBoxScrollArea::OnScrollBarPercentChanged);
}

ToolBoxScrollArea::~ToolBoxScrollArea() = default;

void ToolBoxScrollArea::SetWidget(QWidget* content)
{
    if (!content)
        return;
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    content->installEventFilter(this);
    content->setParent(m_viewport);
    content->show();
    updateGeometry();
}

QSize ToolBoxScrollArea::minimumSizeHint() const
{
    const QSize content = m_content ? m_content->minimumSizeHint() : QSize(0, 0);
    return QSize(std::max(0, content.width()) + 13, std::max(0, content.height()) + 20);
}

bool ToolBoxScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_content) {
        if (watched == m_viewport) {
            m_content->setFixedWidth(m_viewport->width());
            UpdateScrollBar();
            return true;
        }
        if (watched == m_content) {
            setMaximumHeight(m_content->height());
            UpdateScrollBar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolBoxScrollArea::UpdateScrollBar()
{
    if (!m_content)
        return;
    const int viewHeight = m_viewport->height();
    const int contentHeight = m_content->height();
    if (viewHeight < contentHeight) {
        m_layout->setContentsMargins(0, 0, 7, 0);
        m_bar->SetThumbPercent(static_cast<float>(viewHeight) / static_cast<float>(contentHeight));
        if (m_barShown)
            m_content->move(m_content->x(), static_cast<int>((viewHeight - contentHeight) * m_bar->GetPercent()));
        m_bar->show();
        m_barShown = true;
    } else {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_content->move(m_content->x(), 0);
        m_barShown = false;
        m_bar->hide();
        const bool blocked = m_bar->blockSignals(true);
        m_bar->SetPercent(0.0);
        m_bar->blockSignals(blocked);
    }
}

void ToolBoxScrollArea::OnScrollBarPercentChanged(double percent)
{
    if (!m_barShown || !m_content)
        return;
    m_content->move(m_content->x(), static_cast<int>((m_viewport->height() - m_content->height()) * percent));
}

void ToolBoxScrollArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton || !m_content || m_viewport->height() >= m_content->height())
        return;
    setCursor(Qt::SizeVerCursor);
    m_dragStartY = RoundedY(event);
    m_dragContentY = m_content->y();
    m_dragging = true;
}

void ToolBoxScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_content)
        return;
    const int lowest = m_viewport->height() - m_content->height();
    const int y = std::max(lowest, std::min(0, m_dragContentY + (RoundedY(event) - m_dragStartY)));
    m_content->move(m_content->x(), y);
    double percent = lowest != 0 ? static_cast<float>(y) / static_cast<float>(lowest) : 0.0f;
    percent = std::max(0.0, std::min(1.0, percent));
    const bool blocked = m_bar->blockSignals(true);
    if (percent != m_bar->GetPercent())
        m_bar->SetPercent(percent);
    m_bar->blockSignals(blocked);
}

void ToolBoxScrollArea::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
}

void ToolBoxScrollArea::wheelEvent(QWheelEvent* event)
{
    m_bar->TriggerScroll(event->angleDelta().y() < 0 ? ToolBoxScrollBar::Down : ToolBoxScrollBar::Up);
}

void ToolBoxScrollArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(223, 223, 223));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(152, 152, 152), 1, Qt::SolidLine));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void ToolBoxScrollArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBar();
}

} // namespace KWB
} // namespace Corvanta
