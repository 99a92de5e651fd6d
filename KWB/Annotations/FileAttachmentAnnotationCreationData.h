#pragma once
// The record of a new file attachment (type 16): the file to embed and
// where its icon goes.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPointF>
#include <QString>

#include <utility>

namespace Corvanta {
namespace KWB {

struct FileAttachmentAnnotationCreationData : public AnnotationCreationData {
    FileAttachmentAnnotationCreationData(QString filePath, QPointF position)
        : AnnotationCreationData(ANNOT_FILE_ATTACHMENT, QRectF()), filePath(std::move(filePath)), position(position)
    {
    }

    QString filePath;
    QPointF position;
};

} // namespace KWB
} // namespace Corvanta
