#pragma once
// Texts of error records: the names of codes, and complete descriptions of a
// record in the one-line form of the log and the multi-line form of the
// error box. None of these functions fails on any input.

#include "KWB/Error.h"

#include <QString>

namespace Corvanta {
namespace KWB {
namespace Util {

// The code's name ("ERR_PDF_WRONG_PASSWORD"); a code without a name (22, a
// gap, a value past the list) gives its decimal value.
QString GetErrorName(KWB::ErrorCode code);
// The PDF-creation engine's names, which exist only here; a value past the
// list gives its decimal value.
QString GetErrorName(PCR::ErrorCode code);
// The engine's own name of the code; empty for a code it does not name.
QString GetErrorName(VUD::ErrorCode code);
QString GetErrorName(DOD::ErrorCode code);
QString GetErrorName(TDL::ErrorCode code);

// Every entry of the record, in order: on one line when `oneLine` is true
// ("[DOD Error:  Code: ERR_WRONG_PARAM Function: ... Line: 12]"), else one
// "Label:\tvalue" line per field after a heading line ("DOD error\n").
QString GetCompleteErrorDescription(const KWB::Error& error, bool oneLine);
QString GetCompleteErrorDescription(const PCR::Error& error, bool oneLine);
QString GetCompleteErrorDescription(const VUD::Error& error, bool oneLine);
QString GetCompleteErrorDescription(const DOD::Error& error, bool oneLine);
QString GetCompleteErrorDescription(const TDL::Error& error, bool oneLine);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
