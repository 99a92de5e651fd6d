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
    Bind(this, action);
}

void ActionPixmapButton::SetInteractionMode(const DocumentInteractionMode&, const DocumentInteractionSubMode&) {}

} // namespace KWB
} // namespace Corvanta
