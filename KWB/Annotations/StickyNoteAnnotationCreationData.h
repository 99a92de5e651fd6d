#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_STICKY_NOTE); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct StickyNoteAnnotationCreationData : public AnnotationCreationData {
    explicit StickyNoteAnnotationCreationData(const QPointF& point)
        : AnnotationCreationData(ANNOT_STICKY_NOTE, QRectF()), point(point)
    {
    }

    // the point clicked
    QPointF point;
};

} // namespace KWB
} // namespace Corvanta
