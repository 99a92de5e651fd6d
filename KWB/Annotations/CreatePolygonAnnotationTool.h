#pragma once
// The creation tool of Polygon annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreatePolygonAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreatePolygonAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreatePolygonAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
