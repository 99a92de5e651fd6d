#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

StampAnnotationController::StampAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void StampAnnotationController::ProcessStampItemRotateRequest(KWB::StampAnnotationViewItem*, QTransform, QTransform, QRectF, QRectF)
{
    KWB_LOG << Message("Stamp annotation requests are not handled yet: ProcessStampItemRotateRequest");
}

} // namespace KWB
} // namespace Corvanta
