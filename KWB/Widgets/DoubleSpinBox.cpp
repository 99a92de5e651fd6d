/*
 * Gives a real-number spin box its fixed scaled height and a style sheet whose markers are filled
 * by the function it shares with the other spin box, FillSpinBoxStyleSheet.
 */
#include "KWB/Widgets/DoubleSpinBox.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/SpinBox.h"

namespace Corvanta {
namespace KWB {

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setFixedHeight(GetUIScaledSize(22));
    // The markers %1 to %8 must keep the meaning FillSpinBoxStyleSheet gives them, so a size is
    // changed there and not here. %3 serves as both border width and corner radius. The fully
    // transparent borders of the arrow buttons take up room without being seen, which moves the
    // arrows in from the edge. The disabled rule names no font size and keeps that of the first
    // rule. As pressed follows hover, a button held under the pointer shows its pressed image.
    setStyleSheet(FillSpinBoxStyleSheet(QStringLiteral(
        R"css(QDoubleSpinBox{background-color: white;border: %3px solid rgb(192, 192, 192);border-radius: %3px;font-size: %1px;})css"
        R"css(QDoubleSpinBox:disabled{background-color: rgb(243, 243, 243);border: %3px solid rgb(192, 192, 192);border-radius: %3px;})css"
        R"css(QDoubleSpinBox::down-button{subcontrol-origin: padding;subcontrol-position: bottom right;image: url(":/Images/OptionsDialog/spin-down-normal.%2") 1;border-bottom: %4px solid #00000000;border-right: %5px solid #00000000;border-top: 0px solid red;width: %7px;height: %8px;})css"
        R"css(QDoubleSpinBox::down-button:disabled{image: url(":/Images/OptionsDialog/spin-down-disabled.%2");})css"
        R"css(QDoubleSpinBox::down-button:hover{image: url(":/Images/OptionsDialog/spin-down-hover.%2");})css"
        R"css(QDoubleSpinBox::down-button:pressed{image: url(":/Images/OptionsDialog/spin-down-pressed.%2");})css"
        R"css(QDoubleSpinBox::up-button{subcontrol-origin: padding;subcontrol-position: top right;image: url(":/Images/OptionsDialog/spin-up-normal.%2") 1;border-top: %6px solid #00000000;border-right: %5px solid #00000000;border-bottom: 0px solid red;width: %7px;height: %8px;})css"
        R"css(QDoubleSpinBox::up-button:disabled{image: url(":/Images/OptionsDialog/spin-up-disabled.%2");})css"
        R"css(QDoubleSpinBox::up-button:hover{image: url(":/Images/OptionsDialog/spin-up-hover.%2");})css"
        R"css(QDoubleSpinBox::up-button:pressed{image: url(":/Images/OptionsDialog/spin-up-pressed.%2");})css")));
}

DoubleSpinBox::~DoubleSpinBox() = default;

} // namespace KWB
} // namespace Corvanta
