#pragma once
// The controller of the fileattachment annotations of one document view: an
// accepted properties dialog of their page items becomes one undo command
// (ChangeFileAttachmentPropertiesCommand) on the view's stack, and a property record is
// applied to every loaded model of the annotation.

#include "KWB/Annotations/IconAnnotationController.h"
#include "KWB/Annotations/FileAttachment/InDialogFileAttachAnnotationProperties.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class FileAttachmentAnnotationController : public IconAnnotationController<FileAttachmentAnnotation, InDialogFileAttachAnnotationProperties> {
    Q_OBJECT
public:
    using IconAnnotationController::IconAnnotationController;

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::FileAttachmentAnnotationViewItem* item, KWB::InDialogFileAttachAnnotationProperties before,
                                                KWB::InDialogFileAttachAnnotationProperties after);
};

} // namespace KWB
} // namespace Corvanta
