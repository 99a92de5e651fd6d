// Staging a conversion's outputs and moving them into place.

#include "converter/OutputStaging.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include "platform/System/ScopedFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <thread>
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

std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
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

// The call that flushes a descriptor (Staging::SetSyncCall).
std::atomic<Staging::SyncCall> g_syncCall{nullptr};

int Sync(int fd)
{
    const Staging::SyncCall call = g_syncCall.load(std::memory_order_acquire);
    return call ? call(fd) : ::fsync(fd);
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
    if (Sync(fd.Get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int SyncFolder(const std::string& folder)
{
    const Platform::ScopedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    return Sync(fd.Get()) != 0 && errno != EINVAL ? errno : 0;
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
const char kJournalMagic[] = "folivex staging journal 2\n";

struct Record {
    std::string from, to;
    EntryId id{}; // the new entry as staged; for a removal, the old entry
    // An old entry taken out of the user's names into the staging folder
    // (from its name to `to`), not a new entry put in place.
    bool removal = false;
    // A folder put in place: the entries it held as staged.
    bool folder = false;
    std::vector<std::pair<std::string, EntryId>> children;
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

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, text.size());
    out += text;
}

bool GetId(const std::string& in, std::size_t& at, EntryId& id)
{
    std::uint64_t dev = 0, ino = 0;
    if (!GetNumber(in, at, dev) || !GetNumber(in, at, ino))
        return false;
    id = {static_cast<dev_t>(dev), static_cast<ino_t>(ino)};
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
        PutNumber(data, (record.removal ? 1u : 0u) | (record.folder ? 2u : 0u));
        PutNumber(data, record.id.dev);
        PutNumber(data, record.id.ino);
        PutText(data, record.from);
        PutText(data, record.to);
        PutNumber(data, record.children.size());
        for (const auto& child : record.children) {
            PutNumber(data, child.second.dev);
            PutNumber(data, child.second.ino);
            PutText(data, child.first);
        }
    }
    const std::string fresh = staging + "/" + kJournalNew;
    const Platform::ScopedFd fd(::open(fresh.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        return errno;
    if (const int error = WriteAll(fd.Get(), data))
        return error;
    if (Sync(fd.Get()) != 0)
        return errno;
    if (::rename(fresh.c_str(), (staging + "/" + kJournal).c_str()) != 0)
        return errno;
    return SyncFolder(staging);
}

bool ReadJournal(const std::string& staging, std::vector<Record>& records, const char* name = kJournal)
{
    const Platform::ScopedFd fd(::open((staging + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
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
        std::uint64_t kind = 0, children = 0;
        if (!GetNumber(data, at, kind) || !GetId(data, at, record.id) || !GetText(data, at, record.from) ||
            !GetText(data, at, record.to) || !GetNumber(data, at, children))
            return false;
        record.removal = (kind & 1) != 0;
        record.folder = (kind & 2) != 0;
        for (std::uint64_t k = 0; k < children; ++k) {
            std::pair<std::string, EntryId> child;
            if (!GetId(data, at, child.second) || !GetText(data, at, child.first))
                return false;
            record.children.push_back(std::move(child));
        }
        records.push_back(std::move(record));
    }
    return true;
}

void AddFolder(std::vector<std::string>& folders, const std::string& folder)
{
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

// The name in the staging folder that an entry taken out of a folder by
// record `record` (and, for a folder's own entries, child `child`) is given.
std::string TakenName(const std::string& staging, std::size_t record, std::size_t child = 0)
{
    return staging + "/" + kTakenPrefix + std::to_string(record) + "-" + std::to_string(child);
}

// Puts back, newest first, what the records put in place or took out: an
// old entry that was exchanged comes back under its name, a new entry under
// a name that was free goes back into the staging folder, an old entry
// taken out comes back under its name while that is free. A move not made
// (the entry is not where the move put it) is left; so is an entry that
// something else has put under the name since. A folder that took a free
// name gives back only the entries it was staged with, and goes when that
// leaves it empty: what another conversion has put into it meanwhile stays.
// Then the journal goes.
void TakeBack(const std::string& staging, const std::vector<Record>& records) noexcept
{
    std::vector<std::string> folders;
    for (std::size_t i = records.size(); i-- > 0;) {
        const Record& record = records[i];
        if (!IsEntry(record.to, record.id))
            continue;
        struct stat old {};
        if (record.removal) {
            RenameFlags(record.to, record.from, RENAME_NOREPLACE);
            AddFolder(folders, ParentOf(record.from));
            continue;
        }
        if (::lstat(record.from.c_str(), &old) == 0) {
            RenameFlags(record.from, record.to, RENAME_EXCHANGE);
        } else if (record.folder) {
            for (std::size_t k = 0; k < record.children.size(); ++k)
                MoveAsideIfStill(record.to + "/" + record.children[k].first, record.children[k].second,
                                 TakenName(staging, i, k + 1));
            SyncFolder(record.to);
            ::rmdir(record.to.c_str());
        } else {
            RenameFlags(record.to, record.from, RENAME_NOREPLACE);
        }
        AddFolder(folders, ParentOf(record.to));
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    ::unlink((staging + "/" + kJournal).c_str());
    ::unlink((staging + "/" + kJournalNew).c_str());
    SyncFolder(staging);
}

std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The records of commits that keep a journal: files of the folder
// kRecordFolder in the user's settings folder, named kRecordPrefix and
// twelve random letters, each made exclusively (mode 0600) and holding
// kRecordMagic, the staging folder's device and inode, and its absolute
// path with a line break.
const char* const kRecordFolder = "staging-commits";
const char* const kRecordPrefix = "commit-";
const char kRecordMagic[] = "folivex staging commit 1\n";

std::mutex g_recordLock;
std::string g_recordFolder; // "" when commits are not recorded

// The records folder, opened (made when missing, mode 0700): a folder of the
// user's own that only the user may write, not a link. -1 without.
int OpenRecordFolder(const std::string& folder, bool create)
{
    if (folder.empty())
        return -1;
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string RandomLetters(std::size_t count)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += kLetters[random() % (sizeof kLetters - 1)];
    return text;
}

// Records the commit of the staging folder `staging` (absolute) for its
// life. A record that cannot be written leaves the commit as safe as
// before: the next staging in that folder takes it back after a kill.
class CommitRecord {
public:
    explicit CommitRecord(const std::string& staging)
    {
        {
            const std::lock_guard<std::mutex> lock(g_recordLock);
            m_folder = g_recordFolder;
        }
        struct stat info {};
        if (m_folder.empty() || ::lstat(staging.c_str(), &info) != 0)
            return;
        const Platform::ScopedFd dir(OpenRecordFolder(m_folder, true));
        if (dir.Get() < 0)
            return;
        std::string text = kRecordMagic;
        text += std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + "\n" + staging + "\n";
        for (int attempt = 0; attempt < 8 && m_name.empty(); ++attempt) {
            const std::string name = kRecordPrefix + RandomLetters(12);
            const Platform::ScopedFd fd(
                ::openat(dir.Get(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (fd.Get() < 0) {
                if (errno == EEXIST)
                    continue;
                return;
            }
            m_name = name;
            // Flushed with its folder: a record lost to a power failure
            // leaves the commit to its folder's next staging.
            if (WriteAll(fd.Get(), text) != 0 || Sync(fd.Get()) != 0 || Sync(dir.Get()) != 0) {
                ::unlinkat(dir.Get(), m_name.c_str(), 0);
                m_name.clear();
            }
        }
    }
    ~CommitRecord()
    {
        if (m_name.empty())
            return;
        const Platform::ScopedFd dir(OpenRecordFolder(m_folder, false));
        if (dir.Get() >= 0)
            ::unlinkat(dir.Get(), m_name.c_str(), 0);
    }
    CommitRecord(const CommitRecord&) = delete;
    CommitRecord& operator=(const CommitRecord&) = delete;

private:
    std::string m_folder;
    std::string m_name;
};

// What a record holds, read from `fd`: false for anything else.
bool ReadRecord(int fd, EntryId& id, std::string& staging)
{
    char buffer[8192];
    std::string data;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() > 3 * sizeof buffer)
            return false;
    }
    const std::size_t magic = sizeof kRecordMagic - 1;
    if (data.compare(0, magic, kRecordMagic) != 0 || data.empty() || data.back() != '\n')
        return false;
    const std::size_t line = data.find('\n', magic);
    unsigned long long dev = 0, ino = 0;
    char end = 0;
    if (line == std::string::npos ||
        std::sscanf(data.substr(magic, line - magic).c_str(), "%llu %llu%c", &dev, &ino, &end) != 2)
        return false;
    staging = data.substr(line + 1, data.size() - line - 2);
    id = {static_cast<dev_t>(dev), static_cast<ino_t>(ino)};
    return !staging.empty() && staging[0] == '/' && staging.find('\n') == std::string::npos;
}

// Whether every entry the journal `records` names lies in the folder
// `parent` (the staging folder's) or below it.
bool JournalWithin(const std::vector<Record>& records, const std::string& parent)
{
    const std::string base = parent == "/" ? parent : parent + "/";
    const auto within = [&](const std::string& path) {
        return path.compare(0, base.size(), base) == 0 && path.find("/../") == std::string::npos &&
               path.find("/./") == std::string::npos;
    };
    for (const Record& record : records)
        if (!within(record.from) || !within(record.to))
            return false;
    return true;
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

int CommitMoves(const std::string& stagingPath, const std::vector<Move>& moves, const StepObserver& observe,
                std::string* failed, bool syncTargets, const std::vector<Removal>& removals, CommitStep* step)
{
    // The journal names every entry by its absolute path: a program started
    // in another folder may be the one that takes the commit back.
    const std::string staging = Absolute(stagingPath);
    const auto fail = [&](int error, const std::string& path, CommitStep at) {
        if (failed)
            *failed = path;
        if (step)
            *step = at;
        return error;
    };
    std::vector<Record> records;
    for (const Move& move : moves) {
        if (const int error = move.flushed ? 0 : FlushEntry(move.from))
            return fail(error, move.from, CommitStep::Flush);
        if (observe)
            observe(false, move.from);
        struct stat info {};
        if (::lstat(move.from.c_str(), &info) != 0)
            return fail(errno, move.from, CommitStep::Flush);
        Record record;
        record.from = Absolute(move.from);
        record.to = Absolute(move.to);
        record.id = {info.st_dev, info.st_ino};
        record.folder = S_ISDIR(info.st_mode);
        if (record.folder) {
            const Platform::ScopedFd dir(::open(move.from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            std::vector<std::string> names;
            if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
                return fail(errno ? errno : EIO, move.from, CommitStep::Flush);
            for (const std::string& name : names) {
                struct stat child {};
                if (::fstatat(dir.Get(), name.c_str(), &child, AT_SYMLINK_NOFOLLOW) != 0)
                    return fail(errno, move.from + "/" + name, CommitStep::Flush);
                record.children.emplace_back(name, EntryId{child.st_dev, child.st_ino});
            }
        }
        records.push_back(std::move(record));
    }
    if (records.empty())
        return 0;
    // One file into a name that holds nothing: its one rename, which never
    // replaces, is the commit. Killed before it, the name stays free and the
    // file goes with the staging folder; after it, the file stands whole
    // (flushed above). No journal is needed, so none is written.
    if (records.size() == 1 && !records[0].folder && removals.empty()) {
        const Move& move = moves[0];
        const int error = RenameFlags(move.from, move.to, RENAME_NOREPLACE);
        if (error == 0) {
            if (observe)
                observe(true, move.to);
            const int synced = syncTargets ? SyncFolder(ParentOf(move.to)) : 0;
            return synced ? fail(synced, ParentOf(move.to), CommitStep::Sync) : 0;
        }
        // A name that holds something is replaced as a set is: journalled.
        if (error != EEXIST || !move.mayReplace)
            return fail(error, move.to, CommitStep::Move);
    }
    for (const Removal& removal : removals) {
        Record record;
        record.from = Absolute(removal.path);
        record.to = TakenName(staging, records.size());
        record.id = removal.id;
        record.removal = true;
        records.push_back(std::move(record));
    }
    // Recorded in the user's folder before the journal exists, cleared once
    // it is gone: a kill between the two is found at the next start.
    const CommitRecord record(staging);
    if (const int error = WriteJournal(staging, records)) {
        ::unlink((staging + "/" + kJournalNew).c_str());
        return fail(error, staging, CommitStep::Journal);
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
            else if (move.filesOnly && !S_ISREG(old.st_mode))
                error = EEXIST;
            else if (S_ISDIR(old.st_mode) != S_ISDIR(staged.st_mode))
                error = S_ISDIR(old.st_mode) ? EISDIR : ENOTDIR;
            else
                error = RenameFlags(move.from, move.to, RENAME_EXCHANGE);
            exchanged[i] = error == 0;
            // The entry exchanged out is not the one planned for: the take
            // back below puts it under its name again.
            if (error == 0 && move.checkReplaced && !IsEntry(move.from, move.replaced))
                error = ESTALE;
        }
        if (error != 0) {
            TakeBack(staging, records);
            return fail(error, move.to, CommitStep::Move);
        }
        if (observe)
            observe(true, move.to);
        AddFolder(folders, ParentOf(move.to));
    }
    // The old entries that no new one took the place of leave the user's
    // names: each only while it is still the one noted.
    for (std::size_t i = moves.size(); i < records.size(); ++i) {
        MoveAsideIfStill(records[i].from, records[i].id, records[i].to);
        AddFolder(folders, ParentOf(records[i].from));
    }
    int synced = 0;
    if (syncTargets)
        for (const std::string& folder : folders)
            if (synced == 0 && (synced = SyncFolder(folder)) != 0)
                fail(synced, folder, CommitStep::Sync);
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

void SetSyncCall(SyncCall call)
{
    g_syncCall.store(call, std::memory_order_release);
}

void SetRecordFolder(const std::string& settingsFolder)
{
    std::string folder = settingsFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::lock_guard<std::mutex> lock(g_recordLock);
    g_recordFolder = folder.empty() ? std::string() : folder + "/" + kRecordFolder;
}

void RecoverRecorded()
{
    std::string folder;
    {
        const std::lock_guard<std::mutex> lock(g_recordLock);
        folder = g_recordFolder;
    }
    const Platform::ScopedFd dir(OpenRecordFolder(folder, false));
    std::vector<std::string> names;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
        return;
    const std::string prefix = kPrefix;
    for (const std::string& name : names) {
        if (name.compare(0, std::strlen(kRecordPrefix), kRecordPrefix) != 0)
            continue;
        EntryId id{};
        std::string staging;
        {
            const Platform::ScopedFd fd(::openat(dir.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            struct stat info {};
            if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
                info.st_uid != ::geteuid())
                continue;
            if (!ReadRecord(fd.Get(), id, staging)) {
                ::unlinkat(dir.Get(), name.c_str(), 0);
                continue;
            }
        }
        // Only a staging folder of this system's naming, still the one
        // recorded, whose owner is gone and whose journal names entries of
        // its own folder only, is taken back; a record of anything else goes
        // and leaves what it names alone. The record of a commit whose owner
        // still runs stays.
        const std::size_t slash = staging.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : staging.substr(0, slash);
        const std::string base = staging.substr(slash + 1);
        bool keep = false;
        const Platform::ScopedFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (base.size() == prefix.size() + 6 && base.compare(0, prefix.size(), prefix) == 0 && parentFd.Get() >= 0 &&
            ::fstatat(parentFd.Get(), base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == id.dev &&
            info.st_ino == id.ino) {
            int lock = -1;
            if (IsStaleStaging(parentFd.Get(), base, prefix, kLockName, &lock)) {
                // A journal not yet named under its own name is complete or
                // not, but no move was made before it was.
                std::vector<Record> records, unnamed;
                if (ReadJournal(staging, records) ? JournalWithin(records, parent)
                                                  : ReadJournal(staging, unnamed, kJournalNew) &&
                                                        JournalWithin(unnamed, parent)) {
                    RecoverInterrupted(staging);
                    Remove(staging);
                }
                ::close(lock);
            } else {
                const Platform::ScopedFd held(
                    ::openat(parentFd.Get(), (base + "/" + kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
                keep = held.Get() >= 0 && ::flock(held.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            }
        }
        if (!keep)
            ::unlinkat(dir.Get(), name.c_str(), 0);
    }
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

namespace {
bool RemoveHalfMade(int dirFd, const std::string& name);
} // namespace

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
        if (!IsStaleStaging(dir.Get(), name, prefix, lockName, &lock)) {
            RemoveHalfMade(dir.Get(), name);
            continue;
        }
        const std::string path = (base.back() == '/' ? base : base + "/") + name;
        RecoverInterrupted(path);
        Remove(path);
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

namespace {

// The mode a staging folder is made with: the sticky bit marks it as being
// made, until its lock file stands in it.
constexpr mode_t kBeingMade = S_ISVTX | 0700;

// The staging folders a thread of this process is making at this moment. A
// sweep by another thread of this process leaves them alone: their maker is
// alive, and under load it could lose every new folder it makes to the
// sweeps of a busy neighbour. Makers in other processes are told apart by
// the lock once it stands.
class MakingHere {
public:
    MakingHere() = default;
    MakingHere(const MakingHere&) = delete;
    MakingHere& operator=(const MakingHere&) = delete;
    ~MakingHere() { Release(); }

    void Hold(const std::string& name)
    {
        Release();
        const std::lock_guard<std::mutex> lock(Lock());
        m_name = name;
        Names().push_back(m_name);
    }

    static bool IsHeld(const std::string& name)
    {
        const std::lock_guard<std::mutex> lock(Lock());
        const std::vector<std::string>& names = Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

private:
    void Release()
    {
        if (m_name.empty())
            return;
        const std::lock_guard<std::mutex> lock(Lock());
        std::vector<std::string>& names = Names();
        const auto it = std::find(names.begin(), names.end(), m_name);
        if (it != names.end())
            names.erase(it);
        m_name.clear();
    }

    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }

    static std::vector<std::string>& Names()
    {
        static std::vector<std::string> names;
        return names;
    }

    std::string m_name;
};

// Whether the entry `name` of `dirFd` is a staging folder whose making was
// cut off: of the user's own, named with kPrefix, still marked as being
// made, holding nothing or only the lock file under its first name whose
// lock can be taken. It is removed at once (its maker, if it still runs,
// makes another). A folder of that name without the mark is never taken for
// one.
bool RemoveHalfMade(int dirFd, const std::string& name)
{
    if (name.compare(0, std::strlen(kPrefix), kPrefix) != 0 || MakingHere::IsHeld(name))
        return false;
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 07777) != kBeingMade)
        return false;
    const Platform::ScopedFd staging(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> names;
    if (staging.Get() < 0 || !ListFolder(staging.Get(), names) || names.size() > 1 ||
        (names.size() == 1 && names[0] != kNewLockName))
        return false;
    if (names.empty())
        return ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
    const Platform::ScopedFd lock(::openat(staging.Get(), kNewLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat file {};
    if (lock.Get() < 0 || ::fstat(lock.Get(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid() ||
        !IsLockContent(lock.Get()) || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Held until the folder is gone: a maker still waiting for the lock
    // finds its folder gone.
    ::unlinkat(staging.Get(), kNewLockName, 0);
    return ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// One attempt of Create once the sweep is done. ENOENT at the Lock step: a
// sweep took the folder while it was being made.
int CreateOnce(const std::string& base, std::string* staging, int* lockFd, CreateStep* step, std::string* failed)
{
    std::string path;
    MakingHere making;
    for (int attempt = 0;; ++attempt) {
        const std::string name = kPrefix + RandomLetters(6);
        path = base + name;
        making.Hold(name);
        if (::mkdir(path.c_str(), kBeingMade) == 0)
            break;
        if (errno != EEXIST || attempt >= 100) {
            *step = CreateStep::Folder;
            *failed = base;
            return errno;
        }
    }
    struct stat info {};
    const Platform::ScopedFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0 || ::fstat(dir.Get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        const int error = dir.Get() < 0 ? errno : EPERM;
        if (error != ENOENT)
            ::rmdir(path.c_str());
        *step = error == ENOENT ? CreateStep::Lock : CreateStep::Check;
        *failed = path;
        return error;
    }
    // The lock file is made without a name, locked, given the owner's id and
    // only then linked under its name: it never stands unlocked while its
    // owner lives, and a kill before the link leaves the marked folder that
    // RemoveHalfMade takes. A file system without unnamed files gets the
    // lock file under its first name, renamed once locked.
    const std::string pid = std::to_string(::getpid()) + "\n";
    bool unnamed = true;
    int fd = ::openat(dir.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        unnamed = false;
        fd = ::openat(dir.Get(), kNewLockName, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    int error = fd < 0 ? errno : 0;
    while (error == 0 && ::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            error = errno;
    if (error == 0)
        error = WriteAll(fd, pid);
    if (error == 0 && unnamed &&
        ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str(), dir.Get(), kLockName, AT_SYMLINK_FOLLOW) !=
            0)
        error = errno;
    if (error == 0 && !unnamed && ::renameat(dir.Get(), kNewLockName, dir.Get(), kLockName) != 0)
        error = errno;
    if (error == 0 && ::fchmod(dir.Get(), 0700) != 0)
        error = errno;
    // A folder that a sweep removed meanwhile (the calls in it fail with
    // ENOENT or, for the unnamed file, EPERM) is made anew by the caller.
    struct stat now {};
    if (error != 0 && ::fstat(dir.Get(), &now) == 0 && now.st_nlink == 0)
        error = ENOENT;
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        if (error != ENOENT)
            RemoveTree(path);
        *step = CreateStep::Lock;
        *failed = path + "/" + kLockName;
        return error;
    }
    *staging = path;
    *lockFd = fd;
    return 0;
}

} // namespace

int Create(const std::string& folder, std::string* staging, int* lockFd, CreateStep* step, std::string* failed)
{
    const std::string base = folder.empty() ? std::string("./") : folder.back() == '/' ? folder : folder + "/";
    SweepStale(base);
    for (int attempt = 0;; ++attempt) {
        const int error = CreateOnce(base, staging, lockFd, step, failed);
        if (error != ENOENT || *step != CreateStep::Lock || attempt >= 16)
            return error;
    }
}

int ListEntries(const std::string& staging, std::vector<std::string>* names)
{
    const Platform::ScopedFd dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> all;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), all))
        return errno ? errno : EIO;
    for (std::string& name : all)
        if (name != kLockName)
            names->push_back(std::move(name));
    return 0;
}

int Remove(const std::string& staging) noexcept
try {
    std::vector<std::string> names;
    {
        const Platform::ScopedFd dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.Get() < 0)
            return errno == ENOENT ? 0 : errno;
        if (!ListFolder(dir.Get(), names))
            return errno ? errno : EIO;
    }
    // The lock file goes last: a process killed in the middle leaves a
    // folder that the next sweep still knows for a staging folder.
    int result = 0;
    for (const std::string& name : names) {
        if (name == kLockName)
            continue;
        std::error_code error;
        fs::remove_all(staging + "/" + name, error);
        if (error && result == 0)
            result = error.value();
    }
    if (::unlink((staging + "/" + kLockName).c_str()) != 0 && errno != ENOENT && result == 0)
        result = errno;
    if (::rmdir(staging.c_str()) != 0 && result == 0)
        result = errno;
    return result;
} catch (const std::exception&) {
    return ENOMEM;
}

namespace {

// Copies the regular file `from` to the new file `to` with its mode.
int CopyFile(const std::string& from, const std::string& to)
{
    const Platform::ScopedFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.Get() < 0)
        return errno;
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    const mode_t mode = info.st_mode & 07777;
    Platform::ScopedFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (out.Get() < 0)
        return errno;
    std::vector<char> buffer(std::size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (const int error = WriteAll(out.Get(), std::string(buffer.data(), static_cast<std::size_t>(n))))
            return error;
    }
    // The mask of the creating process applies to the copy too: the mode
    // the writer left is set as it was.
    if (::fchmod(out.Get(), mode) != 0)
        return errno;
    const int fd = out.Release();
    return ::close(fd) == 0 ? 0 : errno;
}

// Whether `path` is still the kept staging folder: the same folder, the
// user's own, mode 0700.
bool StillOurs(const std::string& path, dev_t device, ino_t inode)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0 && info.st_dev == device && info.st_ino == inode;
}

// Whether the staging folder holds nothing but its lock file.
bool HoldsOnlyItsLock(const std::string& path)
{
    const Platform::ScopedFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> names;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
        return false;
    return std::all_of(names.begin(), names.end(), [](const std::string& name) { return name == kLockName; });
}

// A folder on a memory file system that only the user may enter, or one
// where others' entries cannot be taken (sticky).
bool IsMemoryFolder(const std::string& path, bool privateOnly)
{
    struct stat info {};
    struct statfs system {};
    if (path.empty() || path[0] != '/' || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        ::statfs(path.c_str(), &system) != 0 || system.f_type != TMPFS_MAGIC ||
        ::access(path.c_str(), W_OK | X_OK) != 0)
        return false;
    if (privateOnly)
        return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
    return (info.st_mode & S_ISVTX) || (info.st_mode & 022) == 0;
}

// The free room a memory folder must keep for an output to be written
// there: far more than a small text output needs, so that it cannot fill it.
constexpr unsigned long long kMemoryReserve = 512ull << 20;

std::string WithoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

int CopyEntries(const std::string& from, const std::string& to, std::string* failed)
{
    std::vector<std::string> names;
    {
        const Platform::ScopedFd dir(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.Get() < 0 || !ListFolder(dir.Get(), names)) {
            const int error = errno ? errno : EIO;
            if (failed)
                *failed = from;
            return error;
        }
    }
    for (const std::string& name : names) {
        if (name == kLockName)
            continue;
        const std::string target = to + "/" + name;
        if (const int error = CopyFile(from + "/" + name, target)) {
            if (failed)
                *failed = target;
            return error;
        }
        // The memory is given back at once; the folder serves again.
        ::unlink((from + "/" + name).c_str());
    }
    return 0;
}

Folders::~Folders()
{
    RemoveAll(nullptr);
}

int Folders::Take(const std::string& folder, std::string* staging, int* lockFd, CreateStep* step, std::string* failed)
{
    const std::string target = WithoutSlash(folder);
    for (;;) {
        Kept kept;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            const auto found =
                std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& entry) { return entry.folder == target; });
            if (found == m_kept.end())
                break;
            kept = *found;
            m_kept.erase(found);
        }
        // Something else standing there now is left alone; the folder with
        // something in it goes, as a discarded staging folder does.
        if (!StillOurs(kept.staging, kept.device, kept.inode)) {
            ::close(kept.lockFd);
            continue;
        }
        if (!HoldsOnlyItsLock(kept.staging)) {
            Remove(kept.staging);
            ::close(kept.lockFd);
            continue;
        }
        *staging = kept.staging;
        *lockFd = kept.lockFd;
        return 0;
    }
    return Create(target, staging, lockFd, step, failed);
}

void Folders::Give(const std::string& folder, const std::string& staging, int lockFd)
{
    struct stat info {};
    // A staging folder that is no folder now is not ours to keep or remove.
    if (::lstat(staging.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (lockFd >= 0)
            ::close(lockFd);
        return;
    }
    const Kept entry{WithoutSlash(folder), staging, info.st_dev, info.st_ino, lockFd};
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_reuse) {
            m_kept.push_back(entry);
            return;
        }
    }
    if (const int error = RemoveKept(entry))
        RemoveFailed(error, entry.staging);
}

void Folders::Moved(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_unsynced.begin(), m_unsynced.end(), folder) == m_unsynced.end())
        m_unsynced.push_back(folder);
}

int Folders::RemoveKept(const Kept& entry)
{
    const int error = StillOurs(entry.staging, entry.device, entry.inode) ? Remove(entry.staging) : 0;
    if (entry.lockFd >= 0)
        ::close(entry.lockFd);
    return error;
}

void Folders::RemoveFailed(int error, const std::string& staging)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_removeError == 0) {
        m_removeError = error;
        m_removeFailed = staging;
    }
}

void Folders::EndReuse()
{
    std::vector<Kept> kept;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_reuse = false;
        kept.swap(m_kept);
    }
    for (const Kept& entry : kept)
        if (const int error = RemoveKept(entry))
            RemoveFailed(error, entry.staging);
}

int Folders::RemoveAll(std::string* failed)
{
    std::vector<Kept> kept;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        kept.swap(m_kept);
    }
    int result = 0;
    for (const Kept& entry : kept)
        if (const int error = RemoveKept(entry); error != 0 && result == 0) {
            result = error;
            if (failed)
                *failed = entry.staging;
        }
    return result;
}

int Folders::Finish(std::string* failed, bool* removing)
{
    int result = 0;
    std::string where;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        result = m_removeError;
        where = m_removeFailed;
        m_removeError = 0;
        m_removeFailed.clear();
    }
    std::string removeFailed;
    if (const int error = RemoveAll(&removeFailed); error != 0 && result == 0) {
        result = error;
        where = removeFailed;
    }
    if (removing)
        *removing = result != 0;
    std::vector<std::string> folders;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        folders.swap(m_unsynced);
        m_reuse = true;
        m_memoryLooked = false;
    }
    for (const std::string& folder : folders)
        if (const int error = SyncFolder(folder); error != 0 && result == 0) {
            result = error;
            where = folder;
        }
    if (result != 0 && failed)
        *failed = where;
    return result;
}

std::string Folders::MemoryRoot()
{
    std::string root;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!m_memoryLooked) {
            m_memoryLooked = true;
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            if (runtime && IsMemoryFolder(runtime, true))
                m_memoryRoot = WithoutSlash(fs::path(runtime).lexically_normal().string());
            else if (IsMemoryFolder("/dev/shm", false))
                m_memoryRoot = "/dev/shm";
        }
        root = m_memoryRoot;
    }
    struct statvfs room {};
    if (root.empty() || ::statvfs(root.c_str(), &room) != 0 ||
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < kMemoryReserve)
        return std::string();
    return root;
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
    // A commit into this folder that a kill interrupted is taken back before
    // anything here looks at the names: what stands under them is then the
    // set that stood before it.
    if (!m_direct)
        Staging::SweepStale(SystemFolder(m_folder));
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
        if (!name.folder)
            m_agreed.push_back(path);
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
        try {
            Staging::Remove(ToU8(m_staging));
        } catch (const std::exception&) {
            // No memory for the folder's name: the next start's sweep
            // removes it, as after a kill.
        }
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

namespace {

// The file name `file` up to its last dot (all of it without one): the base
// name whose companion folder is that name and "_files".
std::string StemOf(const std::string& file)
{
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Adds to `pictures` the files of a companion folder that the page open at
// `fd` shows: each place where the page's text holds `reference` (the
// folder's name and "/", as the writers write it) right after a quote or
// the end of a tag, or after "./" or ".\" there, followed by a name the
// writers give their files and a closing quote or "<". Nothing that lies in
// another folder or is reached by a path leaving the folder is taken.
// False when the page cannot be read.
bool ReadShownPictures(int fd, const std::string& reference, std::vector<std::string>& pictures)
{
    constexpr std::size_t kLongest = 64; // longer than any name the writers give
    std::string data;
    std::size_t from = 0; // the first offset of `data` not looked at yet
    char buffer[1 << 16];
    for (bool end = false; !end;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        end = n == 0;
        data.append(buffer, static_cast<std::size_t>(n));
        // A place is looked at once the name after it would end within
        // what has been read.
        const std::size_t span = reference.size() + kLongest + 1;
        const std::size_t limit = end ? data.size() : data.size() > span ? data.size() - span : 0;
        for (std::size_t at = data.find(reference, from); at != std::string::npos && at < limit;
             at = data.find(reference, at + 1)) {
            std::size_t before = at;
            if (before >= 2 && data[before - 2] == '.' && (data[before - 1] == '/' || data[before - 1] == '\\'))
                before -= 2;
            if (before == 0 || (data[before - 1] != '"' && data[before - 1] != '\'' && data[before - 1] != '>'))
                continue;
            const std::size_t start = at + reference.size();
            const std::size_t stop = data.find_first_of("\"'<", start);
            if (stop == std::string::npos || stop - start > kLongest)
                continue;
            const std::string name = data.substr(start, stop - start);
            if (IsCompanionEntryName(name))
                AddName(pictures, name);
        }
        from = std::max(from, limit);
        // Three characters before the next place are kept for its look
        // behind.
        if (from > 3) {
            data.erase(0, from - 3);
            from = 3;
        }
    }
    return true;
}

// The regular file `name` of the folder `dirFd` (not through a link), open,
// with its identity; -1 for anything else.
int OpenPage(int dirFd, const std::string& name, EntryId* id)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    if (fd >= 0 && id)
        *id = {info.st_dev, info.st_ino};
    return fd;
}

// The pictures that the pages of the base name of the companion folder
// `folder` show, but the pages named in `own` (the conversion's own):
// every regular file of the folder's folder whose stem is that base name and
// whose text starts with "<" (after blanks and a byte order mark), which
// is what the HTML and XML writers' pages do. A picture one of them shows is
// not this conversion's to take out.
std::vector<std::string> PicturesOfOtherPages(const std::string& folder, const std::vector<std::string>& own)
{
    std::vector<std::string> pictures;
    const std::string folderName = FileNameOf(folder);
    const std::string base = folderName.substr(0, folderName.size() - std::strlen("_files"));
    const std::string parent = ParentOf(folder);
    const Platform::ScopedFd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    if (dir.Get() < 0 || !ListFolder(dir.Get(), names))
        return pictures;
    U8String reference;
    AdjustUnicodeTextForXML(ToU16(ToWStr(folderName + "/")), reference);
    for (const std::string& name : names) {
        if (StemOf(name) != base || name == folderName || std::find(own.begin(), own.end(), name) != own.end())
            continue;
        const Platform::ScopedFd page(OpenPage(dir.Get(), name, nullptr));
        char head[64];
        const ssize_t n = page.Get() < 0 ? -1 : ::pread(page.Get(), head, sizeof head, 0);
        std::size_t k = n >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
        while (n > 0 && k < static_cast<std::size_t>(n) && std::strchr(" \t\r\n", head[k]) && head[k] != '\0')
            ++k;
        if (n <= 0 || k >= static_cast<std::size_t>(n) || head[k] != '<')
            continue;
        ReadShownPictures(page.Get(), reference, pictures);
    }
    return pictures;
}

// The page under `path` that a commit replaces, read for the pictures it
// shows in the companion folder `folder`. False when no regular file stands
// there or it cannot be read.
bool ReadReplacedPage(const std::string& path, const std::string& folder, EntryId* id,
                      std::vector<std::string>* pictures)
{
    const Platform::ScopedFd dir(::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Platform::ScopedFd page(dir.Get() < 0 ? -1 : OpenPage(dir.Get(), FileNameOf(path), id));
    U8String reference;
    AdjustUnicodeTextForXML(ToU16(ToWStr(FileNameOf(folder) + "/")), reference);
    return page.Get() >= 0 && ReadShownPictures(page.Get(), reference, *pictures);
}

// The process that holds the whole-file lock on the folder `id`, from the
// system's list of locks; 0 when none is listed.
pid_t LockingProcess(const EntryId& id)
{
    char want[64];
    std::snprintf(want, sizeof want, "%02x:%02x:%llu", major(id.dev), minor(id.dev),
                  static_cast<unsigned long long>(id.ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4711 08:02:1234 0 EOF"; one waiting
        // for a lock has "->" before its kind.
        char kind[16] = "", access[16] = "", where[64] = "";
        long pid = 0;
        if (std::sscanf(line.c_str(), "%*[^:]: %15s %*15s %15s %ld %63s", kind, access, &pid, where) == 4 &&
            std::strcmp(kind, "FLOCK") == 0 && std::strcmp(where, want) == 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

// The longest a commit waits for its turn; 0: as long as the holder lives.
std::atomic<long long> g_turnWaitLimit{0}; // ms

// The turn of a commit that puts files into a companion folder, among the
// engine's commits into the same folder: an exclusive lock on that folder,
// held until the commit ends, so that each commit reads the pages it
// replaces once the one before it has put all its pictures in place and
// taken the old ones out. The lock is waited for as long as its holder
// lives, also when it is stopped or the machine gives it no time: the
// system gives the lock up when the holder ends, however it ends, and a
// commit that went ahead beside it would mix the pictures of two pages.
// The clock only shows the wait: once it has lasted kNotice the monitor is
// told that another conversion into the folder is finishing; a cancel ends
// the wait (ERR_ABORTED), and so does the limit of SetTurnWaitLimit
// (ERR_OBJECT_BUSY naming the holder and the folder). Either way nothing
// has been moved. A holder killed in the middle of its commit leaves its
// journal: the turn, once taken, takes that commit back.
class CompanionTurn {
public:
    CompanionTurn(const std::vector<const OutputName*>& present, const std::wstring& folder, ProgressMonitor* monitor)
    {
        if (std::none_of(present.begin(), present.end(), [](const OutputName* name) { return name->folder; }))
            return;
        const std::string path = SystemFolder(folder);
        // A folder that cannot be opened for reading (write and search
        // rights only) gives no commit into it a turn.
        Platform::ScopedFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0)
            return;
        using Clock = std::chrono::steady_clock;
        constexpr auto kNotice = std::chrono::seconds(2);
        constexpr auto kLongestPoll = std::chrono::milliseconds(50);
        const Clock::time_point start = Clock::now();
        const std::chrono::milliseconds limit(g_turnWaitLimit.load());
        std::unique_ptr<ProgressMonitorWrapper> notice;
        for (auto poll = std::chrono::milliseconds(1);; poll = std::min(poll * 2, kLongestPoll)) {
            if (::flock(dir.Get(), LOCK_EX | LOCK_NB) == 0) {
                m_fd = dir.Release();
                // A commit before this one that was killed in the middle is
                // taken back first: this one then reads and replaces a
                // whole set.
                Staging::SweepStale(path);
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, path);
            if (monitor && monitor->InterruptionRequested())
                throw Error(ERR_ABORTED, CORVANTA_HERE);
            const Clock::duration waited = Clock::now() - start;
            if (!notice && waited >= kNotice)
                notice = std::make_unique<ProgressMonitorWrapper>(monitor, 0, 1, 0, ProgressMonitor::MSG_FOLDER_BUSY);
            if (limit.count() > 0 && waited >= limit) {
                struct stat info {};
                const pid_t holder = ::fstat(dir.Get(), &info) == 0 ? LockingProcess({info.st_dev, info.st_ino}) : 0;
                throw NamedError(ERR_OBJECT_BUSY, CORVANTA_HERE, EWOULDBLOCK,
                                 "another conversion (" +
                                     (holder > 0 ? "process " + std::to_string(holder) : std::string("a process")) +
                                     ") is still putting its files into the folder " + path + "; nothing was written");
            }
            std::this_thread::sleep_for(poll);
        }
    }
    ~CompanionTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CompanionTurn(const CompanionTurn&) = delete;
    CompanionTurn& operator=(const CompanionTurn&) = delete;

private:
    int m_fd = -1;
};

} // namespace

void OutputStaging::SetTurnWaitLimit(std::chrono::milliseconds limit)
{
    g_turnWaitLimit.store(limit.count() > 0 ? static_cast<long long>(limit.count()) : 0);
}

void OutputStaging::Commit(ProgressMonitor* monitor)
{
    if (m_done || m_staging.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (m_direct) {
        m_done = true;
        m_staging.clear();
        return;
    }
    const std::string staging = ToU8(m_staging);
    const std::string stagingFolder = staging.substr(0, staging.size() - 1);

    // What the writer made, each entry a listed name of its kind.
    std::vector<std::string> made;
    {
        const Platform::ScopedFd dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0 || !ListFolder(dir.Get(), made))
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, staging);
    }
    std::vector<const OutputName*> present;
    std::vector<std::string> listed;
    for (const OutputName& name : m_names) {
        const std::string file = FileNameOf(ToU8(name.path));
        struct stat info {};
        if (::lstat((staging + file).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) != name.folder || (!name.folder && !S_ISREG(info.st_mode)))
            throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, staging + file);
        present.push_back(&name);
        listed.push_back(file);
    }
    for (const std::string& entry : made)
        if (entry != kLockName && std::find(listed.begin(), listed.end(), entry) == listed.end())
            throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, staging + entry);

    // A companion folder moved whole that finds a folder standing under its
    // name at its move (made meanwhile by a conversion of the same base name
    // into another format) makes the commit undo itself; planned again, this
    // conversion's files join that folder as they join one that stood there
    // before (also when replacing: the other's files are not this one's to
    // remove).
    // A page replaced meanwhile by a commit that takes no turn (the
    // application's) makes the commit undo itself too, and it is planned again for the page that
    // stands then; after a number of such rounds it goes ahead unchecked.
    constexpr int kMaxReplans = 64;
    int replans = 0;
    // The staged files are flushed before the turn is waited for, so that
    // the commits queued behind wait only for the renames and the journal.
    const bool companions =
        std::any_of(present.begin(), present.end(), [](const OutputName* name) { return name->folder; });
    if (companions)
        for (const std::string& file : listed)
            if (const int error = FlushEntry(staging + file))
                throw NamedError(ERR_FILE_IO, CORVANTA_HERE, error, staging + file);
    const CompanionTurn turn(present, m_folder, monitor);
    for (int attempt = 0;; ++attempt) {
        std::vector<Staging::Move> moves;
        std::vector<Staging::Removal> removals;
        std::vector<std::string> pages, wholeFolders;
        // The page that names the companion folder, when this commit
        // replaces one: the pictures it shows go with it.
        std::string mainPage;
        bool replacing = false;
        EntryId replacedId{};
        std::vector<std::string> replacedPictures, otherPictures;
        const auto agreed = [&](const std::string& path) {
            return m_replace && std::find(m_agreed.begin(), m_agreed.end(), path) != m_agreed.end();
        };
        for (const OutputName* folder : present) {
            if (!folder->folder)
                continue;
            const std::string folderPath = ToU8(folder->path);
            std::vector<std::string> own;
            for (const OutputName* name : present) {
                own.push_back(FileNameOf(ToU8(name->path)));
                if (!name->folder && StemOf(own.back()) + "_files" == FileNameOf(folderPath))
                    mainPage = ToU8(name->path);
            }
            if (!m_replace)
                break;
            replacing = !mainPage.empty() && agreed(mainPage) &&
                        ReadReplacedPage(mainPage, folderPath, &replacedId, &replacedPictures);
            if (!replacing)
                replacedPictures.clear();
            otherPictures = PicturesOfOtherPages(folderPath, own);
            break;
        }
        for (const OutputName* name : present) {
            const std::string to = ToU8(name->path);
            const std::string from = staging + FileNameOf(to);
            if (!name->folder) {
                // A file name is replaced when replacing, by anything but a
                // folder, and only a name that stood at the check: one that
                // was free then was agreed to nobody.
                moves.push_back({from, to, agreed(to)});
                moves.back().flushed = companions;
                if (to == mainPage && replacing && replans < kMaxReplans) {
                    moves.back().checkReplaced = true;
                    moves.back().replaced = replacedId;
                }
                if (name->page)
                    pages.push_back(to);
                continue;
            }
            struct stat there {};
            if (::lstat(to.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) {
                moves.push_back({from, to, false});
                moves.back().flushed = companions;
                wholeFolders.push_back(to);
                continue;
            }
            // The folder that stands there stays and takes the new files one
            // by one, each replacing only a file of its name (a picture of an
            // earlier conversion), never a folder or link: other conversions
            // of the same base name may be putting theirs into it at the same
            // time.
            std::vector<std::string> entries;
            {
                const Platform::ScopedFd sub(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (sub.Get() < 0 || !ListFolder(sub.Get(), entries))
                    throw NamedError(ERR_FILE_IO, CORVANTA_HERE, errno, from);
                for (const std::string& entry : entries) {
                    struct stat staged {};
                    if (::fstatat(sub.Get(), entry.c_str(), &staged, AT_SYMLINK_NOFOLLOW) != 0 ||
                        !S_ISREG(staged.st_mode))
                        throw NamedError(ERR_INCONSISTENCY, CORVANTA_HERE, 0, from + "/" + entry);
                }
            }
            for (const std::string& entry : entries) {
                moves.push_back({from + "/" + entry, to + "/" + entry, true, true});
                moves.back().flushed = companions;
            }
            // Replacing, the files that no new file takes the place of go
            // with the commit: the pictures the replaced page shows, as
            // they stand now, and the files the folder held at the check
            // (never one another conversion has put there since); but no
            // picture another page of the base name shows.
            const auto remove = [&](const std::string& path, const EntryId& id) {
                const std::string file = FileNameOf(path);
                const bool taken = std::any_of(removals.begin(), removals.end(),
                                               [&](const Staging::Removal& r) { return r.path == path; });
                if (!taken && std::find(entries.begin(), entries.end(), file) == entries.end() &&
                    std::find(otherPictures.begin(), otherPictures.end(), file) == otherPictures.end())
                    removals.push_back({path, id});
            };
            for (const std::string& picture : replacedPictures) {
                struct stat shown {};
                if (::lstat((to + "/" + picture).c_str(), &shown) == 0 && S_ISREG(shown.st_mode))
                    remove(to + "/" + picture, EntryId{shown.st_dev, shown.st_ino});
            }
            if (m_replace)
                for (const auto& old : m_oldFiles)
                    if (old.first.compare(0, to.size() + 1, to + "/") == 0)
                        remove(old.first, old.second);
        }
        std::string failed;
        Staging::CommitStep step = Staging::CommitStep::Move;
        const int error = Staging::CommitMoves(stagingFolder, moves, nullptr, &failed, true, removals, &step);
        if (error == 0)
            break;
        if (step == Staging::CommitStep::Move && error == ESTALE && failed == mainPage && replans < kMaxReplans) {
            ++replans;
            continue;
        }
        struct stat there {};
        if (step == Staging::CommitStep::Move && error == EEXIST && attempt - replans < 4 &&
            std::find(wholeFolders.begin(), wholeFolders.end(), failed) != wholeFolders.end() &&
            ::lstat(failed.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
            continue;
        switch (step) {
        case Staging::CommitStep::Flush:
        case Staging::CommitStep::Journal:
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, error, failed);
        case Staging::CommitStep::Move: {
            // Nothing is moved over a name that was not agreed, nor over a
            // folder under a file's name: the name is taken.
            const int taken = error == EISDIR || error == ENOTDIR ? EEXIST : error;
            const bool page = std::find(pages.begin(), pages.end(), failed) != pages.end();
            throw NamedError(taken == EEXIST && page ? ERR_FILE_CREATE : ERR_FILE_SAVE, CORVANTA_HERE, taken, failed);
        }
        case Staging::CommitStep::Sync:
            // The new names stand; a folder that could not be flushed is
            // reported, but nothing can be undone any more.
            m_done = true;
            Remove();
            throw NamedError(ERR_FILE_IO, CORVANTA_HERE, error, failed);
        }
    }
    m_done = true;
    Remove();
}

} // namespace VUD
} // namespace Corvanta
