#pragma once
// The base of every drag preview of an annotation page item: the outline a
// concrete item moves while the user drags it. The concrete previews draw
// themselves (boundingRect, paint); here only the resizing hooks, empty,
// and the visibility. GUI thread only.

#include <QGraphicsObject>

namespace Corvanta {
namespace KWB {

class AnnotationViewPrediciton : public QGraphicsObject {
    Q_OBJECT

public:
    explicit AnnotationViewPrediciton(QGraphicsItem* parent);
    ~AnnotationViewPrediciton() override;

    virtual void Resize(double, double) {}
    virtual void SetBoundingRect(const QRectF&) {}
    virtual void SetVisible(bool visible) { setVisible(visible); }
};

} // namespace KWB
} // namespace Corvanta
