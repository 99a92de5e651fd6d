/*
 * Keeps the engine's temporary folder, module directory and resource directories as file-level
 * state, guarded by the one lock that l_TempFS provides. InitFileSystem fills this state and
 * UnInitFileSystem empties it. In between, the temporary-file functions hand their work to
 * l_TempFS, while the module and resource look-ups take the lock themselves and treat a null
 * pointer as not initialized.
 */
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

const DOD::Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM,          ERR_UNKNOWN,     ERR_UNKNOWN, ERR_UNKNOWN,
    ERR_FILE_IO,         ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

DOD::Util::EngineTempFS<Error> l_TempFS({"VUD", 8, 0, "vud", true}, kCodes);
std::unique_ptr<std::wstring> l_ModuleDirPath;
std::unique_ptr<std::vector<std::wstring>> l_DataDirPaths;
MissingResourceHandlerStub l_MissResHandler;
MissingResourceHandler* l_MissResHandlerPtr = &l_MissResHandler;

} // namespace

void InitFileSystem(const std::vector<std::wstring>& dataDirPaths, MissingResourceHandler* handler,
                    const std::wstring& tempDirPath)
{
    const std::string given = ToU8(tempDirPath);
    std::lock_guard<std::mutex> lock(l_TempFS.Lock());
    if (l_TempFS.Locked().IsInitialized())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // Stays null for an empty list, which GetResourceFullPath reports as ERR_NOT_INITIALIZED; a
    // list of nothing but empty strings gives an empty vector, and look-ups then end in
    // ERR_MISSING_RESOURCE.
    std::unique_ptr<std::vector<std::wstring>> dirs;
    if (!dataDirPaths.empty()) {
        dirs = std::make_unique<std::vector<std::wstring>>();
        for (const std::wstring& dir : dataDirPaths)
            if (!dir.empty())
                dirs->push_back(AppendTrailingDelimIfMissing(dir));
    }
    std::string moduleDir;
    if (int err = Platform::GetModuleDirPath(reinterpret_cast<const void*>(&InitFileSystem), moduleDir))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err, std::strerror(err));
    auto modulePath = std::make_unique<std::wstring>(ToWStr(moduleDir));
    // The folder last: a start that fails anywhere leaves nothing set up.
    l_TempFS.SetDirPathLocked(given, CORVANTA_HERE);
    l_DataDirPaths = std::move(dirs);
    l_ModuleDirPath = std::move(modulePath);
    l_MissResHandlerPtr = handler ? handler : &l_MissResHandler;
}

void UnInitFileSystem()
{
    std::lock_guard<std::mutex> lock(l_TempFS.Lock());
    // The files go first, while the folder that holds them is still known; Forget drops it.
    l_TempFS.Locked().RemoveProcessFiles();
    l_TempFS.Locked().Forget();
    l_DataDirPaths.reset();
    l_ModuleDirPath.reset();
    // The caller keeps its handler alive only while the file system is set up.
    l_MissResHandlerPtr = &l_MissResHandler;
}

std::wstring GetTempDirPath()
{
    return l_TempFS.DirPath(CORVANTA_HERE);
}

std::wstring GetTempFilePath(const std::wstring& prefix, const std::wstring& extension)
{
    return l_TempFS.ReserveName(prefix, extension, CORVANTA_HERE);
}

std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd)
{
    return l_TempFS.CreateFile(prefix, extension, fd, CORVANTA_HERE);
}

std::wstring GetModuleDirPath()
{
    std::lock_guard<std::mutex> lock(l_TempFS.Lock());
    if (!l_ModuleDirPath)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    // The copy is made while the lock is still held, because UnInitFileSystem may free the string
    // as soon as it is released.
    return *l_ModuleDirPath;
}

std::wstring GetResourceFullPath(const std::wstring& name, bool askHandler)
{
    std::lock_guard<std::mutex> lock(l_TempFS.Lock());
    if (!l_DataDirPaths)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (name.empty() || name.front() == L'/' || name.back() == L'/')
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0, ToStr(name, true));
    // Limits the search to two passes, so that a handler which answers true without supplying the
    // file cannot keep the loop running.
    bool handlerAsked = false;
    for (;;) {
        for (const std::wstring& dir : *l_DataDirPaths) {
            // Each stored directory ends with a slash, so plain joining is enough: "/data/" and
            // "templates/docx" give "/data/templates/docx".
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
