#pragma once
// Telling a failure of the machine from damage of a file, for the
// application's catch clauses that guard reading a document or a file.

#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {

// True when an entry of the record is a failure of the machine or of the
// caller, never of a file's bytes: out of memory (ERR_NOT_ENOUGH_MEMORY,
// ERR_NOT_ENOUGH_RESOURCES, ERR_MM_OUT_OF_RESOURCES), input/output
// (ERR_FILE_OPEN to ERR_DIR_GET_DEFAULT, files and folders, and the
// application's own ERR_FILE_ACCESS_DENIED), a cancel (ERR_ABORTED) and the
// swap store's ERR_MM_INCONSISTENCY: the codes the PDF library's
// DOD::IsMachineFailure names, by their names. A reading that
// tolerates a damaged part (a field, an annotation, a page's outputs) leaves
// it out only for other codes: these pass on to its caller, or are reported
// as what they are, so that nothing is dropped while the reading counts as
// complete.
bool IsMachineFailure(const Error& error);

} // namespace KWB
} // namespace Corvanta
