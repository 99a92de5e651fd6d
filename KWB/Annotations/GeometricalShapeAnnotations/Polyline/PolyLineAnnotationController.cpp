#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/ChangePolyLineAnnotationPointsCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/ChangePolyLinePropertiesCommand.h"

namespace Corvanta {
namespace KWB {

ChangePolyLineAnnotationPointsCommand::ChangePolyLineAnnotationPointsCommand(
    const AnnotationInfo& info, const QRectF& oldBoundingRect, const QVector<QPointF>& oldPoints,
    const QRectF& newBoundingRect, const QVector<QPointF>& newPoints, PdfDocument* doc,
    PolyLineAnnotationController* controller)
    : OpenShapeCommand(info, oldBoundingRect, oldPoints, newBoundingRect, newPoints, doc,
                       [controller](const AnnotationInfo& key, const QRectF& rect, const QVector<QPointF>& points,
                                    bool force) {
                           if (controller)
                               controller->ChangePolyLinePointsCoordinates(key, rect, points, force);
                       })
{
}

ChangePolyLinePropertiesCommand::ChangePolyLinePropertiesCommand(const AnnotationInfo& info,
                                                                 const InDialogOpenShapeProperties& oldProps,
                                                                 const QRectF& oldBorderRect,
                                                                 const InDialogOpenShapeProperties& newProps,
                                                                 const QRectF& newBorderRect, PdfDocument* doc,
                                                                 PolyLineAnnotationController* controller)
    : OpenShapeCommand(info, oldBorderRect, oldProps, newBorderRect, newProps, doc,
                       [controller](const AnnotationInfo& key, const QRectF& rect,
                                    const InDialogOpenShapeProperties& properties, bool force) {
                           if (controller)
                               controller->ChangeAnnotationProperties(key, properties, rect, force);
                       })
{
}

PolyLineAnnotationController::PolyLineAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void PolyLineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem* invoker,
                                                                          InDialogOpenShapeProperties oldProps,
                                                                          QRectF dodOldBorderRect,
                                                                          InDialogOpenShapeProperties newProps,
                                                                          QRectF dodNewBorderRect)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangePolyLinePropertiesCommand(key, oldProps, dodOldBorderRect, newProps, dodNewBorderRect, doc,
                                                   this);
    });
}

void PolyLineAnnotationController::ProcessPolyLinePointsChangeRequest(KWB::PolyLineAnnotationViewItem* invoker,
                                                                      QRectF dodOldBoundingrect,
                                                                      QVector<QPointF> dodOldPolyLinePoints,
                                                                      QRectF dodNewBoundingRect,
                                                                      QVector<QPointF> dodNewPolyLinePoints)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangePolyLineAnnotationPointsCommand(key, dodOldBoundingrect, dodOldPolyLinePoints,
                                                         dodNewBoundingRect, dodNewPolyLinePoints, doc, this);
    });
}

void PolyLineAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                              const InDialogOpenShapeProperties& properties,
                                                              const QRectF& borderRect, bool force)
{
    OpenShapeControl::ForEachModel<PolyLineAnnotation>(m_annotationController, info, [&](PolyLineAnnotation& model) {
        model.SetBoundingRect(borderRect, force);
        model.SetColor(properties.lineColor, force);
        model.SetLineWidth(properties.thickness, force);
        model.SetOpacity(properties.opacity, force);
        model.SetLineDashPattern(properties.dashPattern, force);
        model.SetEndingFillColor(properties.fillColor, force);
        model.SetLineEnding(properties.startStyle, properties.endStyle, force);
        model.SetTitle(properties.title, force);
        model.SetSubject(properties.subject, force);
    });
}

void PolyLineAnnotationController::ChangePolyLinePointsCoordinates(const AnnotationInfo& info,
                                                                   const QRectF& boundingRect,
                                                                   const QVector<QPointF>& points, bool force)
{
    OpenShapeControl::ForEachModel<PolyLineAnnotation>(m_annotationController, info, [&](PolyLineAnnotation& model) {
        model.SetBoundingRect(boundingRect, force);
        model.SetPolyLine(points, force);
    });
}

} // namespace KWB
} // namespace Corvanta
