#include "KWB/Widgets/TableView.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

TableView::TableView(QWidget* parent) : QTableView(parent)
{
    setStyleSheet(QStringLiteral("QHeaderView{font-size: %1px;}").arg(GetUIScaledSize(11)));
}

TableView::~TableView() = default;

} // namespace KWB
} // namespace Corvanta
