#include "KWB/Actions/Action.h"

#include "KWB/ModeManager/ModeManager.h"

namespace Corvanta {
namespace KWB {

Action::Action(ModeManager* manager, unsigned int identifier, QObject* parent)
    : QAction(parent), ModeObjectItem(manager), m_identifier(identifier)
{
    RegisterInteractionModeMetaTypes();
}

Action::~Action() = default;

void Action::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    const ModePropertyMap row = Behaviour().GetMode(mode, subMode);
    ApplyModeProperties(this, row);
    const auto enabled = row.constFind(QStringLiteral("enabled"));
    if (enabled != row.constEnd()) {
        if (enabled.value() == QLatin1String("true"))
            emit Enabled(true);
        else if (enabled.value() == QLatin1String("false"))
            emit Enabled(false);
    }
    emit InteractionModeChanged(mode, subMode);
}

bool Action::IsDisabledByMode() const
{
    return CurrentModeSays(QStringLiteral("enabled"), QStringLiteral("false"));
}

void Action::TriggerWithText(const QString& text)
{
    setData(QVariant(text));
    activate(QAction::Trigger);
}

void Action::SetEnabled(bool enabled)
{
    if (IsDisabledByMode())
        enabled = false;
    QAction::setEnabled(enabled);
    emit Enabled(enabled);
}

void Action::SetDisabled(bool disabled)
{
    if (IsDisabledByMode())
        return;
    QAction::setEnabled(!disabled);
    emit Enabled(!disabled);
}

void Action::TriggerAction()
{
    if (IsDisabledByMode())
        return;
    activate(QAction::Trigger);
}

} // namespace KWB
} // namespace Corvanta
