/*
 * Gives a text label its font size and its enabled and disabled colours through one style sheet.
 */
#include "KWB/Widgets/Label.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent, Qt::WindowFlags())
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // The single argument fills %1 in both rules.
    setStyleSheet(
        QStringLiteral(
            R"css(QLabel{font-size: %1px;color: black;}QLabel:disabled{font-size: %1px;color: rgb( 128, 128, 128 );})css")
            .arg(GetUIScaledSize(11)));
}

Label::~Label() = default;

} // namespace KWB
} // namespace Corvanta
