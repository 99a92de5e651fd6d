/*
 * Writes output into a hidden-away staging folder first and moves it to its final place only on
 * commit, so a failed or abandoned write leaves the target as it was. A StagedOutput goes from
 * Begin, through writing at the staged path, to Commit or Discard, and its destructor discards
 * what was not committed. StagingFolders does the same for a series of outputs, reusing emptied
 * folders and optionally staging in memory; its Finish ends the series. Both check and move
 * entries through MoveEntries, while the file system work itself is left to VUD::Staging.
 */
#include "KWB/Model/StagedOutput.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/FileSystem.h"

#include "converter/OutputStaging.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

// A caller that passes no error object gets only the false result. `err` is an errno value, or 0
// where no system call failed.
void Fail(Error* error, ErrorCode code, const char* function, unsigned line, int err, const std::string& path)
{
    if (error)
        error->Push(Error(code, function, line, err, path));
}

std::atomic<StagedOutput::StepObserver> g_observer{nullptr};

void Observe(StagedOutput::Step step, const std::string& path)
{
    // The pointer is loaded once into a local, so an observer cleared by another thread meanwhile
    // cannot turn the call into one through null. The acquire pairs with the release in
    // SetStepObserver.
    if (const StagedOutput::StepObserver observer = g_observer.load(std::memory_order_acquire))
        observer(step, path);
}

} // namespace

void StagedOutput::RecoverInterruptedCommits()
{
    // The record folder is set first, because RecoverRecorded takes no path of its own.
    VUD::Staging::SetRecordFolder(QFile::encodeName(GetUserDataDirPath(false)).toStdString());
    VUD::Staging::RecoverRecorded();
}

void StagedOutput::RemoveStale(const QString& dir)
{
    VUD::Staging::SweepStale(QFile::encodeName(dir).toStdString());
}

void StagedOutput::LimitReplacing(const QStringList& finalPaths)
{
    // Only file names are kept, as every entry of one output goes to the same folder: /out/a.pdf
    // is stored as a.pdf. Each call replaces the earlier list, and an empty list means that no
    // existing entry may be replaced.
    m_limited = true;
    m_replaceable.clear();
    for (const QString& path : finalPaths)
        m_replaceable.append(QFileInfo(path).fileName());
}

void StagedOutput::Protect(const QString& path)
{
    // The file is remembered by device and inode rather than by name, so a hard link or a symbolic
    // link to it is recognised in MayMove. A path that does not exist now is not protected.
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) == 0)
        m_protected.push_back({st.st_dev, st.st_ino});
}

void StagedOutput::ReleaseLock()
{
    // The descriptor is reset to -1, so a second call does not close a number that may since
    // belong to another file.
    if (m_lockFd >= 0)
        close(m_lockFd);
    m_lockFd = -1;
}

const char* StagedOutput::StagingPrefix()
{
    return VUD::Staging::kPrefix;
}

StagedOutput::~StagedOutput()
{
    Discard();
}

bool StagedOutput::Begin(const QString& finalPath, Error* error)
{
    const QFileInfo info(finalPath);
    return BeginIn(info.absolutePath(), info.fileName(), nullptr, error);
}

bool StagedOutput::BeginIn(const QString& dir, const QString& fileName, VUD::Staging::Folders* folders, Error* error)
{
    // One object owns at most one staging folder, so an earlier one goes first. The members are
    // set only after the new folder is there; a failure leaves the object empty, and Commit then
    // reports ERR_NOT_INITIALIZED.
    Discard();
    const std::string folder = QFile::encodeName(dir).toStdString();
    std::string staging, failed;
    int lock = -1;
    VUD::Staging::CreateStep step = VUD::Staging::CreateStep::Folder;
    if (const int err = folders ? folders->Take(folder, &staging, &lock, &step, &failed)
                                : VUD::Staging::Create(folder, &staging, &lock, &step, &failed)) {
        Fail(error,
             step == VUD::Staging::CreateStep::Folder  ? ERR_DIR_CREATE
             : step == VUD::Staging::CreateStep::Check ? ERR_FILE_ACCESS_DENIED
                                                       : ERR_FILE_CREATE,
             __PRETTY_FUNCTION__, __LINE__, err, failed);
        return false;
    }
    m_lockFd = lock;
    m_targetDir = dir;
    m_stagingDir = QFile::decodeName(QByteArray::fromStdString(staging));
    // The staged file already bears its final name, since the move keeps entry names: a.pdf in the
    // staging folder becomes a.pdf in the target folder.
    m_stagedPath = m_stagingDir + QLatin1Char('/') + fileName;
    m_inMemory = false;
    return true;
}

bool StagedOutput::Commit(Error* error)
{
    if (m_stagingDir.isEmpty()) {
        Fail(error, ERR_NOT_INITIALIZED, __PRETTY_FUNCTION__, __LINE__, 0, std::string());
        return false;
    }
    if (m_inMemory) {
        StagedOutput disk;
        // FinalPath and CopyInto need this object's paths and files, so both come before Discard.
        // The copy is needed because a rename works only within one file system.
        const bool copied = disk.Begin(FinalPath(), error) && CopyInto(disk, error);
        Discard();
        return copied && disk.Commit(error);
    }
    bool ok = MoveEntries(error, true);
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    m_stagingDir.clear();
    m_stagedPath.clear();
    // The folder is removed whether or not the move worked, and the lock is held until that is
    // done. A removal error is reported only when nothing failed before it; ERR_DIR_DELETE
    // therefore means that the entries are already in place.
    const int removed = VUD::Staging::Remove(staging);
    ReleaseLock();
    if (const int r = removed) {
        if (ok)
            Fail(error, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, r, staging);
        ok = false;
    }
    return ok;
}

bool StagedOutput::MoveEntries(Error* error, bool syncFolder)
{
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    const std::string target = QFile::encodeName(m_targetDir).toStdString();
    std::vector<std::string> names;
    if (const int r = VUD::Staging::ListEntries(staging, &names)) {
        Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, staging);
        return false;
    }
    // Every name is checked before the first move, so a refusal leaves the target folder
    // untouched.
    if (!MayMove(names, error))
        return false;
    // One set: every entry in place, or (on a failure, or after a kill, once
    // the next staging in this folder has cleaned up) none.
    std::vector<VUD::Staging::Move> moves;
    for (const std::string& name : names) {
        // With a.pdf as the only agreed name, b.pdf is passed on with false: it was absent when
        // MayMove looked, but may have appeared since. An EEXIST from the move becomes
        // ERR_FILE_EXISTS below.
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

bool StagedOutput::MayMove(const std::vector<std::string>& names, Error* error) const
{
    const std::string target = QFile::encodeName(m_targetDir).toStdString();
    for (const std::string& name : names) {
        const std::string to = target + "/" + name;
        struct stat st;
        // Nothing to be replaced under this name. lstat also finds a symbolic link whose target is
        // missing, which stat would not report.
        if (lstat(to.c_str(), &st) != 0)
            continue;
        struct stat followed;
        // Both the link itself and the file behind it are compared with the protected ones.
        // `followed` is filled only when stat succeeds, so it is read only behind isFile.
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
        // An agreed name that is a real folder still needs the consent of m_folderCheck, where one
        // is set. A link to a folder is not S_ISDIR under lstat and skips this.
        if (m_limited && S_ISDIR(st.st_mode) && m_folderCheck &&
            !m_folderCheck(QFile::decodeName(QByteArray::fromStdString(to)))) {
            Fail(error, ERR_FILE_EXISTS, __PRETTY_FUNCTION__, __LINE__, ENOTEMPTY, to);
            return false;
        }
    }
    return true;
}

void StagedOutput::Discard() noexcept
{
    if (m_stagingDir.isEmpty()) {
        ReleaseLock();
        return;
    }
    // Runs from the destructor and is noexcept, yet the path conversions allocate and may throw.
    // An escaping exception would end the program, so the folder is left behind instead.
    try {
        VUD::Staging::Remove(QFile::encodeName(m_stagingDir).toStdString());
    } catch (...) {
        try {
            KWB_LOG << "The staging folder " << m_stagingDir
                    << " is left for the next start to remove: no memory to remove it";
        } catch (...) {
            // Nor for the log line.
        }
    }
    ReleaseLock();
    m_stagingDir.clear();
    m_stagedPath.clear();
    m_inMemory = false;
}

void StagedOutput::SetStepObserver(StepObserver observer)
{
    g_observer.store(observer, std::memory_order_release);
}

QString StagedOutput::FinalPath() const
{
    // For output staged in memory this is still the real destination, as StagingFolders::Begin
    // puts it into m_targetDir.
    return m_targetDir + QLatin1Char('/') + QFileInfo(m_stagedPath).fileName();
}

bool StagedOutput::CopyInto(const StagedOutput& disk, Error* error)
{
    std::string failed;
    if (const int r = VUD::Staging::CopyEntries(QFile::encodeName(m_stagingDir).toStdString(),
                                                QFile::encodeName(disk.m_stagingDir).toStdString(), &failed)) {
        Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, failed);
        return false;
    }
    return true;
}

bool StagedOutput::CanReplace(const QString& path)
{
    const QFileInfo info(path);
    const std::string dir = QFile::encodeName(info.absolutePath()).toStdString();
    struct stat st;
    if (lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return false;
    // Replacing a file changes the folder's entries, so write and search permission on the folder
    // count, not those of the file: a read-only file in a writable folder gives true. The file
    // need not exist.
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

StagingFolders::StagingFolders() = default;

StagingFolders::~StagingFolders() = default;

bool StagingFolders::Begin(StagedOutput& output, const QString& finalPath, Error* error, bool inMemory)
{
    const QFileInfo info(finalPath);
    if (inMemory) {
        const std::string root = m_folders.MemoryRoot();
        // Where no folder can be had in memory, the output is written on the
        // disk as any other.
        if (!root.empty() &&
            BeginIn(output, QFile::decodeName(QByteArray::fromStdString(root)), info.fileName(), nullptr)) {
            // BeginIn has set the target to the memory root; without this line the output would be
            // committed there.
            output.m_targetDir = info.absolutePath();
            output.m_inMemory = true;
            return true;
        }
    }
    return BeginIn(output, info.absolutePath(), info.fileName(), error);
}

bool StagingFolders::BeginIn(StagedOutput& output, const QString& dir, const QString& fileName, Error* error)
{
    return output.BeginIn(dir, fileName, &m_folders, error);
}

bool StagingFolders::Commit(StagedOutput& output, Error* error)
{
    // Lets StagedOutput::Commit report that nothing was begun.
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
        Recycle(output);
        // Recurses once only: `disk` was begun by BeginIn, which clears m_inMemory, so the call
        // takes the direct path below.
        return Commit(disk, error);
    }
    if (!output.MoveEntries(error, false)) {
        output.Discard();
        return false;
    }
    // The move was made with syncFolder false; the target folder is passed to m_folders instead.
    m_folders.Moved(QFile::encodeName(output.m_targetDir).toStdString());
    Recycle(output);
    return true;
}

void StagingFolders::Recycle(StagedOutput& output)
{
    if (output.m_stagingDir.isEmpty())
        return;
    // A memory folder is kept under the folder it was made in.
    const QString dir = output.m_inMemory ? QFileInfo(output.m_stagingDir).path() : output.m_targetDir;
    m_folders.Give(QFile::encodeName(dir).toStdString(), QFile::encodeName(output.m_stagingDir).toStdString(),
                   output.m_lockFd);
    // The folder and its lock now belong to m_folders. Clearing the members keeps the output's
    // destructor from removing the folder or closing the descriptor.
    output.m_lockFd = -1;
    output.m_stagingDir.clear();
    output.m_stagedPath.clear();
    output.m_inMemory = false;
}

void StagingFolders::EndReuse()
{
    m_folders.EndReuse();
}

bool StagingFolders::Finish(Error* error)
{
    std::string failed;
    bool removing = false;
    // A failure can still come here after every Commit returned true, so the result has to be
    // checked. `removing` tells a failed clean-up from other failures.
    if (const int r = m_folders.Finish(&failed, &removing)) {
        Fail(error, removing ? ERR_DIR_DELETE : ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, failed);
        return false;
    }
    return true;
}

} // namespace KWB
} // namespace Corvanta
