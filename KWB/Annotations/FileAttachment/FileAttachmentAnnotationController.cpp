#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationSupport.h"
#include "KWB/Annotations/FileAttachment/ChangeFileAttachmentPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

FileAttachmentAnnotationController::FileAttachmentAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void FileAttachmentAnnotationController::ProcessInDialogPropertiesChangeRequest(FileAttachmentAnnotationViewItem* item, InDialogFileAttachAnnotationProperties before,
                                                                     InDialogFileAttachAnnotationProperties after)
{
    Annotations::ExecutePropertiesCommand<ChangeFileAttachmentPropertiesCommand>(m_view, item, before, after, this);
}

void FileAttachmentAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogFileAttachAnnotationProperties& properties,
                                                         bool emitIfUnchanged)
{
    Annotations::ApplyIconAnnotationProperties<FileAttachmentAnnotation>(m_annotationController, info, properties,
                                                               emitIfUnchanged);
}

} // namespace KWB
} // namespace Corvanta
