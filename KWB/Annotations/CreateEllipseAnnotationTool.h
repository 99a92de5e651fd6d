#pragma once
// The creation tool of Ellipse annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateEllipseAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateEllipseAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateEllipseAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
