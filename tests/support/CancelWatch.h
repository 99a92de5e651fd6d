#pragma once
// The cancel of a test-support program's run, as a user's Cancel: raised
// when SIGTERM, SIGINT or SIGHUP comes, or a given number of milliseconds
// after the watch was made. The signals are blocked in the thread that
// makes the watch, and so in every thread it starts afterwards: make it
// before any other thread. They are waited for on a thread of the watch's
// own, which calls `raised` (from that thread) once, when the cancel is
// raised; never once the watch is being destroyed.

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <functional>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace Corvanta {
namespace TestTools {

class CancelWatch {
public:
    // `afterMs` below 0: no deadline.
    explicit CancelWatch(long afterMs = -1, std::function<void()> raised = {})
        : m_afterMs(afterMs), m_raised(std::move(raised))
    {
        sigemptyset(&m_signals);
        for (int number : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&m_signals, number);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
        try {
            m_thread = std::thread([this] { Watch(); });
        } catch (const std::exception&) {
            // No thread (no memory for its stack): the signals end the
            // run as they would without a watch.
            pthread_sigmask(SIG_UNBLOCK, &m_signals, nullptr);
        }
    }
    ~CancelWatch()
    {
        if (!m_thread.joinable())
            return;
        // Woken at once rather than at its next wait's end, so that a
        // short run does not end up to a wait later than its work.
        m_stop = true;
        pthread_kill(m_thread.native_handle(), SIGHUP);
        m_thread.join();
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

    bool Requested() const { return m_requested; }

private:
    void Watch()
    {
        const auto start = std::chrono::steady_clock::now();
        while (!m_stop) {
            const timespec wait{0, 10 * 1000 * 1000};
            bool now = sigtimedwait(&m_signals, nullptr, &wait) > 0;
            if (m_stop)
                break;
            now = now ||
                  (m_afterMs >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_afterMs));
            if (now && !m_requested) {
                m_requested = true;
                if (m_raised)
                    m_raised();
            }
        }
    }

    long m_afterMs;
    std::function<void()> m_raised;
    sigset_t m_signals;
    std::atomic<bool> m_requested{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace TestTools
} // namespace Corvanta
