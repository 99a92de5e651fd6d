#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_INK); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct InkAnnotationCreationData : public AnnotationCreationData {
    explicit InkAnnotationCreationData(const QPolygonF& points)
        : AnnotationCreationData(ANNOT_INK, points.boundingRect()), points(points)
    {
    }

    // the stroke
    QPolygonF points;
};

} // namespace KWB
} // namespace Corvanta
