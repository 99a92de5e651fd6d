#pragma once
// Starting a worker thread whose end a caller waits for. A thread the system
// cannot make (no memory for its stack, no thread left) neither runs nor
// finishes, and QThread says so only in a warning: whoever waits on its
// finished signal, on wait() or on the outcome it would report, waits for
// ever. StartThread tells that case so the job can fail instead.

#include <QThread>

namespace Corvanta {
namespace KWB {

class Error;

// Starts `thread`; false when it could not be made, after logging `what` and
// pushing ERR_NOT_ENOUGH_RESOURCES onto `error` (when given). The caller then
// reports the failure through the path the thread would have reported it,
// queued, so that a wait set up after the call still ends.
bool StartThread(QThread* thread, const char* what, Error* error,
                 QThread::Priority priority = QThread::InheritPriority);

} // namespace KWB
} // namespace Corvanta
