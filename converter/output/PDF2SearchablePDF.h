#pragma once
// The searchable PDF writer: copies a PDF document byte for byte and appends
// one incremental update that lays the words the layout analysis finds on
// the chosen pages over them as invisible text (render mode 3) in an added
// composite font ("CorvPCVP2SPF1", Identity-H with a ToUnicode map), each
// word scaled to the width of its box, so that readers can search and select
// it while the page looks as before. An encrypted source gives a copy with
// the same encryption, opened with the source's password.
//
// It works on the file engine and the raw object layer of the PDF library.
// The source is only read; an output path naming the source itself is
// refused before anything is created. A failure or a cancel after the output
// was created removes it. The pages are the conversion's (the library's
// page-tree walk): a page object listed twice gets its layer once; a content
// stream that several pages show is left as it is (the page gets a new
// one); and a page whose objects cannot be read, or whose "Rotate" is no
// multiple of 90, keeps no layer and is recorded on the document ("text
// layer") while the others get theirs.

#include "DOD/COS/Content/Operator.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class Token;
namespace PDF {
class Document;
}

// Flag i set: page i + 1 receives the layer (pages beyond the flags none).
// ERR_WRONG_PARAM for a null document, an empty path or no flags;
// ERR_OBJ_NOT_SUPPORTED_OPERATION (extra value the type) for a document that
// is no PDF conversion document. Errors of the library and of the page
// drawing pass unchanged.
void PDF2SearchablePDF(PDF::Document* document, const std::wstring& outputPath, const std::vector<bool>& pages,
                       ProgressMonitor* monitor);

// The pages whose words a searchable copy adds, one flag per page: the
// selected pages that go through character recognition (Page::IsForOCR, by
// the OCR mode). Every other page carries its text already, drawn or as a
// scan's invisible layer, and the words the analysis finds there are that
// text: laid over it again, readers would give each word twice.
std::vector<bool> SearchableLayerPages(const Document& document);

// The text operators of one page's layer for the text tokens from `first` on
// (along pNext; other tokens are passed over): per word Tf (the font size,
// the box height truncated), Tm (left, `height` - bottom: the box's lower
// left corner, which the page's rotation matrix then places), Tz (the width
// scale) where they change, and Tj with the word's UTF-16 code units as
// two-byte codes. A token the analysis merged from several words gives each
// word at its own characters' positions.
std::vector<DOD::COS::Content::Operator> SearchableTextOperators(const Token* first, double height);

} // namespace VUD
} // namespace Corvanta
