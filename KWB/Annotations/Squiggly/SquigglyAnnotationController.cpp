#include "KWB/Annotations/Squiggly/SquigglyAnnotationController.h"

#include "KWB/Annotations/Squiggly/ChangeSquigglyAnnotationPropertiesCommand.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

SquigglyAnnotationController::SquigglyAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void SquigglyAnnotationController::ProcessInDialogPropertiesChangeRequest(SquigglyAnnotationViewItem* invoker,
                                                                   InDialogTextMarkupAnnotationProperties oldProps,
                                                                   InDialogTextMarkupAnnotationProperties newProps)
{
    if (!invoker || !invoker->GetAnnotation() || !m_view)
        return;
    auto* document = qobject_cast<PdfDocument*>(m_view->GetDoc());
    m_view->ExecuteCommand(
        new ChangeSquigglyAnnotationPropertiesCommand(invoker->GetAnnotation()->GetAnnotationInfo(), oldProps, newProps, document, this));
}

void SquigglyAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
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
