#pragma once
// The page image writer: one object renders the selected pages of a
// conversion document into picture files of one format in a folder.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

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

    PDF2Image(Document* doc, const std::wstring& folder, const std::wstring& baseName, ImageFormat format,
              bool grayscale, bool htmlIndex, unsigned short dpi, unsigned int width, unsigned int height,
              ImageQuality quality, unsigned int tiffSetting, ProgressMonitor* monitor);
    virtual ~PDF2Image();
    PDF2Image(const PDF2Image&) = delete;
    PDF2Image& operator=(const PDF2Image&) = delete;
};

} // namespace VUD
} // namespace Corvanta
