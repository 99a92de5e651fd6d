#pragma once
// The tool of the custom spreadsheet tools whose work the table items or the
// header and footer bands do themselves: it does nothing.

#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"

namespace Corvanta {
namespace KWB {

class NoOpCECTool : public BaseCECTool {
    Q_OBJECT
public:
    NoOpCECTool(MainDocViewPageItem* item, QGraphicsItem* parent) : BaseCECTool(CEC::ToolNone, item, parent) {}

    QRectF boundingRect() const override { return QRectF(0, 0, 0, 0); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace KWB
} // namespace Corvanta
