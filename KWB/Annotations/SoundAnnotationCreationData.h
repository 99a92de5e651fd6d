#pragma once
// The record of a new sound annotation (type 17): the sound file and where
// its icon goes.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPointF>
#include <QString>

#include <utility>

namespace Corvanta {
namespace KWB {

struct SoundAnnotationCreationData : public AnnotationCreationData {
    SoundAnnotationCreationData(QString filePath, QPointF position)
        : AnnotationCreationData(ANNOT_SOUND, QRectF()), filePath(std::move(filePath)), position(position)
    {
    }

    QString filePath;
    QPointF position;
};

} // namespace KWB
} // namespace Corvanta
