#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.h"

namespace Corvanta {
namespace KWB {

SquareAnnotation::SquareAnnotation(std::shared_ptr<DOD::DAL::Square> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
