#include "KWB/Annotations/Caret/CaretAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

CaretAnnotationController::CaretAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void CaretAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::CaretAnnotationViewItem*, InDialogCaretAnnotationProperties, InDialogCaretAnnotationProperties)
{
    KWB_LOG << Message("Caret annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
