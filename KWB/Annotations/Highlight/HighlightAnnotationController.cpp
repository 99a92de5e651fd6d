#include "KWB/Annotations/Highlight/HighlightAnnotationController.h"

#include "KWB/Annotations/Highlight/ChangeHighlightAnnotationPropertiesCommand.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

HighlightAnnotationController::HighlightAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void HighlightAnnotationController::ProcessInDialogPropertiesChangeRequest(HighlightAnnotationViewItem* invoker,
                                                                   InDialogTextMarkupAnnotationProperties oldProps,
                                                                   InDialogTextMarkupAnnotationProperties newProps)
{
    if (!invoker || !invoker->GetAnnotation() || !m_view)
        return;
    auto* document = qobject_cast<PdfDocument*>(m_view->GetDoc());
    m_view->ExecuteCommand(
        new ChangeHighlightAnnotationPropertiesCommand(invoker->GetAnnotation()->GetAnnotationInfo(), oldProps, newProps, document, this));
}

void HighlightAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                       const InDialogTextMarkupAnnotationProperties& properties,
                                                       bool force)
{
    Annotations::ForEachModelOf<MarkupAnnotation>(m_annotationController, info, [&](MarkupAnnotation& model) {
        model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace KWB
} // namespace Corvanta
