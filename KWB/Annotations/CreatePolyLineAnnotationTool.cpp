#include "KWB/Annotations/CreatePolyLineAnnotationTool.h"

#include "KWB/Annotations/PolyLineAnnotationCreationData.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

CreatePolyLineAnnotationTool::CreatePolyLineAnnotationTool(QGraphicsItem* parent)
    : PointListCreationTool(parent)
{
    setAcceptHoverEvents(true);
}

void CreatePolyLineAnnotationTool::UpdateBounds()
{
    prepareGeometryChange();
    m_bounds = m_points.boundingRect();
    update();
}

void CreatePolyLineAnnotationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(RedCosmeticPen());
    painter->drawPolyline(m_points);
}

void CreatePolyLineAnnotationTool::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_points.isEmpty())
        return;
    m_points.last() = event->pos();
    UpdateBounds();
}

void CreatePolyLineAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_points.isEmpty())
            m_points.append(event->pos());
        m_points.append(event->pos());
        UpdateBounds();
    }
    PointListCreationTool::mousePressEvent(event);
}

void CreatePolyLineAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    update();
}

void CreatePolyLineAnnotationTool::CompletePolyLine()
{
    const int n = m_points.size();
    if (n > 1 && std::abs(m_points.at(n - 1).x() - m_points.at(n - 2).x()) <= 1e-12 &&
        std::abs(m_points.at(n - 1).y() - m_points.at(n - 2).y()) <= 1e-12)
        m_points.removeLast();
    const QPolygonF points(MapToUserSpace(QVector<QPointF>(m_points)));
    Emit(new PolyLineAnnotationCreationData(points));
    CancelPolyLine();
}

void CreatePolyLineAnnotationTool::CancelPolyLine()
{
    m_points.clear();
    UpdateBounds();
}

} // namespace KWB
} // namespace Corvanta
