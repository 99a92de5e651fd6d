/*
 * Fixes the command's value type to the dialog's property set, so its old and new states are each
 * such a set plus a border rectangle, and leaves the work to the OpenShapeCommand base.
 */
#pragma once
// Gives a line annotation the values of its options dialog.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class LineAnnotationController;

class ChangeLineAnnotationPropertiesCommand : public OpenShapeCommand<InDialogOpenShapeProperties> {
public:
    // The properties come before their rectangle here, the reverse of the coordinates command.
    ChangeLineAnnotationPropertiesCommand(const AnnotationInfo& info, const InDialogOpenShapeProperties& oldProps,
                                          const QRectF& oldBorderRect, const InDialogOpenShapeProperties& newProps,
                                          const QRectF& newBorderRect, PdfDocument* doc,
                                          LineAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
