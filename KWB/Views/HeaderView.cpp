/*
 * Sets the header's font size through a style sheet, with 11 pixels scaled to the user interface,
 * and gives both arrows empty images.
 */
#include "KWB/Views/HeaderView.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

HeaderView::HeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setStyleSheet(QStringLiteral("QHeaderView{font-size: %1px;}QHeaderView::down-arrow{image: url();}"
                                 "QHeaderView::up-arrow{image: url()}")
                      .arg(GetUIScaledSize(11)));
}

} // namespace KWB
} // namespace Corvanta
