#pragma once
// The creation tool of Squiggly annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateSquigglyTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateSquigglyTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateSquigglyTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
