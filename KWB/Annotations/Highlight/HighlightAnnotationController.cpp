/*
 * Passes an accepted properties dialog of a highlight item on as a command for the view, and
 * writes a property record to the annotation that an AnnotationInfo names. The slot itself changes
 * no model; it hands the command both records and this controller.
 */
#include "KWB/Annotations/Highlight/HighlightAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/Highlight/ChangeHighlightAnnotationPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"

namespace Corvanta {
namespace KWB {

// The annotation controller is also the Qt parent, so it deletes this object and the stored
// pointer stays valid for this object's lifetime.
HighlightAnnotationController::HighlightAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void HighlightAnnotationController::ProcessInDialogPropertiesChangeRequest(
    HighlightAnnotationViewItem* invoker, InDialogTextMarkupAnnotationProperties oldProps,
    InDialogTextMarkupAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeHighlightAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                      newProps, this);
}

void HighlightAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                               const InDialogTextMarkupAnnotationProperties& properties,
                                                               bool force)
{
    Annotations::ApplyTextMarkupProperties(m_annotationController, info, properties, force);
}

} // namespace KWB
} // namespace Corvanta
