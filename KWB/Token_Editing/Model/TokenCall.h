#pragma once
// How the token classes call the document access layer: the document's lock
// (none for a null document) around one call, released however it ends; a
// failure logged once at the class's own source name (its record for a
// library or application error, the class's own text for anything else)
// and answered with a neutral value. GUI thread.

#include "KWB/Wrappers/EngineCall.h"

namespace Corvanta {
namespace KWB {

// The source name a token class logs under and its text for an exception of
// no known type.
struct TokenLog {
    const char* source;
    const char* unknownText;
};

#define TOKEN_CALL_SITE(log) (::Corvanta::KWB::Wrappers::CallSite{(log).source, __LINE__, __PRETTY_FUNCTION__})

namespace TokenCall {

extern const char* const kUnknownException; // "Unknown exception is caught"

template <typename Result, typename Call>
Result Guarded(Lockable* lockable, const Wrappers::CallSite& site, const char* unknownText, Result neutral, Call&& call)
{
    try {
        ScopedLock lock(lockable);
        return std::forward<Call>(call)();
    } catch (...) {
        Wrappers::CaughtError(site, unknownText);
        return neutral;
    }
}

// True when the call ran through.
template <typename Call>
bool GuardedVoid(Lockable* lockable, const Wrappers::CallSite& site, const char* unknownText, Call&& call)
{
    try {
        ScopedLock lock(lockable);
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        Wrappers::CaughtError(site, unknownText);
        return false;
    }
}

} // namespace TokenCall
} // namespace KWB
} // namespace Corvanta
