#pragma once
// Gives a square annotation the values of its options dialog.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class SquareAnnotationController;

class ChangeSquareAnnotationPropertiesCommand : public OpenShapeCommand<InDialogClosedShapeProperties> {
public:
    ChangeSquareAnnotationPropertiesCommand(const AnnotationInfo& info, const InDialogClosedShapeProperties& oldProps,
         const InDialogClosedShapeProperties& newProps, PdfDocument* doc, SquareAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
