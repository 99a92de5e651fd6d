#pragma once
// What the link and the screen page items share: the drag preview (a blue
// rectangle), the area codes of the border rectangle's handles, the cursors
// over them, the preview's steps while a body or an edge is dragged (never
// leaving the page, never smaller than 5 units) and the end of a drag.
//
// Area codes: bit 1 left edge, 2 right, 4 top, 8 bottom; 0 is the body.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class FramePrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    explicit FramePrediction(QGraphicsItem* parent) : AnnotationViewPrediciton(parent) {}

    // The top-left corner stays.
    void Resize(double width, double height) override;
    void SetBoundingRect(const QRectF& rect) override;
    QRectF GetBoundingRect() const { return m_rect; }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
};

namespace FrameItem {

// The handle within `tolerance` of (x, y), tried right, left, top and
// bottom midpoints, then the top-left, top-right, bottom-left and
// bottom-right corners; the first hit wins, none is 0.
int AreaUnderCursor(const QRectF& border, double tolerance, double x, double y);
// The cursor over `area` of a selected item in edit state on a page turned
// by `rotation` degrees.
Qt::CursorShape EditCursor(int area, double rotation);
// Moves (area 0) or resizes the preview by the mouse's step `d` (item
// coordinates) within the page item's bounds.
void DragPreview(FramePrediction& preview, const QGraphicsItem* pageItem, int area, QPointF d);
// Puts the preview back over the item's border rectangle, hidden.
void ResetPreview(AnnotationViewItem& item, FramePrediction& preview);
// Ends a drag of `area`: ItemMoved with the preview's offset in page user
// space for the body, BoundingRectChanged (the model's rectangle and the
// preview's) for an edge or corner; the preview is put back.
void FinishDrag(AnnotationViewItem& item, FramePrediction& preview, int area);

} // namespace FrameItem

} // namespace KWB
} // namespace Corvanta
