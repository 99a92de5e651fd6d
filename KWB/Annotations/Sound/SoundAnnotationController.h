#pragma once
// The controller of the sound annotations of one document view: an
// accepted properties dialog of their page items becomes one undo command
// (ChangeSoundAnnotationPropertiesCommand) on the view's stack, and a property record is
// applied to every loaded model of the annotation.

#include "KWB/Annotations/IconAnnotationController.h"
#include "KWB/Annotations/Sound/InDialogSoundAnnotationProperties.h"
#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class SoundAnnotationController : public IconAnnotationController<SoundAnnotation, InDialogSoundAnnotationProperties> {
    Q_OBJECT
public:
    using IconAnnotationController::IconAnnotationController;

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::SoundAnnotationViewItem* item, KWB::InDialogSoundAnnotationProperties before,
                                                KWB::InDialogSoundAnnotationProperties after);
};

} // namespace KWB
} // namespace Corvanta
