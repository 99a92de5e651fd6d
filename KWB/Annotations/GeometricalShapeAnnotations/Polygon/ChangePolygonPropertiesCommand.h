#pragma once
// Gives a polygon annotation the values of its options dialog.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class PolygonAnnotationController;

class ChangePolygonPropertiesCommand : public OpenShapeCommand<InDialogClosedShapeProperties> {
public:
    ChangePolygonPropertiesCommand(const AnnotationInfo& info, const InDialogClosedShapeProperties& oldProps,
                                   const InDialogClosedShapeProperties& newProps, PdfDocument* doc,
                                   PolygonAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
