#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

LineAnnotationController::LineAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void LineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::LineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF)
{
    KWB_LOG << Message("Line annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

void LineAnnotationController::ProcessLineCoordinatesChangeRequest(KWB::LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF)
{
    KWB_LOG << Message("Line annotation requests are not handled yet: ProcessLineCoordinatesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
