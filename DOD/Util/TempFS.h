#pragma once
// The temporary-folder logic shared by the PDF library and the two engines.
//
// Each library keeps one TempFS as process-wide state behind its own lock and
// turns a TempFSFailure into its own error record (GuardedTempFS bundles the
// three; EngineTempFS adds the engines' wide paths); the TempFS object itself
// takes no lock. Paths here are UTF-8 byte strings.

#include "DOD/Util/Error.h"
#include "DOD/Util/Path.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

// What tells the libraries' folders and names apart.
struct TempFSTraits {
    const char* folderWord; // "DOD", "PCR", "VUD"
    unsigned major;         // version folder, major.minor
    unsigned minor;
    const char* namePrefix;  // "dod", "pcr", "vud"
    bool fixedCounterDigits; // 8 hexadecimal digits with leading zeros, else as many as needed
};

// Which processes' entries are still in use is told by a lock file of each
// process in the folder, "<name prefix><pid>_.lock" (a name that no temporary
// name can take), held locked (flock) from the folder's set-up to the
// process's clean-up. A live process holds it whatever its id looks like
// from here, so a start never removes what a live run made, also one that is
// still setting up; the process id alone decides only for entries that
// carry no lock file.
class TempFS {
public:
    explicit TempFS(const TempFSTraits& traits) : m_traits(traits) {}
    ~TempFS() { ReleaseClaim(); }
    TempFS(const TempFS&) = delete;
    TempFS& operator=(const TempFS&) = delete;

    bool IsInitialized() const { return !m_dirPath.empty(); }

    // The folder path, ending with "/". Throws NotInitialized.
    const std::string& DirPath() const;

    // A non-empty `given` folder becomes the folder path ("/" appended when
    // missing), neither created nor tested. An empty one selects the default
    // folder below the system temporary directory, which is made private to
    // the user (see platform/System/PrivateTemp.h). Also seeds the counter,
    // and removes what processes of this name prefix that no longer run left
    // in the folder (RemoveEndedProcessesFiles): a program that was killed
    // leaves nothing for good. The process's lock file is claimed first,
    // when the folder exists.
    void SetDirPath(const std::string& given);

    // Forgets the folder path: the library counts as not initialised. The
    // process's lock file goes.
    void Forget()
    {
        ReleaseClaim();
        m_dirPath.clear();
    }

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
    // files, and folders left empty; the lock file last. Failures are
    // ignored.
    void RemoveProcessFiles();
    // The same for every process of this name prefix that has ended (the
    // folder is the user's own, so their entries are too): what a killed
    // program left is removed at the next start. A process has ended when
    // its lock file can be locked here; without a lock file, when its id
    // names no process. The ended process's lock file is held while its
    // entries go, so that a new process of the same id waits for the end of
    // the removal before it makes entries.
    void RemoveEndedProcessesFiles() const;

    // The lock file of process `pid` in the folder.
    std::string LockFilePath(std::uint32_t pid) const;
    // Whether this object holds the process's lock file.
    bool HoldsClaim() const { return m_claimFd >= 0; }

    // The clean-up prefix of the current process.
    std::string ProcessPrefix() const;

    std::uint32_t Counter() const { return m_counter; }
    void SetCounter(std::uint32_t counter) { m_counter = counter; }

private:
    struct Entry {
        std::string name;
        std::string path;
        bool folder;
    };
    std::string BuildName(const std::string& prefix, const std::string& extension, std::uint32_t counter) const;
    // The entries of the folder whose names `accept` takes.
    template <typename Accept> static std::vector<Entry> ListEntries(const std::string& dirPath, Accept&& accept);
    // Removes the entries with what lies inside them.
    static void RemoveEntries(const std::vector<Entry>& entries);
    void CheckNamePieces(const std::string& prefix, const std::string& extension) const;
    std::string DefaultDirPath() const;
    void SeedCounter();
    // Creates and locks the process's lock file (waiting a little for a
    // clean-up that holds it); without one when that cannot be done.
    void Claim();
    void ReleaseClaim();

    TempFSTraits m_traits;
    std::string m_dirPath;
    std::uint32_t m_counter = 0;
    int m_claimFd = -1;
    std::string m_claimPath;
    pid_t m_claimPid = 0;
};

// A library's process-wide TempFS together with the lock that guards it and
// the library's codes for its failures, raised as its error record `ErrorT`.
template <typename ErrorT, typename LockT = std::mutex> class GuardedTempFS {
public:
    using Code = decltype(ErrorT::Entry::code);

    GuardedTempFS(const TempFSTraits& traits, const TempFSCodes<Code>& codes) : m_fs(traits), m_codes(codes) {}

    GuardedTempFS(const GuardedTempFS&) = delete;
    GuardedTempFS& operator=(const GuardedTempFS&) = delete;

    // The lock, also for the library's own state that lives under it.
    LockT& Lock() { return m_lock; }

    // The folder logic, for a caller that holds Lock().
    TempFS& Locked() { return m_fs; }

    // Runs `action(fs)` holding the lock, and throws a failure of it as
    // `ErrorT` raised at `function` and `line`.
    template <typename Action>
    auto Call(const char* function, unsigned line, Action&& action) -> decltype(action(std::declval<TempFS&>()))
    {
        std::lock_guard<LockT> guard(m_lock);
        try {
            return action(m_fs);
        } catch (const TempFSFailure& failure) {
            RaiseTempFSFailure<ErrorT>(failure, m_codes, function, line);
        }
    }

    // TempFS::SetDirPath for a caller that holds Lock(), its failure thrown as
    // `ErrorT` raised at `function` and `line`.
    void SetDirPathLocked(const std::string& given, const char* function, unsigned line)
    {
        try {
            m_fs.SetDirPath(given);
        } catch (const TempFSFailure& failure) {
            RaiseTempFSFailure<ErrorT>(failure, m_codes, function, line);
        }
    }

private:
    LockT m_lock;
    TempFS m_fs;
    TempFSCodes<Code> m_codes;
};

// The engines' temporary-file operations on wide paths, converted as their
// path operations convert (EnginePaths), failures raised at `function` and
// `line`.
template <typename ErrorT, typename LockT = std::mutex> class EngineTempFS : public GuardedTempFS<ErrorT, LockT> {
public:
    using GuardedTempFS<ErrorT, LockT>::GuardedTempFS;

    // The folder, ending with "/".
    std::wstring DirPath(const char* function, unsigned line)
    {
        return Paths::Wide(this->Call(function, line, [](const TempFS& fs) { return fs.DirPath(); }));
    }

    // TempFS::ReserveName.
    std::wstring ReserveName(const std::wstring& prefix, const std::wstring& extension, const char* function,
                             unsigned line)
    {
        const std::string prefix8 = Paths::U8(prefix);
        const std::string extension8 = Paths::U8(extension);
        return Paths::Wide(this->Call(function, line, [&](TempFS& fs) { return fs.ReserveName(prefix8, extension8); }));
    }

    // TempFS::CreateFile. When the new path cannot be converted the caller
    // never learns of the file, so it is closed and removed before the
    // failure passes on.
    std::wstring CreateFile(const std::wstring& prefix, const std::wstring& extension, int& fd, const char* function,
                            unsigned line)
    {
        const std::string prefix8 = Paths::U8(prefix);
        const std::string extension8 = Paths::U8(extension);
        const std::string path =
            this->Call(function, line, [&](TempFS& fs) { return fs.CreateFile(prefix8, extension8, fd); });
        try {
            return Paths::Wide(path);
        } catch (...) {
            ::close(fd);
            ::unlink(path.c_str());
            throw;
        }
    }

private:
    using Paths = EnginePaths<ErrorT>;
};

} // namespace Util
} // namespace DOD
} // namespace Corvanta
