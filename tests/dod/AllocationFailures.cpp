// The test program's replaceable operator new and delete, with the
// AllocationFailure hook (see AllocationFailures.h).

#include "AllocationFailures.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: allocations left before the failing one (0: disarmed), whether
// it failed, and whether allocations are being counted, with their count.
thread_local std::uint64_t t_left = 0;
thread_local bool t_failed = false;
thread_local bool t_counting = false;
thread_local std::uint64_t t_count = 0;

// The count goes up before the failure check, so an allocation that is made to fail is still
// counted.
void* Allocate(std::size_t size)
{
    if (t_counting)
        ++t_count;
    // The test for zero comes first, so a disarmed counter is never decremented and cannot wrap
    // around. Armed with 3, two calls pass and the third brings the counter to 0 and throws; the 0
    // then leaves the hook disarmed.
    if (t_left != 0 && --t_left == 0) {
        t_failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which the next check would take for exhausted memory, so an empty
    // request asks for one byte.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An armed failure must become null here, since an exception leaving a noexcept function ends
    // the program.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace CorvantaTest {

AllocationFailure::AllocationFailure(std::uint64_t nth)
{
    // The flag outlives the object on its thread, so an earlier failure has to be cleared.
    t_failed = false;
    t_left = nth;
}

AllocationFailure::~AllocationFailure()
{
    // Needed when the work made fewer than `nth` allocations.
    t_left = 0;
}

bool AllocationFailure::Failed() const
{
    return t_failed;
}

std::uint64_t CountAllocations(const std::function<void()>& action)
{
    t_count = 0;
    t_counting = true;
    try {
        action();
    } catch (...) {
        // Without this, counting would stay on after an action that throws.
        t_counting = false;
        throw;
    }
    t_counting = false;
    return t_count;
}

} // namespace CorvantaTest
