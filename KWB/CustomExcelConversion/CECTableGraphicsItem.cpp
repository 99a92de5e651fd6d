#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"

#include "KWB/Views/MainDocViewPageItem.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

CECTableGraphicsItem::CECTableGraphicsItem(MainDocViewPageItem* item, const QRectF& area)
    : QGraphicsObject(item ? item->GetLayer(MainDocViewPageItem::CECTablesLayer) : nullptr), m_item(item),
      m_area(area)
{
    if (!item)
        return;
    auto repaint = [this] { update(); };
    connect(item, &MainDocViewPageItem::CECNewVerticalLineAdded, this, repaint);
    connect(item, &MainDocViewPageItem::CECNewHorizontalLineAdded, this, repaint);
    connect(item, &MainDocViewPageItem::CECLineDeleted, this, repaint);
}

void CECTableGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_item)
        painter->fillRect(m_area, m_item->GetCECRangeBackgroundColor());
}

void CECTableGraphicsItem::SetColumnType(unsigned long long, unsigned int, CEC::ColumnType)
{
    update();
}

} // namespace KWB
} // namespace Corvanta
