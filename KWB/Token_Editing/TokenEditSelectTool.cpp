#include "KWB/Token_Editing/TokenEditSelectTool.h"

#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

namespace Corvanta {
namespace KWB {

TokenEditSelectTool::TokenEditSelectTool(MainDocViewPageItem* item, QGraphicsItem* layer)
    : TokenEditAbstractTool(layer), m_item(item)
{
}

TokenEditSelectTool::~TokenEditSelectTool() = default;

QRectF TokenEditSelectTool::boundingRect() const
{
    if (!m_pressed)
        return QRectF();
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
    if (event->button() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_pressed = true;
    m_start = m_end = event->pos();
    m_sceneStart = event->scenePos();
    event->accept();
}

void TokenEditSelectTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed)
        return;
    prepareGeometryChange();
    m_end = event->pos();
    update();
    event->accept();
}

void TokenEditSelectTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_pressed = false;
    m_end = event->pos();
    update();
    event->accept();
    if (QLineF(m_sceneStart, event->scenePos()).length() <= 1.0)
        emit AreaSelectionChanged(event, m_item->MapToUserSpace(m_end));
    else
        emit AreaSelectionChanged(event, m_item->MapToUserSpace(QRectF(m_start, m_end).normalized()));
}

} // namespace KWB
} // namespace Corvanta
