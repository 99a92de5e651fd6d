#include "KWB/Widgets/TreeWidget.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

TreeWidget::TreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    SetStyleSheet();
}

TreeWidget::~TreeWidget() = default;

void TreeWidget::SetStyleSheet()
{
    QWidget::setStyleSheet(QStringLiteral(R"css(QTreeWidget{font-size: %1px;})css").arg(GetUIScaledSize(11)));
}

void TreeWidget::setStyleSheet(const QString& styleSheet)
{
    QWidget::setStyleSheet(styleSheet);
}

} // namespace KWB
} // namespace Corvanta
