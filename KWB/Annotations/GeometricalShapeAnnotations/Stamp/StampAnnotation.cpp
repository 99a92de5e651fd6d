#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotation.h"

namespace Corvanta {
namespace KWB {

StampAnnotation::StampAnnotation(std::shared_ptr<DOD::DAL::Stamp> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
