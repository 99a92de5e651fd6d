#include "KWB/Conversion/CustomGraphicsPathItem.h"

#include <QPen>

namespace Corvanta {
namespace KWB {

CustomGraphicsPathItem::CustomGraphicsPathItem(QGraphicsItem* parent) : QGraphicsPathItem(parent) {}

CustomGraphicsPathItem* CustomGraphicsPathItem::CreateConversionSelectionPathItem(QGraphicsItem* parent)
{
    auto* item = new CustomGraphicsPathItem(parent);
    item->setBrush(QBrush(QColor(0, 100, 162, 102), Qt::SolidPattern));
    item->setPen(Qt::NoPen);
    item->SetCompositionMode(QPainter::CompositionMode_SourceOver);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->SetSelectionVisible(true);
    return item;
}

void CustomGraphicsPathItem::SetWindingFillPath(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    setPath(path);
}

void CustomGraphicsPathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_paint)
        return;
    painter->save();
    painter->setCompositionMode(m_mode);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawPath(path());
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
