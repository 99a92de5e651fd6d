#pragma once
// The stamp tools (tools 11 to 32, stamp type = tool value + 3): a click
// places a stamp of the tool's stamp type there.

#include "KWB/Annotations/CreationToolGestures.h"
#include "KWB/Annotations/Model/StampType.h"

namespace Corvanta {
namespace KWB {

class CreateStampAnnotationTool : public ClickPlacementTool {
    Q_OBJECT
public:
    CreateStampAnnotationTool(STAMP_TYPE stampType, QGraphicsItem* parent);
    STAMP_TYPE GetStampType() const { return m_stampType; }
    void SetStampType(STAMP_TYPE stampType) { m_stampType = stampType; }

protected:
    void Place(const QPointF& position) override;

private:
    STAMP_TYPE m_stampType;
};

} // namespace KWB
} // namespace Corvanta
