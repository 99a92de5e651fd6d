#pragma once
// The properties dialog of a sound: the twin of the file-attachment dialog
// (KWB/Annotations/FileAttachment/IconPropertyDialog.h) with the sound's
// icons (Speaker, Microphone, Ear) and no validator on the opacity field.
// GUI thread only.

#include "KWB/Annotations/FileAttachment/IconPropertyDialog.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"

namespace Corvanta {

using SoundDialogTwin =
    IconPropertyDialogOf<KWB::Annotations::SOUND_ANNOTATION_ICON, KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER,
                         KWB::Annotations::SOUND_ANNOTATION_ICON_EAR>;

class SoundAnnotationPropertyDialog : public SoundDialogTwin {
    Q_OBJECT

public:
    explicit SoundAnnotationPropertyDialog(QWidget* parent = nullptr);
    ~SoundAnnotationPropertyDialog() override;

    // The icon of the list's current row.
    KWB::Annotations::SOUND_ANNOTATION_ICON GetIconType() const { return CurrentRowIcon(); }
    // The list text of an icon ("" for one without a row).
    static QString IconText(KWB::Annotations::SOUND_ANNOTATION_ICON icon);

signals:
    void IconChanged(KWB::Annotations::SOUND_ANNOTATION_ICON icon);

protected:
    void AnnounceIcon(KWB::Annotations::SOUND_ANNOTATION_ICON icon) override { emit IconChanged(icon); }
};

} // namespace Corvanta
