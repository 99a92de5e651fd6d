/*
 * Puts the properties of the current interaction mode on a dock widget before announcing the mode,
 * so slots meet the widget in its new state, and holds a tab bar at a fixed width over its
 * parent's full height.
 */
#include "KWB/CustomExcelConversion/CECTableDockWidget.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace Corvanta {
namespace KWB {

CECTableDockWidget::CECTableDockWidget(ModeManager* manager, QWidget* parent)
    : QDockWidget(parent, Qt::WindowFlags()), ModeObjectItem(manager)
{
}

CECTableDockWidget::~CECTableDockWidget() = default;

void CECTableDockWidget::SetInteractionMode(const DocumentInteractionMode& mode,
                                            const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

CECPanelTabBar::CECPanelTabBar(QWidget* parent) : QTabBar(parent)
{
    setShape(QTabBar::RoundedEast);
}

void CECPanelTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->pos());
    // QTabBar emits currentChanged only when the current tab really changes, so a click on the
    // current one is reported by hand.
    if (index == currentIndex()) {
        emit currentChanged(index);
        return;
    }
    QTabBar::mousePressEvent(event);
}

void CECPanelTabBar::resizeEvent(QResizeEvent*)
{
    const int height = parentWidget() ? parentWidget()->height() : this->height();
    // resize() leads to another resize event, and this test ends the chain once the size fits.
    if (size() != QSize(s_width, height))
        resize(s_width, height);
}

QSize CECPanelTabBar::tabSizeHint(int) const
{
    return QSize(s_width, s_tabHeight);
}

} // namespace KWB
} // namespace Corvanta
