#pragma once
// The lock file a running library holds in its temporary folder.

#include <cstddef>
#include <string>

namespace Corvanta {
namespace TestSupport {

// Whether `name` is the lock file that a running library holds in its
// temporary folder for its whole life ("<3 letters><8 hex digits>_.lock"):
// not a temporary file of any job.
inline bool IsRunLockFile(const std::string& name)
{
    if (name.size() != 3 + 8 + 6 || name.compare(11, 6, "_.lock") != 0)
        return false;
    for (std::size_t i = 0; i < 11; ++i) {
        const char c = name[i];
        const bool ok = i < 3 ? (c >= 'a' && c <= 'z') : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace TestSupport
} // namespace Corvanta
