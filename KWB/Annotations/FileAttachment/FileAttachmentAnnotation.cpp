#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"

namespace Corvanta {
namespace KWB {

FileAttachmentAnnotation::FileAttachmentAnnotation(std::shared_ptr<DOD::DAL::FileAttachment> annotation,
                                                   PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

} // namespace KWB
} // namespace Corvanta
