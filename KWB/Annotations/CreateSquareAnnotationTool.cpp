#include "KWB/Annotations/CreateSquareAnnotationTool.h"

namespace Corvanta {
namespace KWB {

CreateSquareAnnotationTool::CreateSquareAnnotationTool(QGraphicsItem* parent) : RubberBandCreationTool(parent) {}

void CreateSquareAnnotationTool::Finish(const QRectF& band)
{
    Emit(new AnnotationCreationData(ANNOT_SQUARE, band));
}

} // namespace KWB
} // namespace Corvanta
