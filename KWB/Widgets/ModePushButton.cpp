/*
 * Gives the standard dialog button its properties from the interaction mode and lets that mode
 * veto requests to enable it.
 */
#include "KWB/Widgets/ModePushButton.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

ModePushButton::ModePushButton(ModeManager* manager, QWidget* parent) : ModePushButton(QString(), manager, parent) {}

ModePushButton::ModePushButton(const QString& text, ModeManager* manager, QWidget* parent)
    : PushButton(QStringLiteral(":/Images/Dialog/StandardButton.svg"), HyphenNaming, text, GetUIScaledSize(11), parent),
      ModeObjectItem(manager)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

ModePushButton::~ModePushButton() = default;

void ModePushButton::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

// A request refused here, to enable or to disable, is not stored, so a later mode does not replay
// it. QWidget::setEnabled differs only in its first letter and skips the check.
void ModePushButton::SetEnabled(bool enabled)
{
    if (CurrentModeSays(QStringLiteral("enabled"), QStringLiteral("false")))
        return;
    QWidget::setEnabled(enabled);
}

} // namespace KWB
} // namespace Corvanta
