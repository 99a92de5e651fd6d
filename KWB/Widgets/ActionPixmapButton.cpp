#include "KWB/Widgets/ActionPixmapButton.h"

#include "KWB/Actions/Action.h"
#include "KWB/Widgets/ActionButtonLink.h"

namespace Corvanta {
namespace KWB {

ActionPixmapButton::ActionPixmapButton(Action* action, const QString& imageName, int width, int height, QWidget* parent)
    : PixmapButton(imageName, width, height, nullptr, parent)
{
    SetAction(action);
}

ActionPixmapButton::ActionPixmapButton(Action* action, const QString& imageName, int width, int height,
                                       const QString& text, QWidget* parent)
    : PixmapButton(imageName, width, height, text, nullptr, parent)
{
    SetAction(action);
}

ActionPixmapButton::~ActionPixmapButton() = default;

void ActionPixmapButton::SetAction(Action* action)
{
    if (!action)
        return;
    if (m_action) {
        UnlinkButtonFromAction(this, m_action);
        disconnect(m_action, &QAction::changed, this, &ActionPixmapButton::OnActionChanged);
        removeAction(m_action);
    }
    m_action = action;
    setEnabled(action->isEnabled());
    setCheckable(action->isCheckable());
    if (action->isCheckable())
        setChecked(action->isChecked());
    connect(action, &QAction::changed, this, &ActionPixmapButton::OnActionChanged);
    LinkButtonToAction(this, action, action->isCheckable());
    addAction(action);
}

void ActionPixmapButton::SetInteractionMode(const DocumentInteractionMode&, const DocumentInteractionSubMode&) {}

void ActionPixmapButton::OnActionChanged()
{
    if (!m_action)
        return;
    if (isEnabled() != m_action->isEnabled())
        setEnabled(m_action->isEnabled());
    if (isCheckable() != m_action->isCheckable()) {
        UnlinkButtonFromAction(this, m_action);
        setCheckable(m_action->isCheckable());
        LinkButtonToAction(this, m_action, isCheckable());
    }
}

} // namespace KWB
} // namespace Corvanta
