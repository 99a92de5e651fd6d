#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_LINE); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct LineAnnotationCreationData : public AnnotationCreationData {
    explicit LineAnnotationCreationData(const QLineF& line)
        : AnnotationCreationData(ANNOT_LINE, QRectF()), line(line)
    {
    }

    // the line
    QLineF line;
};

} // namespace KWB
} // namespace Corvanta
