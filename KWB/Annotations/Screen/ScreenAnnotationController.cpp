/*
 * Hands a dialog's before and after values to an undo command, together with this controller, and
 * writes one such record into the models of an annotation.
 */
#include "KWB/Annotations/Screen/ScreenAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/Screen/ChangeScreenPropertiesCommand.h"

namespace Corvanta {
namespace KWB {

ScreenAnnotationController::ScreenAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void ScreenAnnotationController::ProcessInDialogPropertiesChangeRequest(ScreenAnnotationViewItem* item,
                                                                        InDialogScreenAnnotationProperties before,
                                                                        InDialogScreenAnnotationProperties after)
{
    Annotations::ExecutePropertiesCommand<ChangeScreenPropertiesCommand>(m_view, item, before, after, this);
}

void ScreenAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& key,
                                                            const InDialogScreenAnnotationProperties& properties,
                                                            bool emitIfUnchanged)
{
    // The annotation is looked up by its key and not by a model pointer, so the record reaches the
    // models that are loaded when the call is made. The three setters run in turn on each model
    // and share one emitIfUnchanged flag.
    Annotations::ForEachModelOf<ScreenAnnotation>(m_annotationController, key, [&](ScreenAnnotation& model) {
        model.SetColor(properties.m_color, emitIfUnchanged);
        model.SetBorderLineWidth(properties.m_borderLineWidth, emitIfUnchanged);
        model.SetLineDashPattern(properties.m_dashPattern, emitIfUnchanged);
    });
}

} // namespace KWB
} // namespace Corvanta
