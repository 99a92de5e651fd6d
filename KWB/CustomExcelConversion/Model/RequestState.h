#pragma once
// How the steps of a custom spreadsheet request tell that they are to stop:
// an error record counts as set when it holds an entry whose newest code is
// not 0; a monitor, when it reports a cancel (no monitor never does).

#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {
namespace CEC {

inline bool Failed(const Error* error)
{
    return error && error->GetCount() > 0 && error->GetErrorCode(0) != ERR_SUCCESS;
}

inline bool Interrupted(ProgressMonitor* monitor)
{
    return monitor && monitor->InterruptionRequested();
}

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
