#include "KWB/Annotations/FreeText/FreeTextAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

FreeTextAnnotationController::FreeTextAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void FreeTextAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath)
{
    KWB_LOG << Message("FreeText annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

void FreeTextAnnotationController::ProcessEditAreaRectChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >)
{
    KWB_LOG << Message("FreeText annotation requests are not handled yet: ProcessEditAreaRectChangeRequest");
}

void FreeTextAnnotationController::ProcessCalloutPositionsChangeRequest(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath, QRectF, QVector<QPointF>, QPainterPath)
{
    KWB_LOG << Message("FreeText annotation requests are not handled yet: ProcessCalloutPositionsChangeRequest");
}

void FreeTextAnnotationController::ProcessContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString,QPointF> >, QString, QVector<QPair<QString,QPointF> >)
{
    KWB_LOG << Message("FreeText annotation requests are not handled yet: ProcessContentTextChanged");
}

} // namespace KWB
} // namespace Corvanta
