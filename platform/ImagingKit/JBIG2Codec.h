#pragma once
// The imaging kit's JBIG2 codec: bilevel pages in the form PDF embeds (the
// segments of one page, optionally after shared global segments, without a
// file header).
//
// Decoding is jbig2dec's; encoding is our own lossless generic-region coder
// (template 0, arithmetic coding). Symbol matching is accepted as a setting
// but not done: every page is coded as one generic region, which is
// lossless and which every JBIG2 decoder reads.
//
// Pixels are 1 for black, packed most significant bit first, each row
// ceil(width / 8) bytes.
//
// Every operation answers 0 or a negative result. An exception thrown by a
// callback passes out of the operation that called it, with every resource
// of that operation freed; the kit catches it where it would cross the C
// library's frames and throws it again on the other side.

#include <cstdint>
#include <string>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

using JB2_Error = long;

constexpr JB2_Error cJB2_Error_OK = 0;
constexpr JB2_Error cJB2_Error_Failure = -1;           // an operation in the wrong state
constexpr JB2_Error cJB2_Error_Invalid_Parameter = -5; // a null handle or out-of-range value
constexpr JB2_Error cJB2_Error_Not_Enough_Memory = -6;
constexpr JB2_Error cJB2_Error_Invalid_Data = -8;     // coded data the decoder cannot read
constexpr JB2_Error cJB2_Error_Not_Supported = -9;    // an export format or property the kit lacks
constexpr JB2_Error cJB2_Error_Aborted = -10;         // JB2_Document_Abort was called
constexpr JB2_Error cJB2_Error_Missing_Library = -11; // jbig2dec cannot be loaded (see JB2_Library_Unavailable)

enum JB2_Message_Level { cJB2_Message_Information = 0, cJB2_Message_Warning = 1, cJB2_Message_Error = 91 };

// Property identifiers of the compression.
enum JB2_Compress_Property : long {
    cJB2_Prop_Page_Width = 11,
    cJB2_Prop_Page_Height = 12,
    cJB2_Prop_Resolution_X = 13, // dots per metre
    cJB2_Prop_Resolution_Y = 14,
    cJB2_Prop_Bitmap_Coder = 30, // 10 MMR, 20 arithmetic (only arithmetic is written)
    cJB2_Prop_Generic_Template = 40,
    cJB2_Prop_Text_Template = 41,
    cJB2_Prop_Symbol_Matching = 50, // 0 to 2; accepted, not done
    cJB2_Prop_Symbol_Quality = 51,  // 0 to 10
    cJB2_Prop_Encoding_Mode = 60,   // 0 lossless, 1 lossy (coded losslessly all the same)
};

// Property identifiers of a document.
enum JB2_Document_Property : long {
    cJB2_Prop_Number_Of_Pages = 10,
    // 11 to 14 as for the compression, of the selected page.
    cJB2_Prop_Page_Supported = 70, // non-zero when every segment of the page is one the decoder reads
    // Non-zero when the page's bitmap is no larger than a blank page may be
    // (16 MiB) or than twice what its regions paint; decoding refuses
    // other pages with cJB2_Error_Invalid_Data.
    cJB2_Prop_Page_Plausible = 71,
    // How many segments decoding leaves out because they claim more than
    // their data or the page can hold (see JB2_Document_Decompress_Page).
    cJB2_Prop_Segments_Left_Out = 72,
};

// The export format of the segments of one page as PDF embeds them.
constexpr long cJB2_Export_Embedded_Stream = 100;

// Callbacks. `param` is what the caller passed with the callback.
// Allocation: a block of `size` bytes, or null (the kit then fails with
// cJB2_Error_Not_Enough_Memory); it may also throw.
using JB2_Callback_Alloc = void* (*)(unsigned long size, void* param);
using JB2_Callback_Free = long (*)(void* block, void* param);
// Reading the coded data: fills `buffer` with `count` bytes from `offset` and
// answers `count`. A request that reaches beyond the data is answered with
// the bytes of an end-of-file segment header, so that the kit stops there.
using JB2_Callback_Read = unsigned long (*)(unsigned char* buffer, unsigned long offset, unsigned long count,
                                            void* param);
// Writing exported data: `count` bytes at `offset`; answers the bytes taken.
using JB2_Callback_Write = unsigned long (*)(const unsigned char* bytes, unsigned long offset, unsigned long count,
                                             void* param);
// One decoded row: its bytes, its index from 0, its width in pixels and its
// bits per pixel (always 1). Answers 0 to go on.
using JB2_Callback_Output = long (*)(unsigned char* row, unsigned long line, unsigned long width,
                                     unsigned long bitsPerPixel, void* param);
using JB2_Callback_Message = void (*)(const char* text, JB2_Message_Level level, void* param);
// Asked while a page decodes (before each segment, at each request of the
// decoder for memory and at each of its messages): a non-zero answer aborts
// the decode as JB2_Document_Abort does.
using JB2_Callback_Progress = long (*)(void* param);

struct JB2_Compress_Context;
struct JB2_Document_Context;
using JB2_Handle_Compress = JB2_Compress_Context*;
using JB2_Handle_Document = JB2_Document_Context*;

// Compression: Start, properties (width and height before the first line),
// one Line per row from the top, End (which turns the compression into a
// document holding the coded page), Export, Document_End.
JB2_Error JB2_Compress_Start(JB2_Handle_Compress* handle, JB2_Callback_Alloc alloc, void* allocParam,
                             JB2_Callback_Free free, void* freeParam, JB2_Callback_Message message, void* messageParam);
JB2_Error JB2_Compress_Set_Property(JB2_Handle_Compress handle, long property, unsigned long value);
// `row`: ceil(width / 8) bytes, 1 = black. Rows beyond the page height fail.
JB2_Error JB2_Compress_Line(JB2_Handle_Compress handle, const unsigned char* row);
// Ends the compression (the handle is freed and set to null) and yields the
// document. Missing rows below the last one coded are white.
JB2_Error JB2_Compress_End(JB2_Handle_Compress* handle, JB2_Handle_Document* document);
JB2_Error JB2_Document_Export_Document(JB2_Handle_Document document, JB2_Callback_Write write, void* writeParam,
                                       long format);

// Decoding: the coded data is pulled through `read` from offset 0, segment
// by segment, until an end-of-file segment; `dataLength`, when not 0, is the
// number of bytes `read` can serve, and bounds what is read as segment data
// (the end-of-file segment header may still be asked for right after it).
JB2_Error JB2_Document_Start(JB2_Handle_Document* handle, JB2_Callback_Alloc alloc, void* allocParam,
                             JB2_Callback_Free free, void* freeParam, JB2_Callback_Read read, void* readParam,
                             unsigned long dataLength, JB2_Callback_Message message, void* messageParam);
JB2_Error JB2_Document_Get_Property(JB2_Handle_Document handle, long property, unsigned long* value);
JB2_Error JB2_Document_Set_Page(JB2_Handle_Document handle, unsigned long page);
// Decodes the selected page at full size (scale 1, 1) and hands every row to
// `output`. The region (left, right, top, bottom) must be all 0: the whole
// page.
// The work is bounded by what the data can hold: a segment whose counts
// (glyph instances, symbols, patterns) exceed what its bytes can code, a
// halftone grid of more than four cells a pixel, a
// region larger than the page (or 2^20 pixels, for small pages) or beyond
// sixteen times the page's area in all is left out, as damage is.
// JB2_Document_Abort, from any thread, ends a decode early with
// cJB2_Error_Aborted.
JB2_Error JB2_Document_Decompress_Page(JB2_Handle_Document handle, double scaleX, double scaleY, long left, long right,
                                       long top, long bottom, JB2_Callback_Output output, void* outputParam);
// Sets (or, with null, clears) the callback through which a decode asks its
// caller whether to stop, so that a caller polling for an abort reaches the
// decode's abort hook while the decode runs.
JB2_Error JB2_Document_Set_Progress_Callback(JB2_Handle_Document handle, JB2_Callback_Progress progress, void* param);
// Makes a decode of the document that runs, or the next one, end with
// cJB2_Error_Aborted as soon as it can: between segments, or at the
// decoder's next request for memory.
JB2_Error JB2_Document_Abort(JB2_Handle_Document handle);
// Frees the document and sets the handle to null; a null handle is fine.
JB2_Error JB2_Document_End(JB2_Handle_Document* handle);

// jbig2dec is loaded when a page is first decoded: "" when it can be, else
// the loader's reason, which stays for the process. Decoding answers
// cJB2_Error_Missing_Library without it.
std::string JB2_Library_Unavailable();

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
