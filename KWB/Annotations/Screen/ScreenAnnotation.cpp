/*
 * Passes the library's screen object, the document and the parent on to the Annotation base.
 */
#include "KWB/Annotations/Screen/ScreenAnnotation.h"

namespace Corvanta {
namespace KWB {

ScreenAnnotation::ScreenAnnotation(std::shared_ptr<DOD::DAL::Screen> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
