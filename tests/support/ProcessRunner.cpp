/*
 * Starts a program by fork and execve, feeds its input and collects both outputs in one poll loop,
 * then reaps it and turns its end into a status. Arguments and environment are prepared before the
 * fork, so the child just sets up its descriptors, changes user if asked and executes. The time
 * limit covers the loop, and running over it kills the child. FindProgram supplies the path
 * RunProgram needs, as execve does not search PATH.
 */
#include "support/ProcessRunner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Corvanta {
namespace TestSupport {

namespace {
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // The "=" is part of the comparison, so an extra "HOME=/x" replaces HOME but leaves
        // HOME_DIR alone.
        for (const std::string& e : extra)
            if (e.compare(0, name.size() + 1, name + "=") == 0)
                replaced = true;
        if (!replaced)
            result.push_back(text);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// The result points into `texts`, which must outlive it unchanged. execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}
} // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& argv, const RunOptions& options)
{
    // Writing to a program that has closed its input then fails with EPIPE and does not end the
    // test.
    std::signal(SIGPIPE, SIG_IGN);
    RunResult result;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    // Close-on-exec keeps the spare pipe ends out of the program. Holding the write end of its own
    // input, it would never see the end of that input.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (options.uid) {
            // The uid goes last, because without root's rights the groups could no longer be
            // changed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 || ::setuid(*options.uid) != 0)
                ::_exit(126);
        }
        ::execve(program.c_str(), argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    // A blocking write could hang on a full pipe while the program itself waits for its output to
    // be read.
    int inFd = in[1];
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    std::size_t inputDone = 0;
    if (options.input.empty()) {
        ::close(inFd);
        inFd = -1;
        result.inputConsumed = true;
    }
    int outFd = out[0], errFd = err[0];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    bool timedOut = false;
    while (outFd >= 0 || errFd >= 0 || inFd >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // poll skips negative descriptors and clears their revents, so closed streams can keep
        // their places.
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? outFd : errFd;
            if (fd < 0 || !fds[i].revents)
                continue;
            char buffer[65536];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0)
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR) {
                ::close(fd);
                fd = -1;
            }
        }
        if (inFd >= 0 && fds[2].revents) {
            const ssize_t put = ::write(inFd, options.input.data() + inputDone, options.input.size() - inputDone);
            if (put > 0)
                inputDone += static_cast<std::size_t>(put);
            // A full pipe or an interruption just means another round. If the program closes its
            // input early, the write error ends feeding with inputConsumed false.
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || inputDone == options.input.size()) {
                result.inputConsumed = inputDone == options.input.size();
                ::close(inFd);
                inFd = -1;
            }
        }
    }
    for (int fd : {inFd, outFd, errFd})
        if (fd >= 0)
            ::close(fd);
    // The kill must precede the wait, which would otherwise last as long as the program does.
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested first, since the kill above would otherwise show as 128 + 9 = 137.
    if (timedOut)
        result.status = -1;
    else if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.status = 128 + WTERMSIG(status);
    return result;
}

std::optional<std::string> FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? std::optional<std::string>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // Tools such as cupsd and useradd often live in these folders, which an ordinary PATH may
    // lack.
    dirs += ":/usr/sbin:/sbin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // The last entry has no colon, so its end is cut to the length. For
        // "/usr/bin:/bin:/usr/sbin:/sbin" the ends are 8, 13, 23 and 29, and a start of 30 then
        // stops the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace TestSupport
} // namespace Corvanta
