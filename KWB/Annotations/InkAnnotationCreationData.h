#pragma once
// The record of a new ink annotation (type 14): one stroke in drawing
// order and its bounding rectangle.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPolygonF>

namespace Corvanta {
namespace KWB {

struct InkAnnotationCreationData : public AnnotationCreationData {
    InkAnnotationCreationData(const QPolygonF& points, const QRectF& rect)
        : AnnotationCreationData(ANNOT_INK, rect), points(points)
    {
    }

    QPolygonF points;
};

} // namespace KWB
} // namespace Corvanta
