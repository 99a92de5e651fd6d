/*
 * Holds the PDF library's one temporary file system and its version numbers. The temporary-file
 * functions go through the single l_TempFS, handing Call their source position and a lambda that
 * does the work. InitFileSystem has to come before any request for a path or file. The version
 * functions read only constants and need no start-up.
 */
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

// Filled by position, so the order has to follow the members of TempFSCodes.
const Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM, ERR_DIR_GET_DEFAULT,      ERR_UNKNOWN,
    ERR_DIR_CREATE,      ERR_FILE_IO,     ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

// The 1 and 0 here are written apart from kVersionMajor and kVersionMinor; changing those does not
// change these.
Util::GuardedTempFS<Error> l_TempFS({"DOD", 1, 0, "dod", true}, kCodes);

} // namespace

void InitFileSystem(const Util::U8String& tempDirPath)
{
    l_TempFS.Call(CORVANTA_HERE, [&](Util::TempFS& fs) {
        if (!fs.IsInitialized())
            fs.SetDirPath(tempDirPath);
    });
}

void UnInitFileSystem()
{
    // No count of start-ups is kept: one call undoes any number of InitFileSystem calls.
    l_TempFS.Call(CORVANTA_HERE, [](Util::TempFS& fs) { fs.Forget(); });
}

Util::U8String GetTempDirPath()
{
    return l_TempFS.Call(CORVANTA_HERE, [](const Util::TempFS& fs) { return fs.DirPath(); });
}

Util::U8String GetTempFilePath(const Std::WString& prefix, const Std::WString& extension)
{
    const Util::U8String prefix8 = Util::ToU8(prefix);
    const Util::U8String extension8 = Util::ToU8(extension);
    return l_TempFS.Call(CORVANTA_HERE, [&](Util::TempFS& fs) { return fs.ReserveName(prefix8, extension8); });
}

Util::U8String CreateTempFile(const Std::WString& prefix, const Std::WString& extension, int& fd)
{
    const Util::U8String prefix8 = Util::ToU8(prefix);
    const Util::U8String extension8 = Util::ToU8(extension);
    return l_TempFS.Call(CORVANTA_HERE, [&](Util::TempFS& fs) { return fs.CreateFile(prefix8, extension8, fd); });
}

std::string GetLibraryNameVersionString()
{
    std::ostringstream text;
    // A new stream takes the global locale, whose digit grouping could split a number of four
    // digits or more.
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
