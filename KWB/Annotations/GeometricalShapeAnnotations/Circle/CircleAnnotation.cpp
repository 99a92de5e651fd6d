#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.h"

#include "KWB/Annotations/AnnotationModels.h"

namespace Corvanta {
namespace KWB {

CircleAnnotation::CircleAnnotation(std::shared_ptr<DOD::DAL::Circle> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

void CircleAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
