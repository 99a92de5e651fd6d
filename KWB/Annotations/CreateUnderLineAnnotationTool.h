#pragma once
// The underline (tool 40) tool: see TextMarkupCreationTool.h.

#include "KWB/Annotations/TextMarkupCreationTool.h"

namespace Corvanta {
namespace KWB {

class CreateUnderLineAnnotationTool : public TextMarkupCreationTool {
    Q_OBJECT
public:
    explicit CreateUnderLineAnnotationTool(QGraphicsItem* parent) : TextMarkupCreationTool(ANNOT_UNDERLINE, true, parent) {}
};

} // namespace KWB
} // namespace Corvanta
