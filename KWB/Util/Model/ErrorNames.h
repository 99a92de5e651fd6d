#pragma once
// Texts of error records: the names of codes, and complete descriptions of a
// record in the one-line form of the log and the multi-line form of the
// error box. None of these functions fails on any input.

#include "KWB/Model/Error.h"

#include <QString>

#include <cstdint>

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

// What happened, in one sentence of the user's words, naming the file or
// folder: the first entry whose message is an absolute path (the file the
// failing call worked on), else `subject`. The cause is the system's own text of the first system error
// an entry carries ("No space left on device"), or for a file that cannot be
// read as a PDF "is damaged or is not a PDF document", for a file gone "no
// longer exists", for a wrong password that the password is wrong. Empty when
// the record says nothing a user could act on.
QString GetErrorSentence(const KWB::Error& error, const QString& subject = QString());
QString GetErrorSentence(const PCR::Error& error, const QString& subject = QString());
QString GetErrorSentence(const VUD::Error& error, const QString& subject = QString());
QString GetErrorSentence(const DOD::Error& error, const QString& subject = QString());
QString GetErrorSentence(const TDL::Error& error, const QString& subject = QString());

// Why no new file can be written at `path`, as one sentence that names the
// file or its folder: the folder is missing, is not a folder or cannot be
// written (with the system's reason), or the path is a folder. Empty when
// nothing in the way is found.
QString GetWriteRefusal(const QString& path);
// `text` with the refusal for `path`, when there is one, above it.
QString WithWriteRefusal(const QString& text, const QString& path);

// The system's text of an error number; empty for 0 or a value the system
// does not know.
QString SystemErrorText(std::int64_t code);
// Whether entries of `code` carry the system's error number of a file
// operation (other codes keep numbers of their own there).
bool IsFileErrorCode(ErrorCode code);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
