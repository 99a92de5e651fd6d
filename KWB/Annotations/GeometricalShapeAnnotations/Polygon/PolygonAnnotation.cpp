/*
 * Hands the polygon's library annotation, document and parent on to MarkupAnnotation and adds no
 * state of its own.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotation.h"

namespace Corvanta {
namespace KWB {

PolygonAnnotation::PolygonAnnotation(std::shared_ptr<DOD::DAL::Polygon> annotation, PdfDocument* document,
                                     QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
