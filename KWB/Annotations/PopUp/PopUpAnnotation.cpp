#include "KWB/Annotations/PopUp/PopUpAnnotation.h"

namespace Corvanta {
namespace KWB {

PopUpAnnotation::PopUpAnnotation(std::shared_ptr<DOD::DAL::Popup> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
