#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_STAMP); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampType.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct StampAnnotationCreationData : public AnnotationCreationData {
    StampAnnotationCreationData(STAMP_TYPE stampType, const QPointF& point)
        : AnnotationCreationData(ANNOT_STAMP, QRectF()), stampType(stampType), point(point)
    {
    }

    // the stamp
    STAMP_TYPE stampType;
    // the point clicked
    QPointF point;
};

} // namespace KWB
} // namespace Corvanta
