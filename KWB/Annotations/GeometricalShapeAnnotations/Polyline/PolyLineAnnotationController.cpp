/*
 * Wraps the change requests of polyline page items in undo commands and writes command values back
 * to the models. A request slot passes OpenShapeControl::Execute a factory that builds the command
 * from the old and new state. A vertex command comes back through ChangePolyLinePointsCoordinates,
 * a dialog command through what PropertiesThrough supplies. The page items are not updated from
 * here; they follow their model's signals.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/ChangePolyLineAnnotationPointsCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/ChangePolyLinePropertiesCommand.h"

namespace Corvanta {
namespace KWB {

// The base expects rectangle and value of the old state, then of the new one. Both states have the
// same types, so the compiler would not notice if they were exchanged.
ChangePolyLineAnnotationPointsCommand::ChangePolyLineAnnotationPointsCommand(
    const AnnotationInfo& info, const QRectF& oldBoundingRect, const QVector<QPointF>& oldPoints,
    const QRectF& newBoundingRect, const QVector<QPointF>& newPoints, PdfDocument* doc,
    PolyLineAnnotationController* controller)
    : OpenShapeCommand(info, oldBoundingRect, oldPoints, newBoundingRect, newPoints, doc,
                       OpenShapeControl::Through(controller, &PolyLineAnnotationController::ChangePolyLinePointsCoordinates))
{
}

// The dialog values need no method in this class: PropertiesThrough builds the way back from the
// controller.
ChangePolyLinePropertiesCommand::ChangePolyLinePropertiesCommand(const AnnotationInfo& info,
                                                                 const InDialogOpenShapeProperties& oldProps,
                                                                 const QRectF& oldBorderRect,
                                                                 const InDialogOpenShapeProperties& newProps,
                                                                 const QRectF& newBorderRect, PdfDocument* doc,
                                                                 PolyLineAnnotationController* controller)
    : OpenShapeCommand(info, oldBorderRect, oldProps, newBorderRect, newProps, doc,
                       OpenShapeControl::PropertiesThrough(controller))
{
}

void PolyLineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem* invoker,
                                                                          InDialogOpenShapeProperties oldProps,
                                                                          QRectF dodOldBorderRect,
                                                                          InDialogOpenShapeProperties newProps,
                                                                          QRectF dodNewBorderRect)
{
    // The factory captures the arguments by reference, so it is valid only while this slot runs
    // and must not be stored.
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
        // The command is created with new and handed over to Execute; this controller keeps no
        // pointer to it. The command in turn gets the controller as a plain pointer, which
        // transfers no ownership.
        return new ChangePolyLineAnnotationPointsCommand(key, dodOldBoundingrect, dodOldPolyLinePoints,
                                                         dodNewBoundingRect, dodNewPolyLinePoints, doc, this);
    });
}

void PolyLineAnnotationController::ChangePolyLinePointsCoordinates(const AnnotationInfo& info,
                                                                   const QRectF& boundingRect,
                                                                   const QVector<QPointF>& points, bool force)
{
    // The rectangle is set before the vertices, and both setters get the same force flag. Setting
    // just one would leave the model's rectangle and vertices from different states.
    OpenShapeControl::ForEachModel<PolyLineAnnotation>(m_annotationController, info, [&](PolyLineAnnotation& model) {
        model.SetBoundingRect(boundingRect, force);
        model.SetPolyLine(points, force);
    });
}

} // namespace KWB
} // namespace Corvanta
