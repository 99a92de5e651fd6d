#include "KWB/Annotations/CreateInkAnnotationTool.h"

#include "KWB/Annotations/InkAnnotationCreationData.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Corvanta {
namespace KWB {

CreateInkAnnotationTool::CreateInkAnnotationTool(QGraphicsItem* parent) : PointListCreationTool(parent) {}

void CreateInkAnnotationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_bounds.adjusted(-1, -1, 1, 1));
    painter->setPen(RedCosmeticPen());
    painter->drawPolyline(m_points);
}

void CreateInkAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_points.append(event->pos());
        prepareGeometryChange();
        m_bounds = m_points.boundingRect();
    }
    PointListCreationTool::mousePressEvent(event);
}

void CreateInkAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPointF at = event->pos();
    m_points.append(at);
    prepareGeometryChange();
    // Grown point by point: the bounding rectangle of all points.
    if (m_points.size() == 1) {
        m_bounds = QRectF(at, QSizeF());
    } else {
        const QPointF topLeft(std::min(m_bounds.left(), at.x()), std::min(m_bounds.top(), at.y()));
        const QPointF bottomRight(std::max(m_bounds.right(), at.x()), std::max(m_bounds.bottom(), at.y()));
        m_bounds = QRectF(topLeft, bottomRight);
    }
    update();
}

void CreateInkAnnotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (m_points.isEmpty()) {
        PointListCreationTool::mouseReleaseEvent(event);
        return;
    }
    ShowContextMenu(event->screenPos());
}

void CreateInkAnnotationTool::CompleteInk()
{
    const QPolygonF points(MapToUserSpace(QVector<QPointF>(m_points)));
    const QRectF rect = MapToUserSpace(m_points.boundingRect());
    Emit(new InkAnnotationCreationData(points, rect));
    CancelInk();
}

void CreateInkAnnotationTool::CancelInk()
{
    prepareGeometryChange();
    m_bounds = QRectF();
    m_points.clear();
    update();
}

} // namespace KWB
} // namespace Corvanta
