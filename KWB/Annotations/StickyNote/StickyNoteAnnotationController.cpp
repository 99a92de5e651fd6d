#include "KWB/Annotations/StickyNote/StickyNoteAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

StickyNoteAnnotationController::StickyNoteAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void StickyNoteAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::StickyNoteAnnotationViewItem*, InDialogStickyNoteAnnotationProperties, InDialogStickyNoteAnnotationProperties)
{
    KWB_LOG << Message("StickyNote annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
