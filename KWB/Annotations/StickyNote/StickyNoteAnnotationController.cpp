#include "KWB/Annotations/StickyNote/StickyNoteAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/StickyNote/ChangeStickyNoteAnnotationPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/DebugLogger.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

StickyNoteAnnotationController::StickyNoteAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void StickyNoteAnnotationController::ProcessInDialogPropertiesChangeRequest(
    StickyNoteAnnotationViewItem* invoker, InDialogStickyNoteAnnotationProperties oldProps,
    InDialogStickyNoteAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeStickyNoteAnnotationPropertiesCommand>(m_view, invoker, oldProps,
                                                                                       newProps, this);
}

void StickyNoteAnnotationController::ChangeAnnotationProperties(
    const AnnotationInfo& info, const InDialogStickyNoteAnnotationProperties& properties, bool force)
{
    Annotations::ForEachModelOf<StickyNoteAnnotation>(m_annotationController, info, [&](StickyNoteAnnotation& model) {
        model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetIconType(properties.m_icon, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace KWB
} // namespace Corvanta
