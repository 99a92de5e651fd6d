#include "KWB/Model/ThreadStart.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {

bool StartThread(QThread* thread, const char* what, Error* error, QThread::Priority priority)
{
    thread->start(priority);
    // A thread that ran to its end already is one that was made.
    if (thread->isRunning() || thread->isFinished())
        return true;
    KWB_LOG << Message(QString("The %1 thread cannot be started").arg(QString::fromUtf8(what)));
    if (error)
        error->Push(Error(ERR_NOT_ENOUGH_RESOURCES, __PRETTY_FUNCTION__, __LINE__));
    return false;
}

} // namespace KWB
} // namespace Corvanta
