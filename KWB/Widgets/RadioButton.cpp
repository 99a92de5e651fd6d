#include "KWB/Widgets/RadioButton.h"

#include "KWB/Util/UIScale.h"
#include "KWB/Widgets/CheckBox.h"

namespace Corvanta {
namespace KWB {

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(FillIndicatorStyleSheet(QStringLiteral(
        R"css(QRadioButton{font-size: %1px;}QRadioButton::indicator{width: %2px;height: %3px;})css"
        R"css(QRadioButton::indicator:unchecked{image: url(":/Images/OptionsDialog/btn-radio-off-normal.%4");})css"
        R"css(QRadioButton::indicator:unchecked:hover{image: url(":/Images/OptionsDialog/btn-radio-off-hover.%4");})css"
        R"css(QRadioButton::indicator:unchecked:pressed{image: url(":/Images/OptionsDialog/btn-radio-off-pressed.%4");})css"
        R"css(QRadioButton::indicator:unchecked:disabled{image: url(":/Images/OptionsDialog/btn-radio-off-disabled.%4");})css"
        R"css(QRadioButton::indicator:checked{image: url(":/Images/OptionsDialog/btn-radio-on-normal.%4");})css"
        R"css(QRadioButton::indicator:checked:hover{image: url(":/Images/OptionsDialog/btn-radio-on-hover.%4");})css"
        R"css(QRadioButton::indicator:checked:pressed{image: url(":/Images/OptionsDialog/btn-radio-on-pressed.%4");})css"
        R"css(QRadioButton::indicator:checked:disabled{image: url(":/Images/OptionsDialog/btn-radio-on-disabled.%4");})css")));
}

RadioButton::~RadioButton() = default;

} // namespace KWB
} // namespace Corvanta
