#pragma once
// The record of a new movie annotation (type 18): the movie file and where
// it goes.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPointF>
#include <QString>

#include <utility>

namespace Corvanta {
namespace KWB {

struct MovieAnnotationCreationData : public AnnotationCreationData {
    MovieAnnotationCreationData(QString filePath, QPointF position)
        : AnnotationCreationData(ANNOT_MOVIE, QRectF()), filePath(std::move(filePath)), position(position)
    {
    }

    QString filePath;
    QPointF position;
};

} // namespace KWB
} // namespace Corvanta
