/*
 * Throws on both paths, which [[noreturn]] requires; a null monitor skips the cancel test, and
 * that test must precede the general refusal.
 */
#include "converter/output/WriterPlaceholder.h"

#include "converter/Error.h"
#include "converter/ProgressMonitor.h"

namespace Corvanta {
namespace VUD {

void RefuseUnbuiltConversion(ProgressMonitor* monitor, const char* function, unsigned line)
{
    if (monitor && monitor->InterruptionRequested())
        throw Error(ERR_ABORTED, function, line);
    throw Error(ERR_NOT_IMPLEMENTED, function, line);
}

} // namespace VUD
} // namespace Corvanta
