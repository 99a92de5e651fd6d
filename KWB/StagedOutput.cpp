/*
 * Builds an output in a locked staging folder and moves its finished entries into the target
 * folder as one set. A StagedOutput goes from Begin, through the caller's writing, to Commit or
 * Discard. StagingFolders adds a pool on top: BeginIn hands emptied folders out again, Commit
 * gives them back through Recycle, and Finish removes the kept ones, syncs the target folders and
 * reports removal errors held back until then. The pool's lists and flags are shared under m_lock;
 * a StagedOutput has no lock around its own members.
 */
#include "KWB/StagedOutput.h"

#include "converter/OutputStaging.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <ctime>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

// A null `error` is allowed: the caller then learns of the failure from the return value alone.
// `err` is 0 where no system call failed.
void Fail(Error* error, ErrorCode code, const char* function, unsigned line, int err, const std::string& path) {
    if (error)
        error->Push(Error(code, function, line, err, path));
}

// One observer for the whole process, not one per output. The release store pairs with the acquire
// load in Observe.
std::atomic<StagedOutput::StepObserver> g_observer{nullptr};

void Observe(StagedOutput::Step step, const std::string& path) {
    // Loaded once into a local: a second load for the call could read null if the observer were
    // cleared after the test.
    if (const StagedOutput::StepObserver observer = g_observer.load(std::memory_order_acquire))
        observer(step, path);
}

// A file descriptor, closed when it goes (Close reports the error number).
class Descriptor {
public:
    // A negative number is accepted, so the result of open can be passed straight in and tested
    // afterwards through Get.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same number twice, and the second close could hit a descriptor opened
    // in between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // The number is given up before close, so the destructor does not close it again even when
    // this close reports an error.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The name of the lock file in every staging folder: its owner holds an
// exclusive flock on it for as long as the staging folder serves a job.
const char* const kLockName = VUD::Staging::kLockName;

// The names in a folder other than "." and ".." (and, with `staged`, other
// than the staging folder's lock file). Answers 0 or the error number.
int ListNames(const std::string& path, std::vector<std::string>& names, bool staged = false) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return errno;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            !(staged && std::strcmp(entry->d_name, kLockName) == 0))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return 0;
}

// Copies the file `from` to the new file `to` (created exclusively) with
// its mode. Answers 0 or the error number; a file that is no regular file
// is refused.
int CopyFile(const std::string& from, const std::string& to) {
    // O_NOFOLLOW makes a symbolic link fail here instead of copying what it points to; other kinds
    // that are no regular file are turned away with EINVAL below.
    Descriptor in(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.Get() < 0)
        return errno;
    struct stat st;
    if (fstat(in.Get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    // Keeps the permission, set-ID and sticky bits and drops the file type: 0100644 becomes 0644.
    const mode_t mode = st.st_mode & 07777;
    Descriptor out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (out.Get() < 0)
        return errno;
    std::vector<char> buffer(std::size_t(1) << 16);
    for (;;) {
        const ssize_t n = read(in.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        // write may take less than it was given. With n = 65536 and a first write of 40000, the
        // second round sends the remaining 25536 bytes from offset 40000.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out.Get(), buffer.data() + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return errno;
            done += w;
        }
    }
    // The mask of the creating process applies to the copy too: the mode
    // the writer left is set as it was.
    if (fchmod(out.Get(), mode) != 0)
        return errno;
    // Closed by hand because a write error can surface as late as close. When the copy fails, a
    // partial `to` stays behind and goes with the staging folder it lies in.
    return out.Close();
}

// Removes `path` and, for a folder, everything below it, without following
// links. Answers 0 or the first error number met.
int RemoveTree(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so the link is unlinked and its target stays. A path that is
    // already gone counts as removed.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0 ? 0 : errno;
    // The names are gathered before anything is deleted, so the folder does not change while it is
    // being read.
    std::vector<std::string> names;
    int result = ListNames(path, names);
    // One failure does not stop the rest. If a child cannot be removed with EACCES, the rmdir
    // below fails too, but EACCES stays the answer.
    for (const std::string& name : names) {
        const int r = RemoveTree(path + "/" + name);
        if (r != 0 && result == 0)
            result = r;
    }
    if (rmdir(path.c_str()) != 0 && result == 0)
        result = errno;
    return result;
}

// A rename is sure to outlast a power cut only once the folder holding the name is synced; syncing
// the file's data does not cover it. An fsync error takes precedence over one from close.
int SyncDir(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && result == 0)
        result = errno;
    return result;
}

} // namespace

void StagedOutput::RemoveStale(const QString& dir) {
    VUD::Staging::SweepStale(QFile::encodeName(dir).toStdString());
}

// Keeps bare file names, since MayMove compares them with the names of staged entries. An empty
// list therefore allows no existing entry to be replaced. Discard and Begin leave the limit in
// force.
void StagedOutput::LimitReplacing(const QStringList& finalPaths) {
    m_limited = true;
    m_replaceable.clear();
    for (const QString& path : finalPaths)
        m_replaceable.append(QFileInfo(path).fileName());
}

// Recorded by device and inode, so the file is recognised under another path or hard link. stat
// follows links, so a link protects the file behind it. A path that cannot be read records
// nothing, so the file has to exist at the time of the call.
void StagedOutput::Protect(const QString& path) {
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) == 0)
        m_protected.push_back({st.st_dev, st.st_ino});
}

// Closing the descriptor lets the flock go. -1 stands for no lock, which makes repeated calls
// harmless.
void StagedOutput::ReleaseLock() {
    if (m_lockFd >= 0)
        close(m_lockFd);
    m_lockFd = -1;
}

const char* StagedOutput::StagingPrefix() {
    return VUD::Staging::kPrefix;
}

StagedOutput::~StagedOutput() {
    Discard();
}

bool StagedOutput::Begin(const QString& finalPath, Error* error) {
    // Drops what an earlier Begin left uncommitted. If creation then fails, the paths stay empty
    // and Commit answers ERR_NOT_INITIALIZED.
    Discard();
    const QFileInfo info(finalPath);
    const QString dir = info.absolutePath();
    std::string staging, failed;
    int lock = -1;
    VUD::Staging::CreateStep step = VUD::Staging::CreateStep::Folder;
    if (const int err = VUD::Staging::Create(QFile::encodeName(dir).toStdString(), &staging, &lock, &step, &failed)) {
        Fail(error,
             step == VUD::Staging::CreateStep::Folder  ? ERR_DIR_CREATE
             : step == VUD::Staging::CreateStep::Check ? ERR_FILE_ACCESS_DENIED
                                                       : ERR_FILE_CREATE,
             __PRETTY_FUNCTION__, __LINE__, err, failed);
        return false;
    }
    m_lockFd = lock;
    // For "/a/out.pdf" the target folder is "/a" and the caller writes to "out.pdf" inside the
    // staging folder; the shared file name is what later leads back to the final path.
    m_targetDir = dir;
    m_stagingDir = QFile::decodeName(QByteArray::fromStdString(staging));
    m_stagedPath = m_stagingDir + "/" + info.fileName();
    return true;
}

bool StagedOutput::Commit(Error* error) {
    if (m_stagingDir.isEmpty()) {
        Fail(error, ERR_NOT_INITIALIZED, __PRETTY_FUNCTION__, __LINE__, 0, std::string());
        return false;
    }
    // A rename cannot cross file systems, so files staged in memory are first copied into a
    // staging folder on the target's disk. FinalPath has to be read before Discard, which clears
    // the staged path it is made from.
    if (m_inMemory) {
        StagedOutput disk;
        const bool copied = disk.Begin(FinalPath(), error) && CopyInto(disk, error);
        Discard();
        return copied && disk.Commit(error);
    }
    bool ok = MoveEntries(error, true);
    // The path is saved and the members cleared first, so a later Discard does not try the same
    // folder again. The lock goes last, so the folder does not stand unlocked while its contents
    // are being removed.
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    m_stagingDir.clear();
    m_stagedPath.clear();
    const int removed = RemoveTree(staging);
    ReleaseLock();
    // A removal error is pushed only if the move went well, so it does not cover up the move's own
    // error. False returned for this reason alone means the entries are already in place.
    if (const int r = removed) {
        if (ok)
            Fail(error, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, r, staging);
        ok = false;
    }
    return ok;
}

bool StagedOutput::MoveEntries(Error* error, bool syncFolder) {
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    const std::string target = QFile::encodeName(m_targetDir).toStdString();
    std::vector<std::string> names;
    if (const int r = ListNames(staging, names, true)) {
        Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, staging);
        return false;
    }
    // The whole set is checked before the first move, so a conflict on the last entry leaves the
    // earlier ones unmoved as well.
    if (!MayMove(names, error))
        return false;
    // One set: every entry in place, or (on a failure, or after a kill, once
    // the next staging in this folder has cleaned up) none.
    std::vector<VUD::Staging::Move> moves;
    for (const std::string& name : names) {
        // Without a limit every entry may take the place of an existing one; with a limit, only
        // the listed names may.
        const bool agreed = !m_limited || m_replaceable.contains(QFile::decodeName(QByteArray::fromStdString(name)));
        moves.push_back({staging + "/" + name, target + "/" + name, agreed});
    }
    std::string failed;
    const int r = VUD::Staging::CommitMoves(
        staging, moves,
        [](bool renamed, const std::string& path) { Observe(renamed ? Step::Renamed : Step::Synced, path); }, &failed,
        syncFolder);
    if (r != 0) {
        Fail(error,
             r == EEXIST                   ? ERR_FILE_EXISTS
             : r == EISDIR || r == ENOTDIR ? ERR_FILE_ACCESS_DENIED
                                           : ERR_FILE_IO,
             __PRETTY_FUNCTION__, __LINE__, r, failed);
        return false;
    }
    return true;
}

bool StagedOutput::MayMove(const std::vector<std::string>& names, Error* error) const {
    const std::string target = QFile::encodeName(m_targetDir).toStdString();
    for (const std::string& name : names) {
        const std::string to = target + "/" + name;
        struct stat st;
        // Where lstat finds nothing under the name there is nothing to replace, and the entry
        // passes.
        if (lstat(to.c_str(), &st) != 0)
            continue;
        struct stat followed;
        // True whenever stat succeeds, for folders too. Both identities are compared: if "b.pdf"
        // in the target folder is a link to a protected file, lstat gives the link's inode and
        // stat the file's, and the second one matches.
        const bool isFile = stat(to.c_str(), &followed) == 0;
        for (const auto& entry : m_protected) {
            if ((st.st_dev == entry.first && st.st_ino == entry.second) ||
                (isFile && followed.st_dev == entry.first && followed.st_ino == entry.second)) {
                Fail(error, ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, 0, to);
                return false;
            }
        }
        if (m_limited && !m_replaceable.contains(QFile::decodeName(QByteArray::fromStdString(name)))) {
            Fail(error, ERR_FILE_EXISTS, __PRETTY_FUNCTION__, __LINE__, EEXIST, to);
            return false;
        }
        // A listed name may still belong to a folder. It is replaced only if m_folderCheck agrees;
        // with no check set it passes.
        if (m_limited && S_ISDIR(st.st_mode) && m_folderCheck &&
            !m_folderCheck(QFile::decodeName(QByteArray::fromStdString(to)))) {
            Fail(error, ERR_FILE_EXISTS, __PRETTY_FUNCTION__, __LINE__, ENOTEMPTY, to);
            return false;
        }
    }
    return true;
}

void StagedOutput::Discard() {
    // No staging folder is left to remove, but a lock may still be held.
    if (m_stagingDir.isEmpty()) {
        ReleaseLock();
        return;
    }
    RemoveTree(QFile::encodeName(m_stagingDir).toStdString());
    ReleaseLock();
    m_stagingDir.clear();
    m_stagedPath.clear();
    m_inMemory = false;
}

void StagedOutput::SetStepObserver(StepObserver observer) {
    g_observer.store(observer, std::memory_order_release);
}

// Meaningful only between Begin and Commit or Discard; after that the staged path is empty and the
// result would end in a bare slash.
QString StagedOutput::FinalPath() const {
    return m_targetDir + QLatin1Char('/') + QFileInfo(m_stagedPath).fileName();
}

// Handles regular files directly in the folder; a subfolder makes CopyFile answer EINVAL. Files
// copied before a failure are already gone from memory, so both folders have to be discarded then,
// as the callers do.
bool StagedOutput::CopyInto(const StagedOutput& disk, Error* error) {
    const std::string memory = QFile::encodeName(m_stagingDir).toStdString();
    const std::string staging = QFile::encodeName(disk.m_stagingDir).toStdString();
    std::vector<std::string> names;
    if (const int r = ListNames(memory, names, true)) {
        Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, memory);
        return false;
    }
    for (const std::string& name : names) {
        const std::string from = memory + "/" + name;
        const std::string to = staging + "/" + name;
        if (const int r = CopyFile(from, to)) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, to);
            return false;
        }
        // The memory is given back at once; the folder serves again.
        unlink(from.c_str());
    }
    return true;
}

// Replacing by rename changes the folder, not the old file, so write and search permission on the
// folder decide. A read-only file can be replaced; a folder standing at `path` cannot.
bool StagedOutput::CanReplace(const QString& path) {
    const QFileInfo info(path);
    const std::string dir = QFile::encodeName(info.absolutePath()).toStdString();
    struct stat st;
    if (lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return false;
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

namespace {

// Whether `path` is still the kept staging folder: the same folder, the
// user's own, mode 0700.
bool StillOurs(const std::string& path, dev_t device, ino_t inode) {
    struct stat st;
    // Device and inode expose a folder that was removed and made anew under the same name. A mode
    // of 0755 fails, since 0755 & 077 is 055.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0 && st.st_dev == device && st.st_ino == inode;
}

bool IsEmptyDir(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    // A folder that cannot be read counts as not empty, so BeginIn removes it rather than handing
    // it out.
    if (!dir)
        return false;
    bool empty = true;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            std::strcmp(entry->d_name, kLockName) != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

} // namespace

StagingFolders::~StagingFolders() {
    // Nobody is left to receive an error here, and target folders not yet synced stay so; Finish
    // does both.
    RemoveKept(nullptr);
}

bool StagingFolders::Begin(StagedOutput& output, const QString& finalPath, Error* error, bool inMemory) {
    const QFileInfo info(finalPath);
    if (inMemory) {
        const QString root = MemoryRoot();
        // Where no folder can be had in memory, the output is written on the
        // disk as any other.
        if (!root.isEmpty() && BeginIn(output, root, info.fileName(), nullptr)) {
            // BeginIn has set the memory root as target; the output's real folder has to replace
            // it before Commit.
            output.m_targetDir = info.absolutePath();
            output.m_inMemory = true;
            return true;
        }
    }
    return BeginIn(output, info.absolutePath(), info.fileName(), error);
}

bool StagingFolders::BeginIn(StagedOutput& output, const QString& dir, const QString& fileName, Error* error) {
    for (;;) {
        Kept kept;
        {
            // The entry leaves the list under the lock, so two threads cannot get the same folder;
            // the slower checks run outside it. Each pass takes one entry away, so the loop ends.
            std::lock_guard<std::mutex> lock(m_lock);
            const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                            [&](const Kept& entry) { return entry.targetDir == dir; });
            if (found == m_kept.end())
                break;
            kept = *found;
            m_kept.erase(found);
        }
        const std::string staging = QFile::encodeName(kept.stagingDir).toStdString();
        // Something else standing there now is left alone; the folder with
        // something in it goes, as a discarded staging folder does.
        if (!StillOurs(staging, kept.device, kept.inode)) {
            close(kept.lockFd);
            continue;
        }
        if (!IsEmptyDir(staging)) {
            RemoveTree(staging);
            close(kept.lockFd);
            continue;
        }
        // Lets go of whatever the output still stages before its members are overwritten;
        // afterwards that folder and lock would be lost. From here the output owns the kept lock.
        output.Discard();
        output.m_lockFd = kept.lockFd;
        output.m_targetDir = dir;
        output.m_stagingDir = kept.stagingDir;
        output.m_stagedPath = kept.stagingDir + QLatin1Char('/') + fileName;
        output.m_inMemory = false;
        return true;
    }
    return output.Begin(dir + QLatin1Char('/') + fileName, error);
}

bool StagingFolders::Commit(StagedOutput& output, Error* error) {
    if (output.m_stagingDir.isEmpty())
        return output.Commit(error);
    if (output.m_inMemory) {
        // Copied into a staging folder of the output's folder, then moved
        // from there; the emptied memory folder serves again.
        StagedOutput disk;
        if (!BeginIn(disk, output.m_targetDir, QFileInfo(output.m_stagedPath).fileName(), error) ||
            !output.CopyInto(disk, error)) {
            output.Discard();
            return false;
        }
        // Recycled before the disk copy is committed, so the memory folder is free for others
        // meanwhile. `disk` is not in memory, so the call below recurses only once.
        Recycle(output);
        return Commit(disk, error);
    }
    // The false leaves the target folder's sync to Finish. m_unsynced holds a folder once, so a
    // hundred outputs into one folder cost one sync there.
    if (!output.MoveEntries(error, false)) {
        output.Discard();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_unsynced.contains(output.m_targetDir))
            m_unsynced.append(output.m_targetDir);
    }
    Recycle(output);
    return true;
}

void StagingFolders::Recycle(StagedOutput& output) {
    // A memory folder is kept under the folder it was made in.
    const QString dir = output.m_inMemory ? QFileInfo(output.m_stagingDir).path() : output.m_targetDir;
    const std::string staging = QFile::encodeName(output.m_stagingDir).toStdString();
    struct stat st;
    // A staging folder that is no folder now is not ours to keep or remove.
    const bool folder = lstat(staging.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    bool reuse;
    {
        // The flag is read and the entry added under one lock: either EndReuse finds the folder in
        // the list, or this call sees reuse switched off and removes it itself.
        std::lock_guard<std::mutex> lock(m_lock);
        reuse = m_reuse;
        if (folder && reuse)
            m_kept.push_back(Kept{dir, output.m_stagingDir, st.st_dev, st.st_ino, output.m_lockFd});
    }
    if (folder && !reuse) {
        const Kept entry{dir, output.m_stagingDir, st.st_dev, st.st_ino, output.m_lockFd};
        if (const int r = RemoveFolder(entry))
            RemoveFailed(r, entry.stagingDir);
    }
    if (!folder)
        output.ReleaseLock();
    // The lock now belongs to the kept entry or is closed. Without this reset the output's
    // destructor would close it a second time.
    output.m_lockFd = -1;
    output.m_stagingDir.clear();
    output.m_stagedPath.clear();
    output.m_inMemory = false;
}

namespace {

// A folder on a memory file system that only the user may enter, or one
// where others' entries cannot be taken (sticky).
bool IsMemoryFolder(const std::string& path, bool privateOnly) {
    struct stat st;
    struct statfs fs;
    if (path.empty() || path[0] != '/' || lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        statfs(path.c_str(), &fs) != 0 || fs.f_type != TMPFS_MAGIC || access(path.c_str(), W_OK | X_OK) != 0)
        return false;
    if (privateOnly)
        return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
    // Others must not be able to rename or delete the user's entries. Mode 1777 passes by its
    // sticky bit and 0755 because only the owner may write; 0777 is refused.
    return (st.st_mode & S_ISVTX) || (st.st_mode & 022) == 0;
}

// The free room a memory folder must keep for an output to be written
// there: far more than a small text output needs, so that it cannot fill it.
constexpr unsigned long long kMemoryReserve = 512ull << 20;

} // namespace

QString StagingFolders::MemoryRoot() {
    QString root;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_memoryLooked) {
            // Set even when no folder qualifies, so a failed search is not repeated until Finish
            // clears the flag.
            m_memoryLooked = true;
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            if (IsMemoryFolder(runtime.toStdString(), true))
                m_memoryRoot = QDir::cleanPath(QFile::decodeName(runtime));
            else if (IsMemoryFolder("/dev/shm", false))
                m_memoryRoot = QStringLiteral("/dev/shm");
        }
        root = m_memoryRoot;
    }
    // The root is remembered but its free room is asked for each time. With blocks of 4096 bytes,
    // 131072 free ones are just enough and 131071 send the output to the disk.
    struct statvfs vfs;
    if (root.isEmpty() || statvfs(QFile::encodeName(root).constData(), &vfs) != 0 ||
        static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < kMemoryReserve)
        return QString();
    return root;
}

// A folder that was replaced or has vanished is left alone and counts as success; its lock is
// closed in either case.
int StagingFolders::RemoveFolder(const Kept& entry) {
    const std::string staging = QFile::encodeName(entry.stagingDir).toStdString();
    const int result = StillOurs(staging, entry.device, entry.inode) ? RemoveTree(staging) : 0;
    if (entry.lockFd >= 0)
        close(entry.lockFd);
    return result;
}

void StagingFolders::RemoveFailed(int err, const QString& stagingDir) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the first failure is kept, for Finish to report.
    if (m_removeErrors.IsEmpty())
        Fail(&m_removeErrors, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, err,
             QFile::encodeName(stagingDir).toStdString());
}

void StagingFolders::EndReuse() {
    std::vector<Kept> kept;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reuse = false;
        // The list is swapped out so that removal runs without the lock. RemoveFailed takes the
        // same mutex and would deadlock if it were still held.
        kept.swap(m_kept);
    }
    for (const Kept& entry : kept) {
        if (const int r = RemoveFolder(entry))
            RemoveFailed(r, entry.stagingDir);
    }
}

bool StagingFolders::RemoveKept(Error* error) {
    std::vector<Kept> kept;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        kept.swap(m_kept);
    }
    bool ok = true;
    for (const Kept& entry : kept) {
        // All folders are tried; the first failure is the one reported.
        if (const int r = RemoveFolder(entry)) {
            if (ok)
                Fail(error, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, r,
                     QFile::encodeName(entry.stagingDir).toStdString());
            ok = false;
        }
    }
    return ok;
}

bool StagingFolders::Finish(Error* error) {
    QStringList folders;
    Error removeErrors;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        removeErrors = m_removeErrors;
        m_removeErrors = Error();
    }
    bool ok = removeErrors.IsEmpty();
    if (!ok && error)
        error->Push(removeErrors);
    // If a removal error was pushed above, null goes in here, so one such error is reported and
    // not two.
    if (!RemoveKept(ok ? error : nullptr))
        ok = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Resets the pool for another round: folders are reused again and the memory folder is
        // looked up anew. Folders are synced after RemoveKept, so one fsync covers both the
        // renames and the removal of staging folders that stood there.
        folders.swap(m_unsynced);
        m_reuse = true;
        m_memoryLooked = false;
    }
    for (const QString& folder : folders) {
        const std::string target = QFile::encodeName(folder).toStdString();
        if (const int r = SyncDir(target)) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, target);
            ok = false;
        }
    }
    return ok;
}

} // namespace KWB
} // namespace Corvanta
