#include "KWB/StagedOutput.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

void Fail(Error* error, ErrorCode code, const char* function, unsigned line, int err, const std::string& path) {
    if (error)
        error->Push(Error(code, function, line, err, path));
}

// Removes `path` and, for a folder, everything below it, without following
// links. Answers 0 or the first error number met.
int RemoveTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0 ? 0 : errno;
    int result = 0;
    if (DIR* dir = opendir(path.c_str())) {
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        for (const std::string& name : names) {
            const int r = RemoveTree(path + "/" + name);
            if (r != 0 && result == 0)
                result = r;
        }
    } else {
        result = errno;
    }
    if (rmdir(path.c_str()) != 0 && result == 0)
        result = errno;
    return result;
}

// Syncs a file or folder; a folder's entries are synced first.
int SyncTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return 0;
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = opendir(path.c_str());
        if (!dir)
            return errno;
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        for (const std::string& name : names) {
            if (const int r = SyncTree(path + "/" + name))
                return r;
        }
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    int result = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && result == 0)
        result = errno;
    return result;
}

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

const char* StagedOutput::StagingPrefix() {
    return ".~folivex-staging-";
}

StagedOutput::~StagedOutput() {
    Discard();
}

bool StagedOutput::Begin(const QString& finalPath, Error* error) {
    Discard();
    const QFileInfo info(finalPath);
    const QString dir = info.absolutePath();
    const std::string templ = QFile::encodeName(dir).toStdString() + "/" + StagingPrefix() + "XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        Fail(error, ERR_DIR_CREATE, __PRETTY_FUNCTION__, __LINE__, errno, templ);
        return false;
    }
    const std::string staging(buffer.data());
    struct stat st;
    if (lstat(staging.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        const int err = errno ? errno : EPERM;
        rmdir(staging.c_str());
        Fail(error, ERR_FILE_ACCESS_DENIED, __PRETTY_FUNCTION__, __LINE__, err, staging);
        return false;
    }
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
    bool ok = MoveEntries(error, true);
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    m_stagingDir.clear();
    m_stagedPath.clear();
    if (const int r = RemoveTree(staging)) {
        if (ok)
            Fail(error, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, r, staging);
        ok = false;
    }
    return ok;
}

bool StagedOutput::MoveEntries(Error* error, bool syncFolder) {
    const std::string staging = QFile::encodeName(m_stagingDir).toStdString();
    const std::string target = QFile::encodeName(m_targetDir).toStdString();
    DIR* dir = opendir(staging.c_str());
    if (!dir) {
        Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, errno, staging);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);

    for (const std::string& name : names) {
        const std::string from = staging + "/" + name;
        const std::string to = target + "/" + name;
        if (const int r = SyncTree(from)) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, from);
            return false;
        }
        struct stat fromStat, toStat;
        if (lstat(from.c_str(), &fromStat) != 0) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, errno, from);
            return false;
        }
        const bool toExists = lstat(to.c_str(), &toStat) == 0;
        if (S_ISDIR(fromStat.st_mode) && toExists && S_ISDIR(toStat.st_mode)) {
            // A folder cannot be renamed over a full one: the old one goes
            // aside (into the staging folder) and is removed after the move.
            const std::string aside = staging + "/.previous-" + name;
            if (rename(to.c_str(), aside.c_str()) != 0) {
                Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, errno, to);
                return false;
            }
            if (rename(from.c_str(), to.c_str()) != 0) {
                const int err = errno;
                rename(aside.c_str(), to.c_str());
                Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, err, to);
                return false;
            }
            if (const int r = RemoveTree(aside)) {
                Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, aside);
                return false;
            }
            continue;
        }
        if (toExists && S_ISDIR(toStat.st_mode) != S_ISDIR(fromStat.st_mode)) {
            Fail(error, ERR_FILE_ACCESS_DENIED, __PRETTY_FUNCTION__, __LINE__, EISDIR, to);
            return false;
        }
        if (rename(from.c_str(), to.c_str()) != 0) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, errno, to);
            return false;
        }
    }
    if (syncFolder) {
        if (const int r = SyncDir(target)) {
            Fail(error, ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, r, target);
            return false;
        }
    }
    return true;
}

void StagedOutput::Discard() {
    if (m_stagingDir.isEmpty())
        return;
    RemoveTree(QFile::encodeName(m_stagingDir).toStdString());
    m_stagingDir.clear();
    m_stagedPath.clear();
}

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
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0 && st.st_dev == device && st.st_ino == inode;
}

bool IsEmptyDir(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    bool empty = true;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

} // namespace

StagingFolders::~StagingFolders() {
    RemoveKept(nullptr);
}

bool StagingFolders::Begin(StagedOutput& output, const QString& finalPath, Error* error) {
    const QFileInfo info(finalPath);
    const QString dir = info.absolutePath();
    for (;;) {
        Kept kept;
        {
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
        if (!StillOurs(staging, kept.device, kept.inode))
            continue;
        if (!IsEmptyDir(staging)) {
            RemoveTree(staging);
            continue;
        }
        output.Discard();
        output.m_targetDir = dir;
        output.m_stagingDir = kept.stagingDir;
        output.m_stagedPath = kept.stagingDir + "/" + info.fileName();
        return true;
    }
    return output.Begin(finalPath, error);
}

bool StagingFolders::Commit(StagedOutput& output, Error* error) {
    if (output.m_stagingDir.isEmpty())
        return output.Commit(error);
    if (!output.MoveEntries(error, false)) {
        output.Discard();
        return false;
    }
    const std::string staging = QFile::encodeName(output.m_stagingDir).toStdString();
    struct stat st;
    // A staging folder that is no folder now is not ours to keep or remove.
    const bool folder = lstat(staging.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    bool reuse;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_unsynced.contains(output.m_targetDir))
            m_unsynced.append(output.m_targetDir);
        reuse = m_reuse;
        if (folder && reuse)
            m_kept.push_back(Kept{output.m_targetDir, output.m_stagingDir, st.st_dev, st.st_ino});
    }
    if (folder && !reuse) {
        const Kept entry{output.m_targetDir, output.m_stagingDir, st.st_dev, st.st_ino};
        if (const int r = RemoveFolder(entry))
            RemoveFailed(r, entry.stagingDir);
    }
    output.m_stagingDir.clear();
    output.m_stagedPath.clear();
    return true;
}

int StagingFolders::RemoveFolder(const Kept& entry) {
    const std::string staging = QFile::encodeName(entry.stagingDir).toStdString();
    if (!StillOurs(staging, entry.device, entry.inode))
        return 0;
    return RemoveTree(staging);
}

void StagingFolders::RemoveFailed(int err, const QString& stagingDir) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_removeErrors.IsEmpty())
        Fail(&m_removeErrors, ERR_DIR_DELETE, __PRETTY_FUNCTION__, __LINE__, err,
             QFile::encodeName(stagingDir).toStdString());
}

void StagingFolders::EndReuse() {
    std::vector<Kept> kept;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reuse = false;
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
    if (!RemoveKept(ok ? error : nullptr))
        ok = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        folders.swap(m_unsynced);
        m_reuse = true;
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
