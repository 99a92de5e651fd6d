#include "pdfcreator/Util/FileSystem.h"

#include "DOD/Util/TempFS.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/SpinLock.h"
#include "pdfcreator/Util/StringConv.h"
#include "pdfcreator/Version.h"
#include "platform/System/Process.h"

#include <cstring>
#include <mutex>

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
    const std::string given = ToU8(tempDirPath);
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    if (s_TempFS.Locked().IsInitialized())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    s_TempFS.SetDirPathLocked(given, CORVANTA_HERE);
    std::string moduleDir;
    if (int err = Platform::GetModuleDirPath(reinterpret_cast<const void*>(&InitFileSystem), moduleDir))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err, std::strerror(err));
    s_ModuleDirPath = ToWStr(moduleDir);
}

void UnInitFileSystem()
{
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    s_TempFS.Locked().RemoveProcessFiles();
    s_TempFS.Locked().Forget();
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

std::wstring GetModuleDirPath()
{
    std::lock_guard<SpinLock> lock(s_TempFS.Lock());
    if (s_ModuleDirPath.empty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return s_ModuleDirPath;
}

} // namespace PCR
} // namespace Corvanta
