#include "KWB/AcroForms/BorderRectangle.h"

#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

BorderRectangle::BorderRectangle(QGraphicsItem* parent) : QGraphicsRectItem(parent)
{
    setAcceptHoverEvents(false);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

void BorderRectangle::SetGeometry(const QRectF& r)
{
    if (r == rect())
        return;
    prepareGeometryChange();
    setRect(r);
}

void BorderRectangle::SetAsRequired(bool required)
{
    m_required = required;
    update();
}

void BorderRectangle::SetWorkingMode(DocumentInteractionSubMode mode)
{
    m_mode = mode;
    update();
}

QRectF BorderRectangle::boundingRect() const
{
    return rect().adjusted(-3, -3, 3, 3);
}

void BorderRectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = rect();
    painter->fillRect(r, Qt::transparent);
    painter->setPen(QPen(QBrush(Qt::transparent), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

} // namespace KWB
} // namespace Corvanta
