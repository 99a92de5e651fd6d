#include "KWB/Views/MainDocViewPageItem.h"

#include "KWB/Views/LayerItem.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

MainDocViewPageItem::MainDocViewPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent)
    : BasicPageItem(std::move(page), view, parent), m_basicView(view)
{
    // Bottom to top.
    static const int order[] = {0, 2, 3, 4, 5, 6, 8, 7, 10, 9};
    for (int layer : order)
        m_layers[layer] = new LayerItem(this);
}

MainDocViewPageItem::~MainDocViewPageItem() = default;

QGraphicsItem* MainDocViewPageItem::GetLayer(Layer layer) const
{
    const int n = int(layer);
    return n < 0 || n > 10 ? nullptr : m_layers[n];
}

MainDocView* MainDocViewPageItem::GetDocView() const
{
    return dynamic_cast<MainDocView*>(m_basicView);
}

QPointF MainDocViewPageItem::MapToUserSpace(const QPointF& point) const
{
    return QPointF(point.x() / GetPixelsPerUnitX(), point.y() / GetPixelsPerUnitY());
}

QRectF MainDocViewPageItem::MapToUserSpace(const QRectF& rect) const
{
    return QRectF(MapToUserSpace(rect.topLeft()), MapToUserSpace(rect.bottomRight()));
}

QTransform MainDocViewPageItem::MapToUserSpace(const QTransform& transform) const
{
    return transform * QTransform::fromScale(1.0 / GetPixelsPerUnitX(), 1.0 / GetPixelsPerUnitY());
}

QPolygonF MainDocViewPageItem::MapToUserSpace(const QPolygonF& polygon) const
{
    QPolygonF mapped;
    for (const QPointF& p : polygon)
        mapped << MapToUserSpace(p);
    return mapped;
}

QPainterPath MainDocViewPageItem::MapToUserSpace(const QPainterPath& path)
{
    return QTransform::fromScale(1.0 / GetPixelsPerUnitX(), 1.0 / GetPixelsPerUnitY()).map(path);
}

QPainterPath::Element MainDocViewPageItem::MapToUserSpace(const QPainterPath::Element& element) const
{
    QPainterPath::Element mapped = element;
    mapped.x = element.x / GetPixelsPerUnitX();
    mapped.y = element.y / GetPixelsPerUnitY();
    return mapped;
}

QPointF MainDocViewPageItem::MapFromUserSpace(const QPointF& point) const
{
    return QPointF(point.x() * GetPixelsPerUnitX(), point.y() * GetPixelsPerUnitY());
}

QRectF MainDocViewPageItem::MapFromUserSpace(const QRectF& rect) const
{
    return QRectF(MapFromUserSpace(rect.topLeft()), MapFromUserSpace(rect.bottomRight()));
}

QTransform MainDocViewPageItem::MapFromUserSpace(const QTransform& transform) const
{
    return transform * QTransform::fromScale(GetPixelsPerUnitX(), GetPixelsPerUnitY());
}

QPolygonF MainDocViewPageItem::MapFromUserSpace(const QPolygonF& polygon) const
{
    QPolygonF mapped;
    for (const QPointF& p : polygon)
        mapped << MapFromUserSpace(p);
    return mapped;
}

QPainterPath MainDocViewPageItem::MapFromUserSpace(const QPainterPath& path) const
{
    return QTransform::fromScale(GetPixelsPerUnitX(), GetPixelsPerUnitY()).map(path);
}

QPainterPath::Element MainDocViewPageItem::MapFromUserSpace(const QPainterPath::Element& element) const
{
    QPainterPath::Element mapped = element;
    mapped.x = element.x * GetPixelsPerUnitX();
    mapped.y = element.y * GetPixelsPerUnitY();
    return mapped;
}

} // namespace KWB
} // namespace Corvanta
