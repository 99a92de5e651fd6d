/*
 * Turns an accepted properties dialog into a ChangeFileAttachmentPropertiesCommand for the
 * controller's view.
 */
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationSupport.h"
#include "KWB/Annotations/FileAttachment/ChangeFileAttachmentPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

void FileAttachmentAnnotationController::ProcessInDialogPropertiesChangeRequest(FileAttachmentAnnotationViewItem* item, InDialogFileAttachAnnotationProperties before,
                                                                     InDialogFileAttachAnnotationProperties after)
{
    // Both records are handed over because undo needs the values before the dialog and redo the
    // ones after it.
    Annotations::ExecutePropertiesCommand<ChangeFileAttachmentPropertiesCommand>(m_view, item, before, after, this);
}

} // namespace KWB
} // namespace Corvanta
