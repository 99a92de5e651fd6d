#include "DOD/IO/ReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace IO {

namespace {

// The file a path leads to, links followed; the path itself when it names
// nothing yet.
Util::U8String Resolve(const Util::U8String& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    Util::U8String resolved(real);
    std::free(real);
    return resolved;
}

Util::U8String FolderOf(const Util::U8String& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == Util::U8String::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Util::U8String NameOf(const Util::U8String& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == Util::U8String::npos ? path : path.substr(slash + 1);
}

} // namespace

ReplacementFile::ReplacementFile(const Util::U8String& path) : FileStream(false, true), m_target(Resolve(path))
{
    if (m_target.empty() || NameOf(m_target).empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0, path);
    const Util::U8String folder = FolderOf(m_target);
    // A hidden name that no other program takes for the document; mkostemp
    // creates it exclusively (never through an existing name or link) with
    // mode 0600.
    Util::U8String pattern = (folder == "/" ? Util::U8String() : folder) + "/." + NameOf(m_target) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, folder);
    m_work.assign(name.data());
    m_fd = fd;
    Attach(fd, 0);
}

ReplacementFile::~ReplacementFile()
{
    if (!m_committed && !m_work.empty())
        ::unlink(m_work.c_str());
}

void ReplacementFile::Commit()
{
    if (m_committed)
        return;
    // The old file's permissions (never its set-id bits) and, where the
    // process may give them, its owner and group; without an old file the
    // new one stays private.
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(m_fd, old.st_mode & 0777) != 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
        struct stat own {};
        if (::fstat(m_fd, &own) == 0 && (own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
            ::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to: the file is the user's own from now on.
        }
    }
    // Everything reaches the disk before the name moves: after a crash the
    // path holds the old file or the complete new one, never a torn one.
    if (::fsync(m_fd) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    if (::rename(m_work.c_str(), m_target.c_str()) != 0)
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE, errno, m_target);
    m_committed = true;
    // The rename itself is made durable too. Some file systems cannot flush
    // a folder; the file is in place either way, so that is no failure.
    const int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
