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
    if (base.empty())
        return EINVAL;
    for (const std::string& part : parts)
        if (!IsPlainName(part))
            return EINVAL;

    ScopedFd current(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        return errno;

    const uid_t uid = ::geteuid();
    std::string path = base;
    if (path.back() != '/')
        path += '/';
    for (const std::string& part : parts) {
        if (::mkdirat(current.Get(), part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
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
