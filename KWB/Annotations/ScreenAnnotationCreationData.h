#pragma once
// The record of a new screen annotation (type 20) that plays a media file:
// the screen tool's medium, the file and its media type from the dialog.

#include "KWB/Annotations/AnnotationCreationData.h"

#include "KWB/Annotations/ScreenType.h"

#include <QString>

namespace Corvanta {
namespace KWB {

struct ScreenAnnotationCreationData : public AnnotationCreationData {
    ScreenAnnotationCreationData(const ScreenType& screenType, const QString& filePath, const QString& mimeData,
                                 const QRectF& rect)
        : AnnotationCreationData(ANNOT_SCREEN, rect), screenType(screenType), filePath(filePath), mimeData(mimeData)
    {
    }

    ScreenType screenType;
    QString filePath;
    // empty for a movie
    QString mimeData;
};

} // namespace KWB
} // namespace Corvanta
