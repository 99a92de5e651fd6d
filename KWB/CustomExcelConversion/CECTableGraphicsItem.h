#pragma once
// One table of the custom spreadsheet mode drawn over its page item.
//
// Placeholder: it follows the page item's line additions and deletions by
// repainting, and paints its area in the page's range background colour;
// the custom spreadsheet page editing fills it in place.

#include <QGraphicsObject>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class CECTableGraphicsItem : public QGraphicsObject {
    Q_OBJECT
public:
    // `area` in the item's coordinates; a child of the item's tables layer.
    CECTableGraphicsItem(MainDocViewPageItem* item, const QRectF& area);

    QRectF boundingRect() const override { return m_area; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Placeholder until the page editing numbers its tables.
    quint64 GetSectionNumber() const { return 0; }

private:
    MainDocViewPageItem* m_item;
    QRectF m_area;
};

} // namespace KWB
} // namespace Corvanta
