#include "KWB/Annotations/Squiggly/SquigglyAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

SquigglyAnnotationController::SquigglyAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SquigglyAnnotationController::ProcessInDialogPropertiesChangeRequest(KWB::SquigglyAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties)
{
    KWB_LOG << Message("Squiggly annotation requests are not handled yet: ProcessInDialogPropertiesChangeRequest");
}

} // namespace KWB
} // namespace Corvanta
