// The built `corvpcr3` run directly, as the scheduler would run it: argument
// errors, refused names, an existing spool file, job data from standard input
// and from a file, the root check, closed standard descriptors. Spool files
// land in a spool folder of the test's own (named to the backend through its
// environment), for the account "nobody".

#include "support/ProcessRunner.h"
#include "cupsbackend/SameBytes.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::RunOptions;
using Corvanta::TestSupport::RunProgram;
using Corvanta::TestSupport::RunResult;
using Corvanta::TestSupport::SameBytes;

namespace {

const std::string kBackend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";

RunOptions WithInput(const std::string& input)
{
    RunOptions options;
    options.input = input;
    return options;
}

// Ends with "=" so that appending a folder gives a complete environment entry.
constexpr const char* kSpoolVariable = "CORVPCR3_SPOOL_DIR=";

// An existing account, job ids of this process, and the spool files made.
class BackendProgramTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests can rely on root rights, a
    // built backend and a filled m_user and m_uid.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the backend runs as root; this test needs root to run it";
        if (::access(kBackend.c_str(), X_OK) != 0)
            GTEST_SKIP() << "backend not built: " << kBackend;
        const struct passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "no account 'nobody' on this machine";
        // Copied at once, because getpwnam answers with static storage that a later lookup may
        // overwrite.
        m_user = nobody->pw_name;
        m_uid = nobody->pw_uid;
    }
    // A job id no other test process uses.
    static std::string Job(int n) { return std::to_string(n) + std::to_string(::getpid()); }
    void TearDown() override
    {
        for (const std::string& path : m_cleanup)
            ::unlink(path.c_str());
    }
    std::string SpoolPath(const std::string& user, const std::string& job) const
    {
        return m_spool.Path() + user + "/" + job + ".ps";
    }
    // Passes "corvpcr3:/" as argv[0], where CUPS puts the device URI, so `args` starts with the
    // job id. `options` is taken by value: the spool variable added here does not reach the
    // caller's copy.
    RunResult Run(const std::vector<std::string>& args, RunOptions options = {})
    {
        std::vector<std::string> argv{"corvpcr3:/"};
        argv.insert(argv.end(), args.begin(), args.end());
        options.env.push_back(kSpoolVariable + m_spool.Path());
        return RunProgram(kBackend, argv, options);
    }

    std::string m_user;
    uid_t m_uid = 0;
    std::vector<std::string> m_cleanup;
    // Googletest builds a new fixture for each test, so each one starts with a spool folder of its
    // own and may check that it is still empty.
    Corvanta::TestSupport::ScratchDir m_spool{"/tmp", "corvspool."};
};

TEST_F(BackendProgramTest, WrongNumberOfArgumentsIsRefused)
{
    // These are argc values, argv[0] included. Left out are 1, which asks for the device listing,
    // and 6 and 7, a job without and with a file argument.
    for (std::size_t count : {2, 3, 4, 5, 8}) {
        std::vector<std::string> args{Job(1), m_user, "title", "1", "", "/dev/null", "extra"};
        // One less than argc, as Run adds argv[0]: count 2 keeps only the job id, count 8 keeps
        // all seven strings.
        args.resize(count - 1);
        const RunResult result = Run(args);
        EXPECT_EQ(5, result.status) << count;
        EXPECT_NE(std::string::npos,
                  result.err.find("DEBUG: Usage: corvpcr3 job-id user title copies options [file]\n"))
            << result.err;
        EXPECT_EQ("", result.out);
    }
    EXPECT_NE(0, ::access(SpoolPath(m_user, Job(1)).c_str(), F_OK));
}

TEST_F(BackendProgramTest, LogsEveryArgument)
{
    // Two arguments are too few for a job, yet the log has to show them: arguments are logged even
    // when the call is then refused.
    const RunResult result = Run({"1", m_user});
    // The process identifier right-aligned in five columns, then one line per argument.
    EXPECT_TRUE(std::regex_search(result.err, std::regex("^DEBUG: ------ [ 0-9]{4}[0-9]+ ------\n"))) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("DEBUG: arg[0] = corvpcr3:/\n"));
    EXPECT_NE(std::string::npos, result.err.find("DEBUG: arg[2] = " + m_user + "\n"));
}

TEST_F(BackendProgramTest, RefusedUserOrJobIdCreatesNothing)
{
    const std::string noAccount = "corvtest-nouser-" + std::to_string(::getpid());
    struct Case {
        // Each row has one bad value beside a good one, so a refusal can only come from the value
        // named in `what`.
        const char* what;
        std::string job, user;
    } cases[] = {
        {"user name with a slash", Job(1), m_user + "/../" + m_user},
        {"user without an account", Job(2), noAccount},
        {"job id that is no number", "3x", m_user},
        {"job id with a leading zero", "03", m_user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult result = Run({c.job, c.user, "t", "1", ""}, WithInput("%!PS\n"));
        EXPECT_EQ(5, result.status);
        EXPECT_NE(std::string::npos, result.err.find("CRIT: ")) << result.err;
        EXPECT_EQ(std::string::npos, result.err.find("Spooling to")) << result.err;
        // Checks the whole spool folder, not one path, so that a user's folder left behind by a
        // refused job is noticed too.
        EXPECT_TRUE(std::filesystem::is_empty(m_spool.Path()));
    }
}

// A file under the spool name (only root and the user can make one in the
// user's folder) fails the job and stays as it is.
TEST_F(BackendProgramTest, ExistingSpoolNameFailsAndKeepsTheFile)
{
    const std::string path = SpoolPath(m_user, Job(17));
    ASSERT_TRUE(std::filesystem::create_directory(m_spool.Path() + m_user));
    // Gives the folder the owner it has when the backend makes it, so the job fails on the file
    // and not on a folder of root's.
    ASSERT_EQ(0, ::chown((m_spool.Path() + m_user).c_str(), m_uid, 0));
    std::ofstream(path) << "first job";
    const RunResult result = Run({Job(17), m_user, "t", "1", ""}, WithInput("%!PS\nsecond job\n"));
    EXPECT_EQ(5, result.status);
    // 17 is EEXIST on Linux: the open has to fail because the name is taken, and the log must say
    // so with the path.
    EXPECT_NE(std::string::npos, result.err.find("CRIT: open() errno: 17 [" + path + "]\n")) << result.err;
    EXPECT_EQ("first job", ReadFile(path));
}

TEST_F(BackendProgramTest, SpoolsEveryDocumentFromStandardInput)
{
    // The length is given because the text holds NUL bytes; without it the string would end after
    // "bytes". 5 + 1 + 4 + 1 + 3 + 1 makes 15.
    const std::string nul("bytes\0with\0NUL\n", 15);
    const std::string longLine(20000, 'q');
    const std::string first = "%!PS-Adobe-3.0\n" + nul + longLine + "\n%%EOF\n";
    // A second document, then a printer-control trailer: the backend
    // reads it all, so the filter before it sees no broken pipe.
    const std::string second = "%!PS-Adobe-3.0\nsecond\n%%EOF\n";
    std::string trailer = "\x1b%-12345X@PJL EOJ\n";
    // Grows the trailer to at least 3 MiB, far beyond what a pipe holds by default, so a backend
    // that stopped reading at the last document could not go unnoticed.
    while (trailer.size() < (3u << 20))
        trailer += "@PJL COMMENT printer-control trailer\n";
    const std::string path = SpoolPath(m_user, Job(23));
    const RunResult result =
        Run({Job(23), m_user, "Title\r\nline", "3", "opt=1"}, WithInput(first + second + trailer));
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_TRUE(result.inputConsumed);
    // The title comment goes in after the first line of the first document only. Carriage return
    // and line feed each become a space, hence two spaces in "Title  line". The second document
    // follows unchanged and the trailer is dropped.
    EXPECT_TRUE(SameBytes("%!PS-Adobe-3.0\n%%Corv: Title  line\n" + nul + longLine + "\n%%EOF\n" + second,
                          ReadFile(path)));
    struct stat folder {};
    ASSERT_EQ(0, ::lstat((m_spool.Path() + m_user).c_str(), &folder));
    // The mask 07777 takes in the set-id and sticky bits as well, so none of them may be set
    // either.
    EXPECT_EQ(0700u, folder.st_mode & 07777);
    EXPECT_EQ(m_uid, folder.st_uid);
    struct stat info {};
    ASSERT_EQ(0, ::lstat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(m_uid, info.st_uid);
    for (const char* line : {"DEBUG: Reading from: stdin\n", "DEBUG: Spooling finished\n"})
        EXPECT_NE(std::string::npos, result.err.find(line)) << line << "\n" << result.err;
    EXPECT_NE(std::string::npos, result.err.find("DEBUG: Spooling to \"" + path + "\" started\n"));
    EXPECT_NE(std::string::npos, result.err.find("DEBUG: Spooled: " + path + "\n"));
    // Every log line carries a CUPS message prefix, whatever the title held.
    std::size_t start = 0;
    while (start < result.err.size()) {
        const std::size_t end = result.err.find('\n', start);
        // Has to stop the test: with npos, `end + 1` wraps to 0 and the loop would start over
        // without end.
        ASSERT_NE(std::string::npos, end) << "unterminated log line";
        const std::string line = result.err.substr(start, end - start);
        EXPECT_TRUE(line.rfind("DEBUG: ", 0) == 0 || line.rfind("CRIT: ", 0) == 0) << line;
        start = end + 1;
    }
}

TEST_F(BackendProgramTest, SpoolsFromTheFileArgumentAndHandsOverToTheUser)
{
    // An array, not a pointer to a literal, because mkstemp writes the chosen name into it.
    char name[] = "/tmp/corvjob.XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string data = "%!PS\nfrom the file\n";
    ASSERT_EQ(static_cast<ssize_t>(data.size()), ::write(fd, data.data(), data.size()));
    ::close(fd);
    m_cleanup.push_back(name);
    const std::string job = Job(9);
    const std::string path = SpoolPath("nobody", job);
    // Standard input carries a different document, so the expected content below proves that the
    // file argument wins over it.
    const RunResult result = Run({job, "nobody", "T", "1", "", name}, WithInput("%!PS\nfrom stdin\n"));
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ("%!PS\n%%Corv: T\nfrom the file\n", ReadFile(path));
    EXPECT_NE(std::string::npos, result.err.find(std::string("DEBUG: Reading from: ") + name + "\n"));
    EXPECT_NE(std::string::npos, result.err.find("DEBUG: Spool file owner changed successfuly to nobody\n"));
    struct stat info {};
    ASSERT_EQ(0, ::lstat(path.c_str(), &info));
    EXPECT_EQ(m_uid, info.st_uid);
    // Only the owner changes hands; the group stays the one the backend inherited from this
    // process.
    EXPECT_EQ(::getegid(), info.st_gid);
    EXPECT_EQ(0600u, info.st_mode & 07777);

    // A job file that cannot be opened is not read from.
    const RunResult missing = Run({job + "1", "nobody", "T", "1", "", std::string(name) + ".missing"});
    EXPECT_EQ(5, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("CRIT: ")) << missing.err;
    EXPECT_NE(0, ::access(SpoolPath("nobody", job + "1").c_str(), F_OK));
}

// Forks by hand instead of using Run, because the signal must arrive while the backend is still
// waiting for input.
TEST_F(BackendProgramTest, CancelledJobLeavesNoSpoolFile)
{
    const std::string job = Job(41);
    const std::string path = SpoolPath(m_user, job);
    std::string spoolVariable = kSpoolVariable + m_spool.Path();
    char* const environment[] = {spoolVariable.data(), nullptr};
    int in[2];
    // Close-on-exec keeps both original ends out of the backend; the copy dup2 makes as its
    // standard input does not carry the flag and survives the exec.
    ASSERT_EQ(0, ::pipe2(in, O_CLOEXEC));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execle(kBackend.c_str(), "corvpcr3:/", job.c_str(), m_user.c_str(), "t", "1", "", static_cast<char*>(nullptr),
                 environment);
        ::_exit(127);
    }
    ::close(in[0]);
    const std::string partial = "%!PS\npartial\n";
    EXPECT_EQ(static_cast<ssize_t>(partial.size()), ::write(in[1], partial.data(), partial.size()));
    // Wait until the backend has written what it got and waits for more.
    const std::size_t written = partial.size() + std::string("%%Corv: t\n").size();
    struct stat info {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    // Polls until the size is exactly right, since a signal sent earlier could arrive before there
    // is any file to remove. Running into the deadline ends the loop, and the size check after it
    // reports the failure.
    while (!(::stat(path.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) == written) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(written, static_cast<std::size_t>(info.st_size));
    // Write-only for its owner while the job runs; a finished spool file has mode 0600, as the
    // tests above check.
    EXPECT_EQ(0200u, info.st_mode & 07777); // nobody may read it yet

    // The scheduler ends a cancelled job's backend with SIGTERM.
    ::kill(pid, SIGTERM);
    int status = 0;
    // The write end stays open until the backend has ended. Closing it earlier would look like the
    // end of the job, and the backend could finish normally instead of being cancelled.
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ::close(in[1]);
    // A backend killed by the signal's default action would fail here: it has to catch SIGTERM,
    // clean up and exit by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(5, WEXITSTATUS(status));
    EXPECT_NE(0, ::access(path.c_str(), F_OK));
}

// Started with standard error closed, the backend's log lines go nowhere:
// never into the spool file, which would otherwise take descriptor 2.
TEST_F(BackendProgramTest, ClosedStandardDescriptorsNeverReachTheSpoolFile)
{
    const std::string job = Job(43);
    const std::string path = SpoolPath(m_user, job);
    std::string spoolVariable = kSpoolVariable + m_spool.Path();
    char* const environment[] = {spoolVariable.data(), nullptr};
    const std::string data = "%!PS\nbody\n%%EOF\n";
    int in[2];
    ASSERT_EQ(0, ::pipe2(in, O_CLOEXEC));
    // Written before there is a reader, which does not block because these 16 bytes fit in the
    // pipe's buffer. With the write end then closed, the backend reads them and meets the end of
    // input.
    ASSERT_EQ(static_cast<ssize_t>(data.size()), ::write(in[1], data.data(), data.size()));
    ::close(in[1]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::close(STDERR_FILENO);
        ::execle(kBackend.c_str(), "corvpcr3:/", job.c_str(), m_user.c_str(), "t", "1", "", static_cast<char*>(nullptr),
                 environment);
        ::_exit(127);
    }
    ::close(in[0]);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // An exact comparison, so a single log line that strayed into the file would show.
    EXPECT_TRUE(SameBytes("%!PS\n%%Corv: t\nbody\n%%EOF\n", ReadFile(path)));
}

// Needs no root: as root it drops to "nobody", otherwise it runs as it is.
TEST(BackendWithoutRoot, NothingHappens)
{
    if (::access(kBackend.c_str(), X_OK) != 0)
        GTEST_SKIP() << "backend not built: " << kBackend;
    RunOptions options = WithInput("%!PS\n");
    // Names a socket that does not exist, so the run cannot reach a real scheduler on the machine.
    options.env = {"CUPS_SERVER=/nonexistent/corvpcr3-test.sock"};
    std::string program = kBackend;
    std::string dir;
    if (::geteuid() == 0) {
        const struct passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "no account 'nobody' to drop to";
        // A copy the other user can surely reach, whatever the build folder's modes.
        char name[] = "/tmp/corvnoroot.XXXXXX";
        // mkdtemp makes the folder with mode 0700, which would shut "nobody" out; the chmod after
        // it opens the way to the copy.
        ASSERT_NE(nullptr, ::mkdtemp(name));
        dir = name;
        ::chmod(name, 0755);
        program = dir + "/corvpcr3";
        std::filesystem::copy_file(kBackend, program);
        ::chmod(program.c_str(), 0755);
        options.uid = nobody->pw_uid;
        options.gid = nobody->pw_gid;
    }
    // A user without an account: the expected last line shows that missing root rights, not the
    // unknown name, end the run.
    const std::string user = "corvtest-noroot-" + std::to_string(::getpid());
    // Covers both ways the program is called: without arguments for the device listing, and with a
    // whole job.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{"corvpcr3"}, std::vector<std::string>{"corvpcr3:/", "31", user, "t", "1", ""}}) {
        const RunResult result = RunProgram(program, argv, options);
        EXPECT_EQ(5, result.status) << result.err;
        EXPECT_EQ("", result.out);
        const std::string must = "CRIT: Must be root\n";
        // Guards the subtraction below, which would wrap around for a log shorter than the
        // message. Only the end is compared, as other log lines may come first.
        ASSERT_GE(result.err.size(), must.size());
        EXPECT_EQ(must, result.err.substr(result.err.size() - must.size())) << result.err;
        EXPECT_EQ(std::string::npos, result.err.find("Spooling")) << result.err;
    }
    // Empty unless the test ran as root and made a copy.
    if (!dir.empty())
        std::filesystem::remove_all(dir);
}

TEST_F(BackendProgramTest, DeviceListingWithoutQueueIsEmpty)
{
    RunOptions options;
    options.env = {"CUPS_SERVER=/nonexistent/corvpcr3-test.sock"};
    // Calls RunProgram directly, because Run would put the device URI in argv[0] and add a spool
    // folder that a listing has no use for.
    const RunResult result = RunProgram(kBackend, {"corvpcr3"}, options);
    EXPECT_EQ(5, result.status);
    EXPECT_EQ("", result.out);
}

} // namespace
