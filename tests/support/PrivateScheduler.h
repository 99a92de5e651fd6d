#pragma once
// A CUPS scheduler of the test's own: its own folders under a fresh folder in
// /tmp, listening only on a local socket there, with the built backend in its
// own backend folder and a spool folder of its own for that backend (passed
// to it as CORVPCR3_SPOOL_DIR). Started and stopped by the test, never the
// system's. Local clients authenticate by their peer credentials where a
// policy asks for authentication.

#include "support/ProcessRunner.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace Corvanta {
namespace TestSupport {

class PrivateScheduler {
public:
    PrivateScheduler() = default;
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;
    ~PrivateScheduler();

    /// Starts the scheduler, with `backend` installed as backend "corvpcr3"
    /// unless it is empty. Returns an empty text, or why no scheduler can run
    /// here (the test then skips).
    std::string Start(const std::string& backend);
    /// Adds the raw queue `queue` whose device keeps every job's document as
    /// "job-ID" (the job's number) in the folder `*folder`, made here. Empty
    /// text on success, else why not.
    std::string AddCaptureQueue(const std::string& queue, std::string* folder);
    /// The captured documents of a capturing queue's folder, oldest job first.
    static std::vector<std::string> Captured(const std::string& folder);
    /// Waits until the scheduler holds no job that is not completed,
    /// cancelled or aborted; false after `seconds`.
    bool WaitUntilIdle(int seconds = 300) const;
    void Stop();

    /// Runs a CUPS client program (lpadmin, lp, lpinfo, ...) against this
    /// scheduler, optionally as another user.
    RunResult Client(const std::string& name, const std::vector<std::string>& args,
                     const RunOptions& options = {}) const;
    /// CUPS_SERVER for programs that talk to this scheduler.
    std::string ServerEnv() const { return "CUPS_SERVER=" + m_socket; }
    const std::string& Folder() const { return m_dir; }
    /// The end of the scheduler's error log, for failure messages.
    std::string LogTail() const;
    /// The backend's spool folder (ending with "/"); the backend makes it.
    std::string SpoolDir() const { return m_dir + "/corvspool/"; }
    /// The scheduler's configuration file and process, for tools that change
    /// its configuration and tell it to read it again (SIGHUP).
    std::string ConfigFile() const { return m_dir + "/cupsd.conf"; }
    std::string ServerRoot() const { return m_dir + "/root"; }
    std::string BackendDir() const { return m_dir + "/bin/backend"; }
    pid_t Pid() const { return m_pid; }

private:
    std::string m_dir;
    std::string m_socket;
    pid_t m_pid = -1;
};

/// A dedicated test account ("corvtest" unless named otherwise; marked by its
/// comment field), for the duration of one test. It is made with useradd when
/// absent and removed again (with its temporary folders) when the test ends,
/// also when it fails; a marked account found present was left by a test
/// process that was killed before its end, and goes at the end of this one.
/// An account of that name that is not marked as this test's own is never
/// used. A lock file in /run keeps test processes (also of other checkouts)
/// from using the account at once.
class TestAccount {
public:
    static constexpr const char* kName = "corvtest";
    static constexpr const char* kSecondName = "corvtest2";
    static constexpr const char* kComment = "Corvanta print backend test account";

    explicit TestAccount(std::string name = kName) : m_wanted(std::move(name)) {}
    TestAccount(const TestAccount&) = delete;
    TestAccount& operator=(const TestAccount&) = delete;
    ~TestAccount();
    /// Empty text on success, else why the account cannot be had. With
    /// `home`, the user database names that folder as the account's home
    /// (nothing is made there).
    std::string Acquire(const std::string& home = {});
    const std::string& Name() const { return m_name; }
    /// The name asked for, before Acquire.
    const char* Wanted() const { return m_wanted.c_str(); }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }

private:
    std::string m_wanted;
    std::string m_name;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_created = false;
    int m_lock = -1;
};

} // namespace TestSupport
} // namespace Corvanta
