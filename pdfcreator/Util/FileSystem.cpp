/*
 * Keeps the engine's temporary folder and module directory as process-wide state, both guarded by
 * the lock inside s_TempFS. InitFileSystem fills them, UnInitFileSystem empties them, and the
 * functions between hand out names, files and folders from them. Code that already holds the lock
 * uses Locked() or SetDirPathLocked; the other functions call s_TempFS without taking the lock
 * first.
 */
#include "pdfcreator/Util/FileSystem.h"

#include "DOD/Util/TempFS.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/SpinLock.h"
#include "pdfcreator/Util/StringConv.h"
#include "pdfcreator/Version.h"
#include "platform/System/Process.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace PCR {

namespace {

const DOD::Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM,          ERR_UNKNOWN,     ERR_UNKNOWN, ERR_DIR_CREATE,
    ERR_FILE_IO,         ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

DOD::Util::EngineTempFS<Error, SpinLock> s_TempFS({"PCR", kVersionMajor, kVersionMinor, "pcr", false}, kCodes);
std::wstring s_ModuleDirPath;

} // namespace

void InitFileSystem(const std::wstring& tempDirPath)
{
    // Converted before the lock is taken, so a failing conversion changes nothing and other
    // threads do not spin meanwhile.
    const std::string given = ToU8(tempDirPath);
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    if (s_TempFS.Locked().IsInitialized())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    s_TempFS.SetDirPathLocked(given, CORVANTA_HERE);
    std::string moduleDir;
    // The address of this function tells the platform call which module is meant.
    if (int err = Platform::GetModuleDirPath(reinterpret_cast<const void*>(&InitFileSystem), moduleDir))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err, std::strerror(err));
    s_ModuleDirPath = ToWStr(moduleDir);
}

void UnInitFileSystem()
{
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    // The removal has to come before Forget, which drops the folder it works in.
    s_TempFS.Locked().RemoveProcessFiles();
    s_TempFS.Locked().Forget();
    s_ModuleDirPath.clear();
}

std::wstring GetTempDirPath()
{
    return s_TempFS.DirPath(CORVANTA_HERE);
}

std::wstring GetTempFilePath(const std::wstring& prefix, const std::wstring& extension)
{
    return s_TempFS.ReserveName(prefix, extension, CORVANTA_HERE);
}

std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd)
{
    return s_TempFS.CreateFile(prefix, extension, fd, CORVANTA_HERE);
}

std::wstring CreateTempDir(const std::wstring& prefix)
{
    // A name taken between its test and mkdir is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path = GetTempFilePath(prefix, L"");
        const std::string path8 = ToU8(path);
        // mkdir itself is the deciding test: it fails with EEXIST for anything at the name, even a
        // dangling link, and the next attempt asks for a new name.
        if (::mkdir(path8.c_str(), 0700) != 0) {
            const int err = errno;
            if (err == EEXIST)
                continue;
            throw Error(ERR_DIR_CREATE, CORVANTA_HERE, err, std::strerror(err));
        }
        // The creation mask may have taken owner bits away: the folder just
        // made gets its mode again, and is checked to be what was made.
        struct stat st {};
        int err = 0;
        // lstat does not follow links, so a link put in place of the folder fails the directory
        // test. A creation mask of 0277 would leave mode 0500, which chmod turns back into 0700.
        if (::lstat(path8.c_str(), &st) != 0)
            err = errno;
        else if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            err = EPERM;
        else if ((st.st_mode & 07777) != 0700 && ::chmod(path8.c_str(), 0700) != 0)
            err = errno;
        // The error number was saved in `err`, so the rmdir cannot overwrite the one reported.
        if (err != 0) {
            ::rmdir(path8.c_str());
            throw Error(ERR_DIR_CREATE, CORVANTA_HERE, err, std::strerror(err));
        }
        return path;
    }
    throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
}

std::wstring GetModuleDirPath()
{
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    // An empty string marks the directory as not recorded.
    if (s_ModuleDirPath.empty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return s_ModuleDirPath;
}

} // namespace PCR
} // namespace Corvanta
