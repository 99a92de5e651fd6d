#pragma once
// The circle tool (tool 5): a dragged rectangle becomes a circle
// annotation inscribed in it.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateEllipseAnnotationTool : public RubberBandCreationTool {
    Q_OBJECT
public:
    explicit CreateEllipseAnnotationTool(QGraphicsItem* parent);

protected:
    void Finish(const QRectF& band) override;
    void DrawBand(QPainter* painter, const QRectF& band) override;
};

} // namespace KWB
} // namespace Corvanta
