/*
 * Binds the open-shape command to a set of dialog values; its constructor is defined in
 * PolyLineAnnotationController.cpp.
 */
#pragma once
// Gives a polyline annotation the values of its options dialog.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationController;

class ChangePolyLinePropertiesCommand : public OpenShapeCommand<InDialogOpenShapeProperties> {
public:
    // Here a rectangle follows its property set, while the base takes the rectangle first; the
    // constructor swaps them.
    ChangePolyLinePropertiesCommand(const AnnotationInfo& info, const InDialogOpenShapeProperties& oldProps,
                                    const QRectF& oldBorderRect, const InDialogOpenShapeProperties& newProps,
                                    const QRectF& newBorderRect, PdfDocument* doc,
                                    PolyLineAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
