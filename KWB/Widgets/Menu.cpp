/*
 * Gives a menu the kit's own sheet in both constructors, with the scale in force at that moment;
 * after a scale change, SetStyleSheet() must be called again to follow it.
 */
#include "KWB/Widgets/Menu.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

Menu::Menu(QWidget* parent) : QMenu(parent)
{
    SetStyleSheet();
}

Menu::Menu(const QString& title, QWidget* parent) : QMenu(title, parent)
{
    SetStyleSheet();
}

Menu::~Menu() = default;

void Menu::SetStyleSheet()
{
    QWidget::setStyleSheet(
        QStringLiteral(R"css(QMenu{font-family: "Tahoma";font-size: %1px;})css").arg(GetUIScaledSize(11)));
}

void Menu::setStyleSheet(const QString& styleSheet)
{
    QWidget::setStyleSheet(styleSheet);
}

} // namespace KWB
} // namespace Corvanta
