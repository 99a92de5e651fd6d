#pragma once
// What a format writer does while its conversion is not built: it reads no
// page and creates no file. A cancel already asked for through the monitor
// ends it with ERR_ABORTED, as a running conversion would; otherwise it fails
// with ERR_NOT_IMPLEMENTED. Both carry the writer's signature text.

namespace Corvanta {
namespace VUD {

class ProgressMonitor;

[[noreturn]] void RefuseUnbuiltConversion(ProgressMonitor* monitor, const char* function, unsigned line);

} // namespace VUD
} // namespace Corvanta
