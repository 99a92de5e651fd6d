#include "pdfcreator/Initialize.h"

#include "pdfcreator/Util/FileSystem.h"
#include "pdfcreator/Util/Locale.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/SpinLock.h"
#include "pdfcreator/Util/StringConv.h"
#include "pdfcreator/Version.h"

#include <mutex>

namespace Corvanta {
namespace PCR {

namespace {

SpinLock l_Lock;
int l_InitCount = 0;
std::wstring l_ProductName;
std::wstring l_GSParentDirPath;
// Whether the running engine holds a count on the "C" locale; a start whose
// locale could not be made holds none, and its stop releases none.
bool l_LocaleHeld = false;

std::wstring ProductText()
{
    return L"Corvanta Software PDF Creator " + std::to_wstring(kVersionMajor) + L"." + std::to_wstring(kVersionMinor) +
           L"." + std::to_wstring(kVersionBuild);
}

// The first start's set-up, under the lock. What it made is undone when a
// later step fails, so that a failed start leaves the engine as it found it
// (the stored names apart) and can be repeated.
void StartUp(const std::wstring& productName, const std::wstring& tempDirPath, const std::wstring& gsParentDirPath)
{
    // A locale that cannot be made fails only the number readers that need
    // it, not the start.
    l_LocaleHeld = !InitializeLocale().Failed();
    try {
        l_ProductName = productName.empty() ? ProductText() : productName;
        l_GSParentDirPath = gsParentDirPath;
        if (l_GSParentDirPath.empty() || l_GSParentDirPath.back() != g_DirDelimiterWChar)
            l_GSParentDirPath += g_DirDelimiterWChar;
        if (gsParentDirPath.empty() || !FileDirExists(gsParentDirPath))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        InitFileSystem(tempDirPath);
    } catch (...) {
        if (l_LocaleHeld)
            UnInitializeLocale();
        l_LocaleHeld = false;
        throw;
    }
}

} // namespace

Error Initialize(const std::wstring& productName, const std::wstring& tempDirPath, const std::wstring& gsParentDirPath)
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<SpinLock> lock(l_Lock);
        if (l_InitCount != 0) {
            ++l_InitCount;
            return Error();
        }
        StartUp(productName, tempDirPath, gsParentDirPath);
        l_InitCount = 1;
        return Error();
    });
}

Error UnInitialize()
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<SpinLock> lock(l_Lock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (l_InitCount > 1) {
            --l_InitCount;
            return Error();
        }
        UnInitFileSystem();
        if (l_LocaleHeld)
            UnInitializeLocale();
        l_LocaleHeld = false;
        // A stopped engine holds nothing its start was given.
        l_ProductName.clear();
        l_GSParentDirPath.clear();
        l_InitCount = 0;
        return Error();
    });
}

bool IsInitialized()
{
    std::lock_guard<SpinLock> lock(l_Lock);
    return l_InitCount != 0;
}

std::wstring GetProductName()
{
    return l_ProductName;
}

std::wstring GetGSParentDirPath()
{
    return l_GSParentDirPath;
}

std::string GetLibraryNameVersionString()
{
    return ToStr(ProductText(), true);
}

void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build)
{
    major = kVersionMajor;
    minor = kVersionMinor;
    build = kVersionBuild;
}

} // namespace PCR
} // namespace Corvanta
