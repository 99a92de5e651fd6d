#include "KWB/Annotations/Underline/UnderlineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

UnderlineAnnotationController::UnderlineAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void UnderlineAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::UnderlineAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties)
{
    KWB_LOG << Message("Underline annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
