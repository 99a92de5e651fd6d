#include "KWB/Annotations/CreateLineAnnotationTool.h"

#include "KWB/Annotations/LineAnnotationCreationData.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

CreateLineAnnotationTool::CreateLineAnnotationTool(QGraphicsItem* parent)
    : CreateAnnotation(parent), m_pen(RedCosmeticPen())
{
}

void CreateLineAnnotationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_bounds.adjusted(-1, -1, 1, 1));
    painter->setPen(m_pen);
    painter->drawLine(m_line);
}

void CreateLineAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->pos();
    CreateAnnotation::mousePressEvent(event);
}

void CreateLineAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_line = QLineF(m_pressPoint, event->pos());
    m_bounds = QRectF(m_line.p1(), m_line.p2()).normalized();
    update();
}

void CreateLineAnnotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_line.length() > 5.0) {
        const QLineF line(MapToUserSpace(m_line.p1()), MapToUserSpace(m_line.p2()));
        Emit(new LineAnnotationCreationData(line, MapToUserSpace(QRectF(m_line.p1(), m_line.p2()).normalized())));
        prepareGeometryChange();
        m_line = QLineF();
        m_bounds = QRectF();
        update();
    }
    CreateAnnotation::mouseReleaseEvent(event);
}

} // namespace KWB
} // namespace Corvanta
