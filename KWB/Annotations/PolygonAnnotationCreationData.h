#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_POLYGON); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct PolygonAnnotationCreationData : public AnnotationCreationData {
    explicit PolygonAnnotationCreationData(const QPolygonF& polygon)
        : AnnotationCreationData(ANNOT_POLYGON, polygon.boundingRect()), polygon(polygon)
    {
    }

    // the vertices; the rectangle is their bounding rectangle
    QPolygonF polygon;
};

} // namespace KWB
} // namespace Corvanta
