/*
 * Carries a drag of a frame from the hit test to the final signal. AreaUnderCursor yields an area
 * code, EditCursor picks the cursor for it, DragPreview applies each mouse step to the preview
 * alone, and FinishDrag reports the result and puts the preview back. The item itself is not
 * changed during the drag; the preview's rectangle and transform hold the whole state between
 * steps. The same area code has to be passed from the first step to the finish.
 */
#include "KWB/Annotations/Link/FrameItemKit.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapePainting.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {
const double kMinimumSide = 5.0;
} // namespace

void FramePrediction::Resize(double width, double height)
{
    // Must come before the rectangle changes: the scene still needs the old boundingRect to update
    // its index and repaint the area being left.
    prepareGeometryChange();
    m_rect.setSize(QSizeF(width, height));
    update();
}

void FramePrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void FramePrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_rect.adjusted(-1, -1, 1, 1));
    painter->setPen(QPen(QBrush(Qt::blue), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    painter->restore();
}

namespace FrameItem {

// Corner codes are sums of their edges. With a border of 100 by 50 at the origin and a tolerance
// of 5, the point (98, 3) is about 3.6 from the top-right corner and gives 6, that is 2 + 4. On a
// small frame, where handles overlap, the edge midpoints win over the corners.
int AreaUnderCursor(const QRectF& b, double tolerance, double x, double y)
{
    const struct {
        QPointF at;
        int area;
    } handles[] = {{{b.right(), b.center().y()}, 2}, {{b.left(), b.center().y()}, 1},
                   {{b.center().x(), b.top()}, 4},   {{b.center().x(), b.bottom()}, 8},
                   {b.topLeft(), 5},                 {b.topRight(), 6},
                   {b.bottomLeft(), 9},              {b.bottomRight(), 10}};
    for (const auto& handle : handles)
        if (QLineF(handle.at, QPointF(x, y)).length() < tolerance)
            return handle.area;
    return 0;
}

Qt::CursorShape EditCursor(int area, double rotation)
{
    // The double fmod brings negative angles into 0 to 360: -90 becomes 270, which counts as
    // turned, so the left and right edges get the vertical cursor.
    const double r = std::fmod(std::fmod(rotation, 360.0) + 360.0, 360.0);
    const bool turned = (r >= 45 && r < 135) || (r >= 225 && r < 315);
    switch (area) {
    case 5:
    case 10: return turned ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
    case 6:
    case 9: return turned ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    case 4:
    case 8: return turned ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    case 1:
    case 2: return turned ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

void DragPreview(FramePrediction& preview, const QGraphicsItem* page, int area, QPointF d)
{
    preview.SetVisible(true);
    if (area == 0) {
        OpenShapePainting::TranslateWithinPage(preview, page, d);
        preview.update();
        return;
    }
    // Without a page the bounds are so large that the limits below have no practical effect.
    const QRectF bounds = page ? page->boundingRect() : QRectF(-1e9, -1e9, 2e9, 2e9);
    // The preview's rectangle is in its own coordinates, so page corners are mapped into them
    // before they are compared.
    auto edge = [&](QPointF corner) { return page ? preview.mapFromItem(page, corner) : corner; };
    // A corner passes through two of these branches, and each reads the rectangle afresh so that
    // the second builds on the first. For a right edge at 100, a left edge at 0 and the page
    // ending at 120, a step of 30 stops at 120 and a step of -98 stops at 5.
    if ((area & 2) && d.x() != 0) {
        const QRectF p = preview.GetBoundingRect();
        const double right = std::max(std::min(p.right() + d.x(), edge(bounds.topRight()).x()), p.left() + kMinimumSide);
        preview.Resize(right - p.left(), p.height());
    }
    if ((area & 1) && d.x() != 0) {
        const QRectF p = preview.GetBoundingRect();
        const double left = std::max(std::min(p.left() + d.x(), p.right() - kMinimumSide), edge(bounds.topLeft()).x());
        preview.SetBoundingRect(QRectF(QPointF(left, p.top()), p.bottomRight()));
    }
    if ((area & 4) && d.y() != 0) {
        const QRectF p = preview.GetBoundingRect();
        const double top = std::max(std::min(p.top() + d.y(), p.bottom() - kMinimumSide), edge(bounds.topLeft()).y());
        preview.SetBoundingRect(QRectF(QPointF(p.left(), top), p.bottomRight()));
    }
    if ((area & 8) && d.y() != 0) {
        const QRectF p = preview.GetBoundingRect();
        const double bottom =
            std::max(std::min(p.bottom() + d.y(), edge(bounds.bottomLeft()).y()), p.top() + kMinimumSide);
        preview.Resize(p.width(), bottom - p.top());
    }
    preview.update();
}

void ResetPreview(AnnotationViewItem& item, FramePrediction& preview)
{
    preview.SetVisible(false);
    // The transform is cleared before the mapping, since mapRectFromItem would otherwise still
    // include the offset of the drag.
    preview.setTransform(QTransform());
    preview.SetBoundingRect(preview.mapRectFromItem(&item, item.GetBorderRect()));
}

void FinishDrag(AnnotationViewItem& item, FramePrediction& preview, int area)
{
    // Read before ResetPreview, which overwrites the dragged rectangle.
    const QRectF shown = preview.mapRectToItem(&item, preview.GetBoundingRect());
    ResetPreview(item, preview);
    if (area == 0) {
        // The offset is the difference of two mapped points, so the origin of user space cancels
        // out and only the movement remains.
        emit item.ItemMoved(&item, item.MapToUserSpace(shown.topLeft()) - item.MapToUserSpace(item.GetBorderRect().topLeft()));
        return;
    }
    const QRectF old = item.GetAnnotation()->GetBoundingRect();
    emit item.BoundingRectChanged(&item, old, item.MapToUserSpace(shown));
}

} // namespace FrameItem

} // namespace KWB
} // namespace Corvanta
