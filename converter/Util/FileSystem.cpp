#include "converter/Util/FileSystem.h"

#include "DOD/Util/TempFS.h" // first: it brings DOD/Util/Error.h
#include "converter/Error.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "platform/System/Process.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace Corvanta {
namespace VUD {

namespace {

class MissingResourceHandlerStub : public MissingResourceHandler {
public:
    bool GetMissingResource(const std::wstring&) override { return false; }
};

std::mutex l_FSLock;
DOD::Util::TempFS l_TempFS({"VUD", 8, 0, "vud", true});
std::unique_ptr<std::wstring> l_ModuleDirPath;
std::unique_ptr<std::vector<std::wstring>> l_DataDirPaths;
MissingResourceHandlerStub l_MissResHandler;
MissingResourceHandler* l_MissResHandlerPtr = &l_MissResHandler;

const DOD::Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM,          ERR_UNKNOWN,     ERR_UNKNOWN, ERR_UNKNOWN,
    ERR_FILE_IO,         ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

[[noreturn]] void Raise(const DOD::Util::TempFSFailure& failure, const char* function, unsigned line)
{
    DOD::Util::RaiseTempFSFailure<Error>(failure, kCodes, function, line);
}

template <typename Action> auto Call(const char* function, unsigned line, Action&& action)
{
    return DOD::Util::CallTempFS<Error>(l_FSLock, l_TempFS, kCodes, function, line, action);
}

} // namespace

void InitFileSystem(const std::vector<std::wstring>& dataDirPaths, MissingResourceHandler* handler,
                    const std::wstring& tempDirPath)
{
    const std::string given = ToU8(tempDirPath);
    std::lock_guard<std::mutex> lock(l_FSLock);
    if (l_TempFS.IsInitialized())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (!dataDirPaths.empty()) {
        auto dirs = std::make_unique<std::vector<std::wstring>>();
        for (const std::wstring& dir : dataDirPaths)
            if (!dir.empty())
                dirs->push_back(AppendTrailingDelimIfMissing(dir));
        l_DataDirPaths = std::move(dirs);
    }
    if (handler)
        l_MissResHandlerPtr = handler;
    try {
        l_TempFS.SetDirPath(given);
    } catch (const DOD::Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
    std::string moduleDir;
    if (int err = Platform::GetModuleDirPath(reinterpret_cast<const void*>(&InitFileSystem), moduleDir))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err, std::strerror(err));
    l_ModuleDirPath = std::make_unique<std::wstring>(ToWStr(moduleDir));
}

void UnInitFileSystem()
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    l_TempFS.RemoveProcessFiles();
    l_DataDirPaths.reset();
    l_ModuleDirPath.reset();
}

std::wstring GetTempDirPath()
{
    return ToWStr(Call(CORVANTA_HERE, [](const DOD::Util::TempFS& fs) { return fs.DirPath(); }));
}

std::wstring GetTempFilePath(const std::wstring& prefix, const std::wstring& extension)
{
    const std::string prefix8 = ToU8(prefix);
    const std::string extension8 = ToU8(extension);
    return ToWStr(Call(CORVANTA_HERE, [&](DOD::Util::TempFS& fs) { return fs.ReserveName(prefix8, extension8); }));
}

std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd)
{
    const std::string prefix8 = ToU8(prefix);
    const std::string extension8 = ToU8(extension);
    const std::string path =
        Call(CORVANTA_HERE, [&](DOD::Util::TempFS& fs) { return fs.CreateFile(prefix8, extension8, fd); });
    return DOD::Util::ConvertNewFilePath(path, fd, [](const std::string& text) { return ToWStr(text); });
}

std::wstring GetModuleDirPath()
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    if (!l_ModuleDirPath)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return *l_ModuleDirPath;
}

std::wstring GetResourceFullPath(const std::wstring& name, bool askHandler)
{
    std::lock_guard<std::mutex> lock(l_FSLock);
    if (!l_DataDirPaths)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (name.empty() || name.front() == L'/' || name.back() == L'/')
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0, ToStr(name, true));
    bool handlerAsked = false;
    for (;;) {
        for (const std::wstring& dir : *l_DataDirPaths) {
            std::wstring candidate = dir + name;
            if (FileDirExists(candidate))
                return candidate;
        }
        if (!askHandler || handlerAsked || !l_MissResHandlerPtr)
            break;
        handlerAsked = true;
        if (!l_MissResHandlerPtr->GetMissingResource(name))
            break;
    }
    throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, 0, ToStr(name, true));
}

} // namespace VUD
} // namespace Corvanta
