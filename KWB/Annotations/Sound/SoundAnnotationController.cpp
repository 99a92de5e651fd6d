#include "KWB/Annotations/Sound/SoundAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationSupport.h"
#include "KWB/Annotations/Sound/ChangeSoundAnnotationPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

void SoundAnnotationController::ProcessInDialogPropertiesChangeRequest(SoundAnnotationViewItem* item, InDialogSoundAnnotationProperties before,
                                                                     InDialogSoundAnnotationProperties after)
{
    Annotations::ExecutePropertiesCommand<ChangeSoundAnnotationPropertiesCommand>(m_view, item, before, after, this);
}

} // namespace KWB
} // namespace Corvanta
