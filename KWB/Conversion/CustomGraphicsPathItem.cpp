/*
 * Draws a filled, outline-free shape over a page in a chosen composition mode. The constructor or
 * factory sets brush and mode, SetWindingFillPath supplies the shape, and paint draws it unless
 * painting is switched off.
 */
#include "KWB/Conversion/CustomGraphicsPathItem.h"

#include <QPen>

namespace Corvanta {
namespace KWB {

CustomGraphicsPathItem::CustomGraphicsPathItem(QGraphicsItem* parent) : QGraphicsPathItem(parent) {}

CustomGraphicsPathItem::CustomGraphicsPathItem(const QColor& color, QPainter::CompositionMode mode,
                                               QGraphicsItem* parent)
    : QGraphicsPathItem(parent), m_mode(mode)
{
    setBrush(QBrush(color, Qt::SolidPattern));
    setPen(Qt::NoPen);
    setAcceptedMouseButtons(Qt::NoButton);
}

CustomGraphicsPathItem::~CustomGraphicsPathItem() = default;

CustomGraphicsPathItem* CustomGraphicsPathItem::CreateConversionSelectionPathItem(QGraphicsItem* parent)
{
    return new CustomGraphicsPathItem(QColor(0, 100, 162, 102), QPainter::CompositionMode_SourceOver, parent);
}

void CustomGraphicsPathItem::SetWindingFillPath(QPainterPath path)
{
    // Overlapping rectangles drawn in the same direction stay filled where they cross; the default
    // odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    setPath(path);
}

void CustomGraphicsPathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_paint)
        return;
    // The painter is shared with the other items, so the composition mode must not outlast this
    // call.
    painter->save();
    painter->setCompositionMode(m_mode);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawPath(path());
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
