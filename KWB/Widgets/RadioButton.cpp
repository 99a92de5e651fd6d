#include "KWB/Widgets/RadioButton.h"

#include "KWB/Util/UIScale.h"

namespace Corvanta {
namespace KWB {

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            R"css(QRadioButton{font-size: %1px;}QRadioButton::indicator{width: %2px;height: %3px;})css"
            R"css(QRadioButton::indicator:unchecked{image: url(":/Images/OptionsDialog/btn-radio-off-normal.%4");})css"
            R"css(QRadioButton::indicator:unchecked:hover{image: url(":/Images/OptionsDialog/btn-radio-off-hover.%4");})css"
            R"css(QRadioButton::indicator:unchecked:pressed{image: url(":/Images/OptionsDialog/btn-radio-off-pressed.%4");})css"
            R"css(QRadioButton::indicator:unchecked:disabled{image: url(":/Images/OptionsDialog/btn-radio-off-disabled.%4");})css"
            R"css(QRadioButton::indicator:checked{image: url(":/Images/OptionsDialog/btn-radio-on-normal.%4");})css"
            R"css(QRadioButton::indicator:checked:hover{image: url(":/Images/OptionsDialog/btn-radio-on-hover.%4");})css"
            R"css(QRadioButton::indicator:checked:pressed{image: url(":/Images/OptionsDialog/btn-radio-on-pressed.%4");})css"
            R"css(QRadioButton::indicator:checked:disabled{image: url(":/Images/OptionsDialog/btn-radio-on-disabled.%4");})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(14))
            .arg(GetUIScaledSize(14))
            .arg(GetUIScaledResourceFormat()));
}

RadioButton::~RadioButton() = default;

} // namespace KWB
} // namespace Corvanta
