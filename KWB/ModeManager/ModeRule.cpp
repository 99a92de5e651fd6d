/*
 * Asks the manager at each call, so rules hold no stale mode.
 */
#include "KWB/ModeManager/ModeRule.h"

#include "KWB/ModeManager/ModeManager.h"

namespace Corvanta {
namespace KWB {

DocumentInteractionMode ModeRule::CurrentMode() const
{
    return m_manager->GetDocumentInteractionMode();
}

} // namespace KWB
} // namespace Corvanta
