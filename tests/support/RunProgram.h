#pragma once
// Runs an outside program from an argument vector (no shell) and collects its
// standard output and exit status, for tests that check our files with
// independent tools. (support/ProcessRunner.h is the fuller runner the
// backend protocol needs: input, environment, user, time limit.)

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace TestTools {

struct Result {
    bool started = false;
    int status = -1;
    std::string output;
};

// Where the program's standard error goes: into `output` with its standard
// output, or to ours, untouched (for output a test parses).
enum class ErrorOutput { Collected, Passed };

inline bool HaveProgram(const std::string& name)
{
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Started with posix_spawn rather than fork: the sanitized test programs are
// large, and copying their page tables for every run dominated the tests that
// call outside tools often.
inline Result Run(const std::vector<std::string>& args, ErrorOutput errors = ErrorOutput::Collected)
{
    Result r;
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (errors == ErrorOutput::Collected)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        // Same answer as a shell gives for a program it cannot run.
        close(fds[0]);
        r.started = true;
        r.status = 127;
        return r;
    }
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        r.output.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.started = true;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The first of `programs` that is not installed, "" when all are.
inline std::string MissingProgram(const std::vector<std::string>& programs)
{
    for (const std::string& program : programs)
        if (!HaveProgram(program))
            return program;
    return "";
}

// The page count pdfinfo gives for `pdf`; 0 when it gives none.
inline unsigned PdfPageCount(const std::string& pdf)
{
    const std::string info = "\n" + Run({"pdfinfo", pdf}).output;
    const std::size_t at = info.find("\nPages:");
    return at == std::string::npos ? 0 : unsigned(std::strtoul(info.c_str() + at + 7, nullptr, 10));
}

} // namespace TestTools
