#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_SOUND); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct SoundAnnotationCreationData : public AnnotationCreationData {
    SoundAnnotationCreationData(const QString& filePath, const QPointF& point)
        : AnnotationCreationData(ANNOT_SOUND, QRectF()), filePath(filePath), point(point)
    {
    }

    // the sound file
    QString filePath;
    // the point clicked
    QPointF point;
};

} // namespace KWB
} // namespace Corvanta
