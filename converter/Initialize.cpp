#include "converter/Initialize.h"

#include "converter/CAD/ODA.h"
#include "converter/FontEnum.h"
#include "converter/Layout/OCR.h"
#include "converter/Util/Numbers.h"

#include <mutex>
#include <sstream>

namespace Corvanta {
namespace VUD {

namespace {

constexpr unsigned int kVersionMajor = 8;
constexpr unsigned int kVersionMinor = 0;
constexpr unsigned int kVersionBuild = 93;

std::mutex l_CommonLock;
unsigned int l_InitCount = 0;

// The first start's steps, under the lock. A step that throws has what the
// earlier ones did undone, in reverse order, so that the engine stays
// stopped and a later start begins afresh.
void StartUp(const std::vector<std::wstring>& resourceDirs, const std::wstring& tempDir,
             MissingResourceHandler* missingResourceHandler)
{
    AcquireStdLocale();
    try {
        InitFileSystem(resourceDirs, missingResourceHandler, tempDir);
        try {
            FontEnum_Init();
        } catch (...) {
            UnInitFileSystem();
            throw;
        }
    } catch (...) {
        ReleaseStdLocale();
        throw;
    }
}

} // namespace

Error Initialize(const std::vector<std::wstring>& resourceDirs, const std::wstring& tempDir,
                 MissingResourceHandler* missingResourceHandler)
{
    return Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        if (l_InitCount > 0) {
            ++l_InitCount;
            return Error();
        }
        StartUp(resourceDirs, tempDir, missingResourceHandler);
        l_InitCount = 1;
        return Error();
    });
}

Error UnInitialize()
{
    return Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (l_InitCount > 1) {
            --l_InitCount;
            return Error();
        }
        ODA_UnInit();
        FontEnum_UnInit();
        OCR::UnInitialize();
        UnInitFileSystem();
        ReleaseStdLocale();
        l_InitCount = 0;
        return Error();
    });
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        return l_InitCount > 0;
    } catch (const std::system_error&) {
        return false;
    }
}

std::string GetLibraryNameVersionString()
{
    std::ostringstream line;
    InitStreamStdLocale(line);
    line << "Corvanta Software PDF Converter " << kVersionMajor << '.' << kVersionMinor << '.' << kVersionBuild;
    return line.str();
}

void GetLibraryVersionNums(unsigned int& major, unsigned int& minor, unsigned int& build)
{
    major = kVersionMajor;
    minor = kVersionMinor;
    build = kVersionBuild;
}

} // namespace VUD
} // namespace Corvanta
