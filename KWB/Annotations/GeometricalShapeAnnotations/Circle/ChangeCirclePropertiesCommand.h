#pragma once
// Gives a circle annotation the values of its options dialog.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class CircleAnnotationController;

class ChangeCirclePropertiesCommand : public OpenShapeCommand<InDialogClosedShapeProperties> {
public:
    ChangeCirclePropertiesCommand(const AnnotationInfo& info, const InDialogClosedShapeProperties& oldProps,
         const InDialogClosedShapeProperties& newProps, PdfDocument* doc, CircleAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
