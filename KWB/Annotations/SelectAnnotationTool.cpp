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
    if (event && event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
}

void SelectAnnotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier))
        return;
    if (QLineF(m_pressPosition, event->pos()).length() >= 1.0)
        return;
    if (m_controller)
        m_controller->ClearSelection();
    emit MouseClicked(event->pos());
}

} // namespace KWB
} // namespace Corvanta
