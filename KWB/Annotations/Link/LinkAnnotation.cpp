/*
 * Hands the library link, the document and the Qt parent straight to the base class.
 */
#include "KWB/Annotations/Link/LinkAnnotation.h"

namespace Corvanta {
namespace KWB {

LinkAnnotation::LinkAnnotation(std::shared_ptr<DOD::DAL::Link> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
