#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

InkAnnotationController::InkAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void InkAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::InkAnnotationViewItem*, InDialogInkAnnotationProperties, InDialogInkAnnotationProperties)
{
    KWB_LOG << Message("Ink annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

void InkAnnotationController::ProcessBorderRectScaledRequest(KWB::InkAnnotationViewItem*, QRectF, QVector<KWB::Line>, QRectF, QVector<KWB::Line>)
{
    KWB_LOG << Message("Ink annotation requests are not handled yet: ProcessBorderRectScaledRequest");
}

} // namespace KWB
} // namespace Corvanta
