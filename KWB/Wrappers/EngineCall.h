#pragma once
// The one way the document model calls an engine.
//
// A wrapper runs its engine calls through Guarded or Throwing: the document's
// lock is taken for the call (through its Lockable; none for a null one) and
// released however the call ends, and every failure leaves as a KWB::Error,
// never as an engine's own type:
// - the PDF library's, the text layer's, the conversion engine's and the
//   PDF-creation engine's errors become the record converted from them;
// - a KWB::Error stays as it is;
// - std::bad_alloc becomes one entry ERR_NOT_ENOUGH_MEMORY, anything else one
//   entry ERR_UNKNOWN naming the wrapper.
// Each failure writes one log line at the wrapper's site: the record's
// description, or the given text for an exception of no known type.
// Guarded then stores the record in the optional out-parameter (written only
// on failure) and answers the neutral value; Throwing throws the record;
// Filling stores and throws it.

#include "KWB/Model/Error.h"
#include "KWB/Model/Lockable.h"

#include <utility>

namespace Corvanta {
namespace KWB {
namespace Wrappers {

// Where a wrapper is: the source name its log lines carry, its line and its
// full signature.
struct CallSite {
    const char* file;
    unsigned int line;
    const char* function;
};

#define KWB_CALL_SITE(file) (::Corvanta::KWB::Wrappers::CallSite{file, __LINE__, __PRETTY_FUNCTION__})

extern const char* const kUnknownException;        // "Some unknown exception is caught"
extern const char* const kUnknownExceptionRethrow; // "Some unknown exception is caught, rethrow"

// The record of the exception being handled (call only inside a catch),
// with one log line unless `log` is false.
Error CaughtError(const CallSite& site, const char* unknownText, bool log = true);

template <typename Result, typename Call>
Result Guarded(Lockable* lockable, const CallSite& site, Error* error, Result neutral, Call&& call)
{
    try {
        ScopedLock lock(lockable);
        return std::forward<Call>(call)();
    } catch (...) {
        const Error caught = CaughtError(site, kUnknownException);
        if (error)
            *error = caught;
        return neutral;
    }
}

// As Guarded for a call without result.
template <typename Call> void GuardedVoid(Lockable* lockable, const CallSite& site, Error* error, Call&& call)
{
    try {
        ScopedLock lock(lockable);
        std::forward<Call>(call)();
    } catch (...) {
        const Error caught = CaughtError(site, kUnknownException);
        if (error)
            *error = caught;
    }
}

// `log` false: the failure is converted and thrown without a log line.
template <typename Call>
auto Throwing(Lockable* lockable, const CallSite& site, const char* unknownText, bool log, Call&& call)
    -> decltype(call())
{
    try {
        ScopedLock lock(lockable);
        return std::forward<Call>(call)();
    } catch (...) {
        throw CaughtError(site, unknownText, log);
    }
}

// As Throwing, logging the failure, and also storing the record in the
// optional out-parameter before it is thrown.
template <typename Call>
auto Filling(Lockable* lockable, const CallSite& site, Error* error, Call&& call) -> decltype(call())
{
    try {
        return Throwing(lockable, site, kUnknownException, true, std::forward<Call>(call));
    } catch (const Error& caught) {
        if (error)
            *error = caught;
        throw;
    }
}

} // namespace Wrappers
} // namespace KWB
} // namespace Corvanta
