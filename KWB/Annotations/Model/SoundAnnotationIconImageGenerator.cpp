#include "KWB/Annotations/Model/SoundAnnotationIconImageGenerator.h"

#include "KWB/Annotations/Model/IconTint.h"

namespace Corvanta {
namespace KWB {

SoundAnnotationIconImageGenerator::SoundAnnotationIconImageGenerator(Annotations::SOUND_ANNOTATION_ICON icon,
                                                                     const QColor& color)
    : m_color(color), m_picture(Annotations::LoadIconPicture(PicturePath(icon)))
{
}

QPixmap SoundAnnotationIconImageGenerator::paintIcon() const
{
    return Annotations::TintIcon(m_picture, m_color);
}

QPixmap SoundAnnotationIconImageGenerator::GenerateIcon(Annotations::SOUND_ANNOTATION_ICON icon, const QColor& color)
{
    return SoundAnnotationIconImageGenerator(icon, color).paintIcon();
}

QString SoundAnnotationIconImageGenerator::PicturePath(Annotations::SOUND_ANNOTATION_ICON icon)
{
    switch (icon) {
    case Annotations::SOUND_ANNOTATION_ICON_SPEAKER: return QStringLiteral(":/Images/Annotations/Sound/Sound.png");
    case Annotations::SOUND_ANNOTATION_ICON_MIC: return QStringLiteral(":/Images/Annotations/Sound/Microphone.png");
    case Annotations::SOUND_ANNOTATION_ICON_EAR: return QStringLiteral(":/Images/Annotations/Sound/Ear.png");
    case Annotations::SOUND_ANNOTATION_ICON_NONE: break;
    }
    return QString();
}

} // namespace KWB
} // namespace Corvanta
