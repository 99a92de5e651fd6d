#pragma once
// The temporary-folder logic shared by the PDF library and the two engines.
//
// Each library keeps one TempFS as process-wide state behind its own lock and
// turns a TempFSFailure into its own error record; the object itself takes
// no lock. Paths here are UTF-8 byte strings.

#include "DOD/Util/Error.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unistd.h>

namespace Corvanta {
namespace DOD {
namespace Util {

// What went wrong, independent of any library's code list.
enum class TempFSFault {
    NotInitialized,  // no temporary folder set
    WrongParam,      // a name piece holds "/" or a NUL byte
    NoSystemTempDir, // sec: errno; description: its message
    NoUserEntry,     // sec: the effective user id
    DirCreate,       // sec: errno; description: its message
    NameTest,        // existence test of a candidate failed; sec: errno
    NoFreeName,      // every counter value is taken
    FileCreate,      // sec: errno; description: the path
};

struct TempFSFailure {
    TempFSFault fault;
    std::int64_t sec = 0;
    std::string description;
};

// Each library's codes for the faults above, in the order of TempFSFault.
template <typename CodeT> struct TempFSCodes {
    CodeT notInitialized, wrongParam, noSystemTempDir, noUserEntry, dirCreate, nameTest, noFreeName, fileCreate;
};

// Throws `failure` as the library's error record `ErrorT`, raised at
// `function` and `line`.
template <typename ErrorT, typename CodeT>
[[noreturn]] void RaiseTempFSFailure(const TempFSFailure& failure, const TempFSCodes<CodeT>& codes,
                                     const char* function, unsigned line)
{
    CodeT code = codes.notInitialized;
    switch (failure.fault) {
    case TempFSFault::NotInitialized:
        code = codes.notInitialized;
        break;
    case TempFSFault::WrongParam:
        code = codes.wrongParam;
        break;
    case TempFSFault::NoSystemTempDir:
        code = codes.noSystemTempDir;
        break;
    case TempFSFault::NoUserEntry:
        code = codes.noUserEntry;
        break;
    case TempFSFault::DirCreate:
        code = codes.dirCreate;
        break;
    case TempFSFault::NameTest:
        code = codes.nameTest;
        break;
    case TempFSFault::NoFreeName:
        code = codes.noFreeName;
        break;
    case TempFSFault::FileCreate:
        code = codes.fileCreate;
        break;
    }
    throw ErrorT(code, function, line, failure.sec, failure.description);
}

// Runs `action(fs)` holding `lock`, and throws a failure of it as the
// library's error record `ErrorT`, raised at `function` and `line`.
template <typename ErrorT, typename CodeT, typename LockT, typename FS, typename Action>
auto CallTempFS(LockT& lock, FS& fs, const TempFSCodes<CodeT>& codes, const char* function, unsigned line,
                Action&& action) -> decltype(action(fs))
{
    std::lock_guard<LockT> guard(lock);
    try {
        return action(fs);
    } catch (const TempFSFailure& failure) {
        RaiseTempFSFailure<ErrorT>(failure, codes, function, line);
    }
}

// `convert(path)` for a file just created and open as `fd`: when the
// conversion fails the caller never learns of the file, so it is closed and
// removed before the failure passes on.
template <typename Convert>
auto ConvertNewFilePath(const std::string& path, int fd, Convert&& convert) -> decltype(convert(path))
{
    try {
        return convert(path);
    } catch (...) {
        ::close(fd);
        ::unlink(path.c_str());
        throw;
    }
}

// What tells the libraries' folders and names apart.
struct TempFSTraits {
    const char* folderWord; // "DOD", "PCR", "VUD"
    unsigned major;         // version folder, major.minor
    unsigned minor;
    const char* namePrefix;  // "dod", "pcr", "vud"
    bool fixedCounterDigits; // 8 hexadecimal digits with leading zeros, else as many as needed
};

class TempFS {
public:
    explicit TempFS(const TempFSTraits& traits) : m_traits(traits) {}

    bool IsInitialized() const { return !m_dirPath.empty(); }

    // The folder path, ending with "/". Throws NotInitialized.
    const std::string& DirPath() const;

    // A non-empty `given` folder becomes the folder path ("/" appended when
    // missing), neither created nor tested. An empty one selects the default
    // folder below the system temporary directory, which is made private to
    // the user (see platform/System/PrivateTemp.h). Also seeds the counter.
    void SetDirPath(const std::string& given);

    // Forgets the folder path: the library counts as not initialised.
    void Forget() { m_dirPath.clear(); }

    // A new unique name in the folder, tested to be free (nothing, not even a
    // dangling link, exists under it). Nothing is created; the counter keeps
    // the value used. Throws NotInitialized, WrongParam, NameTest, NoFreeName.
    std::string ReserveName(const std::string& prefix, const std::string& extension);

    // Creates a new file exclusively (mode 0600) under the next free name and
    // returns its path; `fd` receives the open descriptor. A name that turns
    // out to be taken at creation is skipped. Throws as ReserveName, and
    // FileCreate.
    std::string CreateFile(const std::string& prefix, const std::string& extension, int& fd);

    // Removes every entry of the folder tree whose path starts with this
    // process's clean-up prefix (folder, name prefix, process id, "_"):
    // files, and folders left empty. Failures are ignored.
    void RemoveProcessFiles() const;

    // The clean-up prefix of the current process.
    std::string ProcessPrefix() const;

    std::uint32_t Counter() const { return m_counter; }
    void SetCounter(std::uint32_t counter) { m_counter = counter; }

private:
    std::string BuildName(const std::string& prefix, const std::string& extension, std::uint32_t counter) const;
    void CheckNamePieces(const std::string& prefix, const std::string& extension) const;
    std::string DefaultDirPath() const;
    void SeedCounter();

    TempFSTraits m_traits;
    std::string m_dirPath;
    std::uint32_t m_counter = 0;
};

} // namespace Util
} // namespace DOD
} // namespace Corvanta
