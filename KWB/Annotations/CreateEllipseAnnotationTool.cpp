#include "KWB/Annotations/CreateEllipseAnnotationTool.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

CreateEllipseAnnotationTool::CreateEllipseAnnotationTool(QGraphicsItem* parent) : RubberBandCreationTool(parent) {}

void CreateEllipseAnnotationTool::Finish(const QRectF& band)
{
    Emit(new AnnotationCreationData(ANNOT_CIRCLE, band));
}

void CreateEllipseAnnotationTool::DrawBand(QPainter* painter, const QRectF& band)
{
    painter->drawEllipse(band);
}

} // namespace KWB
} // namespace Corvanta
