#pragma once
// A tool that does nothing with the mouse (tool 43).

#include "KWB/Annotations/Annotation_AbstractTool.h"

namespace Corvanta {
namespace KWB {

class NoOperationAnnotationTool : public Annotation_AbstractTool {
    Q_OBJECT
public:
    explicit NoOperationAnnotationTool(QGraphicsItem* parent) : Annotation_AbstractTool(parent) {}
    ~NoOperationAnnotationTool() override = default;
};

} // namespace KWB
} // namespace Corvanta
