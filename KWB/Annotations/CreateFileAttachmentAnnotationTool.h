#pragma once
// The creation tool of FileAttachment annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateFileAttachmentAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateFileAttachmentAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateFileAttachmentAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
