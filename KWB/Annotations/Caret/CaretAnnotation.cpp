#include "KWB/Annotations/Caret/CaretAnnotation.h"

namespace Corvanta {
namespace KWB {

CaretAnnotation::CaretAnnotation(std::shared_ptr<DOD::DAL::Caret> annotation, PdfDocument* document, QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
