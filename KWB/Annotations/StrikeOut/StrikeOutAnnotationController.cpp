#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

StrikeOutAnnotationController::StrikeOutAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void StrikeOutAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::StrikeOutAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties)
{
    KWB_LOG << Message("StrikeOut annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
