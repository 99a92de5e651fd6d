#pragma once
// Something that can be locked for exclusive use, recursively by the thread
// that holds it; every Lock is matched by one Unlock.

namespace Corvanta {
namespace KWB {

class Lockable {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~Lockable() = default;
};

// Holds a Lockable for the life of the scope; a null one is not locked.
class ScopedLock {
public:
    explicit ScopedLock(Lockable* lockable) : m_lockable(lockable)
    {
        if (m_lockable)
            m_lockable->Lock();
    }
    ~ScopedLock()
    {
        if (m_lockable)
            m_lockable->Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable* m_lockable;
};

} // namespace KWB
} // namespace Corvanta
