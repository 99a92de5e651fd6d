#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

SquareAnnotationController::SquareAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SquareAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::SquareAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties)
{
    KWB_LOG << Message("Square annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
