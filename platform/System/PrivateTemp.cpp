#include "platform/System/PrivateTemp.h"

#include "platform/System/ScopedFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace Platform {

namespace {

bool IsPlainName(const std::string& part)
{
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
           part.find('\0') == std::string::npos;
}

const int kLevelAttempts = 16;

// One walk of MakePrivateDirs.
int WalkPrivateDirs(const std::string& base, const std::vector<std::string>& parts, std::string& dir,
                    const std::function<void(std::size_t)>& afterMake)
{
    ScopedFd current(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        return errno;

    const uid_t uid = ::geteuid();
    std::string path = base;
    if (path.back() != '/')
        path += '/';
    for (std::size_t level = 0; level < parts.size(); ++level) {
        const std::string& part = parts[level];
        // Made by another run at the same moment: the same as found.
        if (::mkdirat(current.Get(), part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (afterMake)
            afterMake(level);
        // Opened relative to the level above and without following a link,
        // so what is checked below is exactly the folder that is used.
        const int next = ::openat(current.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return errno;
        current.Reset(next);
        struct stat st {};
        if (::fstat(current.Get(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        if (st.st_uid != uid)
            return EPERM;
        if ((st.st_mode & 077) != 0 && ::fchmod(current.Get(), st.st_mode & 0700) != 0)
            return errno;
        path += part;
        path += '/';
    }
    dir = path;
    return 0;
}

} // namespace

int GetSystemTempDirPath(std::string& dir)
{
    std::string path = "/tmp";
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            path = value;
            break;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (path.back() != '/')
        path += '/';
    dir = path;
    return 0;
}

int MakePrivateDirs(const std::string& base, const std::vector<std::string>& parts, std::string& dir)
{
    return MakePrivateDirs(base, parts, dir, nullptr);
}

int MakePrivateDirs(const std::string& base, const std::vector<std::string>& parts, std::string& dir,
                    const std::function<void(std::size_t)>& afterMake)
{
    if (base.empty())
        return EINVAL;
    for (const std::string& part : parts)
        if (!IsPlainName(part))
            return EINVAL;

    // Every run of the user makes and uses the same levels, and anything
    // may remove an empty one at any time (the user, a cleaner of old
    // temporary files): a level that vanishes between its creation and its
    // opening, or under the opened level above it, starts the walk afresh.
    int err = 0;
    for (int attempt = 0; attempt < kLevelAttempts; ++attempt) {
        err = WalkPrivateDirs(base, parts, dir, afterMake);
        if (err != ENOENT)
            return err;
    }
    return err;
}

int CreatePrivateFile(const std::string& path, int& fd)
{
    if (path.empty())
        return EINVAL;
    const int created = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created < 0)
        return errno;
    fd = created;
    return 0;
}

} // namespace Platform
} // namespace Corvanta
