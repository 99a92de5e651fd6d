#include "KWB/Annotations/StickyNote/StickyNoteAnnotation.h"

#include "KWB/Annotations/AnnotationModels.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

StickyNoteAnnotation::StickyNoteAnnotation(std::shared_ptr<DOD::DAL::StickyNote> annotation, PdfDocument* document,
                                           QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

StickyNoteState StickyNoteAnnotation::GetState() const
{
    return Wrappers::Guarded(GetDocument(), KWB_CALL_SITE("KWB/Annotations/StickyNote/stickynote"), nullptr,
                             STATE_UNREADABLE, [&] {
                                 std::shared_ptr<DOD::DAL::StickyNote> note = GetDODStickyNote();
                                 if (!note)
                                     throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
                                 return StickyNoteState(note->GetState());
                             });
}

void StickyNoteAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
