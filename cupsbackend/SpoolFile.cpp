/*
 * Creates a job's spool file and the folders around it, and makes texts printable for its title
 * line. The root folder's descriptor serves to open the user's folder, and that one to create the
 * file, so a path swapped in between does not redirect the work. A SpoolFile is filled by Write,
 * and SetMode and SetOwner must come before Close because they act on the open descriptor. Until
 * Close succeeds, Discard and the destructor remove the file.
 */
#include "cupsbackend/SpoolFile.h"

#include "DOD/Util/UnicodeConvert.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace CupsBackend {

SpoolPathResult BuildSpoolPath(std::string_view dir, std::string_view user, std::string_view job, std::string& path)
{
    // Cleared first, so a refusal leaves an empty path and not an earlier one.
    path.clear();
    if (user.find('/') != std::string_view::npos || job.find('/') != std::string_view::npos || user.empty() ||
        user == "." || user == "..")
        return SpoolPathResult::HasSlash;
    constexpr std::string_view suffix = ".ps";
    // With the default folder of 20 bytes, a user name of 4 and job 17, the sum is 20 + 4 + 1 + 2
    // + 3 = 30.
    if (dir.size() + user.size() + 1 + job.size() + suffix.size() > kMaxSpoolPath)
        return SpoolPathResult::TooLong;
    path.reserve(kMaxSpoolPath);
    path.append(dir).append(user).append(1, '/').append(job).append(suffix);
    return SpoolPathResult::Ok;
}

bool IsJobId(std::string_view job)
{
    // Ten digits at most keep the sum below far inside a long long. 2147483648 also has ten digits
    // and is refused only by the last comparison.
    if (job.empty() || job.size() > 10 || job[0] == '0')
        return false;
    long long value = 0;
    for (const char c : job) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 2147483647LL;
}

int OpenSpoolRoot(const std::string& dir, int& error)
{
    error = 0;
    if (::mkdir(dir.c_str(), 0711) != 0 && errno != EEXIST) {
        error = errno;
        return -1;
    }
    // The checks that follow use this descriptor, not the name, so they apply to the very folder
    // that is returned.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        // Ownership is tested before the mode, so a folder of another user is refused without
        // being changed.
        error = EPERM;
    } else if ((info.st_mode & 07777) != 0711 && ::fchmod(fd, 0711) != 0) {
        error = errno;
    }
    if (error) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenUserSpoolDir(int root, const std::string& user, uid_t uid, gid_t gid, int& error)
{
    error = 0;
    bool made = false;
    // Remembered because only a folder made by this call may be given to the user or removed
    // again.
    if (::mkdirat(root, user.c_str(), 0700) == 0)
        made = true;
    else if (errno != EEXIST) {
        error = errno;
        return -1;
    }
    const int fd = ::openat(root, user.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    // The new folder still belongs to the process. It has to change owner before the check below,
    // which would otherwise refuse it. If that fails it is removed, or the next job would find a
    // folder of the wrong owner.
    if (made && ::fchown(fd, uid, gid) != 0) {
        error = errno;
        ::close(fd);
        ::unlinkat(root, user.c_str(), AT_REMOVEDIR);
        return -1;
    }
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISDIR(info.st_mode) || info.st_uid != uid)
        error = EPERM;
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        error = errno;
    if (error) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

enum class CharClass { Keep, Space, Drop };

// Sorts a code point for Printable: line breaks and tabs become spaces, other control characters
// go, the rest stays. The switch comes first because 0x85 also lies in the dropped range 0x7F to
// 0x9F.
CharClass Classify(char32_t c)
{
    switch (c) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return CharClass::Space;
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return CharClass::Drop;
    return CharClass::Keep;
}

} // namespace

std::string Printable(std::string_view text, std::size_t maxBytes)
{
    using namespace ::Corvanta::DOD::Util;
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string result;
    result.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    const char* s = text.data();
    const char* const end = s + text.size();
    while (s < end) {
        const char* const start = s;
        char32_t c = 0;
        char32_t* t = &c;
        // Room for one code point makes the converter take one character per round. If t has not
        // moved, no character was decoded.
        ConvertUTF8toUTF32(&s, end, &t, &c + 1, ConvStrict);
        std::string_view bytes(start, static_cast<std::size_t>(s - start));
        if (t == &c) {
            // Ill-formed, or cut short at the end: one replacement per byte.
            s = start + 1;
            bytes = kReplacement;
        } else {
            switch (Classify(c)) {
            case CharClass::Keep:
                break;
            case CharClass::Space:
                bytes = " ";
                break;
            case CharClass::Drop:
                // This continues the while loop, so the dropped character adds no bytes and s
                // already stands behind it.
                continue;
            }
        }
        // The whole character is measured before it is added: with a limit of 4, "ab" followed by
        // a 3-byte character would need 5 bytes, so the result is "ab".
        if (result.size() + bytes.size() > maxBytes)
            break;
        result.append(bytes);
    }
    return result;
}

std::string MakeTitleLine(std::string_view title)
{
    std::string line(kTitlePrefix);
    // The prefix takes 8 bytes and the line feed 1, which leaves 4086 of the 4095 for the title.
    std::string text = Printable(title, kMaxTitleLine - kTitlePrefix.size() - 1);
    // The name the relay gives a document without one.
    if (text.find_first_not_of(' ') == std::string::npos)
        text = "Document";
    line += text;
    line += '\n';
    return line;
}

SpoolFile::~SpoolFile()
{
    Discard();
}

int SpoolFile::Create(int dir, const std::string& name, const std::string& path)
{
    // An object used again first gives up the unfinished file it still holds.
    Discard();
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IWUSR);
    if (fd < 0)
        return errno;
    // Device and inode number are kept so that Discard can tell this file from another one that
    // has taken its name.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        // The name is ours (created exclusively a moment ago): take it back.
        ::close(fd);
        ::unlinkat(dir, name.c_str(), 0);
        return error;
    }
    m_fd = fd;
    m_dir = dir;
    m_name = name;
    m_path = path;
    m_created = true;
    m_dev = info.st_dev;
    m_ino = info.st_ino;
    return 0;
}

int SpoolFile::Write(const char* data, std::size_t size)
{
    if (m_fd < 0)
        return EBADF;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            // An interrupted write is tried again unless the stop flag is set; then EINTR goes
            // back to the caller.
            if (errno == EINTR && !(m_stop && *m_stop))
                continue;
            return errno;
        }
        // Without this, a write that takes nothing would keep the loop running forever.
        if (written == 0)
            return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int SpoolFile::SetMode(mode_t mode)
{
    if (m_fd < 0)
        return EBADF;
    return ::fchmod(m_fd, mode) == 0 ? 0 : errno;
}

int SpoolFile::SetOwner(uid_t user, gid_t group)
{
    if (m_fd < 0)
        return EBADF;
    return ::fchown(m_fd, user, group) == 0 ? 0 : errno;
}

int SpoolFile::Close()
{
    if (m_fd < 0)
        return EBADF;
    const int fd = m_fd;
    // Given up before closing, so that Discard in the failure branch does not close the number a
    // second time. m_created is still true there, which lets it remove the file.
    m_fd = -1;
    if (::close(fd) != 0) {
        // A failed close may have lost data (a full or remote disk): the file
        // cannot be trusted and goes.
        const int error = errno;
        Discard();
        return error;
    }
    // From here on the destructor leaves the file in place.
    m_created = false;
    return 0;
}

void SpoolFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_created)
        return;
    m_created = false;
    // Only our own file goes: the user may have renamed it away meanwhile.
    struct stat info {};
    if (::fstatat(m_dir, m_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == m_dev &&
        info.st_ino == m_ino)
        ::unlinkat(m_dir, m_name.c_str(), 0);
}

} // namespace CupsBackend
} // namespace Corvanta
