#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_SCREEN); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct ScreenAnnotationCreationData : public AnnotationCreationData {
    ScreenAnnotationCreationData(const QString& mediaFilePath, const QString& mimeData)
        : AnnotationCreationData(ANNOT_SCREEN, QRectF()), mediaFilePath(mediaFilePath), mimeData(mimeData)
    {
    }

    // the media file
    QString mediaFilePath;
    // its MIME type
    QString mimeData;
};

} // namespace KWB
} // namespace Corvanta
