#include "KWB/Annotations/CreateFreeTextAnnotationTool.h"

namespace Corvanta {
namespace KWB {

CreateFreeTextAnnotationTool::CreateFreeTextAnnotationTool(QGraphicsItem* parent) : RubberBandCreationTool(parent) {}

void CreateFreeTextAnnotationTool::Finish(const QRectF& band)
{
    Emit(new AnnotationCreationData(ANNOT_FREE_TEXT, band));
}

} // namespace KWB
} // namespace Corvanta
