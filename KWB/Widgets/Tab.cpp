#include "KWB/Widgets/Tab.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

Tab::Tab(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral(R"css(QWidget{font-size: %1px})css").arg(GetUIScaledSize(11)));
}

Tab::~Tab() = default;

} // namespace KWB
} // namespace Corvanta
