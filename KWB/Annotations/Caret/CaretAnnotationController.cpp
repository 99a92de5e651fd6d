#include "KWB/Annotations/Caret/CaretAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/Caret/ChangeCaretPropertiesCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

CaretAnnotationController::CaretAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
}

void CaretAnnotationController::ProcessInDialogPropertiesChangeRequest(CaretAnnotationViewItem* invoker,
                                                                       InDialogCaretAnnotationProperties oldProps,
                                                                       InDialogCaretAnnotationProperties newProps)
{
    if (!invoker || !invoker->GetAnnotation() || !m_view)
        return;
    auto* document = qobject_cast<PdfDocument*>(m_view->GetDoc());
    if (!document || !m_view->GetUndoStack()) {
        KWB_LOG << Message("Error, cannot perform editing actions on non pdf document");
        return;
    }
    m_view->GetUndoStack()->Push(new ChangeCaretPropertiesCommand(invoker->GetAnnotation()->GetAnnotationInfo(),
                                                                  oldProps, newProps, document, this));
}

void CaretAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                           const InDialogCaretAnnotationProperties& properties,
                                                           bool force)
{
    Annotations::ForEachModelOf<CaretAnnotation>(m_annotationController, info, [&](CaretAnnotation& model) {
        model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetParagraphSymbol(properties.m_paragraphSymbol, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace KWB
} // namespace Corvanta
