#include "DOD/Util/FileSystem.h"

#include "DOD/Util/Error.h"
#include "DOD/Util/Locale.h"
#include "DOD/Util/StringConv.h"
#include "DOD/Util/TempFS.h"

#include <mutex>
#include <sstream>

namespace Corvanta {
namespace DOD {

namespace {

const unsigned kVersionMajor = 1;
const unsigned kVersionMinor = 0;
const unsigned kVersionBuild = 84;

std::mutex l_FSLock;
Util::TempFS l_TempFS({"DOD", 1, 0, "dod", true});

const Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM, ERR_DIR_GET_DEFAULT,      ERR_UNKNOWN,
    ERR_DIR_CREATE,      ERR_FILE_IO,     ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

[[noreturn]] void Raise(const Util::TempFSFailure& failure, const char* function, unsigned line)
{
    Util::RaiseTempFSFailure<Error>(failure, kCodes, function, line);
}

} // namespace

void InitFileSystem(const Util::U8String& tempDirPath)
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    if (l_TempFS.IsInitialized())
        return;
    try {
        l_TempFS.SetDirPath(tempDirPath);
    } catch (const Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
}

void UnInitFileSystem()
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    l_TempFS.Forget();
}

Util::U8String GetTempDirPath()
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    try {
        return l_TempFS.DirPath();
    } catch (const Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
}

Util::U8String GetTempFilePath(const Std::WString& prefix, const Std::WString& extension)
{
    const Util::U8String prefix8 = Util::ToU8(prefix);
    const Util::U8String extension8 = Util::ToU8(extension);
    std::lock_guard<std::mutex> lock(l_FSLock);
    try {
        return l_TempFS.ReserveName(prefix8, extension8);
    } catch (const Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
}

Util::U8String CreateTempFile(const Std::WString& prefix, const Std::WString& extension, int& fd)
{
    const Util::U8String prefix8 = Util::ToU8(prefix);
    const Util::U8String extension8 = Util::ToU8(extension);
    std::lock_guard<std::mutex> lock(l_FSLock);
    try {
        return l_TempFS.CreateFile(prefix8, extension8, fd);
    } catch (const Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
}

std::string GetLibraryNameVersionString()
{
    std::ostringstream text;
    Util::ImbueClassicLocale(text);
    text << "Corvanta Software" << ' ' << "PDF Library" << ' ' << kVersionMajor << '.' << kVersionMinor << '.'
         << kVersionBuild;
    return text.str();
}

void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build)
{
    major = kVersionMajor;
    minor = kVersionMinor;
    build = kVersionBuild;
}

} // namespace DOD
} // namespace Corvanta
