#pragma once
// The creation tool of FreeTextWithCallouts annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateFreeTextWithCalloutsAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateFreeTextWithCalloutsAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateFreeTextWithCalloutsAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
