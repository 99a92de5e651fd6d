/*
 * Turns the selected pages of a document into picture files, doing all the work inside one
 * constructor call. The arguments are checked first. A single loop then renders each selected
 * page, loads the pixels into an ImageConverter, and either saves it at once or collects it for
 * one combined file. The helpers above the constructor settle file names, index links and the
 * pixel size of a page. The HTML index grows in a string stream alongside the pictures and reaches
 * the disk after them, so its links follow the order of writing.
 */
#include "converter/output/PDF2Image.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Image/Resample.h"
#include "converter/OutputNames.h"
#include "converter/OutputStaging.h"
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Corvanta {
namespace VUD {

namespace {

// Turns the false result of GetNamesFormat into ERR_WRONG_PARAM carrying the format's number, so
// the path helpers work with a listed format or not at all.
OutputFormat NamesFormat(PDF2Image::ImageFormat format)
{
    OutputFormat names = OutputFormat::PNG;
    if (!PDF2Image::GetNamesFormat(format, names))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(format));
    return names;
}

// The path the conversion names after `baseName` in `folder` (ending with
// "/"): the file of page `page`, or for page 0 the file of all pages.
std::wstring GetPictureFilePath(PDF2Image::ImageFormat format, const std::wstring& folder, const std::wstring& baseName,
                                unsigned int pageCount, unsigned int page)
{
    const OutputFormat names = NamesFormat(format);
    const std::wstring chosen = folder + baseName + L"." + GetOutputExtension(names);
    // Pages count from 1, which leaves 0 free to mean the combined file; its path is the first
    // entry of the list of output names.
    if (page == 0)
        return GetOutputNames(names, pageCount, {}, chosen).front().path;
    return GetPageFileName(names, pageCount, page, chosen);
}

// The link of the index: the file's name alone, as an attribute value.
U8String GetPictureLink(const std::wstring& path)
{
    U8String link;
    // Cuts after the last "/", so "/out/base_07.png" links as "base_07.png" and the index can move
    // together with its pictures. Without a "/", rfind gives npos, adding 1 wraps to 0, and the
    // whole text is kept.
    AdjustUnicodeTextForXML(ToU16(path.substr(path.rfind(L'/') + 1)), link);
    return link;
}

// Renders the page at `dpi`, or, with dpi 0, exactly `width` pixels wide
// (or `height` high): a whole dpi rarely gives the size asked, so the page
// renders at the next whole dpi above and is scaled down to it, the other
// side keeping the page's proportions. Sizes the renderer refuses go to it
// as they are, for its own error.
Page::PixelBuffer RenderPage(Page& page, unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                             unsigned int& stride)
{
    const unsigned short rotation = static_cast<unsigned short>(page.GetPageRotation());
    // A turn of 90 or 270 degrees swaps the sides, so the requested width is measured against the
    // side that ends up horizontal.
    const bool sideways = rotation % 180 == 90;
    const double pageWide = sideways ? page.Length : page.Width;
    const double pageHigh = sideways ? page.Width : page.Length;
    const bool byWidth = dpi == 0 && width != 0 && height == 0;
    const bool byHeight = dpi == 0 && height != 0 && width == 0;
    if ((!byWidth && !byHeight) || !(pageWide > 0) || !(pageHigh > 0))
        return page.RenderForImgConversion(rotation, dpi, colour, width, height, stride);
    const unsigned int asked = byWidth ? width : height;
    // Page sizes are in points, 72 to the inch. A page 612 by 792 asked for 1000 pixels wide gives
    // 1000 * 72 / 612 = 117.6, renders at 118 dpi and is then reduced to 1000 by 1294.
    const double quotient = asked * 72.0 / (byWidth ? pageWide : pageHigh);
    const double above = std::ceil(quotient);
    // The negated comparison also catches a quotient that is not a number. When the quotient is
    // already whole (850 pixels over 612 points is exactly 100 dpi) no reduction is needed, and
    // the renderer gets the requested size itself.
    if (!(quotient >= 1.0) || above > std::numeric_limits<unsigned short>::max() || above == quotient)
        return page.RenderForImgConversion(rotation, dpi, colour, width, height, stride);
    // The lower bound of 1 keeps a very long, thin page from rounding its short side to zero
    // pixels.
    const double other = std::max(1.0, std::round(asked * (byWidth ? pageHigh / pageWide : pageWide / pageHigh)));
    const unsigned int toWidth = byWidth ? asked : static_cast<unsigned int>(other);
    const unsigned int toHeight = byWidth ? static_cast<unsigned int>(other) : asked;
    unsigned int w = 0, h = 0, rowBytes = 0;
    Page::PixelBuffer rendered =
        page.RenderForImgConversion(rotation, static_cast<unsigned short>(above), colour, w, h, rowBytes);
    // An empty result goes back as it is, for the constructor to refuse; one that already has the
    // target size skips the resampling.
    if (w == 0 || h == 0 || (w == toWidth && h == toHeight)) {
        width = w;
        height = h;
        stride = rowBytes;
        return rendered;
    }
    const unsigned int bytes = colour ? 3 : 1;
    // release() hands the resampled pixels over to the PixelBuffer, which owns them from here on.
    // The larger rendering stays alive until the function returns, since the resampler reads from
    // it.
    Page::PixelBuffer scaled(ResamplePixels(rendered.get(), w, h, rowBytes, bytes, toWidth, toHeight).release());
    width = toWidth;
    height = toHeight;
    stride = toWidth * bytes;
    return scaled;
}

} // namespace

PDF2Image::PDF2Image(Document* doc, const std::wstring& folderIn, const std::wstring& baseName, ImageFormat format,
                     bool grayscale, bool htmlIndex, unsigned short dpi, unsigned int height, unsigned int width,
                     ImageQuality quality, unsigned int frameDelay, ProgressMonitor* monitor)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!doc->IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    if (folderIn.empty() || !FileDirExists(folderIn))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (baseName.empty() || baseName.find(L'/') != std::wstring::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (dpi == 0 && height == 0 && width == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (dpi == 0 && height != 0 && width != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (dpi != 0 && (height != 0 || width != 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (format == JPEG && quality > 100)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(quality));
    if (format == JPEG && quality == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    // GetPictureFilePath and the index path join folder and name directly, so the delimiter has to
    // be in place from here on.
    const std::wstring folder = AppendTrailingDelimIfMissing(folderIn);
    OutputFormat names = OutputFormat::PNG;
    // A format outside the list has no output names to compare with the source, so the check is
    // passed over for it.
    if (GetNamesFormat(format, names))
        RefuseSourceOutputs(*doc, names, folder + baseName + L"." + GetOutputExtension(names), htmlIndex);
    const unsigned int pageCount = doc->GetPagesNum();
    const bool perPage = format == BMP || format == JPEG || format == GIF || format == TIFF || format == PNG;
    const bool allPages = format == MultiPageGIF || format == MultiPageTIFF;

    std::ostringstream index;
    InitStreamStdLocale(index);
    // Link of the first picture, which the frame of the index shows when it opens.
    U8String start;
    if (htmlIndex) {
        U8String title;
        AdjustUnicodeTextForXML(ToU16(baseName), title);
        index << "<html>\n"
              << "<head>\n"
              << "<title>" << title << "</title>\n"
              << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
              << "</head>\n"
              << "<body bgcolor=\"#FFFFFF\" text=\"#000000\" leftmargin=\"5px\" topmargin=\"0\" marginwidth=\"0\" "
                 "marginheight=\"0\">\n"
              << "<table width=\"100%\" height=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td "
                 "width=\"5%\" height=\"100%\" nowrap valign=\"top\">\n";
    }

    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(pageCount), 0);
    // The renders ask about a cancel inside each page as well.
    const RenderCancelScope cancel(monitor);
    // Filled for the two combined formats only; these hold the picture of every selected page
    // until the loop is over, so memory grows with the selection.
    ImageConverter::ImgVector pictures;
    // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap to 4464.
    const std::uint16_t delay =
        static_cast<std::uint16_t>(std::min<unsigned int>(frameDelay, std::numeric_limits<std::uint16_t>::max()));
    for (unsigned int n = 1; n <= pageCount; ++n) {
        // Stepped before the selection test, so progress follows the page number and skipped pages
        // count too.
        progress.SetProgress(static_cast<int>(n));
        if (!doc->IsAnythingSelectedOnPage(n))
            continue;
        // Fresh copies for each page, because RenderPage overwrites them with the real size.
        // Carried over to the next page, both would be non-zero and the requested width or height
        // would no longer be recognised.
        unsigned int w = width, h = height, stride = 0;
        Page::PixelBuffer pixels;
        {
            const Page::Ptr page = doc->GetPage(n);
            pixels = RenderPage(*page, dpi, !grayscale, w, h, stride);
            // The page is drawn: what it read of the file to draw it goes,
            // so that a long document does not hold it for every page...
            page->Release();
        }
        // ...nor the page itself, where its document builds pages when asked.
        doc->PageDone(n);
        // Has to come before the load below, which divides by the width.
        if (w == 0 || h == 0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        auto picture = std::make_shared<ImageConverter>();
        // Bits per pixel come from the row length: 3000 bytes for 1000 pixels give 24 in colour,
        // 1000 bytes give 8 in grayscale.
        picture->Load(pixels.get(), w, h, static_cast<char>(stride * 8 / w), stride, false, 0, false);
        if (perPage) {
            // Named from the document's page count, not the number of selected pages, so a page
            // keeps its file name whatever else is selected.
            const std::wstring path = GetPictureFilePath(format, folder, baseName, pageCount, n);
            if (htmlIndex) {
                const U8String link = GetPictureLink(path);
                index << "\n<a href=\"" << link << "\" target=pic>Page " << n << "</a><br>";
                if (start.empty())
                    start = link;
            }
            if (FileDirExists(path))
                throw Error(ERR_FILE_CREATE, CORVANTA_HERE);
            switch (format) {
            case BMP:
                picture->SaveBMP(path);
                break;
            case JPEG:
                picture->SaveJPEG(path, quality);
                break;
            case GIF:
                picture->SaveGIF(path);
                break;
            case TIFF:
                picture->SaveTIFF(path);
                break;
            // Only PNG arrives here, as perPage admits five formats and the other four have their
            // own case.
            default:
                picture->SavePNG(path);
                break;
            }
        } else if (format == MultiPageGIF) {
            // Set on each picture before it is collected, as the combined save below takes no
            // delay of its own.
            picture->SetFrameDelay(delay);
            pictures.push_back(picture);
        } else if (format == MultiPageTIFF) {
            pictures.push_back(picture);
        }
    }

    if (allPages) {
        const std::wstring path = GetPictureFilePath(format, folder, baseName, pageCount, 0);
        if (htmlIndex) {
            const U8String link = GetPictureLink(path);
            index << "\n<a href=\"" << link << "\" target=pic>All pages</a><br>";
            if (start.empty())
                start = link;
        }
        if (FileDirExists(path))
            throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
        if (format == MultiPageTIFF)
            ImageConverter::SaveTIFF(path, pictures);
        else
            ImageConverter::SaveGIF(path, pictures);
        pictures.clear();
    }

    if (htmlIndex) {
        // The frame's name, pic, is the target of the links above, so a click replaces the picture
        // shown here.
        index << "</td><td width=\"95%\" height=\"100%\">\n"
              << "<iframe name=pic width=\"100%\" height=\"100%\" src=\"" << start << "\">\n"
              << "</iframe></td></tr></table>\n"
              << "</body>\n"
              << "</html>\n";
        // FileSetContent refuses an existing file (ERR_FILE_SAVE) and checks
        // every write and the close.
        FileSetContent(folder + baseName + L".htm", index.str());
    }
}

PDF2Image::~PDF2Image() = default;

// Maps value by value rather than by cast, so the two enums may be numbered independently. On
// false, `names` is left untouched.
bool PDF2Image::GetNamesFormat(ImageFormat format, OutputFormat& names)
{
    switch (format) {
    case BMP:
        names = OutputFormat::BMP;
        return true;
    case JPEG:
        names = OutputFormat::JPEG;
        return true;
    case GIF:
        names = OutputFormat::GIF;
        return true;
    case MultiPageGIF:
        names = OutputFormat::MultiPageGIF;
        return true;
    case TIFF:
        names = OutputFormat::TIFF;
        return true;
    case MultiPageTIFF:
        names = OutputFormat::MultiPageTIFF;
        return true;
    case PNG:
        names = OutputFormat::PNG;
        return true;
    }
    return false;
}

} // namespace VUD
} // namespace Corvanta
