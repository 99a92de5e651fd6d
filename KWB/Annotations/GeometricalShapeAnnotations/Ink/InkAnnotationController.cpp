/*
 * Turns a change asked for by an ink page item into an undo command, and carries a command's
 * values to the models. The two Process slots build a command through OpenShapeControl::Execute;
 * the command's apply function calls back into the controller, where ChangeAnnotationProperties or
 * ScaleInkRect sets the values through ForEachModel. Commands name an annotation by its
 * AnnotationInfo key, not by a model pointer.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationCommands.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"

namespace Corvanta {
namespace KWB {

// A change of properties moves nothing, so both rectangles are empty and the apply function leaves
// its rectangle argument unnamed.
ChangeInkAnnotationPropertiesCommand::ChangeInkAnnotationPropertiesCommand(
    const AnnotationInfo& info, const InDialogInkAnnotationProperties& oldProps,
    const InDialogInkAnnotationProperties& newProps, PdfDocument* doc, InkAnnotationController* controller)
    : OpenShapeCommand(info, QRectF(), oldProps, QRectF(), newProps, doc,
                       [controller](const AnnotationInfo& key, const QRectF&,
                                    const InDialogInkAnnotationProperties& properties, bool force) {
                           // The function holds a plain pointer copied at construction, so the
                           // controller must outlive the command; with a null one, applying does
                           // nothing.
                           if (controller)
                               controller->ChangeAnnotationProperties(key, properties, force);
                       })
{
}

// Rectangle and strokes travel as an old pair and a new pair, so that one command covers both and
// they cannot come apart.
ScaleInkAnnotationRectCommand::ScaleInkAnnotationRectCommand(const AnnotationInfo& info, const QRectF& oldRect,
                                                             const QVector<Line>& oldLines, const QRectF& newRect,
                                                             const QVector<Line>& newLines, PdfDocument* doc,
                                                             InkAnnotationController* controller)
    : OpenShapeCommand(info, oldRect, oldLines, newRect, newLines, doc,
                       [controller](const AnnotationInfo& key, const QRectF& rect, const QVector<Line>& lines,
                                    bool force) {
                           if (controller)
                               controller->ScaleInkRect(key, rect, lines, force);
                       })
{
}

InkAnnotationController::InkAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void InkAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::InkAnnotationViewItem* invoker,
                                                                     InDialogInkAnnotationProperties oldProps,
                                                                     InDialogInkAnnotationProperties newProps)
{
    // The lambda refers to the slot's own parameters, so it may be called only until this slot
    // returns; the key and the document are handed to it by Execute.
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangeInkAnnotationPropertiesCommand(key, oldProps, newProps, doc, this);
    });
}

void InkAnnotationController::ProcessBorderRectScaledRequest(KWB::InkAnnotationViewItem* invoker,
                                                             QRectF dodOldBoundingRect, QVector<KWB::Line> dodOldLines,
                                                             QRectF dodNewBoundingRect, QVector<KWB::Line> dodNewLines)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ScaleInkAnnotationRectCommand(key, dodOldBoundingRect, dodOldLines, dodNewBoundingRect,
                                                 dodNewLines, doc, this);
    });
}

void InkAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                         const InDialogInkAnnotationProperties& props, bool force)
{
    // The values are absolute, not differences from the present ones, so applying them needs
    // nothing from the model's current state.
    OpenShapeControl::ForEachModel<InkAnnotation>(m_annotationController, info, [&](InkAnnotation& model) {
        model.SetColor(props.lineColor, force);
        model.SetLineWidth(props.lineWidth, force);
        model.SetOpacity(props.opacity, force);
        model.SetLineDashPattern(props.dashPattern, force);
        model.SetTitle(props.title, force);
        model.SetSubject(props.subject, force);
    });
}

void InkAnnotationController::ScaleInkRect(const AnnotationInfo& info, const QRectF& rect, const QVector<Line>& lines,
                                           bool force)
{
    OpenShapeControl::ForEachModel<InkAnnotation>(m_annotationController, info, [&](InkAnnotation& model) {
        // SetLines reaches the page item through LinesPositionChanged, and the item then rebuilds
        // its hit shape from its border rectangle as well as its strokes, so the rectangle is set
        // first.
        model.SetBoundingRect(rect, force);
        model.SetLines(lines, force);
    });
}

} // namespace KWB
} // namespace Corvanta
