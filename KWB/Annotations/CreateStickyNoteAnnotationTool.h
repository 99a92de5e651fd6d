#pragma once
// The creation tool of StickyNote annotations.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

class CreateStickyNoteAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit CreateStickyNoteAnnotationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}
    ~CreateStickyNoteAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
