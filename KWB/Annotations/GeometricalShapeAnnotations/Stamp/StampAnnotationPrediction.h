#pragma once
// The dashed blue outline that shows a stamp's new place or size while it
// is dragged; a child of the stamp's page item, in its coordinates. GUI
// thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class StampAnnotationPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    explicit StampAnnotationPrediction(QGraphicsItem* parent);
    ~StampAnnotationPrediction() override;

    void SetBoundingRect(const QRectF& rect) override;
    QRectF GetBoundingRect() const { return m_rect; }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
};

} // namespace KWB
} // namespace Corvanta
