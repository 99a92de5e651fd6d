#pragma once
// Lets a long decode stop when its caller is told to stop: a caller that
// polls for an abort (the page renderer, between operators) opens a scope
// with its check, and decoders that run long in a codec (JBIG2) ask it while
// they work. A decode stopped that way fails with ERR_ABORTED.
//
// Scopes belong to the thread that opens them and nest: the innermost one
// is asked. Without a scope nothing stops a decode.

#include <functional>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

class AbortCheckScope {
public:
    // `check` answers true to stop; it must not throw.
    explicit AbortCheckScope(std::function<bool()> check);
    ~AbortCheckScope();
    AbortCheckScope(const AbortCheckScope&) = delete;
    AbortCheckScope& operator=(const AbortCheckScope&) = delete;

private:
    std::function<bool()> m_check;
    const AbortCheckScope* m_outer;
    friend bool AbortRequested();
};

// Asks the innermost scope of this thread; false without one.
bool AbortRequested();

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
