#include "KWB/Annotations/CreateStampAnnotationTool.h"

#include "KWB/Annotations/StampAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateStampAnnotationTool::CreateStampAnnotationTool(STAMP_TYPE stampType, QGraphicsItem* parent)
    : ClickPlacementTool(parent), m_stampType(stampType)
{
}

void CreateStampAnnotationTool::Place(const QPointF& position)
{
    SetPageCursor(Qt::ArrowCursor);
    Emit(new StampAnnotationCreationData(m_stampType, position));
}

} // namespace KWB
} // namespace Corvanta
