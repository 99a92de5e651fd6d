#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.h"

#include "KWB/Annotations/AnnotationModels.h"

namespace Corvanta {
namespace KWB {

SquareAnnotation::SquareAnnotation(std::shared_ptr<DOD::DAL::Square> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

void SquareAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
