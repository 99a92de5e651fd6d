#pragma once
// The pictures of the Sound icons (resources/Images/Annotations/Sound/),
// tinted in a colour (IconTint.h). An icon without a picture gives a null
// pixmap. GUI thread only (QPixmap).

#include "KWB/Annotations/Model/SoundAnnotation.h"

#include <QColor>
#include <QPixmap>

namespace Corvanta {
namespace KWB {

class SoundAnnotationIconImageGenerator {
public:
    // Keeps the colour and loads the icon's picture.
    SoundAnnotationIconImageGenerator(Annotations::SOUND_ANNOTATION_ICON icon, const QColor& color);

    QPixmap GetPicture() const { return m_picture; }
    QColor GetColor() const { return m_color; }
    // The loaded picture tinted in the stored colour.
    QPixmap paintIcon() const;

    static QPixmap GenerateIcon(Annotations::SOUND_ANNOTATION_ICON icon, const QColor& color);
    // The icon's resource path; empty for an icon without a picture.
    static QString PicturePath(Annotations::SOUND_ANNOTATION_ICON icon);

private:
    QColor m_color;
    QPixmap m_picture;
};

} // namespace KWB
} // namespace Corvanta
