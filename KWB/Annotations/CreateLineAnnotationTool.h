#pragma once
// The creation tool of Line annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateLineAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateLineAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateLineAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
