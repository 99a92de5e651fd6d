/*
 * Carries polygon edits from the page items to the models by way of undo commands. A request slot
 * lets OpenShapeControl::Execute() build a command holding the old and the new values. The
 * command's callback leads back into ChangePolygonPointsCoordinates() or
 * ChangeAnnotationProperties(), which write to the models found for the key. The slots never write
 * to a model directly, so an edit and its reversal share one path.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/ChangePolygonAnnotationPointsCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/ChangePolygonPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

// The callback receives whichever rectangle and polygon are to be applied, so the same lambda
// serves the old pair and the new one. It captures the controller as a plain pointer, which
// therefore has to stay alive for as long as the command can run.
ChangePolygonAnnotationPointsCommand::ChangePolygonAnnotationPointsCommand(
    const AnnotationInfo& info, const QRectF& oldBorderRect, const QPolygonF& oldPolygon, const QRectF& newBorderRect,
    const QPolygonF& newPolygon, PdfDocument* doc, PolygonAnnotationController* controller)
    : OpenShapeCommand(info, oldBorderRect, oldPolygon, newBorderRect, newPolygon, doc,
                       [controller](const AnnotationInfo& key, const QRectF& rect, const QPolygonF& polygon,
                                    bool force) {
                           // Covers a command built with a null controller, which then changes
                           // nothing.
                           if (controller)
                               controller->ChangePolygonPointsCoordinates(key, rect, polygon, force);
                       })
{
}

// The options dialog's values carry no geometry. Both rectangles are passed empty just to fill the
// base's parameters, and the callback ignores the one it gets, so the annotation's rectangle is
// not touched from here.
ChangePolygonPropertiesCommand::ChangePolygonPropertiesCommand(const AnnotationInfo& info,
                                                               const InDialogClosedShapeProperties& oldProps,
                                                               const InDialogClosedShapeProperties& newProps,
                                                               PdfDocument* doc,
                                                               PolygonAnnotationController* controller)
    : OpenShapeCommand(info, QRectF(), oldProps, QRectF(), newProps, doc,
                       [controller](const AnnotationInfo& key, const QRectF&,
                                    const InDialogClosedShapeProperties& properties, bool force) {
                           if (controller)
                               controller->ChangeAnnotationProperties(key, properties, force);
                       })
{
}

// The annotation controller is also the QObject parent, so it deletes this object when it is
// destroyed itself. The view is only stored.
PolygonAnnotationController::PolygonAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void PolygonAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::PolygonAnnotationViewItem* invoker,
                                                                         InDialogClosedShapeProperties oldProps,
                                                                         InDialogClosedShapeProperties newProps)
{
    // The key and the document come from Execute(); the slot adds the values and itself as the
    // command's target. The lambda captures the parameters by reference, so it is usable only
    // until this slot returns.
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangePolygonPropertiesCommand(key, oldProps, newProps, doc, this);
    });
}

void PolygonAnnotationController::ProcessPolygonPointsChangeRequest(KWB::PolygonAnnotationViewItem* invoker,
                                                                    QRectF dodOldBorderRect, QPolygonF dodOldPolygon,
                                                                    QRectF dodNewBorderRect, QPolygonF dodNewPolygon)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangePolygonAnnotationPointsCommand(key, dodOldBorderRect, dodOldPolygon, dodNewBorderRect,
                                                        dodNewPolygon, doc, this);
    });
}

void PolygonAnnotationController::ChangePolygonPointsCoordinates(const AnnotationInfo& info, const QRectF& rect,
                                                                 const QPolygonF& polygon, bool force)
{
    // The rectangle and the vertices are set together on each model, with the same force flag, so
    // that a model does not end up with the new outline in the old rectangle.
    OpenShapeControl::ForEachModel<PolygonAnnotation>(m_annotationController, info, [&](PolygonAnnotation& model) {
        model.SetBoundingRect(rect, force);
        model.SetPolygon(polygon, force);
    });
}

void PolygonAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                             const InDialogClosedShapeProperties& props, bool force)
{
    // Runs once for each model found under the key, so several page items showing the same
    // annotation get the same values.
    OpenShapeControl::ForEachModel<PolygonAnnotation>(m_annotationController, info, [&](PolygonAnnotation& model) {
        ApplyClosedShapeProperties(model, props, force);
    });
}

} // namespace KWB
} // namespace Corvanta
