#include "KWB/Annotations/Screen/ScreenAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

ScreenAnnotationController::ScreenAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void ScreenAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::ScreenAnnotationViewItem*, InDialogScreenAnnotationProperties, InDialogScreenAnnotationProperties)
{
    KWB_LOG << Message("Screen annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
