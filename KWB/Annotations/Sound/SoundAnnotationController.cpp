#include "KWB/Annotations/Sound/SoundAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationSupport.h"
#include "KWB/Annotations/Sound/ChangeSoundAnnotationPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

SoundAnnotationController::SoundAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SoundAnnotationController::ProcessInDialogPropertiesChangeRequest(SoundAnnotationViewItem* item, InDialogSoundAnnotationProperties before,
                                                                     InDialogSoundAnnotationProperties after)
{
    Annotations::ExecutePropertiesCommand<ChangeSoundAnnotationPropertiesCommand>(m_view, item, before, after, this);
}

void SoundAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogSoundAnnotationProperties& properties,
                                                         bool emitIfUnchanged)
{
    Annotations::ApplyIconAnnotationProperties<SoundAnnotation>(m_annotationController, info, properties,
                                                               emitIfUnchanged);
}

} // namespace KWB
} // namespace Corvanta
