#pragma once
// Image files to PDF: the desktop program's road. A JPEG, PNG, TIFF or BMP
// file becomes a new PDF with one page per image (one per TIFF page), each
// page as large in points as its image in pixels; the post-processing of the
// settings and the document information follow, and the file appears at the
// destination only when it is whole. Other inputs are refused.

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Image.h"
#include "pdfcreator/Error.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace PCR {

class Options;
class ProgressListener;

// Checks, in order: ERR_WRONG_PARAM (empty source), ERR_FILE_OPEN (source
// missing or unreadable), ERR_FILE_WRONG_FORMAT "Empty file",
// ERR_WRONG_PARAM (empty destination), ERR_FILE_EXISTS (destination
// exists; never touched). ERR_DOC_PRINT for a source that is no JPEG, PNG,
// TIFF or BMP by its extension; then the errors of CreateDirect.
void Create(const Options& options, const std::wstring& source, const std::wstring& destination,
            ProgressListener* listener);

// The image road itself, with the same checks: false, with nothing
// written, for a source that is no image of the four kinds by extension.
// ERR_FILE_WRONG_FORMAT when the content is not of the kind the extension
// names, the readers' errors, ERR_ABORTED when the listener (may be null)
// cancels, the post-processing errors and DOD::Error of the PDF library.
bool CreateDirect(const Options& options, const std::wstring& source, const std::wstring& destination,
                  ProgressListener* listener);

// Reads the image file and adds its frames (only the first with
// `firstFrameOnly`) to the document as image objects, not placed on any
// page; `images` is emptied and receives them in frame order.
// ERR_WRONG_PARAM (no document, empty path), ERR_FILE_OPEN (missing),
// ERR_FILE_WRONG_FORMAT (extension and content disagree, or neither is an
// image kind), ERR_INCONSISTENCY "No frames to add into the document",
// ERR_ABORTED, the readers' errors.
void AddImageFromFile(DOD::DAL::Document::Ptr document, const std::wstring& path, bool firstFrameOnly,
                      std::vector<DOD::DAL::Image::Ptr>& images, ProgressListener* listener);

} // namespace PCR
} // namespace Corvanta
