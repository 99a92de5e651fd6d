#include "KWB/Wrappers/Actions/ActionExecuter.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/Actions/PDFAction.h"

namespace Corvanta {
namespace KWB {

void ActionExecuter::ExecuteAction(PDFAction* action)
{
    if (!action)
        return;
    bool done = false;
    try {
        done = action->ExecuteAction(m_view);
    } catch (const Error& error) {
        KWB_LOG << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
    if (done)
        emit ActionExecuted(action);
}

} // namespace KWB
} // namespace Corvanta
