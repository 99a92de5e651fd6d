/*
 * Reads and writes a pop-up's open flag and its link to the parent annotation. An unbound model is
 * turned away before the guarded call, so it returns a default or does nothing without logging a
 * failure. The setters write directly, with no comparison and no signal.
 */
#include "KWB/Annotations/Model/PopUpAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/PopUp/popup")

PopUpAnnotation::PopUpAnnotation(std::shared_ptr<DOD::DAL::Popup> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

bool PopUpAnnotation::IsOpen() const
{
    if (!GetDODPopup())
        return false;
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] { return GetDODPopup()->GetIsOpen(); });
}

void PopUpAnnotation::SetOpen(bool open)
{
    if (!GetDODPopup())
        return;
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] { GetDODPopup()->SetIsOpen(open); });
}

AnnotationPtr PopUpAnnotation::GetParentAnnotation() const
{
    if (!GetDODPopup())
        return AnnotationPtr();
    // The model is built inside the guard, so a failure in the lookup or in the building gives an
    // empty pointer, which the test below handles first.
    AnnotationPtr parent = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, AnnotationPtr(), [&] {
        return Annotations::MakeAnnotationModel(GetDODPopup()->GetParentAnnotation(), GetDocument());
    });
    // A pop-up or a screen annotation found as parent is reported as no parent.
    if (!parent || parent->GetAnnotationType() == ANNOT_POP_UP || parent->GetAnnotationType() == ANNOT_SCREEN)
        return AnnotationPtr();
    return parent;
}

void PopUpAnnotation::SetParentAnnotation(AnnotationPtr parent)
{
    // Both the model and its library annotation must exist, because the write below hands over the
    // latter.
    if (!parent || !parent->GetDODAnnotation()) {
        Message(DebugLogger::GetLoggingMessagePrefix("KWB/Annotations/PopUp/popup", __LINE__, __PRETTY_FUNCTION__))
            << Message("Error! NULL pointer passed as argument");
        return;
    }
    if (!GetDODPopup())
        return;
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr,
                          [&] { GetDODPopup()->SetParentAnnotation(parent->GetDODAnnotation()); });
}

void PopUpAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
