#include "KWB/Annotations/Sound/SoundAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

SoundAnnotationController::SoundAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SoundAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::SoundAnnotationViewItem*, InDialogSoundAnnotationProperties, InDialogSoundAnnotationProperties)
{
    KWB_LOG << Message("Sound annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
