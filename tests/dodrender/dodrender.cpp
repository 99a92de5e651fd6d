// dodrender: renders pages of a PDF file to PNG (or CMYK TIFF) with the
// library's page renderer, with the options of pdftoppm so that the two are
// run alike:
//
//   dodrender [-r DPI] [-f FIRST] [-l LAST] [-png | -ppm] [-gray | -cmyk]
//             [-singlefile] [-upw PASSWORD] [-notext] [-noimages] [-noforms]
//             [-nopaths] [-noclip] [-timing] [-cancel-after MS] FILE.pdf OUTROOT
//
// -png names the default format and changes nothing; scripts written for
// pdftoppm pass it. -ppm writes binary PPM (PGM with -gray) as pdftoppm
// does by default, so that the two can be timed without the cost of the
// PNG encoder on one side only.
// Page N goes to OUTROOT-N.png (N zero-padded to the digits of the page
// count), or the first chosen page to OUTROOT.png with -singlefile; -cmyk
// writes .tif, -ppm .ppm or .pgm. The crop box is rendered at DPI into ceil(w * DPI / 72) x
// ceil(h * DPI / 72) pixels, rotated as the page says, its top-left corner
// at the image's top-left, at a scale of exactly DPI / 72.
//
// Each operator the render skipped is printed on standard error (page,
// error code, operator, where it was nested); -timing prints each page's
// milliseconds. Exit status 0 when every chosen page rendered, 1 when the
// file or a page could not be rendered at all, 2 for bad arguments (a page
// range with no page of the document among them included).
//
// A render is cancelled as the application cancels one, through its abort
// event: -cancel-after MS signals it MS milliseconds after the program
// started, and SIGTERM, SIGINT and SIGHUP signal it when they come. The
// page being rendered then ends with "page N: cancelled" on standard
// error, no further page is rendered and the exit status is 3.
//
// The data directory is CORVANTA_DATA_DIR from the environment, else the
// build's.

#include "DOD/ADP/Content/Operator.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Rendering/RenderRange.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/IO/File.h"
#include "tests/support/CancelWatch.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

struct Options {
    double dpi = 72;
    std::uint32_t first = 1;
    std::uint32_t last = 0;
    DAL::ColorModel model = DAL::CM_RGB;
    bool singleFile = false;
    std::string password;
    bool timing = false;
    bool ppm = false;
    DAL::Rendering::RenderingOptions render;
    long cancelAfter = -1;
    std::string file;
    std::string outRoot;
};

int Usage()
{
    std::fprintf(stderr, "usage: dodrender [-r DPI] [-f FIRST] [-l LAST] [-png | -ppm] [-gray | -cmyk] [-singlefile] "
                         "[-upw PASSWORD] [-notext] [-noimages] [-noforms] [-nopaths] [-noclip] [-timing] "
                         "[-cancel-after MS] FILE.pdf OUTROOT\n");
    return 2;
}

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& pixels, unsigned w, unsigned h,
              unsigned channels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    // One filter for every row: trying all five per row costs more than the
    // page's render.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (unsigned y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + std::size_t(y) * w * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool WritePnm(const std::string& path, const std::vector<std::uint8_t>& pixels, unsigned w, unsigned h,
              unsigned channels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fprintf(f, "P%c\n%u %u\n255\n", channels == 1 ? '5' : '6', w, h) > 0 &&
                    std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteTiff(const std::string& path, const std::vector<std::uint8_t>& pixels, unsigned w, unsigned h)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    bool ok = true;
    for (unsigned y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(tif, const_cast<std::uint8_t*>(pixels.data() + std::size_t(y) * w * 4), y, 0) == 1;
    TIFFClose(tif);
    return ok;
}

// Operators between two abort checks of a render.
constexpr std::size_t kCheckInterval = 16;

// The abort event of every render, signalled by the cancel watch.
class Cancel {
public:
    explicit Cancel(long afterMs)
        : m_event(std::make_shared<Event>()), m_watch(afterMs, [event = m_event] { event->Signal(); })
    {
    }
    const Event::Ptr& GetEvent() const { return m_event; }
    bool Signalled() const { return m_event->IsSignalled(); }

private:
    Event::Ptr m_event;
    TestTools::CancelWatch m_watch;
};

// The page box handed to the render call: the crop box widened to whole
// pixels away from the corner that lands at the image's top left.
void PageBox(const DAL::RectangleDoubles& crop, int rotation, unsigned w, unsigned h, double scale, double box[4])
{
    const double wu = w / scale, hu = h / scale;
    switch (rotation) {
    case 90:
        box[0] = crop.x1, box[1] = crop.x1 + hu, box[2] = crop.y1, box[3] = crop.y1 + wu;
        break;
    case 180:
        box[0] = crop.x2 - wu, box[1] = crop.x2, box[2] = crop.y1, box[3] = crop.y1 + hu;
        break;
    case 270:
        box[0] = crop.x2 - hu, box[1] = crop.x2, box[2] = crop.y2 - wu, box[3] = crop.y2;
        break;
    default:
        box[0] = crop.x1, box[1] = crop.x1 + wu, box[2] = crop.y2 - hu, box[3] = crop.y2;
        break;
    }
}

int Run(const Options& o, const Cancel& cancel)
{
    std::shared_ptr<IO::File> file;
    try {
        file = std::make_shared<IO::File>(o.file, false, true);
    } catch (const Error& e) {
        std::fprintf(stderr, "dodrender: %s: cannot open (%s)\n", o.file.c_str(), GetErrorCodeName(e.Code()));
        return 1;
    }
    DAL::Document::Ptr document;
    std::uint32_t count = 0;
    try {
        COS::SecurityHandler::Ptr handler = std::make_shared<COS::StandardSecurityHandler>(o.password.c_str());
        document = std::make_shared<DAL::Document>(file, handler, DAL::DocumentOptions());
        count = document->GetPageCount();
    } catch (const Error& e) {
        std::fprintf(stderr, "dodrender: %s: cannot read (%s)\n", o.file.c_str(), GetErrorCodeName(e.Code()));
        return 1;
    }
    const std::uint32_t first = std::max<std::uint32_t>(o.first, 1);
    std::uint32_t last = o.last == 0 ? count : std::min(o.last, count);
    if (o.singleFile)
        last = first;
    // A range that holds no page of the document renders nothing: that is
    // refused as pdftoppm refuses it, not passed for success.
    if (first > count || last < first) {
        std::fprintf(stderr, "dodrender: %s: wrong page range: first page %u, last page %u, the document has %u\n",
                     o.file.c_str(), first, last, count);
        return 2;
    }
    const int digits = int(std::to_string(count).size());
    const double scale = o.dpi / 72.0;
    int status = 0;
    for (std::uint32_t n = first; n <= last; ++n) {
        // A render of few operators asks the event no time: the pages ask
        // it between them too.
        if (cancel.Signalled()) {
            std::fprintf(stderr, "page %u: cancelled\n", n);
            return 3;
        }
        try {
            const auto start = std::chrono::steady_clock::now();
            DAL::Page::Ptr page = document->GetPage(n);
            DAL::RectangleDoubles media, crop;
            page->GetMediaBox(media);
            page->GetCropBox(crop);
            auto normal = [](DAL::RectangleDoubles& r) {
                if (r.x1 > r.x2)
                    std::swap(r.x1, r.x2);
                if (r.y1 > r.y2)
                    std::swap(r.y1, r.y2);
            };
            normal(media);
            normal(crop);
            crop.x1 = std::max(crop.x1, media.x1), crop.y1 = std::max(crop.y1, media.y1);
            crop.x2 = std::min(crop.x2, media.x2), crop.y2 = std::min(crop.y2, media.y2);
            if (!(crop.x1 < crop.x2 && crop.y1 < crop.y2))
                crop = media;
            DAL::Rendering::ClipToRenderRange(crop);
            const int rotation = page->GetRotation();
            double pw = std::ceil((crop.x2 - crop.x1) * scale - 1e-6),
                   ph = std::ceil((crop.y2 - crop.y1) * scale - 1e-6);
            if (rotation == 90 || rotation == 270)
                std::swap(pw, ph);
            const unsigned w = unsigned(std::max(1.0, pw)), h = unsigned(std::max(1.0, ph));
            const unsigned channels = o.model == DAL::CM_GRAY ? 1 : o.model == DAL::CM_CMYK ? 4 : 3;
            std::vector<std::uint8_t> pixels(std::size_t(w) * h * channels);
            const DAL::ColorSpace space = o.model == DAL::CM_GRAY   ? DAL::CS_GRAY_GAMMA_2_2
                                          : o.model == DAL::CM_CMYK ? DAL::CS_ISO_COATED_V2
                                                                    : DAL::CS_SRGB;
            DAL::Rendering::PixArray array(pixels.data(), w, h, o.model, space, {});
            DAL::Content::Ptr content = document->GetCore()->GetContent(page->GetPageDictionary());
            DAL::Rendering::Renderer renderer(document->GetCore(), content->GetResources(), content->GetOperators(),
                                              o.render);
            double box[4];
            PageBox(crop, rotation, w, h, scale, box);
            renderer.Render(array, box[0], box[1], box[2], box[3], crop.x1, crop.x2, crop.y1, crop.y2, rotation,
                            DAL::BA_OUTWARD, cancel.GetEvent(), kCheckInterval);
            for (const auto& e : renderer.GetErrors()) {
                const char* text = ADP::Content::GetOperatorText(e.operatorType);
                std::fprintf(stderr, "page %u: %s operator %s at %s\n", n, GetErrorCodeName(e.code),
                             *text ? text : std::to_string(e.operatorType).c_str(), e.where.c_str());
            }
            if (renderer.GetErrorCount() > renderer.GetErrors().size())
                std::fprintf(stderr, "page %u: %zu more errors\n", n,
                             renderer.GetErrorCount() - renderer.GetErrors().size());
            std::string number = std::to_string(n);
            number.insert(0, std::size_t(std::max(0, digits - int(number.size()))), '0');
            const char* extension = o.model == DAL::CM_CMYK ? ".tif"
                                    : o.ppm                 ? (channels == 1 ? ".pgm" : ".ppm")
                                                            : ".png";
            const std::string path = o.outRoot + (o.singleFile ? std::string() : "-" + number) + extension;
            const bool written = o.model == DAL::CM_CMYK ? WriteTiff(path, pixels, w, h)
                                 : o.ppm                 ? WritePnm(path, pixels, w, h, channels)
                                                         : WritePng(path, pixels, w, h, channels);
            if (!written) {
                std::fprintf(stderr, "dodrender: cannot write %s\n", path.c_str());
                status = 1;
            }
            if (o.timing)
                std::printf(
                    "page %u: %.1f ms\n", n,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        } catch (const Error& e) {
            if (e.Code() == ERR_ABORTED && cancel.Signalled()) {
                std::fprintf(stderr, "page %u: cancelled\n", n);
                return 3;
            }
            std::fprintf(stderr, "page %u: not rendered (%s)\n", n, GetErrorCodeName(e.Code()));
            status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "page %u: not rendered (%s)\n", n, e.what());
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "-r" || a == "-f" || a == "-l" || a == "-upw" || a == "-cancel-after") {
            const char* v = value();
            if (!v)
                return Usage();
            if (a == "-r")
                o.dpi = std::atof(v);
            else if (a == "-f")
                o.first = std::uint32_t(std::max(0L, std::atol(v)));
            else if (a == "-l")
                o.last = std::uint32_t(std::max(0L, std::atol(v)));
            else if (a == "-cancel-after")
                o.cancelAfter = std::max(0L, std::atol(v));
            else
                o.password = v;
        } else if (a == "-png") {
            o.ppm = false;
        } else if (a == "-ppm") {
            o.ppm = true;
        } else if (a == "-gray") {
            o.model = DAL::CM_GRAY;
        } else if (a == "-cmyk") {
            o.model = DAL::CM_CMYK;
        } else if (a == "-singlefile") {
            o.singleFile = true;
        } else if (a == "-notext") {
            o.render.Text = false;
        } else if (a == "-noimages") {
            o.render.Images = false;
        } else if (a == "-noforms") {
            o.render.FormXObjects = false;
        } else if (a == "-nopaths") {
            o.render.Paths = false;
        } else if (a == "-noclip") {
            o.render.Clipping = false;
        } else if (a == "-timing") {
            o.timing = true;
        } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
            return Usage();
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2 || !(o.dpi > 0) || o.dpi > 10000)
        return Usage();
    o.file = rest[0];
    o.outRoot = rest[1];
    // Before the library starts any thread, so that the termination
    // signals come to the watch alone.
    const Cancel cancel(o.cancelAfter);
    const char* dataDir = std::getenv("CORVANTA_DATA_DIR");
    const Error started = DAL::Initialize({dataDir && *dataDir ? dataDir : CORVANTA_DATA_DIR}, "", nullptr,
                                          DAL::CS_GRAY_GAMMA_2_2, DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
    if (started.Failed()) {
        std::fprintf(stderr, "dodrender: cannot start the library (%s)\n", GetErrorCodeName(started.Code()));
        return 1;
    }
    const int status = Run(o, cancel);
    DAL::UnInitialize();
    return status;
}
