#pragma once
// Running code in a child process that the test traces system call by
// system call, so that the test can act at one chosen step of it (make a
// file, run a concurrent save or conversion) while the child waits there:
// an interleaving of two processes that is the same in every run, with no
// timing involved. x86-64 only (the registers are read by name).

#if defined(__x86_64__)

#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace Corvanta {
namespace TestSupport {

// What a child process that could not be traced exits with.
constexpr int kCannotTrace = 77;

// One stop of the traced child: at a system call's entry or on its return.
class SyscallStop {
public:
    SyscallStop(pid_t pid, user_regs_struct& regs, bool onReturn) : m_pid(pid), m_regs(regs), m_onReturn(onReturn) {}

    bool OnReturn() const { return m_onReturn; }
    unsigned long long Number() const { return m_regs.orig_rax; }
    // The call's result (on return): a negative error number on failure.
    long long Result() const { return static_cast<long long>(m_regs.rax); }
    unsigned long long Arg(int i) const
    {
        switch (i) {
        case 0:
            return m_regs.rdi;
        case 1:
            return m_regs.rsi;
        case 2:
            return m_regs.rdx;
        case 3:
            return m_regs.r10;
        case 4:
            return m_regs.r8;
        default:
            return m_regs.r9;
        }
    }
    // The text the child's argument `i` points to.
    std::string StringArg(int i) const
    {
        std::string text;
        unsigned long long address = Arg(i);
        while (text.size() < 4096) {
            errno = 0;
            const long word = ::ptrace(PTRACE_PEEKDATA, m_pid, reinterpret_cast<void*>(address), nullptr);
            if (errno != 0)
                break;
            const char* bytes = reinterpret_cast<const char*>(&word);
            for (std::size_t k = 0; k < sizeof word; ++k) {
                if (bytes[k] == '\0')
                    return text;
                text += bytes[k];
            }
            address += sizeof word;
        }
        return text;
    }
    // Makes the call fail with `error` without running it: at its entry
    // the call is turned into none, and its result is set on return.
    void FailWith(int error)
    {
        m_regs.orig_rax = static_cast<unsigned long long>(-1);
        ::ptrace(PTRACE_SETREGS, m_pid, nullptr, &m_regs);
        m_failWith = error;
    }
    int PendingFailure() const { return m_failWith; }

private:
    pid_t m_pid;
    user_regs_struct& m_regs;
    bool m_onReturn;
    int m_failWith = 0;
};

// Runs `body` in a child process and calls `onStop` at every entry to and
// return from a system call of it until `onStop` answers true; from then on
// the child runs untraced. The child's exit status (what `body` returned;
// 100 for an exception out of it), or -1 when it did not exit; kCannotTrace
// when it could not be traced.
inline int RunTraced(const std::function<int()>& body, const std::function<bool(SyscallStop&)>& onStop)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(kCannotTrace);
        ::raise(SIGSTOP);
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    if (pid < 0)
        return kCannotTrace;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return kCannotTrace;
    if (!WIFSTOPPED(status))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int pending = 0;
    int failWith = 0;
    bool finished = false;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pending))) != 0)
            break;
        pending = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return -1;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pending = WSTOPSIG(status);
            continue;
        }
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        // At a call's entry its result register holds -ENOSYS.
        const bool onReturn = static_cast<long long>(regs.rax) != -ENOSYS || failWith != 0;
        if (onReturn && failWith != 0) {
            regs.rax = static_cast<unsigned long long>(-static_cast<long long>(failWith));
            ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
            failWith = 0;
        } else {
            SyscallStop stop(pid, regs, onReturn);
            finished = onStop(stop);
            failWith = stop.PendingFailure();
        }
        if (finished && failWith == 0) {
            ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
            break;
        }
    }
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport
} // namespace Corvanta

#endif
