/*
 * Passes stages to the listener and turns its Abort answer into an exception or a false result;
 * Report leaves the asking to Check, so one cancel rule serves both.
 */
#include "pdfcreator/ProgressListener.h"

#include "pdfcreator/Error.h"

namespace Corvanta {
namespace PCR {

void ProgressListenerWrapper::Report(ProgressListener::Msg message, bool check)
{
    if (!m_listener)
        return;
    if (check)
        Check(true);
    m_listener->Report(message);
}

bool ProgressListenerWrapper::Check(bool check)
{
    if (!m_listener || !m_listener->Abort())
        return true;
    if (check)
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    return false;
}

} // namespace PCR
} // namespace Corvanta
