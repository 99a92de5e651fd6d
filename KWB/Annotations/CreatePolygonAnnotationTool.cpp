#include "KWB/Annotations/CreatePolygonAnnotationTool.h"

#include "KWB/Annotations/PolygonAnnotationCreationData.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

bool SamePoint(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

} // namespace

CreatePolygonAnnotationTool::CreatePolygonAnnotationTool(QGraphicsItem* parent)
    : PointListCreationTool(parent)
{
}

void CreatePolygonAnnotationTool::UpdateBounds()
{
    prepareGeometryChange();
    m_bounds = m_points.boundingRect();
    update();
}

void CreatePolygonAnnotationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect());
    QPen pen = RedCosmeticPen();
    painter->setPen(pen);
    painter->drawPolyline(m_points);
    if (m_fixed >= 1 && !m_points.isEmpty()) {
        pen.setColor(Qt::blue);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(m_points.first().x() - 4, m_points.first().y() - 4, 8, 8));
    }
}

void CreatePolygonAnnotationTool::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_fixed == 0)
        return;
    if (m_points.size() == m_fixed)
        m_points.append(event->pos());
    else
        m_points.last() = event->pos();
    UpdateBounds();
}

void CreatePolygonAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        bool completed = false;
        if (m_fixed == 0) {
            m_points.clear();
            m_points.append(event->pos());
            m_fixed = 1;
        } else {
            const int n = m_points.size();
            if (n >= 2 && !SamePoint(m_points.at(n - 1), m_points.at(n - 2)))
                m_fixed = n;
            if (m_fixed >= 3 && QLineF(m_points.last(), m_points.first()).length() < 4.0) {
                m_points.last() = m_points.first();
                completed = true;
            }
        }
        if (completed)
            CompletePolygon();
        else
            UpdateBounds();
    }
    PointListCreationTool::mousePressEvent(event);
}

void CreatePolygonAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    update();
}

void CreatePolygonAnnotationTool::CompletePolygon()
{
    const QPolygonF points(MapToUserSpace(QVector<QPointF>(m_points)));
    Emit(new PolygonAnnotationCreationData(points));
    CancelPolygon();
}

void CreatePolygonAnnotationTool::CancelPolygon()
{
    prepareGeometryChange();
    m_bounds = QRectF();
    m_points.clear();
    m_fixed = 0;
    update();
}

} // namespace KWB
} // namespace Corvanta
