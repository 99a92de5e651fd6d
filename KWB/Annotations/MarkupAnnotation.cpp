/*
 * Forwards everything to the Annotation base; the class adds no state of its own.
 */
#include "KWB/Annotations/MarkupAnnotation.h"

namespace Corvanta {
namespace KWB {

MarkupAnnotation::MarkupAnnotation(std::shared_ptr<DOD::DAL::MarkupAnnotation> annotation, PdfDocument* document,
                                   QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
