#pragma once
// The creation tool of Link annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateLinkAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateLinkAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateLinkAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
