#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_FILE_ATTACHMENT); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct FileAttachmentAnnotationCreationData : public AnnotationCreationData {
    FileAttachmentAnnotationCreationData(const QString& filePath, const QPointF& point)
        : AnnotationCreationData(ANNOT_FILE_ATTACHMENT, QRectF()), filePath(filePath), point(point)
    {
    }

    // the file to embed
    QString filePath;
    // the point clicked
    QPointF point;
};

} // namespace KWB
} // namespace Corvanta
