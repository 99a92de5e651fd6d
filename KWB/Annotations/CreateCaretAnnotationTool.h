#pragma once
// The creation tool of Caret annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateCaretAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateCaretAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateCaretAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
