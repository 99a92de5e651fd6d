#pragma once
// The record of a new polygon (type 6); `rect` is the vertices' bounding
// rectangle.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

struct PolygonAnnotationCreationData : public AnnotationCreationData {
    explicit PolygonAnnotationCreationData(const QPolygonF& points)
        : AnnotationCreationData(ANNOT_POLYGON, points.boundingRect()), points(points)
    {
    }

    QPolygonF points;
};

} // namespace KWB
} // namespace Corvanta
