#pragma once
// The model of a file-attachment annotation.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Annotation.h).

#include "KWB/Annotations/MarkupAnnotation.h"

#include "DOD/DAL/FileAttachment.h"

namespace Corvanta {
namespace KWB {

class FileAttachmentAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    FileAttachmentAnnotation(std::shared_ptr<DOD::DAL::FileAttachment> annotation, PdfDocument* document,
                             QObject* parent = nullptr);
    ~FileAttachmentAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_FILE_ATTACHMENT; }
    std::shared_ptr<DOD::DAL::FileAttachment> GetDODFileAttachment() const { return Typed<DOD::DAL::FileAttachment>(); }
};

} // namespace KWB
} // namespace Corvanta
