#pragma once
// The rectangle that follows the mouse while a sticky note's icon is
// dragged: a 1-pixel blue frame. GUI thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"

#include <QRectF>

#include <memory>

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotationPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    // Covers the parent's border rectangle when the parent is a sticky
    // note's page item; empty otherwise.
    StickyNoteAnnotationPrediction(std::shared_ptr<StickyNoteAnnotation> annotation, QGraphicsItem* parent);
    ~StickyNoteAnnotationPrediction() override;

    void SetBoundingRect(const QRectF& rect) override;
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
    std::shared_ptr<StickyNoteAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
