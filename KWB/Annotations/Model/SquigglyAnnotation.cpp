#include "KWB/Annotations/Model/SquigglyAnnotation.h"

namespace Corvanta {
namespace KWB {

SquigglyAnnotation::SquigglyAnnotation(std::shared_ptr<DOD::DAL::Squiggly> annotation, PdfDocument* document,
                                       QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
