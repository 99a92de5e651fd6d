#pragma once
// PostScript to PDF: the print relay's road. Ghostscript converts a private
// copy of the job into a private temporary PDF, which the PDF library opens,
// post-processes (page size, viewer settings, encryption) and saves; only
// then is the finished file placed at the output path, whole, without
// replacing anything. Every temporary file of the call is gone when it
// returns, normally or not, and no output exists after a failure.

#include "pdfcreator/Error.h"

#include <string>

namespace Corvanta {
namespace PCR {

class Options;
class ProgressListener;

// Converts `input` into the new file `output`. `requiredPath`, when not
// empty, must exist. Checks, in order: ERR_WRONG_PARAM (input empty),
// ERR_FILE_OPEN (input missing), ERR_WRONG_PARAM (output empty),
// ERR_FILE_CREATE (output exists; never overwritten), ERR_FILE_OPEN
// (required path missing), ERR_NO_GS (no Ghostscript). Then the errors of
// ExecuteGS and of post-processing, DOD::Error from the PDF library,
// ERR_ABORTED when the listener (may be null) cancels, ERR_FILE_IO when the
// result cannot be written.
void PS2PDF(const Options& options, const std::wstring& input, const std::wstring& output,
            const std::wstring& requiredPath, ProgressListener* listener);

// The same; with `useInputInPlace` Ghostscript reads `input` itself instead
// of a private copy.
void PS2PDFInternal(const Options& options, const std::wstring& input, const std::wstring& output,
                    const std::wstring& requiredPath, bool useInputInPlace, ProgressListener* listener);

// Places the whole content of the open file `sourceFd` as the new file
// `path`, never replacing anything: ERR_FILE_CREATE when something exists
// there, ERR_FILE_IO when writing fails (nothing is left at the path).
void PlaceNewFile(int sourceFd, const std::wstring& path);

} // namespace PCR
} // namespace Corvanta
