#include "KWB/Annotations/StickyNote/StickyNoteAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/StickyNote/ChangeStickyNoteAnnotationPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

void StickyNoteAnnotationController::ProcessInDialogPropertiesChangeRequest(
    StickyNoteAnnotationViewItem* invoker, InDialogStickyNoteAnnotationProperties oldProps,
    InDialogStickyNoteAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeStickyNoteAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                       newProps, this);
}

} // namespace KWB
} // namespace Corvanta
