#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

PolyLineAnnotationController::PolyLineAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void PolyLineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF)
{
    KWB_LOG << Message("PolyLine annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

void PolyLineAnnotationController::ProcessPolyLinePointsChangeRequest(KWB::PolyLineAnnotationViewItem*, QRectF, QVector<QPointF>, QRectF, QVector<QPointF>)
{
    KWB_LOG << Message("PolyLine annotation requests are not handled yet: ProcessPolyLinePointsChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
