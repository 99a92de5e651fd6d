#pragma once
// The sticky-note tool (tool 38): a click places a note there.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateStickyNoteAnnotationTool : public ClickPlacementTool {
    Q_OBJECT
public:
    explicit CreateStickyNoteAnnotationTool(QGraphicsItem* parent);

protected:
    void Place(const QPointF& position) override;
};

} // namespace KWB
} // namespace Corvanta
