#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/MoveAside.h"

#include "KWB/Model/Version.h"

#include "DOD/Util/Path.h"
#include "DOD/Util/TempFS.h"
#include "platform/AppBundle/AppBundle.h"
#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"

#include <cstdio>

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

using Paths = DOD::Util::EnginePaths<Error>;
using TempFolder = DOD::Util::GuardedTempFS<Error>;

const DOD::Util::TempFSTraits kTempTraits = {"KWB", kVersionMajor, kVersionMinor, "kwb", true};
const DOD::Util::TempFSCodes<ErrorCode> kTempCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM,          ERR_UNKNOWN,     ERR_UNKNOWN, ERR_ACCESS_DENIED,
    ERR_FILE_IO,         ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

// The temporary folder and its counter; its lock also guards the remembered
// dialog folder.
TempFolder& Temp()
{
    static TempFolder temp(kTempTraits, kTempCodes);
    return temp;
}

QString& LastOpenSaveDir()
{
    static QString dir;
    return dir;
}

// The folder made in place of the usual one, and why; empty when the usual
// one is used.
struct Fallback {
    std::string dir;
    QString reason;
};

Fallback& TempFallback()
{
    static Fallback fallback;
    return fallback;
}

QString Version()
{
    return QString("%1.%2").arg(kVersionMajor).arg(kVersionMinor);
}

QString StripSlash(const std::string& dir)
{
    QString path = QString::fromStdString(dir);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString WithSeparator(QString path, bool withSeparator)
{
    if (withSeparator && !path.endsWith('/'))
        path += '/';
    return path;
}

// Runs a path operation of the engines' shared set, anything unexpected
// reported as ERR_UNKNOWN raised at `function` and `line`.
template <typename Operation>
auto Guarded(const char* function, unsigned int line, Operation&& operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const Error&) {
        throw;
    } catch (...) {
        throw Error(ERR_UNKNOWN, function, line);
    }
}

// A folder made in place of the usual one is named after the usual one's
// first level, " kwb", the process id in 8 hexadecimal digits, "_" and six
// characters of mkdtemp's; `pid` receives the id.
bool IsFallbackFolderName(const std::string& name, const std::string& userLevel, pid_t& pid)
{
    const std::string start = userLevel + " kwb";
    if (name.size() != start.size() + 8 + 1 + 6 || name.compare(0, start.size(), start) != 0 ||
        name[start.size() + 8] != '_')
        return false;
    unsigned long value = 0;
    for (std::size_t i = start.size(); i < start.size() + 8; ++i) {
        const char c = name[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + unsigned(digit);
    }
    pid = pid_t(value);
    return value > 0 && value <= 0x7fffffffUL;
}

// Removes the folders that programs of this user which no longer run made in
// place of the usual one below `base`, with what they hold. Anything else
// under such a name (another user's, a link, a file) is left alone.
void RemoveEndedProcessesFallbackFolders(const std::string& base, const std::string& userLevel)
{
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return;
    std::vector<std::string> ended;
    while (const dirent* entry = ::readdir(dir)) {
        pid_t pid = 0;
        if (!IsFallbackFolderName(entry->d_name, userLevel, pid) || pid == ::getpid())
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        // Its program may still run where its id is not seen (another
        // process-id namespace): then it holds its lock file in there.
        char lockName[32];
        std::snprintf(lockName, sizeof lockName, "kwb%08x_.lock", unsigned(pid));
        const std::string lockPath = base + entry->d_name + "/" + lockName;
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        const bool held = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0;
        if (lock >= 0)
            ::close(lock);
        if (!held)
            ended.push_back(base + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& path : ended) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

} // namespace

void InitFileSystem()
{
    InitFileSystem(L"/var/tmp/");
}

void InitFileSystem(const std::wstring& baseDirPath)
{
    {
        std::lock_guard<std::mutex> guard(Temp().Lock());
        DOD::Util::TempFS& fs = Temp().Locked();
        if (fs.IsInitialized())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        std::string user;
        if (Platform::GetEffectiveUserName(user) != 0)
            throw Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(::geteuid()));
        const std::string base = Paths::U8(AppendTrailingDelimIfMissing(baseDirPath));
        const std::vector<std::string> parts = {
            std::string(kCompanyName) + " (" + user + ")",
            "KWB",
            Version().toStdString(),
        };
        // Folders that killed programs of the user made in place of the
        // usual one hold what those left; they go first.
        RemoveEndedProcessesFallbackFolders(base, parts[0]);
        std::string dir;
        if (int err = Platform::MakePrivateDirs(base, parts, dir)) {
            // The usual folder is not a private one of the user's own (it
            // may have been made by somebody else under the user's name): a
            // fresh private one of this process serves instead, named with
            // the process id so that a later start can tell when its program
            // has ended.
            char pid[16];
            std::snprintf(pid, sizeof pid, "%08x", unsigned(::getpid()));
            std::string pattern = base + parts[0] + " kwb" + pid + "_XXXXXX";
            if (!::mkdtemp(pattern.data()))
                throw Error(ERR_ACCESS_DENIED, CORVANTA_HERE, err);
            dir = pattern + "/";
            TempFallback().dir = dir;
            TempFallback().reason =
                QStringLiteral("The temporary folder \"%1\" cannot be used: it is not a private folder of this "
                               "user's own (%2). The folder \"%3\" is used instead.")
                    .arg(QString::fromStdString(base + parts[0] + "/" + parts[1] + "/" + parts[2]),
                         QString::fromLocal8Bit(std::strerror(err)), QString::fromStdString(dir));
        }
        // Also starts the name counter at a value drawn from the system, and
        // removes what programs of this user that were killed left behind.
        Temp().SetDirPathLocked(dir, CORVANTA_HERE);
    }
    const QString userData = GetUserDataDirPath(true);
    CreateDir(userData.toStdWString());
}

void UnInitFileSystem()
{
    try {
        std::lock_guard<std::mutex> guard(Temp().Lock());
        DOD::Util::TempFS& fs = Temp().Locked();
        fs.RemoveProcessFiles();
        fs.Forget();
        if (!TempFallback().dir.empty())
            ::rmdir(TempFallback().dir.c_str());
        TempFallback() = Fallback();
    } catch (...) {
        // What stays behind holds nothing of the user's, and the next start
        // removes it as it does after a program that was killed.
    }
}

QString GetTempDirFallbackReason()
{
    std::lock_guard<std::mutex> guard(Temp().Lock());
    return TempFallback().reason;
}

QString GetUserDataDirPath(bool withSeparator)
{
    const std::string relative = std::string(".") + kCompanyName + "/KWB/" + Version().toStdString();
    std::string dir;
    if (Platform::GetAppUserDataDirPath(relative, dir) != 0)
        return QString();
    const QString path = StripSlash(dir);
    // Only the last level: its parents are made by InitFileSystem.
    struct stat st {};
    if (::stat(path.toStdString().c_str(), &st) != 0)
        ::mkdir(path.toStdString().c_str(), 0777);
    return WithSeparator(path, withSeparator);
}

QString GetTempDirPath()
{
    return QString::fromStdString(Temp().Call(CORVANTA_HERE, [](const DOD::Util::TempFS& fs) { return fs.DirPath(); }));
}

QString GetTempFilePath(const QString& prefix, const QString& suffix)
{
    const std::string prefix8 = Paths::U8(prefix.toStdWString());
    const std::string suffix8 = Paths::U8(suffix.toStdWString());
    const std::string name = Temp().Call(CORVANTA_HERE, [&](DOD::Util::TempFS& fs) {
        if (!fs.IsInitialized())
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        const std::string& dir = fs.DirPath();
        if (!FileDirExists(Paths::Wide(dir)))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, 0, dir);
        return fs.ReserveName(prefix8, suffix8);
    });
    return QString::fromStdString(name);
}

bool FileDirExists(const std::wstring& path)
{
    return Guarded(CORVANTA_HERE, [&] { return Paths::FileDirExists(path); });
}

void CreateDir(const std::wstring& path)
{
    try {
        Guarded(CORVANTA_HERE, [&] { Paths::CreateDir(path); });
    } catch (const Error& error) {
        // The failure names the folder.
        if (error.GetCount() != 1 || !error.GetErrorMessage(0).empty())
            throw;
        throw Error(error.GetErrorCode(0), error.GetFunction(0), error.GetLine(0), error.GetSystemErrorCode(0),
                    Paths::U8(path));
    }
}

std::wstring AppendTrailingDelimIfMissing(const std::wstring& path)
{
    return Paths::AppendTrailingDelimIfMissing(path);
}

QString GetDataDirPath(bool withSeparator)
{
    std::string dir;
    if (int err = Platform::GetAppDataDirPath(dir))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE, err);
    return WithSeparator(StripSlash(dir), withSeparator);
}

QString GetResDirPath(bool withSeparator)
{
    return WithSeparator(GetDataDirPath(true) + "UI", withSeparator);
}

QString GetMainAppDirPath(bool withSeparator)
{
    std::string dir;
    if (int err = Platform::GetAppProgramDirPath(dir))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE, err);
    return WithSeparator(StripSlash(dir), withSeparator);
}

QString GetUserDocumentsDirPath()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    return locations.isEmpty() ? QString() : locations.first();
}

QString GetLastOpenSaveDirPath()
{
    std::lock_guard<std::mutex> guard(Temp().Lock());
    const QString& stored = LastOpenSaveDir();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    // A fresh user may have no documents folder yet: a folder that does not
    // exist would start a file panel in the working folder with its name
    // typed into the name field.
    const QString documents = GetUserDocumentsDirPath();
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void SetLastOpenSaveDirPath(const QString& path)
{
    std::lock_guard<std::mutex> guard(Temp().Lock());
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    LastOpenSaveDir() = info.isDir() ? path : info.absolutePath();
}

QString MoveFileAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString target = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged.%1").arg(n));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                        RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EINVAL) {
            // A file system without the no-replace rename: a name that shows
            // nothing is taken.
            if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
                continue;
            return std::rename(from.constData(), QFile::encodeName(target).constData()) == 0 ? target : QString();
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

bool ShellOpenFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace KWB
} // namespace Corvanta
