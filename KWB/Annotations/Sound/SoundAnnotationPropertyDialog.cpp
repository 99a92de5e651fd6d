#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"

#include "KWB/Annotations/Model/SoundAnnotationIconImageGenerator.h"

namespace Corvanta {

using KWB::Annotations::SOUND_ANNOTATION_ICON;

// The sound dialog takes any text of up to 4 characters; one that is no
// number sets the slider to its minimum.
SoundAnnotationPropertyDialog::SoundAnnotationPropertyDialog(QWidget* parent)
    : SoundDialogTwin(parent, &KWB::SoundAnnotationIconImageGenerator::GenerateIcon,
                      &SoundAnnotationPropertyDialog::IconText, "KWB::Annotations::SOUND_ANNOTATION_ICON")
{
}

SoundAnnotationPropertyDialog::~SoundAnnotationPropertyDialog() = default;

QString SoundAnnotationPropertyDialog::IconText(SOUND_ANNOTATION_ICON icon)
{
    switch (icon) {
    case KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER: return QStringLiteral("Speaker");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_MIC: return QStringLiteral("Microphone");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_EAR: return QStringLiteral("Ear");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_NONE: break;
    }
    return QString();
}

} // namespace Corvanta
