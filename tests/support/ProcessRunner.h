#pragma once
// Runs an outside program for a test: argument vector (never a shell), data
// on its standard input, both outputs collected, bounded in time.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Corvanta {
namespace TestSupport {

struct RunOptions {
    std::string input;            ///< written to standard input, which is then closed
    std::vector<std::string> env; ///< "NAME=value" added to (or replacing in) our environment
    std::optional<uid_t> uid;     ///< run as this user (with `gid`, no extra groups)
    gid_t gid = 0;
    int timeoutSeconds = 60;
};

struct RunResult {
    int status = -1; ///< exit status; 128 + signal; -1 after a timeout or failed start
    std::string out;
    std::string err;
    bool inputConsumed = false; ///< all of `input` was taken by the program
};

/// Runs `program` with `argv` (argv[0] included, as the program sees it).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& argv, const RunOptions& options = {});

/// Whether an executable of that name is on the PATH (or the path itself is).
std::optional<std::string> FindProgram(const std::string& name);

} // namespace TestSupport
} // namespace Corvanta
