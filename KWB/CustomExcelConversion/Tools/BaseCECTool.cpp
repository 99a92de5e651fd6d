/*
 * Converts points, rectangles, point lists and transforms between a tool's own coordinates and the
 * page's user space. Points go through the page item's coordinates on the way, and rectangles and
 * lists are built from the point mapping. Without a page item, values pass through unchanged,
 * except that rectangles are still normalized.
 */
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"

#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

BaseCECTool::BaseCECTool(CEC::Tool type, MainDocViewPageItem* item, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_item(item), m_type(type)
{
}

QPointF BaseCECTool::MapFromUserSpace(const QPointF& point) const
{
    if (!m_item)
        return point;
    // The page item's coordinates are the middle step, so its own mapping comes first and the step
    // into the tool second.
    return mapFromItem(m_item, m_item->MapFromUserSpace(point));
}

QRectF BaseCECTool::MapFromUserSpace(const QRectF& rect) const
{
    if (!m_item)
        return rect.normalized();
    // A mapping that flips an axis swaps the corners: with y becoming 800 - y, edges 700 and 800
    // map to 100 and 0, and normalized() turns the height of -100 into 100.
    return QRectF(MapFromUserSpace(rect.topLeft()), MapFromUserSpace(rect.bottomRight())).normalized();
}

QVector<QPointF> BaseCECTool::MapFromUserSpace(const QVector<QPointF>& points) const
{
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& point : points)
        mapped.append(MapFromUserSpace(point));
    return mapped;
}

QTransform BaseCECTool::MapFromUserSpace(const QTransform& transform) const
{
    return m_item ? m_item->MapFromUserSpace(transform) : transform;
}

QPointF BaseCECTool::MapToUserSpace(const QPointF& point) const
{
    if (!m_item)
        return point;
    // The reverse order: from the tool to the page item, then to user space.
    return m_item->MapToUserSpace(mapToItem(m_item, point));
}

QRectF BaseCECTool::MapToUserSpace(const QRectF& rect) const
{
    if (!m_item)
        return rect.normalized();
    return QRectF(MapToUserSpace(rect.topLeft()), MapToUserSpace(rect.bottomRight())).normalized();
}

QVector<QPointF> BaseCECTool::MapToUserSpace(const QVector<QPointF>& points) const
{
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF& point : points)
        mapped.append(MapToUserSpace(point));
    return mapped;
}

QTransform BaseCECTool::MapToUserSpace(const QTransform& transform) const
{
    return m_item ? m_item->MapToUserSpace(transform) : transform;
}

} // namespace KWB
} // namespace Corvanta
