#pragma once
// The outline that follows the mouse while a pop-up note is moved or
// resized: a blue rectangle, shown during a drag and hidden on release.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class PopUpAnnotationViewItemPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    // Covers the note's rectangle when the parent is a pop-up note item.
    PopUpAnnotationViewItemPrediction(PopUpAnnotationPtr annotation, QGraphicsItem* parent);
    ~PopUpAnnotationViewItemPrediction() override = default;

    void Resize(double width, double height) override;
    void SetBoundingRect(const QRectF& rect) override;
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
    PopUpAnnotationPtr m_annotation;
};

} // namespace KWB
} // namespace Corvanta
