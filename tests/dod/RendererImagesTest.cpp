// Images, stencil masks, inline images and form XObjects on pages written
// here: every depth and colour family, Decode arrays, stencil Masks,
// shrunk images with and without pre-reduction (Indexed ones never average
// their palette indices), forms with matrices, boxes and unbalanced content,
// forms that call themselves, and images whose data end early.

#include "RenderTestSupport.h"
#include "dod/ZlibTestSupport.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <lcms2.h>
#include <string>
#include <zlib.h>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Rendering;
using namespace CorvantaTest;

namespace {

const char kImageResources[] = "<< /XObject << /Im0 6 0 R >> >>";

// An image XObject stream (object 6) of `dict` entries and raw samples.
std::string ImageObject(const std::string& dict, const std::string& samples)
{
    return "stream:/Type /XObject /Subtype /Image " + dict + "|" + samples;
}

struct RGB {
    int r, g, b;
};

void ExpectNear(const Rendered& page, double x, double y, RGB want, int tolerance, const char* where)
{
    EXPECT_NEAR(page.AtPage(x, y, 0), want.r, tolerance) << where;
    EXPECT_NEAR(page.AtPage(x, y, 1), want.g, tolerance) << where;
    EXPECT_NEAR(page.AtPage(x, y, 2), want.b, tolerance) << where;
}

const RGB kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// RGB samples of a scanned page: paper, lines of words as dark strokes a
// few samples thick, and a band of smooth shades.
std::string ScanSamples(unsigned width, unsigned height)
{
    std::string out(std::size_t(width) * height * 3, '\0');
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned u = x * 240 / width, v = y * 240 / height; // in a 240-sample page
            int r = 236, g = 228, b = 206;
            if (v >= 150 && v < 200) {
                r = 60 + int(u * 160 / 240), g = r * 4 / 5, b = r * 3 / 5;
            } else if (v % 12 < 6 && (u / 9 + v / 12) % 5 != 0 && u >= 20 && u < 220) {
                r = 38, g = 34, b = 30;
            }
            char* p = &out[(std::size_t(y) * width + x) * 3];
            p[0] = char(r), p[1] = char(g), p[2] = char(b);
        }
    return out;
}

TestSupport::Image ImageOf(const Rendered& page)
{
    TestSupport::Image image;
    image.width = page.width;
    image.height = page.height;
    image.channels = 3;
    image.pixels = page.pixels;
    return image;
}

// The page of `pdf` rendered without and with the pre-reduction of its
// pictures (`pages` 0 and 1): the reduced drawing agrees with the full-size
// one, and is at most 1.5% more of the pixels further from pdftoppm than
// that drawing (where pdftoppm is installed). Halving and then resampling
// blurs a little more than resampling the full grid.
template <class Draw> void ExpectReducedAsFullSize(const std::string& pdf, Rendered (&pages)[2], Draw draw)
{
    for (int reduce = 0; reduce < 2; ++reduce) {
        pages[reduce] = draw(reduce == 1);
        EXPECT_EQ(pages[reduce].errorCount, 0u);
    }
    const TestSupport::Image reduced = ImageOf(pages[1]);
    const TestSupport::Comparison full = TestSupport::CompareImages(reduced, ImageOf(pages[0]));
    EXPECT_TRUE(full.agrees) << "against the full-size path: " << full.Describe();
    if (!TestTools::HaveProgram("pdftoppm"))
        return;
    TestSupport::ScratchDir dir;
    TestSupport::WriteFile(dir / "page.pdf", pdf);
    ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "72", "-singlefile", "-png", dir / "page.pdf", dir / "poppler"}).status,
              0);
    TestSupport::Image theirs;
    ASSERT_TRUE(TestSupport::ReadPng(dir / "poppler.png", theirs));
    const TestSupport::Comparison poppler = TestSupport::CompareImages(reduced, theirs);
    const TestSupport::Comparison fullPoppler = TestSupport::CompareImages(ImageOf(pages[0]), theirs);
    EXPECT_LE(poppler.DifferingShare(), fullPoppler.DifferingShare() + 0.015)
        << "against pdftoppm: " << poppler.Describe() << "; the full-size path: " << fullPoppler.Describe();
}

// Pictures drawn a half, a third, an eighth of their size and smaller, by
// different factors across and down, and turned: box-reduced first, they
// come out as the full-size resampling draws them, and no further from
// pdftoppm's pixels than that drawing is (its box filter and ours place
// the edges of fine strokes apart on such pages either way).
TEST_F(RenderTest, ShrunkPicturesMatchTheFullSizeResamplingAndPdftoppm)
{
    struct Case {
        const char* name;
        unsigned width, height;
        double angle; // degrees, about the page's middle
    } cases[] = {
        {"a half", 160, 160, 0},
        {"a scan at screen size (0.48)", 167, 167, 0},
        {"a third", 240, 240, 0},
        {"an eighth", 640, 640, 0},
        {"a sixth by a half", 480, 160, 0},
        {"a half by a sixth", 160, 480, 0},
        {"a half, turned", 160, 160, 30},
        {"a third, turned", 240, 240, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An 80 x 80 point square about (50, 50), turned by `angle`.
        const double a = c.angle * M_PI / 180, co = std::cos(a) * 80, si = std::sin(a) * 80;
        char matrix[160];
        std::snprintf(matrix, sizeof matrix, "%.4f %.4f %.4f %.4f %.4f %.4f", co, si, -si, co, 50 - (co - si) / 2,
                      50 - (si + co) / 2);
        const std::string content = std::string("q ") + matrix + " cm /Im0 Do Q";
        const std::string pdf =
            OnePagePdf(content, kImageResources,
                       {ImageObject("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) +
                                        " /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                                    ScanSamples(c.width, c.height))});
        Rendered pages[2];
        ExpectReducedAsFullSize(pdf, pages, [&](bool reduce) {
            RenderingOptions options;
            options.ImagePreReduction = reduce;
            return Render(RendererFor(pdf, options), 100, 100, 100, 100);
        });
        // The picture is drawn: dark lines and the shaded band show.
        std::size_t dark = 0, paper = 0;
        for (std::size_t i = 0; i < pages[1].pixels.size(); i += 3) {
            dark += pages[1].pixels[i] < 100;
            paper += pages[1].pixels[i] > 225 && pages[1].pixels[i + 2] < 215;
        }
        EXPECT_GT(dark, 300u);
        EXPECT_GT(paper, 1000u);
    }
}

// Stencil masks of a scanned page (one bit a sample) drawn a half, a
// third, a sixth, an eighth of their size and less, across and down by
// different factors, turned, with either Decode, a grid whose last block is
// partial, in a fill colour under a constant opacity: box-reduced from
// their bits (drawn a quarter of their size or less), they come out as the
// full-size drawing draws them, and no further from pdftoppm than that
// drawing is.
TEST_F(RenderTest, ShrunkStencilMasksMatchTheFullSizeDrawingAndPdftoppm)
{
    struct Case {
        const char* name;
        unsigned width, height;
        double angle;
        const char* decode;
        const char* paint;
    } cases[] = {
        {"a half", 160, 160, 0, "", "0.1 0.2 0.6 rg"},
        {"a third", 240, 240, 0, "", "0.1 0.2 0.6 rg"},
        {"a sixth, last block partial", 487, 487, 0, "", "0 g"},
        {"an eighth, Decode [1 0]", 640, 640, 0, " /Decode [1 0]", "0.8 0.1 0 rg"},
        {"a sixth by a half", 480, 160, 0, "", "0 g"},
        {"a third, turned", 240, 240, 117, "", "0.1 0.2 0.6 rg"},
        {"a quarter under ca 0.5", 320, 320, 0, "", "/Half gs 1 0 0 rg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dark samples of the scan, 1 where they paint.
        const std::string rgb = ScanSamples(c.width, c.height);
        const unsigned stride = (c.width + 7) / 8;
        std::string bits(std::size_t(stride) * c.height, '\0');
        const bool inverted = std::string(c.decode).find("[1 0]") != std::string::npos;
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x)
                if ((std::uint8_t(rgb[(std::size_t(y) * c.width + x) * 3]) < 100) == inverted)
                    bits[std::size_t(y) * stride + x / 8] |= char(0x80 >> (x % 8));
        const double a = c.angle * M_PI / 180, co = std::cos(a) * 80, si = std::sin(a) * 80;
        char matrix[160];
        std::snprintf(matrix, sizeof matrix, "%.4f %.4f %.4f %.4f %.4f %.4f", co, si, -si, co, 50 - (co - si) / 2,
                      50 - (si + co) / 2);
        const std::string content = std::string(c.paint) + " q " + matrix + " cm /Im0 Do Q";
        const std::string pdf =
            OnePagePdf(content, "<< /XObject << /Im0 6 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>",
                       {ImageObject("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) +
                                        " /ImageMask true" + c.decode,
                                    bits)});
        Rendered pages[2];
        ExpectReducedAsFullSize(pdf, pages, [&](bool reduce) {
            RenderingOptions options;
            options.ImagePreReduction = reduce;
            return Render(RendererFor(pdf, options), 100, 100, 100, 100);
        });
        // The strokes are drawn, in the fill colour: some pixels dark, most
        // of the page white.
        std::size_t dark = 0, white = 0;
        for (std::size_t i = 0; i < pages[1].pixels.size(); i += 3) {
            const int sum = pages[1].pixels[i] + pages[1].pixels[i + 1] + pages[1].pixels[i + 2];
            dark += sum < 600;
            white += sum == 3 * 255;
        }
        EXPECT_GT(dark, 300u);
        EXPECT_GT(white, 3000u);
    }
}

// An sRGB profile's bytes, as a scanner's PDF embeds one.
std::string SRGBProfileBytes()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, &bytes[0], &size);
    cmsCloseProfile(profile);
    return bytes;
}

// JPEG pictures drawn a half, a quarter, an eighth of their size and less:
// decoded smaller (their image is never loaded whole) and drawn as the
// full decode with its box reduction draws them, as the full-size
// resampling draws them, and no further from pdftoppm than those. Grey,
// RGB and CMYK, device and ICC-based, Adobe-inverted CMYK, grids whose last
// eighth-block is partial, different factors across and down, turned; a
// picture drawn at 0.6 of its size is decoded whole.
TEST_F(RenderTest, JpegsDrawnSmallDecodeSmallerAndMatchTheFullDecodeAndPdftoppm)
{
    const bool havePdftoppm = TestTools::HaveProgram("pdftoppm");
    const std::string cmykProfile =
        TestSupport::ReadFile(std::string(CORVANTA_DATA_DIR) + "/ICCs/ISOcoated_v2_bas.ICC");
    ASSERT_FALSE(cmykProfile.empty());
    const std::string rgbProfile = SRGBProfileBytes();
    enum Space { GRAY, RGB_DEVICE, RGB_ICC, CMYK_DEVICE, CMYK_INVERTED, CMYK_ICC };
    struct Case {
        const char* name;
        Space space;
        unsigned width, height;
        double angle;
        bool decodedSmaller;
    } cases[] = {
        {"RGB, a half", RGB_DEVICE, 160, 160, 0, true},
        {"RGB in ICC, a quarter", RGB_ICC, 448, 448, 0, true},
        {"RGB in ICC, an eighth, partial last blocks", RGB_ICC, 867, 861, 0, true},
        {"grey, an eighth, partial last blocks", GRAY, 901, 869, 0, true},
        {"grey, a quarter by a half", GRAY, 451, 163, 0, true},
        {"CMYK, a half, odd", CMYK_DEVICE, 171, 165, 0, true},
        {"Adobe-inverted CMYK, a quarter", CMYK_INVERTED, 443, 437, 0, true},
        {"CMYK in ICC, a quarter, odd", CMYK_ICC, 445, 451, 0, true},
        {"RGB in ICC, a quarter, turned", RGB_ICC, 450, 450, 30, true},
        {"grey, a half, turned a quarter and more", GRAY, 170, 170, 117, true},
        {"RGB at 0.6: decoded whole", RGB_DEVICE, 133, 133, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned n = c.space == GRAY ? 1 : c.space <= RGB_ICC ? 3 : 4;
        // The scan's RGB samples, as grey, RGB or CMYK (inverted when the
        // Decode array inverts them back).
        const std::string rgb = ScanSamples(c.width, c.height);
        std::string samples(std::size_t(c.width) * c.height * n, '\0');
        for (std::size_t i = 0; i < std::size_t(c.width) * c.height; ++i) {
            const int r = std::uint8_t(rgb[3 * i]), g = std::uint8_t(rgb[3 * i + 1]), b = std::uint8_t(rgb[3 * i + 2]);
            if (n == 1) {
                samples[i] = char((r * 3 + g * 6 + b) / 10);
            } else if (n == 3) {
                samples[3 * i] = char(r), samples[3 * i + 1] = char(g), samples[3 * i + 2] = char(b);
            } else {
                const int k = 255 - std::max({r, g, b});
                int cmyk[4] = {255 - r - k, 255 - g - k, 255 - b - k, k};
                for (int j = 0; j < 4; ++j)
                    samples[4 * i + j] = char(c.space == CMYK_INVERTED ? 255 - cmyk[j] : cmyk[j]);
            }
        }
        COS::ObjectPtr none;
        COS::Filter::DCTEncode(samples, none, c.width, c.height, 8,
                               n == 1   ? "DeviceGray"
                               : n == 3 ? "DeviceRGB"
                                        : "DeviceCMYK",
                               92);
        std::string space = n == 1 ? "/DeviceGray" : n == 3 ? "/DeviceRGB" : "/DeviceCMYK";
        std::vector<std::string> objects = {std::string()};
        if (c.space == RGB_ICC || c.space == CMYK_ICC) {
            space = "[/ICCBased 7 0 R]";
            objects.push_back("stream:/N " + std::to_string(n) + "|" + (n == 3 ? rgbProfile : cmykProfile));
        }
        const std::string decode = c.space == CMYK_INVERTED ? " /Decode [1 0 1 0 1 0 1 0]" : "";
        objects[0] = ImageObject("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) +
                                     " /BitsPerComponent 8 /ColorSpace " + space + decode + " /Filter /DCTDecode",
                                 samples);
        const double a = c.angle * M_PI / 180, co = std::cos(a) * 80, si = std::sin(a) * 80;
        char matrix[160];
        std::snprintf(matrix, sizeof matrix, "%.4f %.4f %.4f %.4f %.4f %.4f", co, si, -si, co, 50 - (co - si) / 2,
                      50 - (si + co) / 2);
        const std::string pdf = OnePagePdf(std::string("q ") + matrix + " cm /Im0 Do Q", kImageResources, objects);

        // 0: the full-size resampling; 1: the full decode (the image
        // loaded first) and its box reduction; 2: as a page is drawn.
        Rendered pages[3];
        bool loadedAfter = true;
        for (int way = 0; way < 3; ++way) {
            RenderingOptions options;
            options.ImagePreReduction = way > 0;
            auto& renderer = RendererFor(pdf, options);
            const auto image = Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 6);
            if (way == 1) {
                ADP::Memory::AutoLockPtr lock(image);
                pages[way] = Render(renderer, 100, 100, 100, 100);
            } else {
                pages[way] = Render(renderer, 100, 100, 100, 100);
            }
            EXPECT_EQ(pages[way].errorCount, 0u);
            if (way == 2)
                loadedAfter = image.GetRef()->object != nullptr;
        }
        EXPECT_EQ(loadedAfter, !c.decodedSmaller);
        const TestSupport::Image drawn = ImageOf(pages[2]);
        const TestSupport::Comparison decoded = TestSupport::CompareImages(drawn, ImageOf(pages[1]));
        EXPECT_TRUE(decoded.agrees) << "against the full decode: " << decoded.Describe();
        const TestSupport::Comparison full = TestSupport::CompareImages(drawn, ImageOf(pages[0]));
        EXPECT_TRUE(full.agrees) << "against the full-size resampling: " << full.Describe();
        // The picture is drawn: dark lines and paper show.
        std::size_t dark = 0, paper = 0;
        for (std::size_t i = 0; i < pages[2].pixels.size(); i += 3) {
            dark += pages[2].pixels[i] < 110;
            paper += pages[2].pixels[i] > 200 && pages[2].pixels[i + 1] > 190;
        }
        EXPECT_GT(dark, 200u);
        EXPECT_GT(paper, 1000u);
        if (!havePdftoppm)
            continue;
        TestSupport::ScratchDir dir;
        TestSupport::WriteFile(dir / "page.pdf", pdf);
        ASSERT_EQ(
            TestTools::Run({"pdftoppm", "-r", "72", "-singlefile", "-png", dir / "page.pdf", dir / "poppler"}).status,
            0);
        TestSupport::Image theirs;
        ASSERT_TRUE(TestSupport::ReadPng(dir / "poppler.png", theirs));
        const TestSupport::Comparison poppler = TestSupport::CompareImages(drawn, theirs);
        const TestSupport::Comparison fullPoppler = TestSupport::CompareImages(ImageOf(pages[0]), theirs);
        const TestSupport::Comparison boxPoppler = TestSupport::CompareImages(ImageOf(pages[1]), theirs);
        // The box reduction places fine strokes' edges a little apart from
        // pdftoppm's filter (up to 2.1% more pixels past the threshold on
        // the CMYK page); the smaller decode adds next to nothing to that.
        EXPECT_LE(poppler.DifferingShare(), boxPoppler.DifferingShare() + 0.005)
            << "against pdftoppm: " << poppler.Describe() << "; the full decode: " << boxPoppler.Describe();
        EXPECT_LE(poppler.DifferingShare(), fullPoppler.DifferingShare() + 0.025)
            << "against pdftoppm: " << poppler.Describe() << "; the full-size path: " << fullPoppler.Describe();
    }
}

// Samples of the scan as `n` components (grey, RGB or CMYK) of `bits` bits.
std::string ScanAs(unsigned width, unsigned height, unsigned n, unsigned bits)
{
    const std::string rgb = ScanSamples(width, height);
    const std::size_t stride = (std::size_t(width) * n * bits + 7) / 8;
    std::string out(stride * height, '\0');
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            const int r = std::uint8_t(rgb[3 * i]), g = std::uint8_t(rgb[3 * i + 1]), b = std::uint8_t(rgb[3 * i + 2]);
            const int k = 255 - std::max({r, g, b});
            const int gray = (r * 3 + g * 6 + b) / 10;
            const int values[3][4] = {{gray}, {r, g, b}, {255 - r - k, 255 - g - k, 255 - b - k, k}};
            const int* v = values[n == 1 ? 0 : n == 3 ? 1 : 2];
            for (unsigned c = 0; c < n; ++c) {
                const std::size_t bit = (std::size_t(x) * n + c) * bits;
                char* p = &out[std::size_t(y) * stride + bit / 8];
                if (bits == 16) {
                    // The low byte varies too.
                    const unsigned w = unsigned(v[c]) * 257 ^ ((x * 7 + y) % 61);
                    p[0] = char(w >> 8), p[1] = char(w);
                } else if (bits == 8) {
                    p[0] = char(v[c]);
                } else {
                    *p = char(std::uint8_t(*p) | ((unsigned(v[c]) >> (8 - bits)) << (8 - bits - bit % 8)));
                }
            }
        }
    return out;
}

// Rows of `rowBytes` behind PNG tags cycling 0..4 (`bpp` bytes a pixel).
std::string PNGRows(const std::string& raw, std::size_t rowBytes, std::size_t bpp)
{
    std::string out, prior(rowBytes, '\0');
    for (std::size_t at = 0, r = 0; at < raw.size(); at += rowBytes, ++r) {
        const int type = int(r % 5);
        out += char(type);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = std::uint8_t(raw[at + i]), a = i >= bpp ? std::uint8_t(raw[at + i - bpp]) : 0,
                      up = std::uint8_t(prior[i]), c = i >= bpp ? std::uint8_t(prior[i - bpp]) : 0;
            const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
            const int pred[5] = {0, a, up, (a + up) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? up : c};
            out += char(x - pred[type]);
        }
        prior = raw.substr(at, rowBytes);
    }
    return out;
}

// `data` compressed for FlateDecode.
std::string Deflated(const std::string& data)
{
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                        uLong(data.size()), 6),
              Z_OK);
    out.resize(size);
    return out;
}

// Flate pictures drawn small enough to be box-reduced are reduced from
// their rows as they are inflated, the picture never loaded whole, and
// draw exactly as the whole decode and its box reduction draw them: every
// depth, grey, RGB and CMYK, a Decode array, PNG and TIFF predictors
// (parameters in an array), grids whose last blocks are partial,
// different factors across and down, turned, data cut short, with a soft
// mask. Damaged data, palettes, one-bit grey, and pictures drawn too large
// to be reduced are decoded whole.
TEST_F(RenderTest, FlatePicturesShrunkAsTheyInflateDrawAsTheWholeDecode)
{
    enum Predictor { NONE, PNG, TIFF };
    enum Data { WHOLE, CUT, DAMAGED };
    struct Case {
        const char* name;
        unsigned n, bits;
        unsigned width, height;
        double angle;
        Predictor predictor;
        Data data;
        const char* extra; // dictionary entries
        bool reducedAsInflated;
    } cases[] = {
        {"RGB, a half", 3, 8, 160, 160, 0, NONE, WHOLE, "", true},
        {"RGB, an eighth, partial last blocks", 3, 8, 651, 643, 0, NONE, WHOLE, "", true},
        {"RGB, a sixth by a half", 3, 8, 480, 160, 0, NONE, WHOLE, "", true},
        {"RGB, a third, turned", 3, 8, 240, 240, 117, NONE, WHOLE, "", true},
        {"grey, 16 bits, a quarter", 1, 16, 321, 319, 0, NONE, WHOLE, "", true},
        {"RGB, 4 bits, a third", 3, 4, 241, 240, 0, NONE, WHOLE, "", true},
        {"RGB, 2 bits, a half", 3, 2, 160, 161, 0, NONE, WHOLE, "", true},
        {"CMYK, Decode inverted, a quarter", 4, 8, 320, 320, 0, NONE, WHOLE, " /Decode [1 0 1 0 1 0 1 0]", true},
        {"RGB, PNG predictor, a fifth", 3, 8, 401, 399, 0, PNG, WHOLE, "", true},
        {"grey, 16 bits, PNG predictor", 1, 16, 320, 320, 0, PNG, WHOLE, "", true},
        {"RGB, TIFF predictor, a quarter", 3, 8, 320, 322, 0, TIFF, WHOLE, "", true},
        {"RGB, data cut short", 3, 8, 400, 400, 0, NONE, CUT, "", true},
        {"RGB with a soft mask", 3, 8, 320, 320, 0, NONE, WHOLE, " /SMask 7 0 R", true},
        {"RGB, damaged part-way: decoded whole", 3, 8, 400, 400, 0, NONE, DAMAGED, "", false},
        {"RGB at 0.6: decoded whole", 3, 8, 133, 133, 0, NONE, WHOLE, "", false},
        {"one-bit grey: reduced from its bits", 1, 1, 640, 640, 0, NONE, WHOLE, "", false},
        {"palette: decoded whole", 1, 8, 320, 320, 0, NONE, WHOLE, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool palette = std::string(c.name).find("palette") == 0;
        const std::size_t rowBytes = (std::size_t(c.width) * c.n * c.bits + 7) / 8;
        const std::string raw = ScanAs(c.width, c.height, c.n, c.bits);
        std::string coded = raw, parms;
        const std::string geometry = " /Colors " + std::to_string(c.n) + " /BitsPerComponent " +
                                     std::to_string(c.bits) + " /Columns " + std::to_string(c.width);
        if (c.predictor == PNG) {
            coded = PNGRows(raw, rowBytes, std::max<std::size_t>(1, c.n * c.bits / 8));
            parms = " /Filter [/FlateDecode] /DecodeParms [<< /Predictor 15" + geometry + " >>]";
        } else if (c.predictor == TIFF) {
            for (std::size_t at = 0; at < coded.size(); at += rowBytes)
                for (std::size_t i = rowBytes; i-- > c.n;)
                    coded[at + i] = char(coded[at + i] - coded[at + i - c.n]);
            parms = " /Filter /FlateDecode /DecodeParms << /Predictor 2" + geometry + " >>";
        } else {
            parms = " /Filter /FlateDecode";
        }
        std::string data = Deflated(coded);
        if (c.data == CUT)
            data.resize(data.size() / 2);
        if (c.data == DAMAGED)
            data = FlateBrokenAfter(coded.substr(0, coded.size() / 2));
        const std::string space = palette    ? "[/Indexed /DeviceRGB 255 <" + std::string(1536, 'a') + ">]"
                                  : c.n == 1 ? "/DeviceGray"
                                  : c.n == 3 ? "/DeviceRGB"
                                             : "/DeviceCMYK";
        std::vector<std::string> objects = {
            ImageObject("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) +
                            " /BitsPerComponent " + std::to_string(c.bits) + " /ColorSpace " + space + c.extra + parms,
                        data)};
        if (std::string(c.extra).find("SMask") != std::string::npos) {
            std::string alpha(std::size_t(c.width) * c.height, '\0');
            for (unsigned y = 0; y < c.height; ++y)
                for (unsigned x = 0; x < c.width; ++x)
                    alpha[std::size_t(y) * c.width + x] = char(x * 255 / c.width);
            objects.push_back("stream:/Type /XObject /Subtype /Image /Width " + std::to_string(c.width) + " /Height " +
                              std::to_string(c.height) +
                              " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode|" + Deflated(alpha));
        }
        const double a = c.angle * M_PI / 180, co = std::cos(a) * 80, si = std::sin(a) * 80;
        char matrix[160];
        std::snprintf(matrix, sizeof matrix, "%.4f %.4f %.4f %.4f %.4f %.4f", co, si, -si, co, 50 - (co - si) / 2,
                      50 - (si + co) / 2);
        const std::string pdf = OnePagePdf(std::string("0.3 0.6 0.9 rg 0 0 100 100 re f q ") + matrix + " cm /Im0 Do Q",
                                           kImageResources, objects);

        // 0: the whole decode (the image loaded first) and its box
        // reduction; 1: as a page is drawn.
        Rendered pages[2];
        bool loadedAfter = true;
        for (int way = 0; way < 2; ++way) {
            auto& renderer = RendererFor(pdf);
            const auto image = Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 6);
            if (way == 0) {
                ADP::Memory::AutoLockPtr lock(image);
                pages[way] = Render(renderer, 100, 100, 100, 100);
            } else {
                pages[way] = Render(renderer, 100, 100, 100, 100);
                loadedAfter = image.GetRef()->object != nullptr;
            }
            EXPECT_EQ(pages[way].errorCount, 0u);
        }
        EXPECT_EQ(loadedAfter, !c.reducedAsInflated);
        EXPECT_TRUE(pages[1].pixels == pages[0].pixels);
        // The picture is drawn: most of its square differs from the backdrop.
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < pages[1].pixels.size(); i += 3)
            drawn += std::abs(int(pages[1].pixels[i]) - 77) > 12;
        EXPECT_GT(drawn, 2000u);
    }
}

// A Flate picture whose whole decode is beyond what one decoder may put
// out, drawn small: only its reduced grid is ever held, so it draws, and as
// the same picture stored without a filter draws.
TEST_F(RenderTest, FlatePictureLargerThanTheDecodeLimitDrawsShrunk)
{
    const unsigned width = 1000, height = 1000;
    const std::string raw = ScanAs(width, height, 3, 8);
    const std::string dict = "/Width 1000 /Height 1000 /BitsPerComponent 8 /ColorSpace /DeviceRGB";
    const std::string content = "q 80 0 0 80 10 10 cm /Im0 Do Q";
    const Rendered plain =
        Render(RendererFor(OnePagePdf(content, kImageResources, {ImageObject(dict, raw)})), 100, 100, 100, 100);
    ASSERT_EQ(plain.errorCount, 0u);
    COS::Filter::SetOutputLimit(std::size_t(1) << 20);
    const Rendered flate = Render(
        RendererFor(OnePagePdf(content, kImageResources, {ImageObject(dict + " /Filter /FlateDecode", Deflated(raw))})),
        100, 100, 100, 100);
    COS::Filter::SetOutputLimit(0);
    EXPECT_EQ(flate.errorCount, 0u);
    EXPECT_TRUE(flate.pixels == plain.pixels);
}

// A 2 x 1 image drawn over (10..90, 10..90): the left pixel at (30, 50),
// the right one at (70, 50).
TEST_F(RenderTest, ImagesOfEveryDepthAndFamilyDrawTheirSamples)
{
    struct Case {
        const char* name;
        std::string dict;
        std::string samples;
        RGB left, right;
        int tolerance;
    } cases[] = {
        {"gray 1 bit", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1", "\x40", kBlack, kWhite, 0},
        {"gray 2 bits", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2", "\x30", kBlack, kWhite, 0},
        {"gray 4 bits", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 4", "\x0F", kBlack, kWhite, 0},
        {"gray 8 bits", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string("\x00\xFF", 2),
         kBlack, kWhite, 0},
        {"gray 16 bits", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 16",
         std::string("\x00\x00\xFF\xFF", 4), kBlack, kWhite, 0},
        {"gray Decode [1 0]", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
         std::string("\x00\xFF", 2), kWhite, kBlack, 0},
        {"RGB 8 bits", "/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
         std::string("\xFF\x00\x00\x00\x00\xFF", 6), kRed, kBlue, 2},
        {"Indexed", "/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 8",
         std::string("\x00\x01", 2), kRed, kGreen, 2},
        {"CMYK",
         "/Width 2 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
         std::string("\x00\x00\x00\x00\x00\x00\x00\xFF", 8),
         kWhite,
         {35, 31, 32},
         40},
        {"data end early: missing samples are 0", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
         std::string("\xFF", 1), kWhite, kBlack, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered page =
            RenderContent("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources, {ImageObject(c.dict, c.samples)});
        EXPECT_EQ(page.errorCount, 0u);
        ExpectNear(page, 30, 50, c.left, c.tolerance, "left");
        ExpectNear(page, 70, 50, c.right, c.tolerance, "right");
        ExpectNear(page, 5, 50, kWhite, 0, "outside");
    }
}

TEST_F(RenderTest, StencilMasksPaintTheFillColourWhereTheirSamplesPaint)
{
    struct Case {
        const char* name;
        const char* decode;
        RGB left, right;
        bool syntaxError;
    } cases[] = {
        {"default: 0 paints", "", {255, 128, 0}, kWhite, false},
        {"Decode [1 0]: 1 paints", "/Decode [1 0]", kWhite, {255, 128, 0}, false},
        {"other Decode refused", "/Decode [0 0.5]", kWhite, kWhite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered page =
            RenderContent("1 0.5 0 rg q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources,
                          {ImageObject(std::string("/Width 2 /Height 1 /ImageMask true ") + c.decode, "\x40")});
        ExpectNear(page, 30, 50, c.left, 0, "left");
        ExpectNear(page, 70, 50, c.right, 0, "right");
        EXPECT_EQ(page.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_Do), c.syntaxError);
    }
}

TEST_F(RenderTest, ImagesUnderStencilMasksShowWhereTheMaskSays)
{
    struct Case {
        const char* name;
        const char* maskDecode;
        bool leftShows;
    } cases[] = {{"mask 0 shows", "", true}, {"mask Decode [1 0]: 1 shows", "/Decode [1 0]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A red-blue image under a 2 x 1 mask of samples 0, 1.
        const Rendered page =
            RenderContent("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources,
                          {ImageObject("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask 7 0 R",
                                       std::string("\xFF\x00\x00\x00\x00\xFF", 6)),
                           std::string("stream:/Type /XObject /Subtype /Image /Width 2 /Height 1 /ImageMask true ") +
                               c.maskDecode + "|\x40"});
        EXPECT_EQ(page.errorCount, 0u);
        ExpectNear(page, 30, 50, c.leftShows ? kRed : kWhite, 2, "left");
        ExpectNear(page, 70, 50, c.leftShows ? kWhite : kBlue, 2, "right");
    }
}

// A 200 x 200 checkerboard of samples 0 and 255 drawn 20 points wide: ten
// samples a device pixel, pre-reduced by blocks of 7 unless Indexed.
TEST_F(RenderTest, ShrunkImagesAverageColoursNeverPaletteIndices)
{
    std::string board(200 * 200, '\0');
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            board[std::size_t(y) * 200 + x] = (x + y) % 2 ? '\xFF' : '\x00';
    // Palette: 0 black, 255 white, every index between red.
    std::string palette = "000000";
    for (int i = 1; i < 255; ++i)
        palette += "FF0000";
    palette += "FFFFFF";
    struct Case {
        const char* name;
        std::string space;
        bool preReduction;
    } cases[] = {
        {"gray, pre-reduced", "/DeviceGray", true},
        {"gray, resampled only", "/DeviceGray", false},
        {"Indexed: resampled after the look-up", "[/Indexed /DeviceRGB 255 <" + palette + ">]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderingOptions options;
        options.ImagePreReduction = c.preReduction;
        auto& renderer = RendererFor(
            OnePagePdf("q 20 0 0 20 40 40 cm /Im0 Do Q", kImageResources,
                       {ImageObject("/Width 200 /Height 200 /BitsPerComponent 8 /ColorSpace " + c.space, board)}),
            options);
        const Rendered page = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(page.errorCount, 0u);
        for (double x : {45.0, 50.0, 55.0}) {
            EXPECT_NEAR(page.AtPage(x, 50, 0), 128, 40) << x;
            EXPECT_NEAR(page.AtPage(x, 50, 1), page.AtPage(x, 50, 0), 6) << x; // grey, not red
        }
    }
}

TEST_F(RenderTest, InlineImagesDrawLikeImageXObjects)
{
    struct Case {
        const char* name;
        std::string image;
        RGB left, right;
        ErrorCode error;
    } cases[] = {
        {"abbreviated gray", "BI /W 2 /H 1 /CS /G /BPC 8 ID " + std::string("\x00\xFF", 2) + " EI", kBlack, kWhite,
         ERR_SUCCESS},
        {"named colour space", "BI /W 2 /H 1 /CS /CS0 /BPC 8 ID " + std::string("\x00\x00\xFF\xFF\x00\x00", 6) + " EI",
         kBlue, kRed, ERR_SUCCESS},
        {"missing colour space name", "BI /W 2 /H 1 /CS /Nope /BPC 8 ID " + std::string("\x00\xFF", 2) + " EI", kWhite,
         kWhite, ERR_PDF_STRUCTURE},
        {"stencil", "0 0 1 rg BI /W 2 /H 1 /IM true ID \x40 EI", kBlue, kWhite, ERR_SUCCESS},
        {"zero width", "BI /W 0 /H 1 /CS /G /BPC 8 ID EI", kWhite, kWhite, ERR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered page =
            RenderContent("q 80 0 0 80 10 10 cm " + c.image + " Q", "<< /ColorSpace << /CS0 /DeviceRGB >> >>");
        ExpectNear(page, 30, 50, c.left, 2, "left");
        ExpectNear(page, 70, 50, c.right, 2, "right");
        if (c.error == ERR_SUCCESS)
            EXPECT_EQ(page.errorCount, 0u);
        else
            EXPECT_TRUE(page.HasError(c.error, ADP::Content::OP_BI_ID_EI));
    }
}

// Form 6 is drawn by the page; form 7 may be drawn by form 6.
TEST_F(RenderTest, FormsRunWithTheirMatrixBoxAndResourcesAndLeaveNoTrace)
{
    const std::string formResources = "<< /XObject << /Fm0 6 0 R >> >>";
    struct Case {
        const char* name;
        std::string form;  // dictionary entries | content of form 6
        std::string inner; // form 7, when used
        std::string page;
        RGB at20, at50, at80; // page points (x, x) along the diagonal
        ErrorCode error;
    } cases[] = {
        {"matrix and box", "/BBox [0 0 40 40] /Matrix [1 0 0 1 30 30]|0 0 1 rg -100 -100 300 300 re f", "", "/Fm0 Do",
         kWhite, kBlue, kWhite, ERR_SUCCESS},
        {"box corners in reverse", "/BBox [40 40 0 0] /Matrix [1 0 0 1 30 30]|0 0 1 rg -100 -100 300 300 re f", "",
         "/Fm0 Do", kWhite, kBlue, kWhite, ERR_SUCCESS},
        {"unbalanced content leaves the caller's state", "/Matrix [1 0 0 1 50 50]|q q 1 0 0 rg BT 0 0 m 10 10 l", "",
         "/Fm0 Do 15 15 10 10 re f", kBlack, kWhite, kWhite, ERR_SUCCESS},
        {"extra Q cannot pop the caller's states", "|Q Q Q 2 0 0 2 0 0 cm", "",
         "q 1 0 0 1 40 40 cm /Fm0 Do 0 1 0 rg 0 0 20 20 re f Q 0 0 1 rg 15 15 10 10 re f", kBlue, kGreen, kWhite,
         ERR_SUCCESS},
        {"a form calling itself stops", "/Resources << /XObject << /Fm0 6 0 R >> >>|/Fm0 Do 1 0 0 rg 40 40 20 20 re f",
         "", "/Fm0 Do", kWhite, kRed, kWhite, ERR_PDF_STRUCTURE},
        {"nested forms with their own resources",
         "/Resources << /XObject << /Inner 7 0 R >> >>|/Inner Do 0 0 1 rg 70 70 20 20 re f",
         "stream:/Type /XObject /Subtype /Form|0 1 0 rg 10 10 20 20 re f", "/Fm0 Do", kGreen, kWhite, kBlue,
         ERR_SUCCESS},
        {"an operator failing inside a form", "/Matrix [1 0 0 1 60 60]|/Missing Do 1 0 0 rg 0 0 10 10 re f", "",
         "/Fm0 Do 0 0 1 rg 15 15 10 10 re f", kBlue, kWhite, kWhite, ERR_PDF_SYNTAX},
        {"singular matrix: skipped", "/Matrix [0 0 0 0 0 0]|1 0 0 rg -100 -100 300 300 re f", "", "/Fm0 Do", kWhite,
         kWhite, kWhite, ERR_SUCCESS},
        {"inside a text object", "|1 0 0 rg 40 40 20 20 re f", "", "BT /Fm0 Do ET", kWhite, kRed, kWhite, ERR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t split = c.form.find('|');
        std::vector<std::string> objects = {"stream:/Type /XObject /Subtype /Form " + c.form.substr(0, split) + "|" +
                                            c.form.substr(split + 1)};
        if (!c.inner.empty())
            objects.push_back(c.inner);
        const Rendered page = RenderContent(c.page, formResources, objects);
        ExpectNear(page, 20, 20, c.at20, 2, "at 20");
        ExpectNear(page, 50, 50, c.at50, 2, "at 50");
        ExpectNear(page, 80, 80, c.at80, 2, "at 80");
        if (c.error == ERR_SUCCESS)
            EXPECT_EQ(page.errorCount, 0u);
        else
            EXPECT_GT(page.errorCount, 0u);
        bool found = c.error == ERR_SUCCESS;
        for (const auto& e : page.errors)
            found = found || e.code == c.error;
        EXPECT_TRUE(found);
    }
}

TEST_F(RenderTest, HostileImageSizesRenderBoundedAndReportNothingFalse)
{
    // Declared far beyond their data: the rows that are there, then zeros.
    const Rendered huge =
        RenderContent("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources,
                      {ImageObject("/Width 100000 /Height 100000 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                   std::string(1000, '\xFF'))});
    EXPECT_EQ(huge.errorCount, 0u);
    ExpectNear(huge, 50, 50, kBlack, 0, "zeros below the data");
    // A stencil Mask declared two billion samples square, with one byte.
    const Rendered mask = RenderContent(
        "q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources,
        {ImageObject("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask 7 0 R", "\x00"),
         "stream:/Type /XObject /Subtype /Image /Width 2000000000 /Height 2000000000 /ImageMask true|\x40"});
    EXPECT_EQ(mask.errorCount, 0u);
    ExpectNear(mask, 50, 50, kBlack, 0, "zero mask samples show the image");
}

} // namespace

namespace {

// Asks for an abort only once the page's Do runs; counts what it is asked.
class StopInsideDo : public Monitor {
public:
    bool stop = false;
    bool inDo = false;
    int askedInDo = 0;
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        inDo = op.GetTypeId() == ADP::Content::OP_Do;
        return true;
    }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override
    {
        askedInDo += inDo ? 1 : 0;
        return stop && inDo;
    }
};

} // namespace

// The render's abort polling reaches the JBIG2 decoder while it decodes:
// the same 200 x 200 bilevel image asks the monitor more often coded as
// JBIG2 than stored plain, a monitor that stops during the Do ends the
// render with ERR_ABORTED before anything is painted, and the stopped
// decode is not remembered as damage.
TEST_F(RenderTest, AJbig2ImageDecodeAsksTheRendersAbortCheck)
{
    const std::string plain(std::size_t(200 / 8) * 200, '\0'); // all black
    std::string coded = plain;
    COS::ObjectPtr parms;
    COS::Filter::JBIG2Encode(coded, parms, 200, 200, 1);
    const std::string content = "q 80 0 0 80 10 10 cm /Im0 Do Q";
    const std::string dict = "/Width 200 /Height 200 /ColorSpace /DeviceGray /BitsPerComponent 1 ";
    auto asked = [&](const std::string& image) {
        auto& renderer = RendererFor(OnePagePdf(content, kImageResources, {image}));
        std::vector<std::uint8_t> buffer(100 * 100 * 3);
        StopInsideDo monitor;
        renderer.Render(PixArray(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {}), 0, 100, 0, 100, 0, 100, 0,
                        100, 0, DAL::BA_NONE, &monitor, 1000);
        EXPECT_EQ(renderer.GetErrorCount(), 0u);
        EXPECT_EQ(buffer[(50 * 100 + 50) * 3], 0) << "the image is drawn";
        return monitor.askedInDo;
    };
    EXPECT_GT(asked(ImageObject(dict + "/Filter /JBIG2Decode", coded)), asked(ImageObject(dict, plain)));

    auto& renderer =
        RendererFor(OnePagePdf(content, kImageResources, {ImageObject(dict + "/Filter /JBIG2Decode", coded)}));
    std::vector<std::uint8_t> buffer(100 * 100 * 3);
    const PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    StopInsideDo monitor;
    monitor.stop = true;
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
        ADD_FAILURE() << "not aborted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_ABORTED);
    }
    EXPECT_EQ(monitor.askedInDo, 1);
    EXPECT_EQ(buffer[(50 * 100 + 50) * 3], 255) << "painted although stopped";
    monitor.stop = false;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
    EXPECT_EQ(renderer.GetErrorCount(), 0u);
    EXPECT_EQ(buffer[(50 * 100 + 50) * 3], 0) << "the image is drawn after a stopped render";
}

namespace {

// A 61 x 47 grid of one-bit samples (rows padded to whole bytes) with runs
// of both values, and the same samples at 8 bits: `one` for a set bit.
struct BilevelGrid {
    static constexpr int kWidth = 61, kHeight = 47;
    std::string bits, bytes;
    explicit BilevelGrid(char one = '\xFF')
    {
        const int stride = (kWidth + 7) / 8;
        bits.assign(std::size_t(stride) * kHeight, '\0');
        unsigned state = 12345;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1103515245u + 12345u;
                const bool set = (x / 5 + y / 3) % 3 == 0 ? (state >> 16) % 4 != 0 : (state >> 16) % 7 == 0;
                if (set)
                    bits[std::size_t(y) * stride + x / 8] |= char(0x80 >> (x % 8));
                bytes += set ? one : '\0';
            }
    }
};

std::string Size(int bpc)
{
    return "/Width " + std::to_string(BilevelGrid::kWidth) + " /Height " + std::to_string(BilevelGrid::kHeight) +
           " /BitsPerComponent " + std::to_string(bpc) + " ";
}

} // namespace

// Images of one bit a sample are drawn from their bits, never expanded to
// the render's model first: every pixel as the same samples at 8 bits give
// it, for each colour family of one component, Decode, Interpolate,
// stencil Masks, coded data and output models, drawn larger, smaller (with
// and without pre-reduction) and turned.
TEST_F(RenderTest, BilevelImagesDrawTheSamePixelsAsTheirEightBitForm)
{
    const BilevelGrid grid, indices('\x01');
    Std::String encoded(grid.bits.begin(), grid.bits.end());
    COS::ObjectPtr params;
    COS::Filter::CCITTFaxEncode(encoded, params, BilevelGrid::kWidth, BilevelGrid::kHeight, 1);
    const std::string coded(encoded.begin(), encoded.end());
    const std::string fax = "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " +
                            std::to_string(BilevelGrid::kWidth) + " /Rows " + std::to_string(BilevelGrid::kHeight) +
                            " /BlackIs1 true >> ";
    const std::string gray = "/ColorSpace /DeviceGray ";
    const std::string mask = "/Mask 7 0 R ";
    // A stencil mask (object 7) that hides a band of columns.
    std::string maskBits(std::size_t(2) * 3, '\0');
    maskBits[0] = maskBits[2] = maskBits[4] = '\x0F';
    const std::string maskObject =
        "stream:/Type /XObject /Subtype /Image /Width 16 /Height 3 /ImageMask true|" + maskBits;
    struct Case {
        const char* name;
        std::string dict;       // besides size and depth
        std::string oneBitData; // empty: the plain bits
        const std::string* eightBit;
        const char* place;
        unsigned device; // rendered pixels a side (100 points)
        ColorModel model;
    } cases[] = {
        {"gray, larger", gray, "", &grid.bytes, "90 0 0 70 5 20 cm", 100, DAL::CM_RGB},
        {"gray, three times larger", gray, "", &grid.bytes, "90 0 0 70 5 20 cm", 300, DAL::CM_RGB},
        {"gray, a little smaller (resampled)", gray, "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
        {"gray, much smaller (pre-reduced)", gray, "", &grid.bytes, "18 0 0 14 5 20 cm", 100, DAL::CM_RGB},
        {"gray, turned a quarter", gray, "", &grid.bytes, "0 70 -45 0 80 10 cm", 100, DAL::CM_RGB},
        {"gray, skewed", gray, "", &grid.bytes, "60 20 -15 50 20 10 cm", 100, DAL::CM_RGB},
        {"Decode [1 0]", gray + "/Decode [1 0] ", "", &grid.bytes, "90 0 0 70 5 20 cm", 100, DAL::CM_RGB},
        {"Decode [1 0], smaller", gray + "/Decode [1 0] ", "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
        {"Interpolate, larger", gray + "/Interpolate true ", "", &grid.bytes, "90 0 0 70 5 20 cm", 100, DAL::CM_RGB},
        {"Interpolate, smaller", gray + "/Interpolate true ", "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
        {"gray output", gray, "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_GRAY},
        {"CMYK output", gray, "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_CMYK},
        {"CalGray", "/ColorSpace [/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>] ", "", &grid.bytes,
         "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
        {"Indexed", "/ColorSpace [/Indexed /DeviceRGB 1 <FF8000 2040C0>] ", "", &indices.bytes, "45 0 0 35 5 20 cm",
         100, DAL::CM_RGB},
        {"Separation",
         "/ColorSpace [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
         "/C1 [0.2 0.5 0.9] /N 1 >>] ",
         "", &grid.bytes, "90 0 0 70 5 20 cm", 100, DAL::CM_RGB},
        {"under a stencil Mask", gray + mask, "", &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
        {"CCITT coded, larger", gray + fax, coded, &grid.bytes, "90 0 0 70 5 20 cm", 100, DAL::CM_RGB},
        {"CCITT coded, smaller", gray + fax, coded, &grid.bytes, "45 0 0 35 5 20 cm", 100, DAL::CM_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = std::string("q ") + c.place + " /Im0 Do Q";
        const std::string oneBit = c.oneBitData.empty() ? grid.bits : c.oneBitData;
        const std::string eightBitDict =
            c.dict.find("/Filter") == std::string::npos ? c.dict : c.dict.substr(0, c.dict.find("/Filter"));
        auto& bilevel =
            RendererFor(OnePagePdf(content, kImageResources, {ImageObject(Size(1) + c.dict, oneBit), maskObject}));
        const Rendered a = Render(bilevel, c.device, c.device, 100, 100, c.model);
        auto& general = RendererFor(
            OnePagePdf(content, kImageResources, {ImageObject(Size(8) + eightBitDict, *c.eightBit), maskObject}));
        const Rendered b = Render(general, c.device, c.device, 100, 100, c.model);
        EXPECT_EQ(a.errorCount, 0u);
        EXPECT_EQ(b.errorCount, 0u);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        std::size_t differ = 0, drawn = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            differ += a.pixels[i] != b.pixels[i];
            drawn += a.pixels[i] != a.pixels[0];
        }
        EXPECT_EQ(differ, 0u) << "of " << a.pixels.size() << " bytes";
        EXPECT_GT(drawn, a.pixels.size() / 50) << "the image drew nothing";
    }
}

namespace {

// Rows of a one-bit mask `width` samples wide: the left half all 1, the
// right half 1 and 0 by turns.
std::string HalfAndStripes(std::uint32_t width, std::uint32_t height)
{
    const std::size_t stride = (width + 7) / 8;
    std::string row(stride, '\xAA');
    std::fill(row.begin(), row.begin() + std::ptrdiff_t(width / 16), '\xFF');
    std::string rows;
    rows.reserve(stride * height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows += row;
    return rows;
}

// The same samples a byte each: 255 for 1, 0 for 0.
std::string AsBytes(const std::string& bits, std::uint32_t width, std::uint32_t height)
{
    const std::size_t stride = (width + 7) / 8;
    std::string bytes(std::size_t(width) * height, '\0');
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            bytes[std::size_t(y) * width + x] =
                (std::uint8_t(bits[y * stride + x / 8]) >> (7 - x % 8)) & 1 ? '\xFF' : '\0';
    return bytes;
}

} // namespace

// A soft mask of one bit a sample that the page shows far smaller than its
// grid is shrunk straight from its bits, in bands: it gives what the same
// mask a byte a sample gives, and a mask of more samples than a byte each
// could hold (280 million) is drawn, where it was refused before. The image
// under it is black: the mask's left half shows it, its right half of
// alternate columns shows it at half strength.
TEST_F(RenderTest, OneBitSoftMasksShrinkStraightFromTheirBits)
{
    const std::string black = "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 7 0 R ";
    const std::string image = ImageObject(black, std::string(4, '\0'));
    auto mask = [](std::uint32_t w, std::uint32_t h, int bits, const std::string& data) {
        return "stream:/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
               " /ColorSpace /DeviceGray /BitsPerComponent " + std::to_string(bits) + " /Filter /FlateDecode|" +
               Deflated(data);
    };
    for (const char* place : {"80 0 0 80 10 10 cm", "40 0 0 25 30 40 cm", "0 60 -70 0 85 20 cm"}) {
        SCOPED_TRACE(place);
        const std::uint32_t w = 3000, h = 1200;
        const std::string bits = HalfAndStripes(w, h);
        const std::string content = std::string("q ") + place + " /Im0 Do Q";
        const Rendered one = RenderContent(content, kImageResources, {image, mask(w, h, 1, bits)});
        const Rendered eight = RenderContent(content, kImageResources, {image, mask(w, h, 8, AsBytes(bits, w, h))});
        EXPECT_EQ(one.errorCount, 0u);
        EXPECT_EQ(eight.errorCount, 0u);
        EXPECT_TRUE(one.pixels == eight.pixels);
    }
    const std::uint32_t w = 40000, h = 7000;
    const Rendered huge =
        RenderContent("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources, {image, mask(w, h, 1, HalfAndStripes(w, h))});
    EXPECT_EQ(huge.errorCount, 0u);
    ExpectNear(huge, 30, 50, kBlack, 2, "left half");
    ExpectNear(huge, 70, 50, RGB{128, 128, 128}, 4, "right half");
    ExpectNear(huge, 95, 50, kWhite, 0, "beside the image");
}

namespace {

// Samples of `bits` bits (one component), rows packed, from `value(x, y)`
// (taken to the depth's range).
template <class Value> std::string PackedSamples(std::uint32_t w, std::uint32_t h, unsigned bits, Value value)
{
    const std::size_t stride = (std::size_t(w) * bits + 7) / 8;
    std::string out(stride * h, '\0');
    const unsigned maximum = (1u << bits) - 1;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const unsigned v = unsigned(value(x, y)) & maximum;
            const std::size_t bit = std::size_t(x) * bits;
            char* row = &out[y * stride];
            if (bits == 16) {
                row[bit / 8] = char(v >> 8);
                row[bit / 8 + 1] = char(v & 0xFF);
            } else if (bits == 8) {
                row[bit / 8] = char(v);
            } else {
                row[bit / 8] = char(std::uint8_t(row[bit / 8]) | (v << (8 - bits - bit % 8)));
            }
        }
    return out;
}

} // namespace

// Soft masks drawn as the conversion engine draws pages (no pre-reduction)
// and drawn larger than their grid are read where the drawing reaches them:
// every depth, either Decode, shrunk, enlarged and turned, data that end
// early. The pixels are pinned by a picture of the same cases drawn before
// that reading replaced a byte-per-sample copy of the whole mask
// (tests/data/render/soft-masks-unreduced.png, the cases stacked top to
// bottom, 100 x 100 each); and a mask of more samples than such a copy may
// hold (280 million) draws instead of being refused.
TEST_F(RenderTest, SoftMasksDrawnWithoutPreReductionKeepTheirPixelsAtAnySize)
{
    // A picture of four colours under each mask.
    const std::string picture =
        ImageObject("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 7 0 R",
                    std::string("\xE0\x20\x20\x20\xA0\x20\x20\x20\xE0\x10\x10\x10", 12));
    auto mask = [](std::uint32_t w, std::uint32_t h, unsigned bits, const std::string& data, const char* extra = "") {
        return "stream:/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
               " /ColorSpace /DeviceGray /BitsPerComponent " + std::to_string(bits) + " " + extra +
               " /Filter /FlateDecode|" + Deflated(data);
    };
    auto rings = [](std::uint32_t w, std::uint32_t h, unsigned bits) {
        return [=](std::uint32_t x, std::uint32_t y) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            return unsigned(std::fmod(r * 7.0, 1.0) * ((1u << bits) - 1) + 0.5);
        };
    };
    struct Case {
        const char* name;
        const char* place;
        std::string mask;
        bool preReduction;
    };
    const std::string stripes = HalfAndStripes(3000, 1200);
    const std::string shortRows = PackedSamples(200, 100, 8, rings(200, 100, 8)).substr(0, 200 * 60);
    const Case cases[] = {
        {"one bit, shrunk", "80 0 0 80 10 10 cm", mask(3000, 1200, 1, stripes), false},
        {"one bit, shrunk and turned", "0 60 -70 0 85 20 cm", mask(3000, 1200, 1, stripes), false},
        {"one bit, enlarged, Decode [1 0]", "70 0 0 80 15 10 cm",
         mask(9, 7, 1, PackedSamples(9, 7, 1, [](std::uint32_t x, std::uint32_t y) { return (x * 3 + y) % 4 == 0; }),
              "/Decode [1 0]"),
         false},
        {"two bits, Decode [1 0]", "60 0 0 40 20 30 cm",
         mask(64, 48, 2, PackedSamples(64, 48, 2, rings(64, 48, 2)), "/Decode [1 0]"), false},
        {"four bits, shrunk", "30 20 -20 30 40 10 cm",
         mask(300, 300, 4, PackedSamples(300, 300, 4, rings(300, 300, 4))), false},
        {"sixteen bits, enlarged", "90 0 0 90 5 5 cm", mask(50, 50, 16, PackedSamples(50, 50, 16, rings(50, 50, 16))),
         false},
        {"eight bits, data end after 60 rows", "80 0 0 50 10 20 cm", mask(200, 100, 8, shortRows), false},
        {"eight bits, enlarged, pre-reduction on", "80 0 0 80 10 10 cm",
         mask(20, 20, 8, PackedSamples(20, 20, 8, rings(20, 20, 8))), true},
        {"two bits, shrunk, pre-reduction on", "50 0 0 50 25 25 cm",
         mask(400, 400, 2, PackedSamples(400, 400, 2, rings(400, 400, 2))), true},
    };
    TestSupport::Image all;
    all.width = 100;
    all.channels = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderingOptions options;
        options.ImagePreReduction = c.preReduction;
        const std::string pdf =
            OnePagePdf(std::string("q ") + c.place + " /Im0 Do Q", kImageResources, {picture, c.mask});
        const Rendered page = Render(RendererFor(pdf, options), 100, 100, 100, 100);
        EXPECT_EQ(page.errorCount, 0u);
        all.pixels.insert(all.pixels.end(), page.pixels.begin(), page.pixels.end());
        all.height += 100;
    }
    TestSupport::Image pinned;
    const bool read = TestSupport::ReadPng(CORVANTA_TEST_DATA "/render/soft-masks-unreduced.png", pinned);
    EXPECT_TRUE(read) << "tests/data/render/soft-masks-unreduced.png is missing";
    const bool same = read && pinned.width == all.width && pinned.height == all.height && pinned.pixels == all.pixels;
    if (!same) {
        const std::string drawn = std::string(CORVANTA_BINARY_DIR) + "/soft-masks-unreduced-drawn.png";
        TestSupport::WritePng(drawn, all);
        ADD_FAILURE() << "the drawing differs from the pinned picture; this drawing: " << drawn;
    }

    // A 40,000 x 7,000 mask: 280 million samples.
    const std::uint32_t w = 40000, h = 7000;
    RenderingOptions options;
    options.ImagePreReduction = false;
    const std::string black = "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 7 0 R ";
    const std::string pdf = OnePagePdf("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources,
                                       {ImageObject(black, std::string(4, '\0')), mask(w, h, 1, HalfAndStripes(w, h))});
    const Rendered huge = Render(RendererFor(pdf, options), 100, 100, 100, 100);
    EXPECT_EQ(huge.errorCount, 0u);
    ExpectNear(huge, 30, 50, kBlack, 2, "left half");
    ExpectNear(huge, 70, 50, RGB{128, 128, 128}, 4, "right half");
    ExpectNear(huge, 95, 50, kWhite, 0, "beside the image");
}

// JPEG pictures stored under general-purpose filters before DCTDecode (as
// some scanners write their pages: [/FlateDecode /DCTDecode]) and drawn a
// quarter of their size are decoded smaller as a JPEG under DCTDecode alone
// is, never loaded whole, and give its pixels; with parameters for every
// filter and with filters named indirectly the same.
TEST_F(RenderTest, JpegsUnderFilterChainsDecodeSmallerAsUnderDctAlone)
{
    const unsigned w = 448, h = 448;
    std::string jpeg = ScanSamples(w, h);
    COS::ObjectPtr none;
    COS::Filter::DCTEncode(jpeg, none, w, h, 8, "DeviceRGB", 92);
    std::string hex;
    for (unsigned char c : Deflated(jpeg)) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    hex += ">";
    const std::string keys = "/Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                             " /BitsPerComponent 8 /ColorSpace /DeviceRGB ";
    struct Case {
        const char* name;
        std::string image;
        std::vector<std::string> more;
    } cases[] = {
        {"DCTDecode alone", ImageObject(keys + "/Filter /DCTDecode", jpeg), {}},
        {"FlateDecode, DCTDecode", ImageObject(keys + "/Filter [/FlateDecode /DCTDecode]", Deflated(jpeg)), {}},
        {"ASCIIHex, Flate, DCT with parameters for each",
         ImageObject(keys + "/Filter [/ASCIIHexDecode /FlateDecode /DCTDecode] /DecodeParms [null null << >>]", hex),
         {}},
        {"filters named indirectly",
         ImageObject(keys + "/Filter [7 0 R 8 0 R]", Deflated(jpeg)),
         {"/FlateDecode", "/DCTDecode"}},
    };
    Rendered alone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects = {c.image};
        objects.insert(objects.end(), c.more.begin(), c.more.end());
        const std::string pdf = OnePagePdf("q 80 0 0 80 10 10 cm /Im0 Do Q", kImageResources, objects);
        auto& renderer = RendererFor(pdf);
        const auto image = Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 6);
        const Rendered page = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(page.errorCount, 0u);
        EXPECT_TRUE(image.GetRef()->object == nullptr) << "the image was loaded whole";
        if (alone.pixels.empty())
            alone = page;
        else
            EXPECT_TRUE(page.pixels == alone.pixels);
    }
    // The picture is drawn.
    std::size_t dark = 0;
    for (std::size_t i = 0; i < alone.pixels.size(); i += 3)
        dark += alone.pixels[i] < 110;
    EXPECT_GT(dark, 200u);
}
