#pragma once
// What the drag previews of the line and the polyline share: a thin blue
// pen that follows the model's dash pattern, the model's line width (for
// the endings), the box the preview covers (painted with a 5-unit margin)
// and the start of its painting. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class OpenShapePrediction : public AnnotationViewPrediciton {
public:
    QRectF boundingRect() const override { return m_boundingRect.adjusted(-5.0, -5.0, 5.0, 5.0); }

    QRectF GetBoundingRect() const { return m_boundingRect; }
    QPen GetPen() const { return m_pen; }

    void SetDashPattern(KWB::DashPattern dashPattern)
    {
        m_dashPattern = dashPattern;
        OpenShapePainting::ApplyDashPattern(m_pen, m_dashPattern);
        update();
    }

protected:
    explicit OpenShapePrediction(QGraphicsItem* parent) : AnnotationViewPrediciton(parent) {}

    // The model's endings (into `first` and `second`), dash pattern and
    // line width, and the pen.
    template <typename Model>
    void ReadStyle(const Model& model, Annotations::LINE_ENDING_STYLE& first, Annotations::LINE_ENDING_STYLE& second)
    {
        model.GetLineEnding(first, second);
        m_dashPattern = model.GetLineDashPattern();
        m_lineWidth = model.GetLineWidth();
        m_pen = QPen(Qt::blue);
        m_pen.setWidth(1);
        OpenShapePainting::ApplyDashPattern(m_pen, m_dashPattern);
    }

    // Clipped to the painted box, the pen, no brush.
    void StartPainting(QPainter& painter, bool antialiased) const
    {
        painter.setClipRect(boundingRect().adjusted(-1.0, -1.0, 1.0, 1.0), Qt::ReplaceClip);
        if (antialiased)
            painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(m_pen);
        painter.setBrush(Qt::NoBrush);
    }

    QRectF m_boundingRect;
    DashPattern m_dashPattern;
    qreal m_lineWidth = 1.0;
    QPen m_pen;
};

} // namespace KWB
} // namespace Corvanta
