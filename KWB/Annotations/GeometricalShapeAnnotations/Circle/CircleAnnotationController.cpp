#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/ChangeCirclePropertiesCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"

namespace Corvanta {
namespace KWB {

ChangeCirclePropertiesCommand::ChangeCirclePropertiesCommand(const AnnotationInfo& info, const InDialogClosedShapeProperties& oldProps,
           const InDialogClosedShapeProperties& newProps, PdfDocument* doc, CircleAnnotationController* controller)
    : OpenShapeCommand(info, QRectF(), oldProps, QRectF(), newProps, doc,
                       [controller](const AnnotationInfo& key, const QRectF&,
                                    const InDialogClosedShapeProperties& properties, bool force) {
                           if (controller)
                               controller->ChangeAnnotationProperties(key, properties, force);
                       })
{
}

CircleAnnotationController::CircleAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void CircleAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::CircleAnnotationViewItem* invoker,
                                                                   InDialogClosedShapeProperties oldProps,
                                                                   InDialogClosedShapeProperties newProps)
{
    OpenShapeControl::Execute(m_view, invoker, [&](const AnnotationInfo& key, PdfDocument* doc) {
        return new ChangeCirclePropertiesCommand(key, oldProps, newProps, doc, this);
    });
}

void CircleAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                         const InDialogClosedShapeProperties& props, bool force)
{
    OpenShapeControl::ForEachModel<CircleAnnotation>(m_annotationController, info, [&](CircleAnnotation& model) {
        ApplyClosedShapeProperties(model, props, force);
    });
}

} // namespace KWB
} // namespace Corvanta
