#pragma once
// The print relay's end of the spool handover. On a thread of its own the
// watcher scans the spool folder for files named user "_" number ".ps" of
// the relay's user, takes the lowest number it has not met yet, checks that
// the file is a complete job of the user's own (never a link, a hard link,
// another user's file or anything but a regular file), copies it from the
// descriptor it checked into a private file and hands the job on.
//
// Every spool file met (handed on or rejected) is remembered by name, device
// and inode for the life of the watcher and passed over afterwards, so no
// file is taken twice and none holds back another. Each rejection writes one
// log line with the name and the reason; nothing of a rejected file is read.
//
// Between two scans the watcher waits a second, or less: a change in the
// folder (a file created, moved in, closed or given other rights, as the
// kernel's inotify reports it) ends the wait at once. Without inotify it
// waits the whole second.

#include "pdfcreator/Error.h"

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <tuple>

namespace Corvanta {
namespace PCR {



namespace PortMon {
class DirectoryWatcher;
class MessageTransport;
}

// What identifies a taken spool file, and the private copy made of it.
struct SpoolJobFile {
    std::wstring copyPath; // private copy (mode 0600) the conversion reads
    dev_t device = 0;      // the spool file's device and inode when it was taken
    ino_t inode = 0;
};

// Removes the spool file `spoolPath` when it is still the file that was
// taken (same device and inode), and the private copy in any case.
void RemoveTakenSpoolFile(const std::wstring& spoolPath, const SpoolJobFile& file);

class MessageTransport {
public:
    virtual ~MessageTransport();
    // One call per job found, on the watcher's thread.
    virtual void OnNewJob(const std::wstring& title, const std::wstring& spoolPath, const SpoolJobFile& file) = 0;
    virtual void OnError(const Error& error);
};

namespace PortMon {

class DirectoryWatcher : public Poco::Runnable {
public:
    // Longest title line read, line feed included, in bytes.
    static constexpr std::size_t kMaxTitleLine = 4095;

    // `waitStep` seconds between two checks of a file still being written,
    // for at most `waitLimit` seconds.
    DirectoryWatcher(MessageTransport* transport, std::string watchDir, unsigned int waitStep,
                     unsigned int waitLimit = 900);

    void run() override;
    void Shutdown();

    // One scan: the lowest-numbered matching name not met before.
    bool CheckForPrintJob(std::string& path, int& jobNumber);
    // The name test; on true `jobNumber` is the job's number.
    bool IsPrintJobFile(const std::string& name, int& jobNumber) const;
    // The title from the open spool file `fd` (its second line after
    // "%%Corv: ", UTF-8); empty when there is none.
    static std::wstring GetPrintJobOrigin(int fd);

    const std::string& GetUserName() const { return m_userName; }

private:
    enum class Intake { Taken, Rejected, Stopped };
    Intake TakeJob(const std::string& path);
    void Remember(const std::string& name, const struct ::stat& st);
    bool Met(const std::string& name) const;
    // Waits up to `seconds`, less when the folder changes; false on a stop
    // request.
    bool Sleep(unsigned int seconds);

    MessageTransport* m_transport;
    std::string m_watchDir;
    unsigned int m_waitStep;
    unsigned int m_waitLimit;
    std::string m_userName;
    uid_t m_userId;
    std::string m_suffix = ".ps";
    std::atomic<bool> m_shutdown{false};
    // The inotify descriptor watching the folder while run() runs; -1 without.
    int m_notify = -1;
    // Names met, and (name, device, inode, change time) of the files they
    // were: a new file under a met name, even on a reused inode, is a new job.
    std::set<std::string> m_metNames;
    std::set<std::tuple<std::string, dev_t, ino_t, long long, long>> m_metFiles;
};

// A transport that owns the watcher and its thread: watching starts with
// Start (called by the implementer of OnNewJob once it is completely built)
// and stops, waiting for the thread, when the transport goes.
class MessageTransport : public PCR::MessageTransport {
public:
    explicit MessageTransport(std::string watchDir = "/tmp/", unsigned int waitStep = 1, unsigned int waitLimit = 900);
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
