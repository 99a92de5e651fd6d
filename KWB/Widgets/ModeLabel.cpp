/*
 * Writes the row of the current interaction mode onto a text label as properties and then
 * announces the mode.
 */
#include "KWB/Widgets/ModeLabel.h"

namespace Corvanta {
namespace KWB {

ModeLabel::ModeLabel(ModeManager* manager, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags), ModeObjectItem(manager)
{
    // Layouts then align the label by its full widget rectangle, without the margins some styles
    // would take off.
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

ModeLabel::ModeLabel(const QString& text, ModeManager* manager, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags), ModeObjectItem(manager)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

ModeLabel::~ModeLabel() = default;

void ModeLabel::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

} // namespace KWB
} // namespace Corvanta
