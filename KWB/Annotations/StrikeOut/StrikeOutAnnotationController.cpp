#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/StrikeOut/ChangeStrikeOutAnnotationPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

StrikeOutAnnotationController::StrikeOutAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void StrikeOutAnnotationController::ProcessInDialogPropertiesChangeRequest(
    StrikeOutAnnotationViewItem* invoker, InDialogTextMarkupAnnotationProperties oldProps,
    InDialogTextMarkupAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeStrikeOutAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                      newProps, this);
}

void StrikeOutAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                               const InDialogTextMarkupAnnotationProperties& properties,
                                                               bool force)
{
    Annotations::ApplyTextMarkupProperties(m_annotationController, info, properties, force);
}

} // namespace KWB
} // namespace Corvanta
