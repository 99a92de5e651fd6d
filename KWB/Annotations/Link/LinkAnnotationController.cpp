#include "KWB/Annotations/Link/LinkAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

LinkAnnotationController::LinkAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void LinkAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::LinkAnnotationViewItem*, InDialogLinkAnnotationProperties, InDialogLinkAnnotationProperties)
{
    KWB_LOG << Message("Link annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
