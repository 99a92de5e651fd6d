#include "DOD/Util/TempFS.h"

#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"

#include <cerrno>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

const char kCompany[] = "Corvanta Software";
// After the clean-up prefix: no temporary name ends its prefix this way, as
// every one carries 8 or more counter digits there.
const char kLockName[] = ".lock";
// How long a start waits for a clean-up that holds its lock file.
const int kClaimAttempts = 200;
const useconds_t kClaimWaitMicroseconds = 10000;

// Whether the open `fd` is the file at `path` (not one removed, or replaced
// by another).
bool IsFileAt(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The process id of a name "<start><8 hexadecimal digits>_...".
bool ProcessOfName(const std::string& name, const std::string& start, std::uint32_t& pid)
{
    if (name.size() < start.size() + 9 || name.compare(0, start.size(), start) != 0 || name[start.size() + 8] != '_')
        return false;
    pid = 0;
    for (std::size_t i = start.size(); i < start.size() + 8; ++i) {
        const char c = name[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F'                               ? c - 'A' + 10
                                                                               : -1;
        if (digit < 0)
            return false;
        pid = pid * 16 + std::uint32_t(digit);
    }
    return pid > 0 && pid <= 0x7fffffffu;
}

[[noreturn]] void Fail(TempFSFault fault, std::int64_t sec = 0, std::string description = std::string())
{
    TempFSFailure failure{fault, sec, std::move(description)};
    throw failure;
}

std::string Hex(std::uint32_t value, bool fixedDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, fixedDigits ? "%08x" : "%x", static_cast<unsigned>(value));
    return text;
}

} // namespace

const std::string& TempFS::DirPath() const
{
    if (m_dirPath.empty())
        Fail(TempFSFault::NotInitialized);
    return m_dirPath;
}

void TempFS::SetDirPath(const std::string& given)
{
    std::string path;
    if (!given.empty()) {
        path = given;
        if (path.back() != '/')
            path += '/';
    } else {
        path = DefaultDirPath();
    }
    ReleaseClaim();
    m_dirPath = path;
    SeedCounter();
    Claim();
    RemoveEndedProcessesFiles();
}

std::string TempFS::DefaultDirPath() const
{
    std::string systemTemp;
    if (int err = Platform::GetSystemTempDirPath(systemTemp))
        Fail(TempFSFault::NoSystemTempDir, err, std::strerror(err));

    std::string user;
    if (Platform::GetEffectiveUserName(user) != 0)
        Fail(TempFSFault::NoUserEntry, static_cast<std::int64_t>(::geteuid()));

    const std::vector<std::string> parts = {
        std::string(kCompany) + " (" + user + ")",
        m_traits.folderWord,
        std::to_string(m_traits.major) + "." + std::to_string(m_traits.minor),
    };
    std::string dir;
    if (int err = Platform::MakePrivateDirs(systemTemp, parts, dir))
        Fail(TempFSFault::DirCreate, err, std::strerror(err));
    return dir;
}

void TempFS::SeedCounter()
{
    // Where the names start only has to differ between runs; it protects
    // nothing, as every name is tested or created exclusively.
    std::uint32_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed))
        seed = static_cast<std::uint32_t>(std::time(nullptr)) ^ (static_cast<std::uint32_t>(::getpid()) << 16);
    m_counter = seed;
}

std::string TempFS::ProcessPrefix() const
{
    return DirPath() + m_traits.namePrefix + Hex(static_cast<std::uint32_t>(::getpid()), true) + "_";
}

std::string TempFS::BuildName(const std::string& prefix, const std::string& extension, std::uint32_t counter) const
{
    std::string name = ProcessPrefix();
    name += prefix;
    name += Hex(counter, m_traits.fixedCounterDigits);
    if (!extension.empty()) {
        name += '.';
        name += extension;
    }
    return name;
}

void TempFS::CheckNamePieces(const std::string& prefix, const std::string& extension) const
{
    DirPath();
    for (const std::string* piece : {&prefix, &extension})
        if (piece->find('/') != std::string::npos || piece->find('\0') != std::string::npos)
            Fail(TempFSFault::WrongParam);
}

std::string TempFS::ReserveName(const std::string& prefix, const std::string& extension)
{
    CheckNamePieces(prefix, extension);
    // Every counter value but the stored one, in order, wrapping at 2^32.
    for (std::uint32_t step = 1; step != 0; ++step) {
        const std::uint32_t candidate = m_counter + step;
        std::string name = BuildName(prefix, extension, candidate);
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0)
            continue;
        const int err = errno;
        if (err != ENOENT)
            Fail(TempFSFault::NameTest, err, std::strerror(err));
        m_counter = candidate;
        return name;
    }
    Fail(TempFSFault::NoFreeName);
}

std::string TempFS::CreateFile(const std::string& prefix, const std::string& extension, int& fd)
{
    CheckNamePieces(prefix, extension);
    for (std::uint32_t step = 1; step != 0; ++step) {
        const std::uint32_t candidate = m_counter + step;
        std::string name = BuildName(prefix, extension, candidate);
        const int err = Platform::CreatePrivateFile(name, fd);
        if (err == EEXIST)
            continue;
        m_counter = candidate;
        if (err)
            Fail(TempFSFault::FileCreate, err, name);
        return name;
    }
    Fail(TempFSFault::NoFreeName);
}

std::string TempFS::LockFilePath(std::uint32_t pid) const
{
    return DirPath() + m_traits.namePrefix + Hex(pid, true) + "_" + kLockName;
}

void TempFS::Claim()
{
    const std::string path = LockFilePath(static_cast<std::uint32_t>(::getpid()));
    // A clean-up holds the file only while it removes what an ended run of
    // the same id left; a live process of the same id seen through another
    // process-id namespace would hold it for good, and then this process
    // goes on without one, as a process of an older version did.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return; // a folder that does not exist (yet), or not writable
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (IsFileAt(fd, path)) {
                m_claimFd = fd;
                m_claimPath = path;
                m_claimPid = ::getpid();
                return;
            }
            // A clean-up removed it between the open and the lock.
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR)
            return;
        ::usleep(kClaimWaitMicroseconds);
    }
}

void TempFS::ReleaseClaim()
{
    if (m_claimFd < 0)
        return;
    // Still held: the name cannot be another process's file. A forked
    // child shares the parent's lock and leaves its file to the parent.
    if (m_claimPid == ::getpid())
        ::unlink(m_claimPath.c_str());
    ::close(m_claimFd);
    m_claimFd = -1;
    m_claimPath.clear();
}

void TempFS::RemoveProcessFiles()
{
    if (m_dirPath.empty())
        return;
    const std::string prefix = ProcessPrefix().substr(m_dirPath.size());
    const std::string lock = prefix + kLockName;
    RemoveEntries(ListEntries(m_dirPath, [&](const std::string& name) {
        return name.compare(0, prefix.size(), prefix) == 0 && name != lock;
    }));
    ReleaseClaim();
}

void TempFS::RemoveEndedProcessesFiles() const
{
    if (m_dirPath.empty())
        return;
    const std::string& start = m_traits.namePrefix;
    const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
    std::map<std::uint32_t, std::vector<Entry>> byProcess;
    for (Entry& entry : ListEntries(m_dirPath, [&](const std::string& name) {
             std::uint32_t pid = 0;
             return ProcessOfName(name, start, pid) && pid != self;
         })) {
        std::uint32_t pid = 0;
        ProcessOfName(entry.name, start, pid);
        byProcess[pid].push_back(std::move(entry));
    }
    for (auto& [pid, entries] : byProcess) {
        const std::string lockPath = LockFilePath(pid);
        const std::string lockName = lockPath.substr(m_dirPath.size());
        // The lock file as it is, or a new one made here: either way the
        // process is judged holding it, so that no process of the same id
        // can make entries meanwhile.
        bool existed = true;
        int fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            existed = false;
            fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (fd < 0)
            continue; // made or removed by somebody else just now: judged another time
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsFileAt(fd, lockPath)) {
            // Held: its process lives (or another start is removing its
            // entries). Gone or replaced: somebody else is at it.
            ::close(fd);
            continue;
        }
        // An unheld lock file proves the end of its process (also when the
        // id is in use again); without one the id has to name no process.
        const bool ended = existed || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (ended) {
            // The lock file is not among them: it goes last, below.
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const Entry& entry) { return entry.name == lockName; }),
                          entries.end());
            RemoveEntries(entries);
        }
        ::unlink(lockPath.c_str());
        ::close(fd);
    }
}

template <typename Accept>
std::vector<TempFS::Entry> TempFS::ListEntries(const std::string& dirPath, Accept&& accept)
{
    std::vector<Entry> found;
    // The folder's own entries are read through a small buffer of the stack
    // (a directory stream's buffer would be a large allocation, which at the
    // end of a process makes the allocator sweep every small block freed
    // before).
    const int dir = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return found;
    alignas(8) char buffer[4096];
    for (;;) {
        const ssize_t got = ::getdents64(dir, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || !accept(name))
                continue;
            bool folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st;
                folder = ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            found.push_back({name, dirPath + name, folder});
        }
    }
    ::close(dir);
    return found;
}

void TempFS::RemoveEntries(const std::vector<Entry>& entries)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    for (const Entry& entry : entries) {
        paths.push_back(entry.path);
        if (!entry.folder)
            continue;
        // Only folders that match are walked.
        std::error_code ec;
        fs::recursive_directory_iterator it(entry.path, fs::directory_options::none, ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
            paths.push_back(it->path());
        // A walk that fails ends the search.
        if (ec)
            break;
    }
    // Deepest first, so a folder is empty by the time its own turn comes.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        std::error_code ignored;
        fs::remove(*path, ignored);
    }
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
