/*
 * Carries a line edit from a page item to the models by way of an undo command. A request slot has
 * OpenShapeControl::Execute supply the key and the document, and builds a command holding the old
 * and new values. The command calls back into this controller, which writes the values to the
 * models under that key. The constructors of both commands are here too, next to the controller
 * methods they bind to.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/ChangeLineAnnotationCoordinatesCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/ChangeLineAnnotationPropertiesCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

// The bound method takes the rectangle and a QLineF, which is why the base is instantiated on
// QLineF; another value type needs another method.
ChangeLineAnnotationCoordinatesCommand::ChangeLineAnnotationCoordinatesCommand(
    const AnnotationInfo& info, const QRectF& oldBorderRect, const QLineF& oldLine, const QRectF& newBorderRect,
    const QLineF& newLine, PdfDocument* doc, LineAnnotationController* controller)
    : OpenShapeCommand(info, oldBorderRect, oldLine, newBorderRect, newLine, doc,
                       OpenShapeControl::Through(controller, &LineAnnotationController::ChangeLineCoordinates))
{
}

// The base wants each rectangle before its value, so the arguments are reordered here. Old and new
// have the same types: swapping the two pairs would still compile, but undo would then apply the
// new values.
ChangeLineAnnotationPropertiesCommand::ChangeLineAnnotationPropertiesCommand(
    const AnnotationInfo& info, const InDialogOpenShapeProperties& oldProps, const QRectF& oldBorderRect,
    const InDialogOpenShapeProperties& newProps, const QRectF& newBorderRect, PdfDocument* doc,
    LineAnnotationController* controller)
    : OpenShapeCommand(info, oldBorderRect, oldProps, newBorderRect, newProps, doc,
                       OpenShapeControl::PropertiesThrough(controller))
{
}

void LineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::LineAnnotationViewItem* invoker,
                                                                      InDialogOpenShapeProperties oldProps,
                                                                      QRectF dodOldBorderRect,
                                                                      InDialogOpenShapeProperties newProps,
                                                                      QRectF dodNewBorderRect)
{
    // The lambda captures the slot's parameters by reference, so it may run only before this slot
    // returns. The command copes with that by being built from them inside the call.
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangeLineAnnotationPropertiesCommand(key, oldProps, dodOldBorderRect, newProps, dodNewBorderRect,
                                                         doc, this);
    });
}

void LineAnnotationController::ProcessLineCoordinatesChangeRequest(KWB::LineAnnotationViewItem* invoker,
                                                                   QRectF dodOldBorderRect, QLineF dodOldLine,
                                                                   QRectF dodNewBorderRect, QLineF dodNewLine)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangeLineAnnotationCoordinatesCommand(key, dodOldBorderRect, dodOldLine, dodNewBorderRect,
                                                          dodNewLine, doc, this);
    });
}

// Serves both directions of the command: the caller passes the old or the new pair, and force goes
// unchanged to both setters.
void LineAnnotationController::ChangeLineCoordinates(const AnnotationInfo& info, const QRectF& borderRect,
                                                     const QLineF& line, bool force)
{
    OpenShapeControl::ForEachModel<LineAnnotation>(m_annotationController, info, [&](LineAnnotation& model) {
        // The rectangle goes in first, so the model already holds it when its end points change.
        // Page items are not touched here; they follow the model's signals.
        model.SetBoundingRect(borderRect, force);
        model.SetLineCoordinates(line.p1(), line.p2(), force);
    });
}

} // namespace KWB
} // namespace Corvanta
