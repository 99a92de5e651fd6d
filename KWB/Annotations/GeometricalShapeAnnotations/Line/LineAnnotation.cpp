/*
 * Hands the library line and the document on to the MarkupAnnotation base and keeps no copy here.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotation.h"

namespace Corvanta {
namespace KWB {

LineAnnotation::LineAnnotation(std::shared_ptr<DOD::DAL::Line> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
