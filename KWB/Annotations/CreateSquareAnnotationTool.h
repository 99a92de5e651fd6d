#pragma once
// The creation tool of Square annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateSquareAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateSquareAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateSquareAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
