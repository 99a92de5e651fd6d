#include "DOD/IO/ReplacementFile.h"

#include "DOD/IO/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace IO {

namespace {

// Links followed before a chain counts as a loop (the kernel's own bound).
constexpr int kMostLinks = 40;
constexpr std::size_t kSuffixLength = 6;
const char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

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

Util::U8String Join(const Util::U8String& folder, const Util::U8String& name)
{
    return (folder == "/" ? Util::U8String() : folder) + "/" + name;
}

// The file a path leads to: symbolic links followed to their end (also to a
// file that does not exist yet), the folder made canonical.
Util::U8String Resolve(const Util::U8String& path)
{
    Util::U8String current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == kMostLinks)
            throw Error(ERR_FILE_SAVE, CORVANTA_HERE, ELOOP, path);
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
            break;
        const Util::U8String link(buffer.data(), static_cast<std::size_t>(n));
        current = link[0] == '/' ? link : Join(FolderOf(current), link);
    }
    const Util::U8String name = NameOf(current);
    if (name.empty() || name == "." || name == "..")
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0, path);
    Util::U8String folder = FolderOf(current);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        folder.assign(real);
        std::free(real);
    }
    return Join(folder, name);
}

// The prefix of the hidden names for `target`'s new files: the target's
// name cut (at a character's start) so that prefix and suffix fit in one
// name of the folder.
Util::U8String HiddenPrefix(const Util::U8String& target)
{
    Util::U8String name = NameOf(target);
    const std::size_t room = NAME_MAX - 3 - kSuffixLength;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return ".~" + name + ".";
}

// The mark every hidden file of this class carries from its making on: an
// extended attribute naming the file it is to replace. A sweep removes only
// files with it, so that a user's own file of a hidden name's form is never
// taken for a left one. A file system without extended attributes gives no
// mark, and its left files then stay.
const char kMarkAttribute[] = "user.corvanta.replacement";

void Mark(int fd, const Util::U8String& target)
{
    const Util::U8String name = NameOf(target);
    (void)::fsetxattr(fd, kMarkAttribute, name.data(), name.size(), 0);
}

bool IsMarked(int fd, const Util::U8String& target)
{
    const Util::U8String name = NameOf(target);
    std::vector<char> value(name.size() + 1);
    const ssize_t got = ::fgetxattr(fd, kMarkAttribute, value.data(), value.size());
    return got == static_cast<ssize_t>(name.size()) && name.compare(0, name.size(), value.data(), name.size()) == 0;
}

bool IsHiddenNameOf(const Util::U8String& entry, const Util::U8String& prefix)
{
    if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

Util::U8String RandomSuffix()
{
    unsigned char bytes[kSuffixLength] = {};
    std::size_t done = 0;
    while (done < sizeof bytes) {
        const ssize_t got = ::getrandom(bytes + done, sizeof bytes - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno);
        }
        done += static_cast<std::size_t>(got);
    }
    Util::U8String suffix;
    for (unsigned char b : bytes)
        suffix += kSuffixChars[b % (sizeof kSuffixChars - 1)];
    return suffix;
}

} // namespace

ReplacementFile::ReplacementFile(const Util::U8String& path, mode_t newFileMode)
    : FileStream(false, true), m_target(Resolve(path)), m_folder(FolderOf(m_target)), m_newFileMode(newFileMode & 0777)
{
    // A folder at the path cannot be replaced by a file: said now, before a
    // whole file is written for nothing.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE, EISDIR, m_target);
    RemoveLeftFiles();

    // An unnamed file where the file system has them; it can be given a
    // name only through /proc (or with privileges), so without /proc the
    // hidden file is made at once.
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, m_folder);
        m_unnamed = fd >= 0;
    }
    if (fd < 0) {
        fd = MakeHiddenFile();
    } else {
        Mark(fd, m_target);
        // Held for as long as the file exists under a hidden name, so that
        // it is never taken for one left by a killed process. A file system
        // without locks cannot have it; its left files then are never
        // removed either.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    }
    m_fd = fd;
    Attach(fd, 0);
}

ReplacementFile::~ReplacementFile()
{
    if (!m_committed && !m_work.empty())
        ::unlink(m_work.c_str());
}

void ReplacementFile::RemoveLeftFiles() const
{
    DIR* dir = ::opendir(m_folder.c_str());
    if (!dir)
        return;
    const Util::U8String prefix = HiddenPrefix(m_target);
    std::vector<Util::U8String> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsHiddenNameOf(entry->d_name, prefix))
            found.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const Util::U8String& name : found) {
        const Util::U8String path = Join(m_folder, name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a regular file of this user's that carries this class's mark
        // for this target, that no live process holds, and still the file
        // under that name once the lock is taken.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            IsMarked(fd, m_target) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

int ReplacementFile::MakeHiddenFile()
{
    const Util::U8String pattern = Join(m_folder, HiddenPrefix(m_target) + "XXXXXX");
    for (int attempt = 0;; ++attempt) {
        // mkostemp creates it exclusively (never through an existing name or
        // link) with mode 0600.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, m_folder);
        // Between its making and its lock the file looks like one left by a
        // killed process, and a replacement of the same target starting in
        // that moment may remove it. Such a sweep takes the lock before it
        // removes and removes only the file it locked, so once this lock is
        // held and the name still leads to this file, no one else removes
        // it; otherwise a new file is made.
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        struct stat opened {};
        struct stat named {};
        const bool ours = ::fstat(fd, &opened) == 0 && ::lstat(name.data(), &named) == 0 &&
                          named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
        // A file system without locks cannot have one; a sweep cannot take
        // one either, so the file is safe as it is.
        if (ours && (locked == 0 || (locked != EWOULDBLOCK && locked != EINTR))) {
            Mark(fd, m_target);
            m_work.assign(name.data());
            return fd;
        }
        // Taken by a sweep: whatever name it still has is the sweep's to
        // remove.
        ::close(fd);
        if (attempt == 100)
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, EEXIST, m_folder);
    }
}

void ReplacementFile::GiveName()
{
    const Util::U8String self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0;; ++attempt) {
        const Util::U8String name = Join(m_folder, HiddenPrefix(m_target) + RandomSuffix());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_work = name;
            return;
        }
        // The error of the call that failed, read before anything else can
        // change it.
        int code = errno;
        if (code != EEXIST) {
            // Without the /proc link (a restricted /proc), linking the
            // descriptor itself; that needs a privilege most processes lack,
            // so its refusal says less than the first call's.
            if (::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
                m_work = name;
                return;
            }
            if (errno == EEXIST)
                code = EEXIST;
        }
        // A hidden name that is taken: another one.
        if (code != EEXIST || attempt == 100)
            throw Error(ERR_FILE_SAVE, CORVANTA_HERE, code, m_target);
    }
}

void ReplacementFile::Commit()
{
    if (m_committed)
        return;
    if (m_discarded)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // The old file's permissions (never its set-id bits) and, where the
    // process may give them, its owner and group; a new file gets the mode
    // it was made for.
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(m_fd, old.st_mode & 0777) != 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno, m_target);
        struct stat own {};
        if (::fstat(m_fd, &own) == 0 && (own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
            ::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to: the file is the user's own from now on.
        }
    } else if (::fchmod(m_fd, m_newFileMode) != 0) {
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno, m_target);
    }
    // Everything reaches the disk before the name moves: after a crash the
    // path holds the old file or the complete new one, never a torn one.
    if (::fsync(m_fd) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno, m_target);
    if (m_unnamed)
        GiveName();
    if (::rename(m_work.c_str(), m_target.c_str()) != 0) {
        const int code = errno;
        if (m_unnamed) {
            ::unlink(m_work.c_str());
            m_work.clear();
        }
        throw Error(ERR_FILE_SAVE, CORVANTA_HERE, code, m_target);
    }
    m_committed = true;
    m_work.clear();
    // The file is the target now, no hidden file to guard.
    (void)::flock(m_fd, LOCK_UN);
    // The rename itself is made durable too. Some file systems cannot flush
    // a folder; the file is in place either way, so that is no failure.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

void ReplacementFile::Discard()
{
    if (m_committed)
        return;
    if (!m_work.empty()) {
        ::unlink(m_work.c_str());
        m_work.clear();
    }
    m_discarded = true;
}

Util::U8String PathOnDisk(const Stream* stream)
{
    if (const auto* file = dynamic_cast<const File*>(stream))
        return file->GetPath();
    if (const auto* file = dynamic_cast<const ReplacementFile*>(stream))
        return file->IsCommitted() ? file->GetPath() : Util::U8String();
    return Util::U8String();
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
