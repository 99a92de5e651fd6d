#pragma once
// The creation tool of StrikeOut annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateStrikeOutAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateStrikeOutAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateStrikeOutAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
