/*
 * Ties a dock's properties and visibility to the interaction mode.
 */
#include "KWB/Widgets/DockWidget.h"

namespace Corvanta {
namespace KWB {

DockWidget::DockWidget(ModeManager* modeManager, QWidget* parent)
    : QDockWidget(parent, Qt::WindowFlags()), ModeObjectItem(modeManager)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

DockWidget::~DockWidget() = default;

void DockWidget::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    // The properties are written before the signal, so receivers already find the new mode's
    // values on the dock.
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

void DockWidget::SetVisible(bool visible)
{
    // Checked at each call, so even a request to show ends in hide while the mode forbids it.
    if (CurrentModeSays(QStringLiteral("visible"), QStringLiteral("false"))) {
        hide();
        return;
    }
    setVisible(visible);
}

void DockWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, while the dock is still open.
    emit DockAboutToClose();
    QDockWidget::closeEvent(event);
}

} // namespace KWB
} // namespace Corvanta
