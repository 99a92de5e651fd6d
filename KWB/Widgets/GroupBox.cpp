/*
 * Sets up a titled group box whose whole look comes from one style sheet, filled with scaled sizes
 * in the constructor.
 */
#include "KWB/Widgets/GroupBox.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    // Layouts then align the box by its full widget rectangle, not by the rectangle the platform
    // style reports.
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            R"css(QGroupBox{font-size: %1px;border: %2px solid rgb(192, 192 ,192);margin-top: %3px; /* leave space at the top for the title */border-radius: %4px;})css"
            R"css(QGroupBox::title{subcontrol-origin: margin;subcontrol-position: top left;left: %5px;})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(8))
            .arg(GetUIScaledSize(2))
            .arg(GetUIScaledSize(10)));
}

GroupBox::~GroupBox() = default;

} // namespace KWB
} // namespace Corvanta
