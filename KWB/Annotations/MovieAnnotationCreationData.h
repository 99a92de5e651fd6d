#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_MOVIE); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct MovieAnnotationCreationData : public AnnotationCreationData {
    MovieAnnotationCreationData(const QString& filePath, const QPointF& point)
        : AnnotationCreationData(ANNOT_MOVIE, QRectF()), filePath(filePath), point(point)
    {
    }

    // the movie file
    QString filePath;
    // the point clicked
    QPointF point;
};

} // namespace KWB
} // namespace Corvanta
