#include "KWB/Widgets/CheckBox.h"

#include "KWB/Util/UIScale.h"

namespace Corvanta {
namespace KWB {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(FillIndicatorStyleSheet(QStringLiteral(
        R"css(QCheckBox{font-size: %1px;}QCheckBox::indicator{width: %2px;height: %3px;border: 0px solid rgb(96, 137, 179);})css"
        R"css(QCheckBox::indicator:unchecked{image: url(":/Images/OptionsDialog/check-box-off-normal.%4");})css"
        R"css(QCheckBox::indicator:unchecked:disabled{image: url(":/Images/OptionsDialog/check-box-off-disabled.%4");})css"
        R"css(QCheckBox::indicator:unchecked:hover{image: url(":/Images/OptionsDialog/check-box-off-hover.%4");})css"
        R"css(QCheckBox::indicator:unchecked:pressed{image: url(":/Images/OptionsDialog/check-box-off-pressed.%4");})css"
        R"css(QCheckBox::indicator:checked{image: url(":/Images/OptionsDialog/check-box-on-normal.%4");})css"
        R"css(QCheckBox::indicator:checked:disabled{image: url(":/Images/OptionsDialog/check-box-on-disabled.%4");})css"
        R"css(QCheckBox::indicator:checked:hover{image: url(":/Images/OptionsDialog/check-box-on-hover.%4");})css"
        R"css(QCheckBox::indicator:checked:pressed{image: url(":/Images/OptionsDialog/check-box-on-pressed.%4");})css")));
}

CheckBox::~CheckBox() = default;

QString FillIndicatorStyleSheet(const QString& styleTemplate)
{
    return styleTemplate.arg(GetUIScaledSize(11))
        .arg(GetUIScaledSize(14))
        .arg(GetUIScaledSize(14))
        .arg(GetUIScaledResourceFormat());
}

} // namespace KWB
} // namespace Corvanta
