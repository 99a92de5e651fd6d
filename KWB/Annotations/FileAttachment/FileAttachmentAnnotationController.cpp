#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

FileAttachmentAnnotationController::FileAttachmentAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void FileAttachmentAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::FileAttachmentAnnotationViewItem*, InDialogFileAttachAnnotationProperties, InDialogFileAttachAnnotationProperties)
{
    KWB_LOG << Message("FileAttachment annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
