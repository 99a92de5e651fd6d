#pragma once
// The strike-out (tool 39) tool: see TextMarkupCreationTool.h.

#include "KWB/Annotations/TextMarkupCreationTool.h"

namespace Corvanta {
namespace KWB {

class CreateStrikeOutAnnotationTool : public TextMarkupCreationTool {
    Q_OBJECT
public:
    explicit CreateStrikeOutAnnotationTool(QGraphicsItem* parent) : TextMarkupCreationTool(ANNOT_STRIKE_OUT, false, parent) {}
};

} // namespace KWB
} // namespace Corvanta
