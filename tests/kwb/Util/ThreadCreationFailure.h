#pragma once
// Threads the system refuses to make, for the tests of what a caller does
// when its worker thread cannot be started. While a ThreadCreationFailure
// lives, every thread asked for on the thread that made it is refused as the
// system refuses one when no memory is left for its stack or no thread is
// left (pthread_create returns EAGAIN): QThread::start then neither runs
// nor finishes the thread and only prints its warning. Threads asked for on
// other threads are made as always. The hook is this test program's own
// pthread_create, over the system's (and over AddressSanitizer's in the
// sanitizer build).

namespace Corvanta {
namespace KWBTest {

class ThreadCreationFailure {
public:
    ThreadCreationFailure();
    ~ThreadCreationFailure();
    ThreadCreationFailure(const ThreadCreationFailure&) = delete;
    ThreadCreationFailure& operator=(const ThreadCreationFailure&) = delete;

    // How many threads were refused so far.
    int Refused() const;
};

} // namespace KWBTest
} // namespace Corvanta
