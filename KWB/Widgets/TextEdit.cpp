#include "KWB/Widgets/TextEdit.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

TextEdit::TextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            R"css(QTextEdit{font-size: %1px;border: %2px solid rgb(209, 209, 209);border-radius: %2px;background-color: rgb(255, 255, 255);})css"
            R"css(QTextEdit:disabled{background-color: rgb(243, 243, 243);})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(1)));
}

TextEdit::~TextEdit() = default;

} // namespace KWB
} // namespace Corvanta
