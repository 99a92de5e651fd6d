#pragma once
// Working storage kept by each thread from one use to the next, so that an
// operation run again and again does not allocate its buffers anew.
//
// A thread_scratch<T> holds the thread's T, emptied by T::clear(), while no
// other use holds it; a use that starts while it is held (an operation that
// calls itself through its sources) gets a T of its own. A T whose
// oversized() answers true after a use is replaced by a new one, so that a
// large operation leaves nothing behind for the thread's life.

#include <memory>

namespace agg {

template <class T> class thread_scratch {
public:
    thread_scratch()
    {
        slot& s = thread_slot();
        if (s.busy) {
            m_own = std::make_unique<T>();
            m_scratch = m_own.get();
            return;
        }
        s.busy = true;
        m_scratch = &s.scratch;
        m_scratch->clear();
    }
    ~thread_scratch()
    {
        if (m_own)
            return;
        if (m_scratch->oversized())
            *m_scratch = T();
        thread_slot().busy = false;
    }
    thread_scratch(const thread_scratch&) = delete;
    thread_scratch& operator=(const thread_scratch&) = delete;

    T& operator*() { return *m_scratch; }
    T* operator->() { return m_scratch; }

private:
    struct slot {
        T scratch;
        bool busy = false;
    };
    static slot& thread_slot()
    {
        static thread_local slot s;
        return s;
    }

    std::unique_ptr<T> m_own;
    T* m_scratch = nullptr;
};

} // namespace agg
