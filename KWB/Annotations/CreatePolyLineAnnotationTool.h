#pragma once
// The creation tool of PolyLine annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreatePolyLineAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreatePolyLineAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreatePolyLineAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
