/*
 * Passes the strike-out annotation, document and parent on to the text-markup base, which does the
 * quad-point work.
 */
#include "KWB/Annotations/Model/StrikeOutAnnotation.h"

namespace Corvanta {
namespace KWB {

StrikeOutAnnotation::StrikeOutAnnotation(std::shared_ptr<DOD::DAL::StrikeOut> annotation, PdfDocument* document,
                                         QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
