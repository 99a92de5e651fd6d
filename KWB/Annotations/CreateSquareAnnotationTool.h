#pragma once
// The square tool (tool 10): a dragged rectangle becomes a square
// annotation.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateSquareAnnotationTool : public RubberBandCreationTool {
    Q_OBJECT
public:
    explicit CreateSquareAnnotationTool(QGraphicsItem* parent);

protected:
    void Finish(const QRectF& band) override;
};

} // namespace KWB
} // namespace Corvanta
