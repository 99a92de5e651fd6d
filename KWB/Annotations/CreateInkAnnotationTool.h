#pragma once
// The creation tool of Ink annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateInkAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateInkAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateInkAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
