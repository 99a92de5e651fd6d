#pragma once
// The creation tool of Highlight annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateHighlightAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateHighlightAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateHighlightAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
