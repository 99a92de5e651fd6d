#include "KWB/Annotations/Movie/MovieAnnotation.h"

namespace Corvanta {
namespace KWB {

MovieAnnotation::MovieAnnotation(std::shared_ptr<DOD::DAL::Movie> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
