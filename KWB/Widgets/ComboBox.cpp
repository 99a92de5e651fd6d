/*
 * Gives a combo box its fixed scaled height and a style sheet whose sizes and image suffix are
 * filled in at construction.
 */
#include "KWB/Widgets/ComboBox.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // The sheet's %2 is the same scaled 22, so the two values change together.
    setFixedHeight(GetUIScaledSize(22));
    // The arg calls fill the markers in numeric order: 11 goes to %1, 22 to %2, the suffix to %3,
    // and the last two, 20 and 16, to %7 and %8. The hover rule follows the :on rule and therefore
    // wins while the list is open; the disabled rule comes last and wins over both.
    setStyleSheet(
        QStringLiteral(
            R"css(QComboBox{border: %4px solid rgb(192, 192, 192);border-radius: %4px;height: %2px;font-size: %1px;})css"
            R"css(QComboBox:disabled{background-color: rgb(243, 243, 243);border: %4px solid rgb(192, 192, 192);border-radius: %4px;height: %2px;font-size: %1px;})css"
            R"css(QComboBox::drop-down{subcontrol-origin: margin;subcontrol-position: center right;margin: %5px %6px %5px 0px; /* top right x x */height: %7px;width: %8px;image: url(":/Images/OptionsDialog/drop-down-btn-normal.%3");})css"
            R"css(QComboBox::drop-down{image: url(":/Images/OptionsDialog/drop-down-btn-normal.%3");})css"
            R"css(QComboBox::drop-down:on{image: url(":/Images/OptionsDialog/drop-down-btn-down.%3");})css"
            R"css(QComboBox::drop-down:hover{image: url(":/Images/OptionsDialog/drop-down-btn-hover.%3");})css"
            R"css(QComboBox::drop-down:disabled{image: url(":/Images/OptionsDialog/drop-down-btn-disabled.%3");})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(22))
            .arg(GetUIScaledResourceFormat())
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(20))
            .arg(GetUIScaledSize(16)));
}

ComboBox::~ComboBox() = default;

} // namespace KWB
} // namespace Corvanta
