#include "KWB/Widgets/TabWidget.h"

#include "KWB/Util/Model/UIScale.h"

#include <QTabBar>

namespace Corvanta {
namespace KWB {

TabWidget::TabWidget(QWidget* parent) : QTabWidget(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            R"css(QTabWidget{font-size: %1px;}QTabWidget::pane{background-color: rgb(235, 235, 235);border: %2px solid rgb(192, 192 ,192);})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(1)));
    tabBar()->setStyleSheet(
        QStringLiteral(
            R"css(QTabBar::tab{min-width: %1px;padding-left: %2px;padding-right: %3px;padding-top: %4px;padding-bottom: %5px;min-height: %6px;font-size: %7px;border-top-left-radius: %8px;border-top-right-radius: %8px;border-bottom-left-radius: 0px;border-bottom-right-radius: 0px;})css"
            R"css(QTabBar::tab:selected{background-color: rgb( 235, 235, 235 );border-left: %9px solid rgb( 192, 192, 192 );border-top: %9px solid rgb( 192, 192, 192 );border-right: %9px solid rgb( 192, 192, 192 );border-bottom: 0px solid rgb( 192, 192, 192 );})css"
            R"css(QTabBar::tab:!selected{background-color: rgb( 215, 215, 215 );border-left: %9px solid rgb( 192, 192, 192 );border-top: %9px solid rgb( 192, 192, 192 );border-right: %9px solid rgb( 192, 192, 192 );border-bottom: 0px solid rgb( 192, 192, 192 );})css"
            R"css(QDialog QTabBar::tab:hover:!selected{background-color: rgb( 208, 241, 253 );border-left: %9px solid rgb( 153, 225, 251 );border-top: %9px solid rgb( 153, 225, 251 );border-right: %9px solid rgb( 153, 225, 251 );border-bottom: 0px solid rgb( 153, 225, 251 );})css")
            .arg(GetUIScaledSize(8))
            .arg(GetUIScaledSize(5))
            .arg(GetUIScaledSize(5))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(20))
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(2))
            .arg(GetUIScaledSize(1)));
}

TabWidget::~TabWidget() = default;

} // namespace KWB
} // namespace Corvanta
