/*
 * Hands the library annotation, document and parent to the text-markup base and adds no state of
 * its own.
 */
#include "KWB/Annotations/Model/HighlightAnnotation.h"

namespace Corvanta {
namespace KWB {

HighlightAnnotation::HighlightAnnotation(std::shared_ptr<DOD::DAL::Highlight> annotation, PdfDocument* document,
                                         QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
