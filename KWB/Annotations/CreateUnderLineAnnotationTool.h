#pragma once
// The creation tool of UnderLine annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateUnderLineAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateUnderLineAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateUnderLineAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
