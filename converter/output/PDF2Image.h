#pragma once
// The page image writer: one object renders the selected pages of a
// conversion document into picture files of one format in a folder: one
// file per page ("base_07.png", the number padded to the digits of the page
// count; "base.png" for a document of one page: the names of
// converter/OutputNames.h), or one animated GIF or multi-page TIFF of all pages ("base.gif").
// On request it also writes an HTML index page ("base.htm") that links every
// picture and shows the chosen one in a frame.
//
// The whole export runs in the constructor; no text analysis takes place.
// Existing files are never overwritten: a page picture that exists is
// ERR_FILE_CREATE, the all-pages file or the index ERR_FILE_SAVE; pictures
// written before a failure stay, the index is written last (the conversion
// entry point runs the writer in a staging folder, so that a failure leaves
// none of them). An output that is the source document is refused
// (ERR_WRONG_PARAM) before anything renders. Names and links in the index
// are escaped for HTML.

#include "converter/OutputNames.h"
#include "converter/Types.h"

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2Image {
public:
    // The picture format.
    enum ImageFormat {
        BMP = 0,
        JPEG = 1,
        GIF = 2,
        MultiPageGIF = 3, // one animated file of all pages
        TIFF = 4,
        MultiPageTIFF = 5, // one multi-page file of all pages
        PNG = 6,
    };

    // Exactly one of `dpi`, `height` and `width` (pixels) is non-zero; the
    // quality is checked for JPEG only (1 to 100); `frameDelay` (hundredths
    // of a second) goes with every frame of an animated GIF. ERR_WRONG_PARAM
    // for a null document, a folder that is empty or does not exist, an
    // empty base name or one holding "/", another sizing or a quality out of
    // range, all before anything is rendered; ERR_NO_SELECTION without a
    // selected page. Any other format renders the pages and writes nothing.
    PDF2Image(Document* doc, const std::wstring& folder, const std::wstring& baseName, ImageFormat format,
              bool grayscale, bool htmlIndex, unsigned short dpi, unsigned int height, unsigned int width,
              ImageQuality quality, unsigned int frameDelay, ProgressMonitor* monitor);
    virtual ~PDF2Image();
    PDF2Image(const PDF2Image&) = delete;
    // The naming format of `format` (OutputNames.h); false for a value
    // outside the list.
    static bool GetNamesFormat(ImageFormat format, OutputFormat& names);
    PDF2Image& operator=(const PDF2Image&) = delete;
};

} // namespace VUD
} // namespace Corvanta
