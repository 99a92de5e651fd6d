#pragma once
// The controller of the fileattachment annotations of one document view: an
// accepted properties dialog of their page items becomes one undo command
// (ChangeFileAttachmentPropertiesCommand) on the view's stack, and a property record is
// applied to every loaded model of the annotation.

#include "KWB/Annotations/FileAttachment/InDialogFileAttachAnnotationProperties.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class FileAttachmentAnnotationController : public QObject {
    Q_OBJECT
public:
    FileAttachmentAnnotationController(AnnotationController* parent, MainDocView* view);
    ~FileAttachmentAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, icon, title and subject, in this order, each with
    // `emitIfUnchanged`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info, const KWB::InDialogFileAttachAnnotationProperties& properties,
                                    bool emitIfUnchanged);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::FileAttachmentAnnotationViewItem* item, KWB::InDialogFileAttachAnnotationProperties before,
                                                KWB::InDialogFileAttachAnnotationProperties after);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
