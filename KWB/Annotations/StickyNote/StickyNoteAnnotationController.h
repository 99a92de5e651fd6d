#pragma once
// The controller of the StickyNote annotations of one document view: an accepted
// properties dialog of their page items becomes one undo command
// (ChangeStickyNoteAnnotationPropertiesCommand) on the view's stack, and a property record is applied
// to every loaded model of the annotation.

#include "KWB/Annotations/IconAnnotationController.h"
#include "KWB/Annotations/StickyNote/InDialogStickyNoteAnnotationProperties.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotationController : public IconAnnotationController<StickyNoteAnnotation, InDialogStickyNoteAnnotationProperties> {
    Q_OBJECT
public:
    using IconAnnotationController::IconAnnotationController;

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::StickyNoteAnnotationViewItem* invoker,
                                                KWB::InDialogStickyNoteAnnotationProperties oldProps,
                                                KWB::InDialogStickyNoteAnnotationProperties newProps);
};

} // namespace KWB
} // namespace Corvanta
