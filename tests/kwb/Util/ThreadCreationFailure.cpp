/*
 * Defines a pthread_create that takes the place of the system's and looks at two variables kept
 * per thread. A living ThreadCreationFailure arms its own thread: requests made there are counted
 * and answered with EAGAIN, the others go on to the system's function.
 */
#include "kwb/Util/ThreadCreationFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <pthread.h>

namespace Corvanta {
namespace KWBTest {
namespace {

thread_local bool t_armed = false;
thread_local int t_refused = 0;

} // namespace

// Objects on one thread must not overlap: a second one resets the count, and the first to be
// destroyed disarms the thread.
ThreadCreationFailure::ThreadCreationFailure()
{
    t_armed = true;
    t_refused = 0;
}

ThreadCreationFailure::~ThreadCreationFailure()
{
    t_armed = false;
}

int ThreadCreationFailure::Refused() const
{
    return t_refused;
}

} // namespace KWBTest
} // namespace Corvanta

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT searches after this program's own definition; a default lookup could return this
    // very function and recurse without end.
    static const Create system = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (Corvanta::KWBTest::t_armed) {
        ++Corvanta::KWBTest::t_refused;
        return EAGAIN;
    }
    if (!system) {
        std::fputs("pthread_create of the system not found\n", stderr);
        std::abort();
    }
    return system(thread, attributes, start, argument);
}
