#pragma once
// A counting hook on the test program's own operator new, for the tests
// that make memory run out at each step of a piece of work. Armed on one
// thread, the n-th allocation of that thread from then on fails with
// std::bad_alloc, as an allocation fails when the system has no memory left;
// the allocations after it succeed again. Other threads are never failed.
// The hook replaces the global operator new and delete of the test program
// (over malloc and free, so that AddressSanitizer still checks every block),
// and works alike in the release and the sanitizer builds.

#include <cstdint>
#include <functional>

namespace CorvantaTest {

class AllocationFailure {
public:
    // Fails the `nth` allocation of this thread (1: the next one).
    explicit AllocationFailure(std::uint64_t nth);
    // Disarms the hook.
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // Whether the armed allocation was reached and failed.
    bool Failed() const;
};

// How many allocations `action` makes on this thread.
std::uint64_t CountAllocations(const std::function<void()>& action);

} // namespace CorvantaTest
