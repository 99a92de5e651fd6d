#pragma once
// Gives a polygon annotation new vertices and a new rectangle.

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

class PolygonAnnotationController;

class ChangePolygonAnnotationPointsCommand : public OpenShapeCommand<QPolygonF> {
public:
    ChangePolygonAnnotationPointsCommand(const AnnotationInfo& info, const QRectF& oldBorderRect,
                                         const QPolygonF& oldPolygon, const QRectF& newBorderRect,
                                         const QPolygonF& newPolygon, PdfDocument* doc,
                                         PolygonAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
