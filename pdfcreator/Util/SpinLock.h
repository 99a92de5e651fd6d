#pragma once
// The engine's start counts and its temporary-file naming are guarded by spin
// locks: nothing is done under them but counting, short copies and, once per
// start, the set-up of the temporary folder, so waiting by yielding is cheaper
// than a mutex would be, and the lock needs no construction order.

#include <atomic>
#include <sched.h>

namespace Corvanta {
namespace PCR {

// A word taken by changing it from 0 to 1 in one compare-and-swap, yielding
// the processor between attempts, and given back by changing it from 1 to 0.
// Meets the standard's Lockable requirements, for std::lock_guard.
class SpinLock {
public:
    void lock()
    {
        int expected = 0;
        while (!m_word.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
            expected = 0;
            ::sched_yield();
        }
    }
    bool try_lock()
    {
        int expected = 0;
        return m_word.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock()
    {
        int expected = 1;
        m_word.compare_exchange_strong(expected, 0, std::memory_order_release, std::memory_order_relaxed);
    }

private:
    std::atomic<int> m_word{0};
};

} // namespace PCR
} // namespace Corvanta
