/*
 * Runs an accepted link dialog as a command on the view and writes link property records to the
 * models. The slot only builds and starts the command, giving it both records and this controller.
 * ChangeAnnotationProperties does the writing, and its flag also tells a first run (false) from
 * undo and redo (true).
 */
#include "KWB/Annotations/Link/LinkAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/Link/ChangeLinkAnnotationPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

// The parent deletes this controller, so the stored parent pointer needs no check for having gone.
LinkAnnotationController::LinkAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void LinkAnnotationController::ProcessInDialogPropertiesChangeRequest(LinkAnnotationViewItem* item,
                                                                      InDialogLinkAnnotationProperties before,
                                                                      InDialogLinkAnnotationProperties after)
{
    Annotations::ExecutePropertiesCommand<ChangeLinkAnnotationPropertiesCommand>(m_view, item, before, after, this);
}

// The action is written on the command's first run only, and only when the
// user changed it: undo and redo leave /A to the document's snapshots.
void LinkAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& key,
                                                          const InDialogLinkAnnotationProperties& properties,
                                                          bool emitIfUnchanged)
{
    // Each loaded model gets the same values, and the action is passed as the same pointer, not as
    // a copy.
    Annotations::ForEachModelOf<LinkAnnotation>(m_annotationController, key, [&](LinkAnnotation& model) {
        model.SetLineDashPattern(properties.m_dashPattern, emitIfUnchanged);
        model.SetColor(properties.m_color, emitIfUnchanged);
        model.SetBorderLineWidth(properties.m_borderLineWidth, emitIfUnchanged);
        model.SetHighlightMode(properties.m_highlightMode, emitIfUnchanged);
        // After a dialog that changed just the colour, m_actionChanged is false: the colour and
        // the border values are written and the action stays as it was.
        if (!emitIfUnchanged && properties.m_actionChanged)
            model.SetAction(properties.m_action);
        model.SetBorderStyle(properties.m_borderStyle, emitIfUnchanged);
    });
}

} // namespace KWB
} // namespace Corvanta
