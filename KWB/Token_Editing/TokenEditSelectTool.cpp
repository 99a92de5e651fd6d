/*
 * Tracks one left-button drag as a start point, an end point and a pressed flag, and reports it on
 * release as a click or an area. The flag decides whether the item has any extent, so it changes
 * only after prepareGeometryChange. It is cleared before the signal goes out, while both points
 * keep their values for the report.
 */
#include "KWB/Token_Editing/TokenEditSelectTool.h"

#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

namespace Corvanta {
namespace KWB {

TokenEditSelectTool::TokenEditSelectTool(MainDocViewPageItem* item, QGraphicsItem* layer)
    : TokenEditAbstractTool(item, layer)
{
}

TokenEditSelectTool::~TokenEditSelectTool() = default;

QRectF TokenEditSelectTool::boundingRect() const
{
    if (!m_pressed)
        return QRectF();
    // The extra unit on each side leaves room for the outline of the band.
    return QRectF(m_start, m_end).normalized().adjusted(-1, -1, 1, 1);
}

void TokenEditSelectTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_pressed || m_start == m_end)
        return;
    QPen pen(QColor(Qt::blue), 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(QColor(0, 0, 255, 20));
    painter->drawRect(QRectF(m_start, m_end).normalized());
}

void TokenEditSelectTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_pressed = true;
    m_start = m_end = event->pos();
    event->accept();
}

void TokenEditSelectTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_pressed || event->buttons() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_end = event->pos();
    update();
    event->accept();
}

// The click test uses the release position, however far the drag went in between: a press at (10,
// 10), a move to (60, 60) and a release at (10.5, 10) is a click at (10, 10).
void TokenEditSelectTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_pressed = false;
    update();
    // The area is the one of the last move; a release within one unit of the
    // press is a click at the press position.
    if (QLineF(m_start, event->pos()).length() <= 1.0)
        emit AreaSelectionChanged(event, m_pageItem->MapToUserSpace(m_start));
    else
        emit AreaSelectionChanged(event, m_pageItem->MapToUserSpace(QRectF(m_start, m_end).normalized()));
}

} // namespace KWB
} // namespace Corvanta
