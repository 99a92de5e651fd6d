#include "KWB/Widgets/TableWidget.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

TableWidget::TableWidget(QWidget* parent) : QTableWidget(parent)
{
    setStyleSheet(QStringLiteral(R"css(QTableWidget{font-size: %1px;}QHeaderView{font-size: %1px;})css")
                      .arg(GetUIScaledSize(11)));
}

TableWidget::~TableWidget() = default;

} // namespace KWB
} // namespace Corvanta
