/*
 * Sets the list's font size by a style sheet and leaves the rest of its behaviour to QListWidget.
 */
#include "KWB/Widgets/ListWidget.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral(R"css(QListWidget{font-size: %1px;})css").arg(GetUIScaledSize(11)));
}

ListWidget::~ListWidget() = default;

} // namespace KWB
} // namespace Corvanta
