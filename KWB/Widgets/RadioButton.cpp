#include "KWB/Widgets/RadioButton.h"

#include "KWB/Widgets/CheckBox.h"

namespace Corvanta {
namespace KWB {

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(IndicatorStyleSheet("QRadioButton", "", "btn-radio", {"normal", "hover", "pressed", "disabled"}));
}

RadioButton::~RadioButton() = default;

} // namespace KWB
} // namespace Corvanta
