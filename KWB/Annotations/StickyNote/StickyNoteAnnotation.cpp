#include "KWB/Annotations/StickyNote/StickyNoteAnnotation.h"

namespace Corvanta {
namespace KWB {

StickyNoteAnnotation::StickyNoteAnnotation(std::shared_ptr<DOD::DAL::StickyNote> annotation, PdfDocument* document,
                                           QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
