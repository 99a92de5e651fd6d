/*
 * Sorts failures into those of the machine (memory, files, resources, an abort) and all others, so
 * that a catch clause that tolerates bad input can still let the first kind pass. Both
 * RethrowMachineFailure overloads are called from inside a catch clause: they throw when the
 * failure is the machine's and return when the clause may handle it itself. The one without a
 * parameter finds the type of the exception in flight, and the one taking an Error decides by
 * IsMachineFailure. ThrowReadFailure raises only codes that this test accepts.
 */
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <cerrno>
#include <new>
#include <stdexcept>

namespace Corvanta {
namespace DOD {

// Built from the same list as the enumeration, so names and values cannot drift apart.
CORVANTA_ERROR_CODE_NAMES(CORVANTA_DOD_ERROR_CODES)

bool IsMachineFailure(ErrorCode code)
{
    // A code not listed here counts as no machine failure, so a new code in the list is one that
    // handlers may absorb until it is added. ERR_MM_GENERAL_FAILURE takes the default too, unlike
    // the other two ERR_MM codes. ERR_ABORTED is listed, which lets an abort pass through handlers
    // that would otherwise carry on.
    switch (code) {
    case ERR_NOT_ENOUGH_MEMORY:
    case ERR_NOT_ENOUGH_RESOURCES:
    case ERR_MM_OUT_OF_RESOURCES:
    case ERR_MM_INCONSISTENCY:
    case ERR_ABORTED:
    case ERR_FILE_OPEN:
    case ERR_FILE_SAVE:
    case ERR_FILE_CREATE:
    case ERR_FILE_PATH_NOT_SPECIFIED:
    case ERR_FILE_IO:
    case ERR_FILE_READ_ONLY:
    case ERR_FILE_NOT_OPEN:
    case ERR_DIR_CREATE:
    case ERR_DIR_DELETE:
    case ERR_DIR_GET_DEFAULT:
        return true;
    default:
        return false;
    }
}

bool IsMachineErrno(int err)
{
    // Values tied to the path asked for, such as ENOENT or EACCES, give false.
    switch (err) {
    case EIO:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
        return true;
    default:
        return false;
    }
}

// Never returns. The errno and the path go into the error with either code.
void ThrowReadFailure(int err, const std::string& path, const char* function, unsigned line)
{
    // ENOMEM keeps its meaning as a lack of memory; EIO, and equally ENOENT, becomes ERR_FILE_IO.
    if (err == ENOMEM)
        throw Error(ERR_NOT_ENOUGH_MEMORY, function, line, err, path);
    throw Error(ERR_FILE_IO, function, line, err, path);
}

void RethrowMachineFailure(const Error& error)
{
    // The bare throw raises the exception being handled, not a copy of the parameter, so its full
    // type and contents survive. With no exception being handled it ends the program through
    // std::terminate, so call this only from the clause that caught the error.
    if (IsMachineFailure(error.Code()))
        throw;
}

void RethrowMachineFailure()
{
    // Throwing the current exception again inside a try block lets the clauses below sort it by
    // type. This too needs an exception in flight.
    try {
        throw;
    } catch (const Error& error) {
        // A throw from here leaves the function, since the clauses beside this one do not catch
        // it. For any other code the call returns, and so does this function.
        RethrowMachineFailure(error);
    } catch (const std::bad_alloc&) {
        // From here on the failure is an Error, so callers further up that catch only Error still
        // recognise it as the machine's.
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        // Standard containers throw this when asked to grow beyond their maximum size; it is
        // reported like a failed allocation.
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        // Not a failure of the machine: the caller's clause takes it.
    }
}

} // namespace DOD
} // namespace Corvanta
