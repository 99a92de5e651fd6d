#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

PolygonAnnotationController::PolygonAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void PolygonAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::PolygonAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties)
{
    KWB_LOG << Message("Polygon annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

void PolygonAnnotationController::ProcessPolygonPointsChangeRequest(KWB::PolygonAnnotationViewItem*, QRectF, QPolygonF, QRectF, QPolygonF)
{
    KWB_LOG << Message("Polygon annotation requests are not handled yet: ProcessPolygonPointsChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
