#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_POLY_LINE); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct PolyLineAnnotationCreationData : public AnnotationCreationData {
    explicit PolyLineAnnotationCreationData(const QPolygonF& points)
        : AnnotationCreationData(ANNOT_POLY_LINE, points.boundingRect()), points(points)
    {
    }

    // the points; the rectangle is their bounding rectangle
    QPolygonF points;
};

} // namespace KWB
} // namespace Corvanta
