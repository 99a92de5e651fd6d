#include "KWB/Widgets/SpinBox.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setFixedHeight(GetUIScaledSize(22));
    setStyleSheet(FillSpinBoxStyleSheet(QStringLiteral(
        R"css(QSpinBox{background-color: white;border: %3px solid rgb(192, 192, 192);border-radius: %3px;font-size: %1px;})css"
        R"css(QSpinBox:disabled{background-color: rgb(243, 243, 243);border: %3px solid rgb(192, 192, 192);border-radius: %3px;})css"
        R"css(QSpinBox::down-button{subcontrol-origin: padding;subcontrol-position: bottom right;image: url(":/Images/OptionsDialog/spin-down-normal.%2") 1;border-bottom: %4px solid #00000000;border-right: %5px solid #00000000;width: %7px;height: %8px;})css"
        R"css(QSpinBox::down-button:hover{image: url(":/Images/OptionsDialog/spin-down-hover.%2");})css"
        R"css(QSpinBox::down-button:pressed{image: url(":/Images/OptionsDialog/spin-down-pressed.%2");})css"
        R"css(QSpinBox::down-button:disabled{image: url(":/Images/OptionsDialog/spin-down-disabled.%2");})css"
        R"css(QSpinBox::up-button{subcontrol-origin: padding;subcontrol-position: top right;image: url(":/Images/OptionsDialog/spin-up-normal.%2") 1;border-top: %6px solid #00000000;border-right: %5px solid #00000000;width: %7px;height: %8px;})css"
        R"css(QSpinBox::up-button:hover{image: url(":/Images/OptionsDialog/spin-up-hover.%2");})css"
        R"css(QSpinBox::up-button:pressed{image: url(":/Images/OptionsDialog/spin-up-pressed.%2");})css"
        R"css(QSpinBox::up-button:disabled{image: url(":/Images/OptionsDialog/spin-up-disabled.%2");})css")));
}

SpinBox::~SpinBox() = default;

QString FillSpinBoxStyleSheet(const QString& styleTemplate)
{
    return styleTemplate.arg(GetUIScaledSize(11))
        .arg(GetUIScaledResourceFormat())
        .arg(GetUIScaledSize(1))
        .arg(GetUIScaledSize(1))
        .arg(GetUIScaledSize(1))
        .arg(GetUIScaledSize(1))
        .arg(GetUIScaledSize(12))
        .arg(GetUIScaledSize(8));
}

} // namespace KWB
} // namespace Corvanta
