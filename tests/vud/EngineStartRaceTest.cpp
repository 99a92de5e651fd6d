// Starting the engines in many conversion programs at once, as a user does
// who converts one file to several formats while the machine is busy: each
// start makes the per-user temporary folder levels that all runs share and
// removes what ended runs left, while the others do the same. And a program
// whose file is replaced while it starts (a rebuild of the build tree, an
// upgrade of the package) still starts.

#include "platform/System/Process.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Corvanta;
using TestSupport::ScratchDir;

namespace {

// The environment of this process with TMPDIR set to `temp`.
std::vector<std::string> EnvironmentWithTemp(const std::string& temp)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
            env.emplace_back(*entry);
    env.push_back("TMPDIR=" + temp);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `program` with `args` and TMPDIR `temp`, standard output and error
// into `log`; the process id, or -1.
pid_t Start(const std::string& program, std::vector<std::string> args, const std::string& temp,
            const std::string& log)
{
    std::vector<std::string> env = EnvironmentWithTemp(temp);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string UserLevel()
{
    std::string user;
    Corvanta::Platform::GetEffectiveUserName(user);
    return "Corvanta Software (" + user + ")";
}

// The names in `dir` that begin with `start`.
std::vector<std::string> NamesStartingWith(const std::string& dir, const std::string& start)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(dir, ignored), end; !ignored && it != end; it.increment(ignored)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, start.size(), start) == 0)
            names.push_back(name);
    }
    return names;
}

constexpr int kRuns = 8;

} // namespace

// Many conversions start at once in a TMPDIR of their own: first with no
// folder levels there yet (every start makes them at the same moment), then
// with what ended runs left in the engines' folders and a run that holds its
// lock file (one still setting up, or seen through another process-id
// namespace), so that every start's clean-up runs beside the others' starts.
// Every conversion succeeds, what ended runs left goes, the holding run's
// entries stay, and no run leaves anything of its own.
TEST(EngineStart, ManyConversionsStartingAtOnceAllStart)
{
    ScratchDir scratch;
    const std::string temp = scratch / "tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    TestSupport::WriteFile(scratch / "in.txt", "Every start succeeds.\n");
    const std::string vudDir = temp + "/" + UserLevel() + "/VUD/8.0/";
    const std::string dodDir = temp + "/" + UserLevel() + "/DOD/1.0/";

    const std::string endedHex = TestSupport::ProcessIdHex(TestSupport::EndedProcessId());
    const std::string holdingHex = TestSupport::ProcessIdHex(TestSupport::EndedProcessId());
    int holder = -1;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            for (const std::string& dir : {vudDir, dodDir}) {
                const std::string start = dir == vudDir ? "vud" : "dod";
                TestSupport::WriteFile(dir + start + endedHex + "_img00000001.png", "x");
                TestSupport::WriteFile(dir + start + endedHex + "_.lock", "");
                TestSupport::WriteFile(dir + start + holdingHex + "_img00000002.png", "x");
            }
            holder = ::open((vudDir + "vud" + holdingHex + "_.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        std::vector<pid_t> pids;
        for (int i = 0; i < kRuns; ++i) {
            const std::string out = scratch / ("out" + std::to_string(round) + "-" + std::to_string(i) + ".txt");
            const pid_t pid = Start(VUDCONVERT_PATH, {"vudconvert", "txt", scratch / "in.txt", out}, temp,
                                    scratch / ("log" + std::to_string(round) + "-" + std::to_string(i)));
            ASSERT_GT(pid, 0);
            pids.push_back(pid);
        }
        for (int i = 0; i < kRuns; ++i) {
            const std::string tag = std::to_string(round) + "-" + std::to_string(i);
            EXPECT_EQ(ExitStatus(pids[i]), 0) << "round " << round << ", run " << i << ": "
                                              << TestSupport::ReadFile(scratch / ("log" + tag));
            EXPECT_NE(TestSupport::ReadFile(scratch / ("out" + tag + ".txt")).find("Every start succeeds."),
                      std::string::npos)
                << tag;
        }
        // Each run removed its own entries, its lock file with them.
        for (const std::string& dir : {vudDir, dodDir})
            for (pid_t pid : pids)
                EXPECT_TRUE(NamesStartingWith(dir, (dir == vudDir ? "vud" : "dod") + TestSupport::ProcessIdHex(pid))
                                .empty())
                    << dir << " " << pid;
    }
    for (const std::string& start : {std::string("vud"), std::string("dod")}) {
        const std::string& dir = start == "vud" ? vudDir : dodDir;
        EXPECT_TRUE(NamesStartingWith(dir, start + endedHex).empty()) << dir;
        // The holding run keeps its entry (and, in the engine's folder, its
        // lock file); in the PDF library's folder it holds none, and its id
        // names no process: its entry there went.
        EXPECT_EQ(NamesStartingWith(dir, start + holdingHex).size(), start == "vud" ? 2u : 0u) << dir;
    }
    ::close(holder);
}

// The program's file is removed after the program has started and before
// its engines start, as a rebuild or an upgrade does: the engine's module
// folder is the folder the program ran from, and the conversion goes on.
TEST(EngineStart, ProgramReplacedWhileItStartsStillStarts)
{
    ScratchDir scratch(std::string(VUDCONVERT_PATH).substr(0, std::string(VUDCONVERT_PATH).rfind('/')),
                       "start-race-");
    const std::string temp = scratch / "tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    TestSupport::WriteFile(scratch / "in.txt", "Started from a removed file.\n");
    // A second name of the program, in the same file system, that can go
    // while the program runs.
    const std::string program = scratch / "vudconvert";
    if (::link(VUDCONVERT_PATH, program.c_str()) != 0)
        GTEST_SKIP() << "no second name for the program: " << std::strerror(errno);

    std::vector<std::string> args = {"vudconvert", "txt", scratch / "in.txt", scratch / "out.txt"};
    std::vector<std::string> env = EnvironmentWithTemp(temp);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const int log = ::open((scratch / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(log, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stopped by the system right after the new program is loaded.
        ::dup2(log, 1);
        ::dup2(log, 2);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(log);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (!WIFSTOPPED(status)) {
        GTEST_SKIP() << "the program could not be traced (" << status << ")";
    }
    EXPECT_EQ(::unlink(program.c_str()), 0);
    ASSERT_EQ(::ptrace(PTRACE_DETACH, child, nullptr, nullptr), 0);
    EXPECT_EQ(ExitStatus(child), 0) << TestSupport::ReadFile(scratch / "log");
    EXPECT_NE(TestSupport::ReadFile(scratch / "out.txt").find("Started from a removed file."), std::string::npos);
}
