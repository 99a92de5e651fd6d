#include "KWB/Annotations/Sound/SoundAnnotation.h"

namespace Corvanta {
namespace KWB {

SoundAnnotation::SoundAnnotation(std::shared_ptr<DOD::DAL::Sound> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
