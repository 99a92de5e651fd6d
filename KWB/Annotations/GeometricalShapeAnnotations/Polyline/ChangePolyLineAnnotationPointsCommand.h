/*
 * Binds the open-shape command to a list of vertices; its constructor is defined in
 * PolyLineAnnotationController.cpp, next to the method that applies the values.
 */
#pragma once
// Gives a polyline annotation new vertices and a new rectangle.

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationController;

class ChangePolyLineAnnotationPointsCommand : public OpenShapeCommand<QVector<QPointF>> {
public:
    // Vertices and rectangle travel together, in user space, as the controller sets both on the
    // model.
    ChangePolyLineAnnotationPointsCommand(const AnnotationInfo& info, const QRectF& oldBoundingRect,
                                          const QVector<QPointF>& oldPoints, const QRectF& newBoundingRect,
                                          const QVector<QPointF>& newPoints, PdfDocument* doc,
                                          PolyLineAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
