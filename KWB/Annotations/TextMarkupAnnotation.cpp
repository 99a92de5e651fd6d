/*
 * Passes the library annotation, document and parent on to MarkupAnnotation; this level adds no
 * state of its own.
 */
#include "KWB/Annotations/TextMarkupAnnotation.h"

namespace Corvanta {
namespace KWB {

TextMarkupAnnotation::TextMarkupAnnotation(std::shared_ptr<DOD::DAL::TextMarkup> annotation, PdfDocument* document,
                                           QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
