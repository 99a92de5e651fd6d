#pragma once
// Gives a line annotation new end points and a new rectangle.

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

#include <QLineF>

namespace Corvanta {
namespace KWB {

class LineAnnotationController;

class ChangeLineAnnotationCoordinatesCommand : public OpenShapeCommand<QLineF> {
public:
    ChangeLineAnnotationCoordinatesCommand(const AnnotationInfo& info, const QRectF& oldBorderRect,
                                           const QLineF& oldLine, const QRectF& newBorderRect, const QLineF& newLine,
                                           PdfDocument* doc, LineAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
