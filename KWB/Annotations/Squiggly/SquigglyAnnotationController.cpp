#include "KWB/Annotations/Squiggly/SquigglyAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/Squiggly/ChangeSquigglyAnnotationPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

SquigglyAnnotationController::SquigglyAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SquigglyAnnotationController::ProcessInDialogPropertiesChangeRequest(
    SquigglyAnnotationViewItem* invoker, InDialogTextMarkupAnnotationProperties oldProps,
    InDialogTextMarkupAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeSquigglyAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                     newProps, this);
}

void SquigglyAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                              const InDialogTextMarkupAnnotationProperties& properties,
                                                              bool force)
{
    Annotations::ApplyTextMarkupProperties(m_annotationController, info, properties, force);
}

} // namespace KWB
} // namespace Corvanta
