#pragma once
// The highlight (tool 33) tool: see TextMarkupCreationTool.h.

#include "KWB/Annotations/TextMarkupCreationTool.h"

namespace Corvanta {
namespace KWB {

class CreateHighlightAnnotationTool : public TextMarkupCreationTool {
    Q_OBJECT
public:
    explicit CreateHighlightAnnotationTool(QGraphicsItem* parent) : TextMarkupCreationTool(ANNOT_HIGHLIGHT, false, parent) {}
};

} // namespace KWB
} // namespace Corvanta
