#pragma once
// The print relay's end of the spool handover. On a thread of its own the
// watcher looks into the user's own spool folder (the backend's spool folder
// followed by the login name; nobody but root and the user can put anything
// there) for the files the backend makes, job ".ps" with a job number written
// without leading zeros, and hands each complete one on.
//
// One scan's list is worked through in job-number order: a file still being
// written (root's, no access for anybody else) is passed over until a later
// scan finds it complete, so it never holds back the jobs after it; after
// the waiting bound it is given up. A complete file (the user's, mode 0600,
// one link) is claimed by renaming it, in the same folder, to
// job ".ps.taken." + the relay's identity (ClaimOwner: process id, the
// process's start time and the boot's id): only one relay can win that
// rename, so no job is taken twice, whatever the timing of the backend's last
// calls. The claimed file is checked again on the descriptor that reads it,
// its title read from its second line, and the job handed on; the conversion
// reads the claimed file and removes it.
//
// Anything else under a backend's name (a link, a file of another owner or
// mode, a file without a title line) is removed, with one log line and a
// report to the transport, which tells the user; a folder, or an entry that
// cannot be removed, is left in place and reported once (its device, inode
// and change time are kept in the folder's hidden file ".printrelay-kept").
// Claims left by a relay that no longer runs are taken again when the
// watcher starts: a claim whose process id now belongs to another process,
// or to this relay itself (ids come round again, after a reboot the more
// so), is one of a relay that ended, because that process started at
// another time or in another boot.
//
// Between two scans the watcher waits a second, or less: a change in the
// folder (as the kernel's inotify reports it) ends the wait at once.

#include "pdfcreator/Error.h"

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvanta {
namespace PCR {

namespace PortMon {
class DirectoryWatcher;
class MessageTransport;
} // namespace PortMon

// What identifies a taken spool file, and the file the conversion reads.
struct SpoolJobFile {
    std::wstring copyPath; // the file the conversion reads (the claimed spool file)
    dev_t device = 0;      // its device and inode when it was taken
    ino_t inode = 0;
};

// Removes `spoolPath` and the file `file.copyPath` when each is still the
// file that was taken (same device and inode).
void RemoveTakenSpoolFile(const std::wstring& spoolPath, const SpoolJobFile& file);

class MessageTransport {
public:
    virtual ~MessageTransport();
    // One call per job found, on the watcher's thread.
    virtual void OnNewJob(const std::wstring& title, const std::wstring& spoolPath, const SpoolJobFile& file) = 0;
    virtual void OnError(const Error& error);
    // An entry of the spool folder that is not converted, with the reason and
    // what was done with it ("it was removed", or "it was left in place
    // because ..."); on the watcher's thread. An entry left in place is
    // reported once, also across starts of the relay.
    virtual void OnRejected(const std::wstring& name, const std::wstring& reason, const std::wstring& done);
};

namespace PortMon {

// The user's spool folder: the backend's spool folder (CORVPCR3_SPOOL_DIR
// when set to an absolute path, else /var/spool/corvpcr3/) followed by the
// login name of the effective user and "/"; empty without a login name.
std::string UserSpoolDir();

class DirectoryWatcher : public Poco::Runnable {
public:
    // Longest title line read, line feed included, in bytes.
    static constexpr std::size_t kMaxTitleLine = 4095;

    // Watches `watchDir`; a file still being written is looked at again
    // every `waitStep` seconds and given up after `waitLimit` seconds.
    DirectoryWatcher(MessageTransport* transport, std::string watchDir, unsigned int waitStep,
                     unsigned int waitLimit = 900);

    void run() override;
    void Shutdown();

    // One scan: the backend's names in the folder, lowest number first.
    std::vector<std::pair<int, std::string>> ScanFolder() const;
    // The name test: digits without a leading zero (at most 2147483647),
    // then ".ps"; on true `jobNumber` is the job's number.
    static bool IsPrintJobFile(const std::string& name, int& jobNumber);
    // The title from the open spool file `fd` (its second line after
    // "%%Corv: ", UTF-8); empty when there is none.
    static std::wstring GetPrintJobOrigin(int fd);
    // What a claim of process `pid` carries after ".taken.": "<pid>.<start
    // time>.<boot id>", the start time in clock ticks after boot as
    // /proc/<pid>/stat gives it, the boot id as
    // /proc/sys/kernel/random/boot_id gives it without dashes; the bare pid
    // when either cannot be read.
    static std::string ClaimOwner(pid_t pid);

    const std::string& GetUserName() const { return m_userName; }
    const std::string& GetWatchDir() const { return m_watchDir; }

private:
    enum class Intake { Taken, Waiting, Rejected, Gone };
    Intake Examine(const std::string& name);
    Intake TakeClaimed(const std::string& claim, const struct ::stat& before);
    void Reject(const std::string& name, const struct ::stat* st, const char* reason, bool remove = true);
    // Takes the claims of relays that no longer run.
    void RecoverClaims();
    // The entries reported and left in place at earlier starts (the hidden
    // file ".printrelay-kept" of the folder), and writing them back.
    void LoadKept();
    void SaveKept();
    // Whether the folder can be watched (it exists, is the user's own and
    // private); makes it private again when the user opened it up.
    bool FolderUsable();
    // Waits up to `seconds`, less when the folder changes; false on a stop
    // request.
    bool Sleep(unsigned int seconds);

    MessageTransport* m_transport;
    std::string m_watchDir;
    unsigned int m_waitStep;
    unsigned int m_waitLimit;
    std::string m_userName;
    uid_t m_userId;
    std::string m_claimSuffix;
    std::atomic<bool> m_shutdown{false};
    // The inotify descriptor while run() runs; -1 without; whether the
    // folder is watched by it.
    int m_notify = -1;
    bool m_watching = false;
    bool m_folderReported = false;
    // Files still being written: by name, the device and inode seen first
    // and when.
    struct Pending {
        dev_t device;
        ino_t inode;
        std::chrono::steady_clock::time_point since;
    };
    std::map<std::string, Pending> m_pending;
    // Entries left in place (device, inode, change time; name): reported
    // once.
    using Kept = std::tuple<dev_t, ino_t, long long>;
    static Kept KeptId(const struct ::stat& st);
    std::map<Kept, std::string> m_kept;
};

// A transport that owns the watcher and its thread: watching starts with
// Start (called by the implementer of OnNewJob once it is completely built)
// and stops, waiting for the thread, when the transport goes.
class MessageTransport : public PCR::MessageTransport {
public:
    explicit MessageTransport(std::string watchDir = UserSpoolDir(), unsigned int waitStep = 1,
                              unsigned int waitLimit = 900);
    ~MessageTransport() override;

    void Start();
    void Stop();
    DirectoryWatcher& GetWatcher() { return m_watcher; }

private:
    DirectoryWatcher m_watcher;
    Poco::Thread m_thread;
};

} // namespace PortMon
} // namespace PCR
} // namespace Corvanta
