#pragma once
// The names a conversion writes.
//
// GetOutputNames lists every file and folder that one conversion writes,
// from the document's page count, the pages that carry a selection, the
// target format and the path the caller chose. The engine's writers take the
// names they write from it, and a caller that asks the user before anything
// is replaced asks about exactly this list: what is asked about is what is
// written.
//
// The rules, for a chosen path D/F (D the folder part, up to and with the
// last "/", empty when there is none; F the file name) and B the file name up
// to its last dot (all of F when it has no dot; "a.b.png" gives "a.b"):
// - Single-file formats (text, RTF, DOCX, ODT, PPTX, ODP, the spreadsheets,
//   the searchable PDF, multi-page GIF and TIFF are the exception below)
//   write the chosen path as it is; nothing is appended to it.
// - HTML and XML documents write the chosen path, then their companion
//   folder D/B_files (an entry marked as folder, listed without a trailing
//   "/"). The HTML writer always makes it; the XML writer only for a document
//   with pictures, so an XML conversion may leave it out.
// - Page-file formats (DXF, DWG, and the one-file-per-page image formats BMP,
//   JPEG, GIF, TIFF, PNG) write one file per selected page, ascending, each
//   page once: D/B_N.E, where E is the format's own extension ("dxf", "dwg",
//   "bmp", "jpg", "gif", "tif", "png") whatever the chosen name ends with, and
//   N the page number, without leading zeros for DXF and padded with zeros to
//   the number of digits of the page count for every other format (page 7 of
//   120 pages: B_007.png; of 9 pages: B_7.png). A document of one page writes
//   D/B.E, without a number.
// - Multi-page GIF and TIFF write the one file D/B.gif or D/B.tif.
// - The image formats with the HTML index page also write D/B.htm, last.
//
// IsReplaceableCompanionFolder tells whether an existing companion folder may
// be replaced by a new one: only when it holds nothing but files the HTML or
// XML writer makes there (the page pictures "imageN.jpg", the page
// backgrounds "backgroundN.jpg" and the script "wz_jsgraphics.js", N decimal
// digits). A folder with any other entry, a subfolder or a link in it, or a
// path that is no folder (or a link to one) holds the user's own files and
// must be left alone.
//
// Both functions are pure names and a directory listing: nothing is created
// or removed. Paths are the engine's wide paths (Unicode code points, "/"
// separators).

#include "converter/Types.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;

// The formats of the conversion entry points, as far as they differ in the
// names they write.
enum class OutputFormat {
    Text,
    RTF,
    MSWord2007,
    OOoWriter,
    MSPowerPoint2007,
    OOoImpress,
    HTML,
    XMLDocument,
    DXF,
    DWG,
    BMP,
    JPEG,
    GIF,
    MultiPageGIF,
    TIFF,
    MultiPageTIFF,
    PNG,
    CSV,
    MSExcel2007,
    OOoCalc,
    MSExcel21,
    XMLSpreadsheet,
    SearchablePDF,
};

// One name a conversion writes.
struct OutputName {
    std::wstring path;
    bool folder = false; // a companion folder, not a file
    bool page = false;   // one page's file of a page-file format

    bool operator==(const OutputName& other) const
    {
        return path == other.path && folder == other.folder && page == other.page;
    }
};
using OutputNameList = std::vector<OutputName>;

// The names, in the order described above. `pages` are the 1-based numbers
// of the pages that carry a selection, in any order (duplicates count once,
// numbers past `pageCount` are ignored); `htmlIndex` is read by the image
// formats only. ERR_WRONG_PARAM for an empty path, a path ending in "/",
// and a page count of 0. A page-file format with no selected page writes no
// page file (only the index page when asked for).
OutputNameList GetOutputNames(OutputFormat format, PageNumber pageCount, const std::vector<PageNumber>& pages,
                              const std::wstring& path, bool htmlIndex = false);
// The same for the pages of `doc` that carry a selection.
OutputNameList GetOutputNames(const Document& doc, OutputFormat format, const std::wstring& path,
                              bool htmlIndex = false);
// The name of page `page` of a page-file format (DXF, DWG, BMP, JPEG, GIF,
// TIFF, PNG): its entry of GetOutputNames. ERR_WRONG_PARAM for another
// format, a page outside 1 to `pageCount`, or a path that names no file.
std::wstring GetPageFileName(OutputFormat format, PageNumber pageCount, PageNumber page, const std::wstring& path);

// The extension of a page-file or image format without its dot ("dxf",
// "jpg", ...); empty for the other formats.
std::wstring GetOutputExtension(OutputFormat format);

// Whether the existing folder `folder` (a companion folder D/B_files) may be
// replaced, as described above. False when it does not exist.
bool IsReplaceableCompanionFolder(const std::wstring& folder);
// Whether `name` (one file name, UTF-8) is a name the HTML or XML writer
// gives a file of its companion folder, as described above.
bool IsCompanionEntryName(const std::string& name);

} // namespace VUD
} // namespace Corvanta
