#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

CircleAnnotationController::CircleAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void CircleAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::CircleAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties)
{
    KWB_LOG << Message("Circle annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
