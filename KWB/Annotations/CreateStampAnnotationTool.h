#pragma once
// The creation tool of stamp annotations of one stamp type.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampType.h"

namespace Corvanta {
namespace KWB {

class CreateStampAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    CreateStampAnnotationTool(STAMP_TYPE stampType, QGraphicsItem* parent)
        : CreateAnnotation(parent), m_stampType(stampType)
    {
    }
    ~CreateStampAnnotationTool() override = default;
    STAMP_TYPE GetStampType() const { return m_stampType; }

private:
    STAMP_TYPE m_stampType;
};

} // namespace KWB
} // namespace Corvanta
