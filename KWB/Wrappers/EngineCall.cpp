/*
 * Turns the exception being handled into a KWB::Error for the catch blocks of the call templates.
 * CaughtError rethrows it to learn its type; Logged then converts the engines' own errors, and
 * Unknown builds a one-entry record for what has no known type. A record is returned in every
 * case, so a cancelled call that leaves no log line still reaches the caller as a failure.
 */
#include "KWB/Wrappers/EngineCall.h"

#include "KWB/Model/DebugLogger.h"

#include <new>

namespace Corvanta {
namespace KWB {
namespace Wrappers {

const char* const kUnknownException = "Some unknown exception is caught";
const char* const kUnknownExceptionRethrow = "Some unknown exception is caught, rethrow";

namespace {

// A call stopped on request (the user scrolled on, the job was cancelled) is
// no failure: it is not logged.
bool Aborted(const DOD::Error& e)
{
    return e.Code() == DOD::ERR_ABORTED;
}
bool Aborted(const TDL::Error& e)
{
    return e.Code() == TDL::ERR_ABORTED;
}
bool Aborted(const VUD::Error& e)
{
    return e.Code() == VUD::ERR_ABORTED;
}
bool Aborted(const PCR::Error& e)
{
    return e.Code() == PCR::ERR_ABORTED;
}

template <typename E> Error Logged(const CallSite& site, const E& error, bool log)
{
    if (log && !Aborted(error))
        Message(DebugLogger::GetLoggingMessagePrefix(site.file, int(site.line), site.function)) << Message(error);
    return Error(error);
}

Error Unknown(const CallSite& site, ErrorCode code, const char* text, bool log)
{
    if (log)
        Message(DebugLogger::GetLoggingMessagePrefix(site.file, int(site.line), site.function)) << Message(text);
    return Error(code, site.function, site.line);
}

} // namespace

Error CaughtError(const CallSite& site, const char* unknownText, bool log)
{
    try {
        // With no exception being handled, this bare throw would end the program through
        // std::terminate.
        throw;
    } catch (const DOD::Error& e) {
        return Logged(site, e, log);
    } catch (const TDL::Error& e) {
        return Logged(site, e, log);
    } catch (const VUD::Error& e) {
        return Logged(site, e, log);
    } catch (const PCR::Error& e) {
        return Logged(site, e, log);
    } catch (const Error& e) {
        // The last entry decides: of three entries, index 2 is compared. The count is tested first
        // because an empty record has no last entry; such a record is logged.
        if (log && !(e.GetCount() && e.GetErrorCode(e.GetCount() - 1) == ERR_ABORTED))
            Message(DebugLogger::GetLoggingMessagePrefix(site.file, int(site.line), site.function)) << Message(e);
        return e;
    } catch (const std::bad_alloc&) {
        return Unknown(site, ERR_NOT_ENOUGH_MEMORY, unknownText, log);
    } catch (...) {
        return Unknown(site, ERR_UNKNOWN, unknownText, log);
    }
}

} // namespace Wrappers
} // namespace KWB
} // namespace Corvanta
