/*
 * Fixes the entry's height and gives it its border and background through one style sheet built in
 * the constructor.
 */
#include "KWB/Widgets/LineEdit.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setFixedHeight(GetUIScaledSize(22));
    // %2 is both the border width and the corner radius, so the two scale together.
    setStyleSheet(
        QStringLiteral(
            R"css(QLineEdit{font-size: %1px;border: %2px solid rgb(209, 209, 209);border-radius: %2px;background-color: rgb(255, 255, 255);})css"
            R"css(QLineEdit:disabled{background-color: rgb(243, 243, 243);})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(1)));
}

LineEdit::~LineEdit() = default;

} // namespace KWB
} // namespace Corvanta
