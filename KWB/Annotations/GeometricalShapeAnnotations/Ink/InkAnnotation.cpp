/*
 * Builds an ink annotation by handing its library object, document and parent on to
 * MarkupAnnotation.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotation.h"

namespace Corvanta {
namespace KWB {

InkAnnotation::InkAnnotation(std::shared_ptr<DOD::DAL::Ink> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
