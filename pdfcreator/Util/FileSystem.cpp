#include "pdfcreator/Util/FileSystem.h"

#include "DOD/Util/TempFS.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/StringConv.h"
#include "platform/System/Process.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <sched.h>

namespace Corvanta {
namespace PCR {

namespace {

// A word taken by changing it from 0 to 1, yielding between attempts.
class SpinLock {
public:
    void lock()
    {
        int expected = 0;
        while (!m_word.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
            expected = 0;
            ::sched_yield();
        }
    }
    void unlock() { m_word.store(0, std::memory_order_release); }

private:
    std::atomic<int> m_word{0};
};

SpinLock s_FSLock;
DOD::Util::TempFS s_TempFS({"PCR", 3, 0, "pcr", false});
std::wstring s_ModuleDirPath;

const DOD::Util::TempFSCodes<ErrorCode> kCodes = {
    ERR_NOT_INITIALIZED, ERR_WRONG_PARAM,          ERR_UNKNOWN,     ERR_UNKNOWN, ERR_DIR_CREATE,
    ERR_FILE_IO,         ERR_NOT_ENOUGH_RESOURCES, ERR_FILE_CREATE,
};

[[noreturn]] void Raise(const DOD::Util::TempFSFailure& failure, const char* function, unsigned line)
{
    DOD::Util::RaiseTempFSFailure<Error>(failure, kCodes, function, line);
}

template <typename Action> auto Call(const char* function, unsigned line, Action&& action)
{
    return DOD::Util::CallTempFS<Error>(s_FSLock, s_TempFS, kCodes, function, line, action);
}

} // namespace

void InitFileSystem(const std::wstring& tempDirPath)
{
    const std::string given = ToU8(tempDirPath);
    std::lock_guard<SpinLock> lock(s_FSLock);
    if (s_TempFS.IsInitialized())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    try {
        s_TempFS.SetDirPath(given);
    } catch (const DOD::Util::TempFSFailure& failure) {
        Raise(failure, CORVANTA_HERE);
    }
    std::string moduleDir;
    if (int err = Platform::GetModuleDirPath(reinterpret_cast<const void*>(&InitFileSystem), moduleDir))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err, std::strerror(err));
    s_ModuleDirPath = ToWStr(moduleDir);
}

void UnInitFileSystem()
{
    std::lock_guard<SpinLock> lock(s_FSLock);
    s_TempFS.RemoveProcessFiles();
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
    std::lock_guard<SpinLock> lock(s_FSLock);
    if (s_ModuleDirPath.empty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return s_ModuleDirPath;
}

} // namespace PCR
} // namespace Corvanta
