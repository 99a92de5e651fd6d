#pragma once
// A flag one thread raises and another polls: the abort signal of a page
// render. Signal and IsSignalled may be called from any thread; the render
// only reads it.

#include <memory>
#include <mutex>

namespace Corvanta {
namespace DOD {

class Event {
public:
    using Ptr = std::shared_ptr<Event>;

    bool IsSignalled() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_signalled;
    }
    void Signal()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_signalled = true;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_signalled = false;
    }

private:
    mutable std::mutex m_lock;
    bool m_signalled = false;
};

} // namespace DOD
} // namespace Corvanta
