/*
 * Turns an accepted properties dialog into an undo command and writes records to the models when
 * that command runs. Control leaves through the view's ExecuteCommand and comes back into
 * ChangeAnnotationProperties.
 */
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

TextMarkupAnnotationController::TextMarkupAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void TextMarkupAnnotationController::ProcessInDialogPropertiesChangeRequest(
    TextMarkupAnnotationViewItem* invoker, InDialogTextMarkupAnnotationProperties oldProps,
    InDialogTextMarkupAnnotationProperties newProps)
{
    // The command holds this object through a QPointer, so an undo after the controller is gone
    // does nothing. A null view or invoker creates no command.
    Annotations::ExecutePropertiesCommand<ChangeTextMarkupAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                       newProps, this);
}

void TextMarkupAnnotationController::ChangeAnnotationProperties(
    const AnnotationInfo& info, const InDialogTextMarkupAnnotationProperties& properties, bool force)
{
    Annotations::ApplyTextMarkupProperties(m_annotationController, info, properties, force);
}

} // namespace KWB
} // namespace Corvanta
