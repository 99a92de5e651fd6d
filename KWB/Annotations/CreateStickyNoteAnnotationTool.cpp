#include "KWB/Annotations/CreateStickyNoteAnnotationTool.h"

#include "KWB/Annotations/StickyNoteAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateStickyNoteAnnotationTool::CreateStickyNoteAnnotationTool(QGraphicsItem* parent) : ClickPlacementTool(parent)
{
    setAcceptHoverEvents(true);
}

void CreateStickyNoteAnnotationTool::Place(const QPointF& position)
{
    SetPageCursor(Qt::ArrowCursor);
    Emit(new StickyNoteAnnotationCreationData(position));
}

} // namespace KWB
} // namespace Corvanta
