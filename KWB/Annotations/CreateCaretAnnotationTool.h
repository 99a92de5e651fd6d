#pragma once
// The caret (tool 1) tool: see TextMarkupCreationTool.h.

#include "KWB/Annotations/TextMarkupCreationTool.h"

namespace Corvanta {
namespace KWB {

class CreateCaretAnnotationTool : public TextMarkupCreationTool {
    Q_OBJECT
public:
    explicit CreateCaretAnnotationTool(QGraphicsItem* parent) : TextMarkupCreationTool(ANNOT_CARET, false, parent) {}
};

} // namespace KWB
} // namespace Corvanta
