#pragma once
// The record of a new polyline (type 7); `rect` is the vertices' bounding
// rectangle.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

struct PolyLineAnnotationCreationData : public AnnotationCreationData {
    explicit PolyLineAnnotationCreationData(const QPolygonF& points)
        : AnnotationCreationData(ANNOT_POLY_LINE, points.boundingRect()), points(points)
    {
    }

    QPolygonF points;
};

} // namespace KWB
} // namespace Corvanta
