#pragma once
// The free-text tool (tool 3): a dragged rectangle becomes a free text
// without callout.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateFreeTextAnnotationTool : public RubberBandCreationTool {
    Q_OBJECT
public:
    explicit CreateFreeTextAnnotationTool(QGraphicsItem* parent);

protected:
    void Finish(const QRectF& band) override;
};

} // namespace KWB
} // namespace Corvanta
