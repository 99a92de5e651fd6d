#pragma once
// The squiggly underline (tool 37) tool: see TextMarkupCreationTool.h.

#include "KWB/Annotations/TextMarkupCreationTool.h"

namespace Corvanta {
namespace KWB {

class CreateSquigglyTool : public TextMarkupCreationTool {
    Q_OBJECT
public:
    explicit CreateSquigglyTool(QGraphicsItem* parent) : TextMarkupCreationTool(ANNOT_SQUIGGLY, false, parent) {}
};

} // namespace KWB
} // namespace Corvanta
