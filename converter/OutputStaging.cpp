// Staging a conversion's outputs and moving them into place.

#include "converter/OutputStaging.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"

#include "platform/System/ScopedFd.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace VUD {

const char* const Staging::kPrefix = ".~folivex-staging-";
const char* const Staging::kLockName = ".~folivex-staging.lock";
const char* const OutputStaging::kPrefix = Staging::kPrefix;
const char* const OutputStaging::kLockName = Staging::kLockName;

namespace {

namespace fs = std::filesystem;

// The lock file is made and locked under this name and only then takes its
// own: a sweep that finds the lock file always finds it held while its
// owner lives.
const char* const kNewLockName = ".~folivex-staging.lock-new";
// What a commit takes out of the outputs' folder again is moved into the
// staging folder under this prefix, and goes with it.
const char* const kTakenPrefix = ".taken-";

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The folder as a path the system calls take.
std::string SystemFolder(const std::wstring& folder)
{
    return folder.empty() ? std::string("./") : ToU8(folder);
}

std::string WeakCanonical(const std::string& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path(path).lexically_normal().string() : resolved.string();
}

// Names entries of a folder (without "." and ".."); false when it cannot be
// read.
bool ListFolder(int dirFd, std::vector<std::string>& names)
{
    const int copy = ::dup(dirFd);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);
    ::rewinddir(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            return errno == 0;
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
}

void RemoveTree(const std::string& path) noexcept
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Flushes a staged file, or a staged folder with every file in it.
int FlushEntry(const std::string& path)
{
    const Platform::ScopedFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        if (!ListFolder(fd.Get(), names))
            return errno ? errno : EIO;
        for (const std::string& name : names)
            if (const int error = FlushEntry(path + "/" + name))
                return error;
    }
    if (::fsync(fd.Get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int SyncFolder(const std::string& folder)
{
    const Platform::ScopedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    return ::fsync(fd.Get()) != 0 && errno != EINVAL ? errno : 0;
}

int RenameFlags(const std::string& from, const std::string& to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// Whether `path` is the entry `id` (not following a link).
bool IsEntry(const std::string& path, const EntryId& id)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_dev == id.dev && info.st_ino == id.ino;
}

// Moves the entry `id` from `path` to the free name `aside`, only if it is
// still the one under `path`; another entry that took the name in the
// moment between the look and the move is put back.
void MoveAsideIfStill(const std::string& path, const EntryId& id, const std::string& aside) noexcept
{
    if (!IsEntry(path, id) || RenameFlags(path, aside, RENAME_NOREPLACE) != 0)
        return;
    if (!IsEntry(aside, id))
        RenameFlags(aside, path, RENAME_NOREPLACE);
}

Error NamedError(ErrorCode code, const char* function, unsigned line, int error, const std::string& path)
{
    return Error(code, function, line, static_cast<std::int64_t>(error), path);
}

} // namespace

namespace Staging {

namespace {

// The journal of a commit in its staging folder: written under the first
// name, flushed, then given the second; only a journal under the second
// name is ever read.
const char* const kJournalNew = ".~journal-new";
const char* const kJournal = ".~journal";
const char kJournalMagic[] = "folivex staging journal 1\n";

struct Record {
    std::string from, to;
    EntryId id; // the new entry, as staged
};

void PutNumber(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool GetNumber(const std::string& in, std::size_t& at, std::uint64_t& value)
{
    if (in.size() - at < 8)
        return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    at += 8;
    return true;
}

bool GetText(const std::string& in, std::size_t& at, std::string& text)
{
    std::uint64_t size = 0;
    if (!GetNumber(in, at, size) || in.size() - at < size)
        return false;
    text = in.substr(at, size);
    at += size;
    return true;
}

int WriteAll(int fd, const std::string& data)
{
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int WriteJournal(const std::string& staging, const std::vector<Record>& records)
{
    std::string data = kJournalMagic;
    PutNumber(data, records.size());
    for (const Record& record : records) {
        PutNumber(data, record.id.dev);
        PutNumber(data, record.id.ino);
        PutNumber(data, record.from.size());
        data += record.from;
        PutNumber(data, record.to.size());
        data += record.to;
    }
    const std::string fresh = staging + "/" + kJournalNew;
    const Platform::ScopedFd fd(::open(fresh.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        return errno;
    if (const int error = WriteAll(fd.Get(), data))
        return error;
    if (::fsync(fd.Get()) != 0)
        return errno;
    if (::rename(fresh.c_str(), (staging + "/" + kJournal).c_str()) != 0)
        return errno;
    return SyncFolder(staging);
}

bool ReadJournal(const std::string& staging, std::vector<Record>& records)
{
    const Platform::ScopedFd fd(::open((staging + "/" + kJournal).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t magic = sizeof kJournalMagic - 1;
    if (data.compare(0, magic, kJournalMagic) != 0)
        return false;
    std::size_t at = magic;
    std::uint64_t count = 0;
    if (!GetNumber(data, at, count))
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        Record record;
        std::uint64_t dev = 0, ino = 0;
        if (!GetNumber(data, at, dev) || !GetNumber(data, at, ino) || !GetText(data, at, record.from) ||
            !GetText(data, at, record.to))
            return false;
        record.id = {static_cast<dev_t>(dev), static_cast<ino_t>(ino)};
        records.push_back(std::move(record));
    }
    return true;
}

std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Puts back, newest first, what the moves of `records` put in place: an old
// entry that was exchanged comes back under its name, a new entry under a
// name that was free goes back into the staging folder. A move not made
// (the new entry is not under its final name) is left; so is an entry that
// something else has put under the name since. Then the journal goes.
void TakeBack(const std::string& staging, const std::vector<Record>& records) noexcept
{
    std::vector<std::string> folders;
    for (std::size_t i = records.size(); i-- > 0;) {
        const Record& record = records[i];
        if (!IsEntry(record.to, record.id))
            continue;
        struct stat old {};
        if (::lstat(record.from.c_str(), &old) == 0)
            RenameFlags(record.from, record.to, RENAME_EXCHANGE);
        else
            RenameFlags(record.to, record.from, RENAME_NOREPLACE);
        const std::string folder = ParentOf(record.to);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    ::unlink((staging + "/" + kJournal).c_str());
    ::unlink((staging + "/" + kJournalNew).c_str());
    SyncFolder(staging);
}

// A lock file as this system writes it: empty, or a process id and a line
// break.
bool IsLockContent(int fd)
{
    char buffer[32];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n == 0)
        return true;
    if (n < 2 || n >= static_cast<ssize_t>(sizeof buffer) || buffer[n - 1] != '\n')
        return false;
    for (ssize_t i = 0; i + 1 < n; ++i)
        if (buffer[i] < '0' || buffer[i] > '9')
            return false;
    return true;
}

} // namespace

int CommitMoves(const std::string& staging, const std::vector<Move>& moves, const StepObserver& observe,
                std::string* failed, bool syncTargets)
{
    const auto fail = [&](int error, const std::string& path) {
        if (failed)
            *failed = path;
        return error;
    };
    std::vector<Record> records;
    for (const Move& move : moves) {
        if (const int error = FlushEntry(move.from))
            return fail(error, move.from);
        if (observe)
            observe(false, move.from);
        struct stat info {};
        if (::lstat(move.from.c_str(), &info) != 0)
            return fail(errno, move.from);
        records.push_back({move.from, move.to, {info.st_dev, info.st_ino}});
    }
    if (records.empty())
        return 0;
    if (const int error = WriteJournal(staging, records)) {
        ::unlink((staging + "/" + kJournalNew).c_str());
        return fail(error, staging);
    }
    std::vector<std::string> folders;
    std::vector<bool> exchanged(moves.size(), false);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        int error = RenameFlags(move.from, move.to, RENAME_NOREPLACE);
        if (error == EEXIST && move.mayReplace) {
            struct stat old {
            }, staged{};
            if (::lstat(move.to.c_str(), &old) != 0 || ::lstat(move.from.c_str(), &staged) != 0)
                error = errno == ENOENT ? EEXIST : errno;
            else if (S_ISDIR(old.st_mode) != S_ISDIR(staged.st_mode))
                error = S_ISDIR(old.st_mode) ? EISDIR : ENOTDIR;
            else
                error = RenameFlags(move.from, move.to, RENAME_EXCHANGE);
            exchanged[i] = error == 0;
        }
        if (error != 0) {
            TakeBack(staging, records);
            return fail(error, move.to);
        }
        if (observe)
            observe(true, move.to);
        const std::string folder = ParentOf(move.to);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    int synced = 0;
    if (syncTargets)
        for (const std::string& folder : folders)
            if (synced == 0 && (synced = SyncFolder(folder)) != 0 && failed)
                *failed = folder;
    // The new set stands: the journal goes first, then the old entries.
    ::unlink((staging + "/" + kJournal).c_str());
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (exchanged[i])
            RemoveTree(moves[i].from);
    return synced;
}

void RecoverInterrupted(const std::string& staging)
{
    std::vector<Record> records;
    if (ReadJournal(staging, records))
        TakeBack(staging, records);
}

bool IsStaleStaging(int dirFd, const std::string& name, const std::string& prefix, const char* lockName, int* lockFd)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return false;
    const Platform::ScopedFd staging(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (staging.Get() < 0)
        return false;
    const int lock = ::openat(staging.Get(), lockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0)
        return false;
    struct stat file {};
    if (::fstat(lock, &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid() || !IsLockContent(lock) ||
        ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return false;
    }
    *lockFd = lock;
    return true;
}

void SweepStale(const std::string& folder)
{
    const std::string prefix = kPrefix;
    const char* const lockName = kLockName;
    const std::string base = folder.empty() ? std::string(".") : folder;
    const Platform::ScopedFd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
        return;
    for (const std::string& name : names) {
        int lock = -1;
        if (!IsStaleStaging(dir.Get(), name, prefix, lockName, &lock))
            continue;
        const std::string path = (base.back() == '/' ? base : base + "/") + name;
        RecoverInterrupted(path);
        RemoveTree(path);
        ::close(lock);
    }
}

bool IsOwnStaging(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat info {};
    if (name.compare(0, std::strlen(kPrefix), kPrefix) != 0 || ::lstat(path.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return false;
    const Platform::ScopedFd lock(::open((path + "/" + kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    char buffer[32];
    const ssize_t n = lock.Get() < 0 ? -1 : ::pread(lock.Get(), buffer, sizeof buffer, 0);
    if (n <= 0 || std::string(buffer, static_cast<std::size_t>(n)) != std::to_string(::getpid()) + "\n")
        return false;
    // Held: by this process, whose id it holds.
    return ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

int Create(const std::string& folder, std::string* staging, int* lockFd, CreateStep* step, std::string* failed)
{
    const std::string base = folder.empty() ? std::string("./") : folder.back() == '/' ? folder : folder + "/";
    SweepStale(base);
    std::string pattern = base + kPrefix + "XXXXXX";
    if (!::mkdtemp(&pattern[0])) {
        *step = CreateStep::Folder;
        *failed = base;
        return errno;
    }
    struct stat info {};
    if (::lstat(pattern.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        const int error = errno ? errno : EPERM;
        ::rmdir(pattern.c_str());
        *step = CreateStep::Check;
        *failed = pattern;
        return error;
    }
    const std::string fresh = pattern + "/" + kNewLockName;
    const std::string pid = std::to_string(::getpid()) + "\n";
    const int fd = ::open(fresh.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    while (error == 0 && ::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            error = errno;
    if (error == 0)
        error = WriteAll(fd, pid);
    if (error == 0 && ::rename(fresh.c_str(), (pattern + "/" + kLockName).c_str()) != 0)
        error = errno;
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        RemoveTree(pattern);
        *step = CreateStep::Lock;
        *failed = pattern + "/" + kLockName;
        return error;
    }
    *staging = pattern;
    *lockFd = fd;
    return 0;
}

} // namespace Staging

bool IsSourceOutput(const std::string& source, const std::wstring& output)
{
    if (source.empty() || output.empty())
        return false;
    const std::string out = ToU8(output);
    struct stat a {
    }, b{};
    if (::stat(source.c_str(), &a) == 0 && ::stat(out.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return WeakCanonical(source) == WeakCanonical(out);
}

void RefuseSourceOutput(const Document& doc, const std::wstring& output)
{
    if (IsSourceOutput(doc.GetSourceFilePath(), output))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(EEXIST),
                    "the output is the source document: " + ToU8(output));
}

void RefuseSourceOutputs(const Document& doc, OutputFormat format, const std::wstring& path, bool htmlIndex)
{
    if (path.empty() || doc.GetSourceFilePath().empty())
        return;
    for (const OutputName& name : GetOutputNames(doc, format, path, htmlIndex))
        RefuseSourceOutput(doc, name.path);
}

void CreateOutputFile(const std::wstring& path)
{
    const std::string u8 = ToU8(path);
    const int fd = ::open(u8.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, errno, u8);
    ::close(fd);
}

OutputStaging::OutputStaging(const Document& doc, const OutputNameList& names)
    : OutputStaging(doc.GetSourceFilePath(), names, doc.GetReplaceExistingOutput())
{
}

OutputStaging::OutputStaging(const std::string& source, const OutputNameList& names, bool replace)
    : m_names(names), m_replace(replace)
{
    if (m_names.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_folder = FolderOf(m_names.front().path);
    m_direct = Staging::IsOwnStaging(SystemFolder(m_folder));
    const std::string sourceCanonical = source.empty() ? std::string() : WeakCanonical(source);
    std::string existing;
    bool existingPage = false;
    for (const OutputName& name : m_names) {
        if (name.path.empty() || name.path.back() == L'/' || FolderOf(name.path) != m_folder)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        const std::string path = ToU8(name.path);
        if (IsSourceOutput(source, name.path) ||
            (name.folder && !sourceCanonical.empty() &&
             sourceCanonical.compare(0, WeakCanonical(path).size() + 1, WeakCanonical(path) + "/") == 0))
            throw NamedError(ERR_WRONG_PARAM, CORVANTA_HERE, EEXIST, "the output is the source document: " + path);
        if (m_direct)
            continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT)
                throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, errno, path);
            continue;
        }
        if (!m_replace) {
            // A companion folder that stands there takes the conversion's
            // files (Commit merges them into it).
            if (name.folder && S_ISDIR(info.st_mode))
                continue;
            existing += (existing.empty() ? "" : "\n") + path;
            existingPage = existingPage || name.page;
            continue;
        }
        if (!name.folder && S_ISDIR(info.st_mode))
            throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, EISDIR, path);
        if (name.folder && !S_ISDIR(info.st_mode))
            throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, ENOTDIR, path);
        if (name.folder && !IsReplaceableCompanionFolder(name.path))
            throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, ENOTEMPTY,
                             "the folder holds other files than the conversion's: " + path);
        if (name.folder)
            RememberOldFiles(path);
    }
    if (!existing.empty())
        throw NamedError(existingPage ? ERR_FILE_CREATE : ERR_FILE_SAVE, CORVANTA_HERE, EEXIST, existing);

    if (m_direct) {
        m_staging = m_folder.empty() ? std::wstring(L"./") : m_folder;
        return;
    }
    std::string staging, failed;
    Staging::CreateStep step = Staging::CreateStep::Folder;
    if (const int error = Staging::Create(SystemFolder(m_folder), &staging, &m_lock, &step, &failed))
        throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, error, SystemFolder(m_folder));
    m_staging = ToWStr(staging) + L"/";
}

void OutputStaging::RememberOldFiles(const std::string& folder)
{
    const Platform::ScopedFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> names;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
        throw NamedError(ERR_FILE_CREATE, CORVANTA_HERE, errno, folder);
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(dir.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            m_oldFiles.emplace_back(folder + "/" + name, EntryId{info.st_dev, info.st_ino});
    }
}

OutputStaging::~OutputStaging()
{
    Remove();
}

void OutputStaging::Remove() noexcept
{
    if (m_direct) {
        // The folder is the application's: what the writer left there goes
        // with it.
        m_staging.clear();
        return;
    }
    if (!m_staging.empty()) {
        RemoveTree(ToU8(m_staging));
        m_staging.clear();
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

std::wstring OutputStaging::Staged(const std::wstring& path) const
{
    if (m_staging.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::size_t slash = path.rfind(L'/');
    return m_staging + (slash == std::wstring::npos ? path : path.substr(slash + 1));
}

void OutputStaging::Commit()
{
    if (m_done || m_staging.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (m_direct) {
        m_done = true;
        m_staging.clear();
        return;
    }
    const std::string staging = ToU8(m_staging);

    // What the writer made, each entry a listed name of its kind.
    std::vector<std::string> made;
    {
        const Platform::ScopedFd dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0 || !ListFolder(dir.Get(), made))
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, staging);
    }
    struct Move {
        std::string from, to;
        EntryId id; // the entry this run puts there
        bool exchanged;
        bool page;
        bool merged; // a file into a companion folder that stands there
        bool folder; // a staged companion folder moved whole
        // The files of a folder moved whole, each with its identity.
        std::vector<std::pair<std::string, EntryId>> files;
    };
    std::vector<Move> moves;
    std::vector<std::string> listed, mergedFolders;
    // The moves of the files of the staged companion folder `from` into the
    // folder `to` that stands there.
    const auto folderFiles = [](const std::string& from, const std::string& to) {
        std::vector<std::string> entries;
        const Platform::ScopedFd sub(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.Get() < 0 || !ListFolder(sub.Get(), entries))
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, from);
        std::vector<Move> files;
        for (const std::string& entry : entries) {
            struct stat staged {};
            if (::fstatat(sub.Get(), entry.c_str(), &staged, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(staged.st_mode))
                throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, from + "/" + entry);
            files.push_back(
                {from + "/" + entry, to + "/" + entry, {staged.st_dev, staged.st_ino}, false, false, true, false, {}});
        }
        return files;
    };
    // A staged companion folder moved whole, with its files.
    const auto folderMove = [&](const std::string& from, const std::string& to) {
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0)
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, from);
        Move move{from, to, {info.st_dev, info.st_ino}, false, false, false, true, {}};
        for (const Move& file : folderFiles(from, to))
            move.files.emplace_back(file.to, file.id);
        return move;
    };
    for (const OutputName& name : m_names) {
        const std::string to = ToU8(name.path);
        const std::string file = FileNameOf(to);
        struct stat info {};
        if (::lstat((staging + file).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) != name.folder || (!name.folder && !S_ISREG(info.st_mode)))
            throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, staging + file);
        listed.push_back(file);
        struct stat there {};
        if (name.folder && ::lstat(to.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
            // The folder that stands there stays and takes the new files
            // one by one: other conversions of the same base name may be
            // putting theirs into it at the same time.
            const std::vector<Move> files = folderFiles(staging + file, to);
            moves.insert(moves.end(), files.begin(), files.end());
            mergedFolders.push_back(to);
            continue;
        }
        if (name.folder)
            moves.push_back(folderMove(staging + file, to));
        else
            moves.push_back({staging + file, to, {info.st_dev, info.st_ino}, false, name.page, false, false, {}});
    }
    for (const std::string& entry : made)
        if (entry != kLockName && std::find(listed.begin(), listed.end(), entry) == listed.end())
            throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, staging + entry);

    for (const Move& move : moves)
        if (const int error = FlushEntry(move.from))
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, error, move.from);
    if (const int error = SyncFolder(staging))
        throw NamedError(ERR_FILE_IO, CORVANTA_HERE, error, staging);

    // Names in the staging folder for what an undo takes back out of a
    // folder or the clean-up out of the companion folder; they go with it.
    int taken = 0;
    const auto takeBack = [&](const std::string& path, const EntryId& id) noexcept {
        MoveAsideIfStill(path, id, staging + kTakenPrefix + std::to_string(++taken));
    };
    std::size_t done = 0;
    // Takes back only what this run put in place: an entry another
    // conversion has put under one of the names since (its file of the same
    // name, its files in a companion folder this run made) stays.
    const auto undo = [&]() noexcept {
        while (done > 0) {
            Move& m = moves[--done];
            if (m.folder) {
                if (!IsEntry(m.to, m.id))
                    continue;
                for (const auto& file : m.files)
                    takeBack(file.first, file.second);
                // Gone only when nothing else is in it.
                ::rmdir(m.to.c_str());
            } else if (m.exchanged) {
                // The old entry comes back; were the name taken meanwhile,
                // the taker's stays.
                if (IsEntry(m.to, m.id) && RenameFlags(m.from, m.to, RENAME_EXCHANGE) == 0 && !IsEntry(m.from, m.id))
                    RenameFlags(m.from, m.to, RENAME_EXCHANGE);
            } else {
                takeBack(m.to, m.id);
            }
        }
    };
    while (done < moves.size()) {
        Move& move = moves[done];
        int error = RenameFlags(move.from, move.to, RENAME_NOREPLACE);
        struct stat old {};
        if (error == EEXIST && move.folder && ::lstat(move.to.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
            // The companion folder was made since the check above, by a
            // conversion of the same base name into another format running
            // at the same time: this one's files join it as they join a
            // folder that stood there before (also when replacing: the
            // other's files are not this run's to remove).
            const std::string to = move.to;
            std::vector<Move> files;
            try {
                files = folderFiles(move.from, to);
            } catch (...) {
                undo();
                throw;
            }
            moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(done));
            moves.insert(moves.begin() + static_cast<std::ptrdiff_t>(done), files.begin(), files.end());
            mergedFolders.push_back(to);
            continue;
        }
        // In a companion folder only a file under a name the conversion
        // writes there is replaced (a picture of an earlier conversion); a
        // folder or a link of that name is not. A file name is replaced
        // when replacing, by anything but a folder.
        if (error == EEXIST && ::lstat(move.to.c_str(), &old) == 0 &&
            (move.merged ? S_ISREG(old.st_mode) : !move.folder && m_replace && !S_ISDIR(old.st_mode))) {
            // The old entry takes the new one's place in the staging
            // folder and goes with it.
            error = RenameFlags(move.from, move.to, RENAME_EXCHANGE);
            move.exchanged = error == 0;
        }
        if (error != 0) {
            undo();
            throw NamedError(error == EEXIST && move.page ? ERR_FILE_CREATE : ERR_FILE_SAVE, CORVANTA_HERE, error,
                             move.to);
        }
        ++done;
    }
    // Replacing, the files of the old companion folder that no new file
    // took the place of go now that the new ones are in place; only those
    // that stood there when the conversion was checked, never one another
    // conversion has put there since.
    for (const auto& old : m_oldFiles) {
        const std::string folder = FileNameOf(old.first.substr(0, old.first.rfind('/')));
        if (std::find(listed.begin(), listed.end(), folder) != listed.end())
            takeBack(old.first, old.second);
    }
    int synced = SyncFolder(SystemFolder(m_folder));
    for (const std::string& folder : mergedFolders)
        if (synced == 0)
            synced = SyncFolder(folder);
    m_done = true;
    Remove();
    // The new names stand; a folder that could not be flushed is reported,
    // but nothing can be undone any more.
    if (synced != 0)
        throw NamedError(ERR_FILE_IO, CORVANTA_HERE, synced, SystemFolder(m_folder));
}

} // namespace VUD
} // namespace Corvanta
