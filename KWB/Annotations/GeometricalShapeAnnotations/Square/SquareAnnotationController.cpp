#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/ChangeSquareAnnotationPropertiesCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"

namespace Corvanta {
namespace KWB {

ChangeSquareAnnotationPropertiesCommand::ChangeSquareAnnotationPropertiesCommand(const AnnotationInfo& info, const InDialogClosedShapeProperties& oldProps,
           const InDialogClosedShapeProperties& newProps, PdfDocument* doc, SquareAnnotationController* controller)
    : OpenShapeCommand(info, QRectF(), oldProps, QRectF(), newProps, doc,
                       [controller](const AnnotationInfo& key, const QRectF&,
                                    const InDialogClosedShapeProperties& properties, bool force) {
                           if (controller)
                               controller->ChangeAnnotationProperties(key, properties, force);
                       })
{
}

SquareAnnotationController::SquareAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SquareAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::SquareAnnotationViewItem* invoker,
                                                                   InDialogClosedShapeProperties oldProps,
                                                                   InDialogClosedShapeProperties newProps)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangeSquareAnnotationPropertiesCommand(key, oldProps, newProps, doc, this);
    });
}

void SquareAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                         const InDialogClosedShapeProperties& props, bool force)
{
    OpenShapeControl::ForEachModel<SquareAnnotation>(m_annotationController, info, [&](SquareAnnotation& model) {
        ApplyClosedShapeProperties(model, props, force);
    });
}

} // namespace KWB
} // namespace Corvanta
