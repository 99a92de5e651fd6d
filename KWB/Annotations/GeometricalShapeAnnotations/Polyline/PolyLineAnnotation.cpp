/*
 * Hands the library polyline to the MarkupAnnotation base; the class adds no data of its own.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotation.h"

namespace Corvanta {
namespace KWB {

PolyLineAnnotation::PolyLineAnnotation(std::shared_ptr<DOD::DAL::PolyLine> annotation, PdfDocument* document,
                                       QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
