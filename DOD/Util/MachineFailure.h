#pragma once
// Telling a failure of the machine from damage of a file, for the catch
// clauses of every tolerant read.

#include "DOD/Util/Error.h"

#include <string>

namespace Corvanta {
namespace DOD {

// Failures of the machine or of the caller, never of a file's bytes: out of
// memory (ERR_NOT_ENOUGH_MEMORY, ERR_NOT_ENOUGH_RESOURCES,
// ERR_MM_OUT_OF_RESOURCES), input/output (ERR_FILE_*, ERR_DIR_*), a cancel
// (ERR_ABORTED) and the swap store's internal ERR_MM_INCONSISTENCY. A
// tolerant read (loading, repairing, parsing, saving) skips and records only
// damage; these pass on to its caller unchanged, so that no object, page or
// line is dropped for them while the result counts as complete.
bool IsMachineFailure(ErrorCode code);

// For the catch clause of a tolerant read: rethrows the exception being
// handled when `error` is a machine failure, and returns otherwise (the
// caller then tolerates it as damage). Only inside a handler.
void RethrowMachineFailure(const Error& error);
// The same for a clause that catches more than Error (`catch (...)`,
// `catch (const std::exception&)`): std::bad_alloc and std::length_error
// pass on as ERR_NOT_ENOUGH_MEMORY, an Error as above; anything else
// returns.
void RethrowMachineFailure();

// Whether a failed open or read with the error number `err` is a failure
// of the machine (input/output, memory, descriptors: EIO, ENOMEM, EMFILE,
// ENFILE, ENOBUFS) rather than a file that is not there or not the caller's
// to read. A reader that passes over files it cannot use still passes
// these on.
bool IsMachineErrno(int err);
// Throws the failure of such a read: ERR_NOT_ENOUGH_MEMORY for ENOMEM, else
// ERR_FILE_IO with the error number and the path.
[[noreturn]] void ThrowReadFailure(int err, const std::string& path, const char* function, unsigned line);

} // namespace DOD
} // namespace Corvanta
