/*
 * Builds a box and two guide lines as child items and moves them with the pointer in the layer's
 * own coordinates. Entering the layer blanks the pointer through the application's override cursor
 * and shows the items; leaving restores the cursor and hides them. The override cursor is the only
 * state the two share, as no member records that the pointer is inside. The box gets its size from
 * SetCursorIndicatorGeometry and the lines their lengths from SetBoundingRect, while hover moves
 * change positions only.
 */
#include "KWB/AcroForms/AddFormsOperationsLayer.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

namespace {

QGraphicsLineItem* GuideLine(QGraphicsItem* parent)
{
    auto* line = new QGraphicsLineItem(parent);
    QPen pen(Qt::blue);
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(1.5);
    line->setPen(pen);
    line->hide();
    return line;
}

} // namespace

AddFormsOperationsLayer::AddFormsOperationsLayer(QGraphicsItem* parent)
    : QGraphicsObject(parent), m_bounds(0, 0, 0, 0), m_vertical(nullptr), m_horizontal(nullptr),
      m_box(new QGraphicsRectItem(this))
{
    m_box->setBrush(QBrush(QColor(204, 224, 236), Qt::SolidPattern));
    QPen pen(QColor(153, 193, 218));
    pen.setWidthF(1.5);
    m_box->setPen(pen);
    m_box->hide();
    m_vertical = GuideLine(this);
    m_horizontal = GuideLine(this);
    setAcceptHoverEvents(true);
    setZValue(1);
}

void AddFormsOperationsLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(m_bounds, Qt::transparent);
}

void AddFormsOperationsLayer::SetBoundingRect(QRectF rect)
{
    if (rect == m_bounds)
        return;
    // Has to come before m_bounds changes, so that the scene can still find the item by its old
    // rectangle.
    prepareGeometryChange();
    m_bounds = rect;
    // Both lines start at the local origin, so setPos alone places them later: an 800 high
    // rectangle gives a vertical line from 0 to 800.
    m_vertical->setLine(0, 0, 0, rect.height());
    m_horizontal->setLine(0, 0, rect.width(), 0);
}

void AddFormsOperationsLayer::MakeCursorIndicatorVisible(bool box, bool vertical, bool horizontal)
{
    m_box->setVisible(box);
    m_vertical->setVisible(vertical);
    m_horizontal->setVisible(horizontal);
}

void AddFormsOperationsLayer::SetCursorIndicatorGeometry(QPointF position, QSizeF size)
{
    m_box->setRect(0, 0, size.width(), size.height());
    m_box->setPos(position);
    m_vertical->setPos(position.x(), 0);
    m_horizontal->setPos(0, position.y());
}

void AddFormsOperationsLayer::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QPointF p = event->pos();
    m_box->setPos(p);
    m_vertical->setPos(p.x(), 0);
    m_horizontal->setPos(0, p.y());
}

void AddFormsOperationsLayer::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    // Override cursors stack, so a second one set here would need a second restore.
    if (QApplication::overrideCursor())
        return;
    QApplication::setOverrideCursor(Qt::BlankCursor);
    MakeCursorIndicatorVisible(true, true, true);
}

void AddFormsOperationsLayer::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    if (!QApplication::overrideCursor())
        return;
    QApplication::restoreOverrideCursor();
    MakeCursorIndicatorVisible(false, false, false);
}

} // namespace KWB
} // namespace Corvanta
