#pragma once
// The look-up the menu and tool bars use for their commands: the registry's
// action under the identifier, or null once the registry has deleted its
// actions (the main window's close), so that slots still running while the
// window is torn down skip the command instead of touching a deleted one.

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"

namespace Corvanta {
namespace KWB {

inline Action* RegistryAction(unsigned int identifier)
{
    ActionManager* registry = ActionManager::GetInstance();
    return registry ? registry->GetAction(identifier) : nullptr;
}

} // namespace KWB
} // namespace Corvanta
