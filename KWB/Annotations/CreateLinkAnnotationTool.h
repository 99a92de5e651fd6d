#pragma once
// The link tool (tool 34): after a drag the user picks the target page in
// the link page dialog; the dragged rectangle becomes a link to it.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateLinkAnnotationTool : public RubberBandCreationTool {
    Q_OBJECT
public:
    explicit CreateLinkAnnotationTool(QGraphicsItem* parent);

protected:
    void Finish(const QRectF& band) override;
};

} // namespace KWB
} // namespace Corvanta
