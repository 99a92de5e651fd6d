#pragma once
// A private folder for one run of a fuzz target, made below TMPDIR (or /tmp)
// on first use and removed with what it holds when the process exits
// normally. The path lives in a plain character array, not a std::string: a
// handler run by atexit must not read an object that static destruction has
// already ended.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace Corvanta {
namespace FuzzTest {

namespace Detail {

inline char* FolderPath()
{
    static char path[4096];
    return path;
}

inline void RemoveFolder()
{
    std::error_code ignored;
    if (FolderPath()[0])
        std::filesystem::remove_all(FolderPath(), ignored);
}

} // namespace Detail

// The folder path without a trailing "/", named `name` and six random
// characters; empty when no folder can be made.
inline const char* TempDir(const char* name)
{
    static const bool made = [name] {
        const char* base = std::getenv("TMPDIR");
        const std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + name + "-XXXXXX";
        char* path = Detail::FolderPath();
        if (pattern.size() >= 4096)
            return false;
        std::memcpy(path, pattern.c_str(), pattern.size() + 1);
        if (!::mkdtemp(path)) {
            path[0] = '\0';
            return false;
        }
        std::atexit(Detail::RemoveFolder);
        return true;
    }();
    return made ? Detail::FolderPath() : "";
}

} // namespace FuzzTest
} // namespace Corvanta
