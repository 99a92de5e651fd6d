/*
 * Passes the underline annotation, document and parent on to the text-markup base, which does the
 * quad-point work.
 */
#include "KWB/Annotations/Model/UnderlineAnnotation.h"

namespace Corvanta {
namespace KWB {

UnderlineAnnotation::UnderlineAnnotation(std::shared_ptr<DOD::DAL::Underline> annotation, PdfDocument* document,
                                         QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
