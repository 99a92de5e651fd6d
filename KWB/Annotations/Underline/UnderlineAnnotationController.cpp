/*
 * Takes the accepted properties dialogs of underline items to the view as undo commands, and
 * writes a record to the annotation's models when a command runs. The first run, undo and redo all
 * come back through ChangeAnnotationProperties.
 */
#include "KWB/Annotations/Underline/UnderlineAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Annotations/Underline/ChangeUnderlinePropertiesCommand.h"

namespace Corvanta {
namespace KWB {

// The annotation controller is stored and is also the QObject parent, so destroying it deletes
// this object too. The view is only stored.
UnderlineAnnotationController::UnderlineAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void UnderlineAnnotationController::ProcessInDialogPropertiesChangeRequest(
    UnderlineAnnotationViewItem* invoker, InDialogTextMarkupAnnotationProperties oldProps,
    InDialogTextMarkupAnnotationProperties newProps)
{
    // Passing this gives the command its way back for undo and redo.
    Annotations::ExecutePropertiesCommand<ChangeUnderlinePropertiesCommand>(m_view, invoker, oldProps, newProps, this);
}

void UnderlineAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                               const InDialogTextMarkupAnnotationProperties& properties,
                                                               bool force)
{
    Annotations::ApplyTextMarkupProperties(m_annotationController, info, properties, force);
}

} // namespace KWB
} // namespace Corvanta
