#include "KWB/Wrappers/Actions/ActionExecuter.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/Actions/PDFAction.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

void ActionExecuter::ExecuteAction(PDFAction* action)
{
    if (!action)
        return;
    const QPointer<ActionExecuter> self(this);
    const QPointer<PDFAction> held(action);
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
    if (done && self && held)
        emit ActionExecuted(action);
}

void ActionExecuter::ExecuteQueued(PDFAction* action, bool take)
{
    if (!action)
        return;
    const QPointer<PDFAction> held(action);
    QMetaObject::invokeMethod(
        this,
        [this, held, take] {
            if (!held)
                return;
            ExecuteAction(held.data());
            if (take && held)
                delete held.data();
        },
        Qt::QueuedConnection);
}

} // namespace KWB
} // namespace Corvanta
