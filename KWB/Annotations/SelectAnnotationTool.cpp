#include "KWB/Annotations/SelectAnnotationTool.h"

#include "KWB/Annotations/AnnotationController.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace Corvanta {
namespace KWB {

SelectAnnotationTool::SelectAnnotationTool(AnnotationController* controller, QGraphicsItem* parent)
    : Annotation_AbstractTool(parent), m_controller(controller)
{
}

void SelectAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressPosition = event->pos();
    Annotation_AbstractTool::mousePressEvent(event);
}

void SelectAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Annotation_AbstractTool::mouseMoveEvent(event);
}

void SelectAnnotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() != Qt::ControlModifier &&
        QLineF(m_leftPressPosition, event->pos()).length() < 1.0 && m_controller)
        m_controller->ClearSelection();
    Annotation_AbstractTool::mouseReleaseEvent(event);
}

} // namespace KWB
} // namespace Corvanta
