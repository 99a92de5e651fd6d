#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.h"

namespace Corvanta {
namespace KWB {

CircleAnnotation::CircleAnnotation(std::shared_ptr<DOD::DAL::Circle> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
