/*
 * Runs a private CUPS scheduler and a dedicated system account for tests. Start builds a folder
 * tree in /tmp, writes the configuration into it, forks cupsd and waits until its socket answers.
 * From the fork on, a positive m_pid marks a process that Stop still has to end, and the client
 * tools are pointed at m_socket through their environment. AddCaptureQueue needs a started
 * scheduler, and the folder it hands out is what Captured reads. TestAccount takes a file lock
 * before it touches the account and lets it go after the removal. Most steps report failure as a
 * text, empty on success.
 */
#include "support/PrivateScheduler.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Corvanta {
namespace TestSupport {

namespace {

constexpr const char* kCupsLib = "/usr/lib/cups";

// A successful connect shows that the scheduler is listening, which the mere presence of the
// socket file would not.
bool CanConnect(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to be shorter than sun_path, so that the zeroed address still ends it with a
    // null byte. "/tmp/corvcupsd.XXXXXX/cups.sock" takes 31 bytes.
    if (socketPath.size() >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    socketPath.copy(address.sun_path, socketPath.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the check below.
    out.close();
    return !out.fail();
}

} // namespace

PrivateScheduler::~PrivateScheduler()
{
    // The daemon must be gone first, or it could write into the folder while it is being removed.
    Stop();
    if (!m_dir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
}

std::string PrivateScheduler::Start(const std::string& backend)
{
    if (::geteuid() != 0)
        return "a CUPS scheduler runs backends as root only when it runs as root";
    const auto cupsd = FindProgram("cupsd");
    if (!cupsd)
        return "cupsd is not installed";
    for (const char* client : {"lpadmin", "lp", "lpinfo"})
        if (!FindProgram(client))
            return std::string(client) + " is not installed";
    if (!fs::is_directory(std::string(kCupsLib) + "/daemon"))
        return std::string("no ") + kCupsLib + "/daemon";

    // mkdtemp replaces the X characters in place, so this has to be a writable array. It makes the
    // folder with mode 0700, hence the wider mode set below.
    char name[] = "/tmp/corvcupsd.XXXXXX";
    if (!::mkdtemp(name))
        return "mkdtemp failed";
    m_dir = name;
    // Clients of other users (lp as the test user) must reach the socket.
    ::chmod(m_dir.c_str(), 0755);
    // create_directory makes one level at a time, so "bin" has to stand before "bin/backend".
    for (const char* sub : {"root", "bin", "bin/backend", "spool", "cache", "state", "log", "tmp"})
        fs::create_directory(m_dir + "/" + sub);
    // Filters run as the scheduler's user and keep their temporary files in
    // its temporary folder, as in the system's own spool folder.
    if (const struct group* lp = ::getgrnam("lp")) {
        // Root stays the owner and the group becomes lp. Mode 01770 lets the group create files,
        // while the sticky bit keeps its members from removing each other's.
        if (::chown((m_dir + "/tmp").c_str(), 0, lp->gr_gid) == 0)
            ::chmod((m_dir + "/tmp").c_str(), 01770);
    }
    std::error_code error;
    // ServerBin will point at this "bin", so the system's helper daemons and filters are linked
    // in. The backend folder is a real one and holds just what is put there below.
    fs::create_directory_symlink(std::string(kCupsLib) + "/daemon", m_dir + "/bin/daemon", error);
    fs::create_directory_symlink(std::string(kCupsLib) + "/filter", m_dir + "/bin/filter", error);
    // The scheduler runs a backend as root only if nobody but its owner may
    // touch it (mode 0700), and only if owner and folders are root's.
    if (!backend.empty()) {
        // The file name is the URI scheme by which CUPS picks the backend.
        const std::string installed = m_dir + "/bin/backend/corvpcr3";
        if (!fs::copy_file(backend, installed, error))
            return "cannot copy the backend: " + error.message();
        ::chmod(installed.c_str(), 0700);
    }
    // The capturing device: keeps each job's document, written under a
    // temporary name and renamed when complete.
    const std::string capture = m_dir + "/bin/backend/capture";
    // Without arguments a backend lists its devices. With them, $1 is the job number and $6 the
    // document, which comes on standard input when $6 is absent. For job 7 the data goes to
    // ".job-7", which Captured skips because of the dot, and then becomes "job-7" by a rename
    // within the same folder.
    if (!WriteText(capture, "#!/bin/sh\n"
                            "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capturing test device\"'; "
                            "exit 0; fi\n"
                            "dir=${DEVICE_URI#capture:}\n"
                            "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/.job-$1\" || exit 1\n"
                            "mv \"$dir/.job-$1\" \"$dir/job-$1\"\n"))
        return "cannot write the capturing device";
    ::chmod(capture.c_str(), 0700);

    m_socket = m_dir + "/cups.sock";
    // cupsd takes folders, user and groups from cups-files.conf and access rules from cupsd.conf,
    // hence two texts. SetEnv hands the spool folder on to the backends.
    const std::string files = "ServerRoot " + m_dir + "/root\nServerBin " + m_dir + "/bin\nRequestRoot " + m_dir +
                              "/spool\nCacheDir " + m_dir + "/cache\nStateDir " + m_dir + "/state\nTempDir " + m_dir +
                              "/tmp\nErrorLog " + m_dir + "/log/error_log\nAccessLog " + m_dir +
                              "/log/access_log\nPageLog " + m_dir +
                              "/log/page_log\nUser lp\nGroup lp\n"
                              "SystemGroup root\nSetEnv CORVPCR3_SPOOL_DIR " + SpoolDir() + "\n";
    const std::string daemon = "Listen " + m_socket +
                               "\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType Basic\n"
                               // Changes reach printers.conf at once.
                               "DirtyCleanInterval 0\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    if (!WriteText(m_dir + "/cups-files.conf", files) || !WriteText(m_dir + "/cupsd.conf", daemon))
        return "cannot write the scheduler's configuration";

    const std::string out = m_dir + "/log/cupsd.out";
    // With -f cupsd stays in the foreground, so the forked pid remains the scheduler's own and
    // waitpid can notice its end.
    std::vector<std::string> args{"cupsd", "-f", "-c", m_dir + "/cupsd.conf", "-s", m_dir + "/cups-files.conf"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must not change from here until execv.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0)
        return "fork failed";
    if (m_pid == 0) {
        // Never outlive the test, whatever happens to it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal is not sent for a parent that ended before prctl was called. A changed
        // parent pid reveals that case.
        if (::getppid() != parent)
            ::_exit(1);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        ::execv(cupsd->c_str(), argv.data());
        ::_exit(127);
    }

    // An early exit is checked on every round, so a rejected configuration is reported within
    // moments and not after the full 300 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!CanConnect(m_socket)) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // waitpid has reaped the process, and its pid may be given to another. Stop must not
            // signal it.
            m_pid = -1;
            return "cupsd ended at start-up: " + LogTail();
        }
        // m_pid stays set here, so Stop or the destructor still ends the slow process.
        if (std::chrono::steady_clock::now() > deadline)
            return "cupsd did not open its socket in time: " + LogTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

void PrivateScheduler::Stop()
{
    // True before a successful fork and after an earlier stop, so a repeated call does nothing.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // waitpid gives 0 while the child still runs. After ten seconds SIGKILL follows, and the
    // blocking wait then reaps the child.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = -1;
}

RunResult PrivateScheduler::Client(const std::string& name, const std::vector<std::string>& args,
                                   const RunOptions& options) const
{
    const auto program = FindProgram(name);
    // A missing program gives the default result, whose status of -1 also stands for a timeout.
    if (!program)
        return {};
    std::vector<std::string> argv{name};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions withServer = options;
    // This replaces a CUPS_SERVER inherited from the test's own environment.
    withServer.env.push_back(ServerEnv());
    // The limit is capped, not set: the default of 60 becomes 30, while 5 stays 5.
    if (withServer.timeoutSeconds > 30)
        withServer.timeoutSeconds = 30;
    return RunProgram(*program, argv, withServer);
}

std::string PrivateScheduler::AddCaptureQueue(const std::string& queue, std::string* folder)
{
    if (m_pid <= 0)
        return "the scheduler is not running";
    const std::string dir = m_dir + "/captured-" + queue;
    std::error_code error;
    // create_directory also returns false for a folder that exists, so each queue name works once
    // per scheduler.
    if (!fs::create_directory(dir, error))
        return "cannot make the capture folder: " + error.message();
    // The raw model passes documents on unfiltered, and -E after -p enables the queue and lets it
    // accept jobs. The capture backend has mode 0700 and so runs as root, which lets it write into
    // this folder.
    const RunResult result =
        Client("lpadmin", {"-p", queue, "-E", "-v", "capture:" + dir, "-m", "raw", "-D", "Capturing queue"});
    if (result.status != 0)
        return "lpadmin failed: " + result.err + LogTail();
    if (folder)
        *folder = dir;
    return {};
}

std::vector<std::string> PrivateScheduler::Captured(const std::string& folder)
{
    std::vector<std::pair<long, std::string>> jobs;
    std::error_code error;
    // With an error code given, an unreadable or absent folder yields an empty list and no
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("job-", 0) == 0)
            jobs.emplace_back(std::strtol(name.c_str() + 4, nullptr, 10), entry.path().string());
    }
    // Sorting goes by the number parsed after "job-", so job-9 comes before job-10, which a sort
    // by text would reverse.
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::string> paths;
    for (auto& job : jobs)
        paths.push_back(job.second);
    return paths;
}

bool PrivateScheduler::WaitUntilIdle(int seconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const RunResult jobs = Client("lpstat", {"-o"});
        // The status counts as well, because an lpstat that failed may print nothing on standard
        // output either.
        if (jobs.status == 0 && jobs.out.find_first_not_of(" \n") == std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string PrivateScheduler::LogTail() const
{
    std::string text;
    for (const char* file : {"/log/cupsd.out", "/log/error_log"}) {
        std::ifstream in(m_dir + file);
        std::stringstream all;
        all << in.rdbuf();
        const std::string part = all.str();
        // Each file adds at most its last 4000 bytes: of 10000 bytes, those from offset 6000 on. A
        // file that cannot be opened adds just its heading.
        text += std::string(file) + ":\n" + (part.size() > 4000 ? part.substr(part.size() - 4000) : part) + "\n";
    }
    return text;
}

namespace {

// Runs useradd or userdel, again a few times while another process holds the
// account database's lock.
RunResult RunAccountTool(const std::string& program, const std::vector<std::string>& argv)
{
    RunOptions options;
    options.timeoutSeconds = 30;
    RunResult result;
    // Any non-zero status leads to another attempt, up to five in all. The last result is
    // returned, so the caller can show its error text.
    for (int attempt = 0; attempt < 5; ++attempt) {
        result = RunProgram(program, argv, options);
        if (result.status == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return result;
}

// The programs keep their temporary files in "Corvanta Software (<user>)"
// folders of the system's temporary folders, named by the user's name. An
// account made again under the same name may get another uid; folders left
// by the earlier one are then not the user's own, and a program of the new
// one would report them (in a window, from the relay) and use a fallback.
// They go, except those of the uid given.
void RemoveAccountTempFolders(const std::string& name, uid_t keep)
{
    // The closing bracket belongs to the prefix: without it, cleaning up for "corvtest" would also
    // match the folders of "corvtest2".
    const std::string prefix = "Corvanta Software (" + name + ")";
    for (const char* temp : {"/var/tmp", "/tmp"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
            const std::string leaf = entry.path().filename().string();
            if (leaf.compare(0, prefix.size(), prefix) != 0)
                continue;
            struct stat st {};
            // lstat judges a symbolic link by its own owner and not by that of its target.
            if (::lstat(entry.path().c_str(), &st) != 0 || st.st_uid == keep)
                continue;
            std::error_code removeError;
            std::filesystem::remove_all(entry.path(), removeError);
        }
    }
}

} // namespace

TestAccount::~TestAccount()
{
    // Also set for a marked account that was found present, but not for a foreign one, which
    // therefore stays untouched.
    if (m_created) {
        if (const auto userdel = FindProgram("userdel"))
            RunAccountTool(*userdel, {"userdel", m_wanted});
        // No account has the uid -1, so this keeps none of the folders.
        RemoveAccountTempFolders(m_wanted, static_cast<uid_t>(-1));
    }
    if (m_lock >= 0)
        ::close(m_lock); // releases the lock
}

std::string TestAccount::Acquire(const std::string& home)
{
    if (::geteuid() != 0)
        return "only root can add a test account";
    const std::string lock = "/run/" + m_wanted + "-account.lock";
    m_lock = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0)
        return "the account's lock file cannot be opened: " + std::to_string(errno);
    // Waits until the other test process is done. The kernel drops the lock when its holder dies,
    // which is why a marked account found below must be a leftover.
    while (::flock(m_lock, LOCK_EX) != 0)
        if (errno != EINTR)
            return "the account's lock file cannot be locked: " + std::to_string(errno);

    const struct passwd* account = ::getpwnam(m_wanted.c_str());
    if (account) {
        // The comment field must match before m_created is set, since that flag lets the
        // destructor delete the account.
        if (std::string(account->pw_gecos ? account->pw_gecos : "") != kComment)
            return "an account \"" + m_wanted + "\" exists that is not this test's own";
        // Nobody else holds the lock: a test that was killed left it.
        m_created = true;
        // An empty `home` accepts whatever home a leftover account has.
        if (!home.empty() && home != (account->pw_dir ? account->pw_dir : "")) {
            const auto usermod = FindProgram("usermod");
            if (!usermod)
                return "usermod is not installed";
            const RunResult result = RunAccountTool(*usermod, {"usermod", "-d", home, m_wanted});
            if (result.status != 0)
                return "usermod failed: " + result.err;
        }
    } else {
        const auto useradd = FindProgram("useradd");
        if (!useradd)
            return "useradd is not installed";
        // -M makes no home folder and -N no group of the account's own name.
        std::vector<std::string> args{"useradd", "-M", "-N", "-s", "/usr/sbin/nologin", "-c", kComment};
        if (!home.empty())
            args.insert(args.end(), {"-d", home});
        args.push_back(m_wanted);
        const RunResult result = RunAccountTool(*useradd, args);
        if (result.status != 0)
            return "useradd failed: " + result.err;
        m_created = true;
    }
    // Looked up again, since useradd has just chosen the ids or usermod may have changed the
    // entry.
    account = ::getpwnam(m_wanted.c_str());
    if (!account)
        return "the account cannot be looked up";
    m_name = m_wanted;
    m_uid = account->pw_uid;
    m_gid = account->pw_gid;
    RemoveAccountTempFolders(m_name, m_uid);
    return {};
}

} // namespace TestSupport
} // namespace Corvanta
