#pragma once
// The creation tool of FreeText annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateFreeTextAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateFreeTextAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateFreeTextAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
