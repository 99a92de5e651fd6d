/*
 * Checks the PNG, BMP, JPEG, TIFF and GIF writers by encoding small pictures made from formulas
 * and decoding the result with code other than the writers' own. Picture, AlphaPlane and RGBA
 * build the input, the writers are called directly or through ImageConverter, and the ImageReaders
 * functions or GifTest::Read turn the output back into pixels and header values to compare. BMP
 * output is instead inspected byte by byte. Most tests end with refused calls and the error code
 * each must give. Several of those rely on a file written earlier in the same test, so the order
 * of the statements matters.
 */
#include "converter/Error.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Image/JPEGWriter.h"
#include "converter/Image/PNGWriter.h"
#include "converter/Image/TIFFWriter.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDirTest.h"
#include "vud/GifDecoder.h"
#include "vud/ImageReaders.h"

#include <gtest/gtest.h>

#include <random>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

class ImageWriters : public ScratchDirTest {};

// A w x h test picture: gradients with some structure, RGB or gray.
std::vector<unsigned char> Picture(unsigned w, unsigned h, unsigned channels)
{
    // The formula's slopes differ per channel, so swapped channels show: along x the steps are 3,
    // 4 and 5, along y 5, 4 and 3. On top lies a checkerboard of 8 x 8 blocks worth 60. For
    // example x = 8, y = 0, c = 0 gives 24 + 60 = 84. Sums above 255 wrap. Since 5 - c is computed
    // unsigned, channels must not exceed 5. With one channel the result equals the first channel
    // of the RGB picture of the same size.
    std::vector<unsigned char> px(std::size_t(w) * h * channels);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < channels; ++c)
                px[(std::size_t(y) * w + x) * channels + c] =
                    static_cast<unsigned char>((x * (3 + c) + y * (5 - c) + ((x / 8 + y / 8) % 2) * 60) & 0xFF);
    return px;
}

std::vector<unsigned char> AlphaPlane(unsigned w, unsigned h)
{
    // 29 is odd, so 256 consecutive pixels get 256 different alpha values and a shifted plane
    // cannot match by chance. Pixel 9, for instance, gets 261 & 255 = 5, and pixel 0 is fully
    // transparent.
    std::vector<unsigned char> a(std::size_t(w) * h);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<unsigned char>((i * 29) & 0xFF);
    return a;
}

// Interleaves pixels and an alpha plane into 32-bit RGBA rows for Load.
std::vector<unsigned char> RGBA(const std::vector<unsigned char>& rgb, const std::vector<unsigned char>& alpha)
{
    // The alpha plane sets the number of pixels, so `rgb` must hold at least three bytes for each
    // of its entries. Pixel 1 takes rgb[3..5] into out[4..6] and alpha[1] into out[7].
    std::vector<unsigned char> out(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        std::copy(&rgb[i * 3], &rgb[i * 3] + 3, &out[i * 4]);
        out[i * 4 + 3] = alpha[i];
    }
    return out;
}

} // namespace

TEST_F(ImageWriters, PNGRoundTrips)
{
    const unsigned w = 37, h = 19;
    const auto rgb = Picture(w, h, 3);
    const auto gray = Picture(w, h, 1);
    const auto alpha = AlphaPlane(w, h);
    // A padded source row: the stride is larger than the row.
    std::vector<unsigned char> padded(std::size_t(w * 3 + 5) * h, 0xEE);
    // A packed row is 37 * 3 = 111 bytes and a padded one 116, so row 1 moves from offset 111 to
    // offset 116. The five bytes left at 0xEE would turn up in the decoded picture if the writer
    // ignored the stride.
    for (unsigned y = 0; y < h; ++y)
        std::copy(&rgb[y * w * 3], &rgb[y * w * 3] + w * 3, &padded[y * (w * 3 + 5)]);

    // The stride is in bytes, and `colour` picks the writer as well as the expected pixels. The
    // PNG writers take height before width.
    const struct {
        const char* name;
        const std::vector<unsigned char>* pixels;
        const unsigned char* alpha;
        unsigned long stride;
        bool colour;
    } cases[] = {{"gray", &gray, nullptr, w, false},
                 {"gray+alpha", &gray, alpha.data(), w, false},
                 {"rgb", &rgb, nullptr, w * 3, true},
                 {"rgb+alpha", &rgb, alpha.data(), w * 3, true},
                 {"padded", &padded, nullptr, w * 3 + 5, true}};
    for (const auto& c : cases) {
        unsigned char* png = nullptr;
        unsigned long size = 0;
        if (c.colour)
            RGB24ToPNG(c.pixels->data(), c.alpha, h, w, c.stride, &png, size);
        else
            Gray8ToPNG(c.pixels->data(), c.alpha, h, w, c.stride, &png, size);
        // Takes over the array the writer allocated, so that it is released with delete[] even
        // when an ASSERT below leaves the test early.
        std::unique_ptr<unsigned char[]> owned(png);
        const ImageReaders::Decoded d = ImageReaders::ReadPNG(std::vector<unsigned char>(png, png + size));
        ASSERT_TRUE(d.ok) << c.name << ": " << d.note;
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        const unsigned channels = (c.colour ? 3 : 1) + (c.alpha ? 1 : 0);
        ASSERT_EQ(d.channels, channels) << c.name;
        // The padded case is also compared with the packed `rgb`, not with its own source, because
        // the padding must not reach the PNG.
        const auto& expectedPixels = c.colour ? rgb : gray;
        const unsigned colourChannels = c.colour ? 3 : 1;
        // One flag for the whole picture gives a single failure per case rather than one per
        // pixel.
        bool same = true;
        for (std::size_t i = 0; i < std::size_t(w) * h && same; ++i) {
            for (unsigned k = 0; k < colourChannels; ++k)
                same = same && d.pixels[i * channels + k] == expectedPixels[i * colourChannels + k];
            // Alpha follows the colour samples: offset 1 in gray+alpha, offset 3 in RGBA.
            if (c.alpha)
                same = same && d.pixels[i * channels + colourChannels] == alpha[i];
        }
        EXPECT_TRUE(same) << c.name;
    }

    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Refused in turn: no pixels, a height of 0, a gray stride of 3 for 4 pixels, and an RGB
    // stride of 8 where 4 pixels need 12.
    EXPECT_VUD_ERROR(Gray8ToPNG(nullptr, nullptr, 1, 1, 1, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(Gray8ToPNG(gray.data(), nullptr, 0, 1, 1, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(Gray8ToPNG(gray.data(), nullptr, 2, 4, 3, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(RGB24ToPNG(rgb.data(), nullptr, 2, 4, 8, &out, size), ERR_WRONG_PARAM);

    RGB24ToPNGFile(rgb.data(), nullptr, h, w, w * 3, Path("a.png"));
    EXPECT_TRUE(ImageReaders::ReadPNG(ReadBytes(m_dir / "a.png")).ok);
    // An existing file must make the writer fail and must keep its content, hence the second look
    // at it after the error.
    WriteAll(m_dir / "kept.png", "mine");
    EXPECT_VUD_ERROR(Gray8ToPNGFile(gray.data(), nullptr, h, w, w, Path("kept.png")), ERR_FILE_CREATE);
    EXPECT_EQ(ReadAll(m_dir / "kept.png"), "mine");
    EXPECT_VUD_ERROR(Gray8ToPNGFile(gray.data(), nullptr, h, w, w, L""), ERR_WRONG_PARAM);
}

TEST_F(ImageWriters, ConverterPNGAndBMPFiles)
{
    const unsigned w = 12, h = 9;
    const auto rgb = Picture(w, h, 3);
    const auto alpha = AlphaPlane(w, h);
    const auto rgba = RGBA(rgb, alpha);
    ImageConverter c;
    c.Load(rgba.data(), w, h, 32, w * 4, false, 0, false);
    c.SavePNG(Path("c.png"));
    const ImageReaders::Decoded d = ImageReaders::ReadPNG(ReadBytes(m_dir / "c.png"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 4u);
    // Equality with the whole input shows that neither the row order nor the channel order
    // changed, and that colour under transparent pixels is kept as it was.
    EXPECT_EQ(d.pixels, rgba);

    c.SaveBMP(Path("c.bmp"));
    const std::vector<unsigned char> bmp = ReadBytes(m_dir / "c.bmp");
    // 54 bytes of headers and 12 * 9 * 4 = 432 bytes of pixels make 486. Rows of 32-bit pixels are
    // multiples of four bytes already, so there is no row padding to count.
    ASSERT_EQ(bmp.size(), 54u + w * h * 4);
    // The top row is the last row of the file; BGRA order.
    const std::size_t top = 54 + std::size_t(h - 1) * w * 4;
    EXPECT_EQ(bmp[top], rgb[2]);
    EXPECT_EQ(bmp[top + 2], rgb[0]);
    EXPECT_EQ(bmp[top + 3], alpha[0]);
    EXPECT_VUD_ERROR(c.SaveBMP(Path("c.bmp")), ERR_FILE_CREATE); // never overwritten
    EXPECT_VUD_ERROR(c.SaveBMP(L""), ERR_WRONG_PARAM);

    // With nothing loaded, the PNG encoder and the BMP writer report different error codes.
    ImageConverter empty;
    unsigned char* out = nullptr;
    std::size_t size = 0;
    EXPECT_VUD_ERROR_SEC(empty.EncodePNG(&out, size), ERR_NOT_IMPLEMENTED, 0);
    EXPECT_VUD_ERROR(empty.SaveBMP(Path("e.bmp")), ERR_INCONSISTENCY);
}

TEST_F(ImageWriters, JPEG)
{
    // The skip covers the whole test, including the parameter checks at its end that do not use
    // djpeg.
    if (!TestTools::HaveProgram("djpeg"))
        GTEST_SKIP() << "djpeg is not installed";
    // Smooth gradients, a different one per channel, so that a lossy coder
    // stays close and a channel mix-up shows.
    const unsigned w = 64, h = 48;
    // No formula wraps at this size: the largest values are 189, 188, 200 and 173, and 200 - x - y
    // goes no lower than 90. A wrap would put a sharp edge into the picture and raise the coding
    // error.
    std::vector<unsigned char> rgb(w * h * 3), gray(w * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(y * w + x) * 3];
            p[0] = static_cast<unsigned char>(x * 3);
            p[1] = static_cast<unsigned char>(y * 4);
            p[2] = static_cast<unsigned char>(200 - x - y);
            gray[y * w + x] = static_cast<unsigned char>(x * 2 + y);
        }

    // The JPEG writers take width, stride, height, unlike the PNG writers with height, width,
    // stride.
    RGB24ToJPEGFile(rgb.data(), w, w * 3, h, 95, Path("rgb.jpg"));
    Gray8ToJPEGFile(gray.data(), w, w, h, 95, Path("gray.jpg"));
    const struct {
        const char* file;
        const std::vector<unsigned char>* pixels;
        unsigned channels;
    } cases[] = {{"rgb.jpg", &rgb, 3}, {"gray.jpg", &gray, 1}};
    for (const auto& c : cases) {
        const ImageReaders::Decoded d = ImageReaders::ReadJPEG((m_dir / c.file).string());
        ASSERT_TRUE(d.ok) << c.file;
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        ASSERT_EQ(d.channels, c.channels);
        // Mean absolute difference per sample, in levels of 0 to 255.
        double error = 0;
        for (std::size_t i = 0; i < d.pixels.size(); ++i)
            error += std::abs(int(d.pixels[i]) - int((*c.pixels)[i]));
        EXPECT_LT(error / d.pixels.size(), 3.0) << c.file; // lossy, but close at quality 95
        // In a JFIF file the start marker, the APP0 marker and the segment length take two bytes
        // each, so the identifier starts at byte 6.
        const std::vector<unsigned char> bytes = ReadBytes(m_dir / c.file);
        EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 10), "JFIF");
    }

    // Noise makes a JPEG far larger than one step of the output buffer; it
    // must come back whole.
    const unsigned nw = 400, nh = 300;
    // The fixed seed gives the same noise, and so the same input, on each run.
    std::mt19937 rng(3);
    std::vector<unsigned char> noise(nw * nh * 3);
    for (auto& v : noise)
        v = static_cast<unsigned char>(rng());
    ImageConverter big;
    big.Load(noise.data(), nw, nh, 24, nw * 3, false, 0, false);
    BufferPtr buffer;
    big.EncodeJPEG(buffer, 90);
    // Guards the purpose of this part: a result of 49152 bytes or less would not exercise the
    // growth of the buffer enough.
    ASSERT_GT(buffer.Size(), 3u * 16384);
    EXPECT_EQ(buffer.At(0), 0xFF);
    EXPECT_EQ(buffer.At(buffer.Size() - 2), 0xFF);
    EXPECT_EQ(buffer.At(buffer.Size() - 1), 0xD9); // the end marker is there
    WriteAll(m_dir / "noise.jpg", std::string(buffer.Data(), buffer.Data() + buffer.Size()));
    const ImageReaders::Decoded d = ImageReaders::ReadJPEG((m_dir / "noise.jpg").string());
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.width, nw);

    unsigned char* out = nullptr;
    std::size_t size = 0;
    // Qualities 0 and 101 lie just outside the accepted range, and the refused 101 is reported
    // with the error. The other calls pass a stride shorter than a row, or no rows.
    EXPECT_VUD_ERROR_SEC(RGB24ToJPEG(rgb.data(), w, w * 3, h, 101, &out, size), ERR_WRONG_PARAM, 101);
    EXPECT_VUD_ERROR(RGB24ToJPEG(rgb.data(), w, w * 3, h, 0, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(Gray8ToJPEG(gray.data(), w, w - 1, h, 50, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(RGB24ToJPEG(rgb.data(), w, w, h, 50, &out, size), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(Gray8ToJPEG(gray.data(), w, w, 0, 50, &out, size), ERR_WRONG_PARAM);
    // None of the refused calls above may have touched the output pointer.
    EXPECT_EQ(out, nullptr);
    // Relies on gray.jpg written at the start of the test.
    EXPECT_VUD_ERROR(Gray8ToJPEGFile(gray.data(), w, w, h, 50, Path("gray.jpg")), ERR_FILE_CREATE);
}

TEST_F(ImageWriters, TIFFPages)
{
    const unsigned w = 33, h = 21;
    const auto rgb = Picture(w, h, 3);
    const auto gray = Picture(w, h, 1);
    const auto alpha = AlphaPlane(w, h);

    auto page = [](const unsigned char* px, unsigned w, unsigned h, char bits, unsigned stride) {
        auto c = std::make_shared<ImageConverter>();
        c->Load(px, w, h, bits, stride, false, 0, false);
        return c;
    };
    const auto rgba = RGBA(rgb, alpha);
    // One page of each pixel kind, all the same size, so the index in `read` tells them apart: 0
    // gray, 1 RGB, 2 RGBA.
    ImageConverter::ImgVector pages = {page(gray.data(), w, h, 8, w), page(rgb.data(), w, h, 24, w * 3),
                                       page(rgba.data(), w, h, 32, w * 4)};
    ImageConverter::SaveTIFF(Path("pages.tif"), pages);

    const auto read = ImageReaders::ReadTIFF((m_dir / "pages.tif").string());
    ASSERT_EQ(read.size(), 3u);
    // Gray pixels are stored as palette indices, not as a grayscale page.
    EXPECT_EQ(read[0].photometric, PHOTOMETRIC_PALETTE);
    EXPECT_EQ(read[0].bitsPerSample, 8);
    EXPECT_EQ(read[1].photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(read[1].samplesPerPixel, 3);
    EXPECT_EQ(read[2].samplesPerPixel, 4); // the alpha plane is kept
    EXPECT_EQ(read[2].extraSamples, EXTRASAMPLE_UNASSALPHA);
    for (const auto& p : read) {
        EXPECT_EQ(p.compression, COMPRESSION_LZW);
        EXPECT_EQ(p.width, w);
        EXPECT_EQ(p.height, h);
        // ReadTIFF empties `rgba` when a page cannot be decoded, so this also checks the decoding
        // and keeps the indexing below in range.
        ASSERT_EQ(p.rgba.size(), std::size_t(w) * h);
    }
    bool same = true;
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        same = same && TIFFGetR(read[0].rgba[i]) == gray[i] && TIFFGetB(read[0].rgba[i]) == gray[i];
        same = same && TIFFGetR(read[1].rgba[i]) == rgb[i * 3] && TIFFGetG(read[1].rgba[i]) == rgb[i * 3 + 1] &&
               TIFFGetB(read[1].rgba[i]) == rgb[i * 3 + 2] && TIFFGetA(read[1].rgba[i]) == 255;
        // Only alpha is compared on this page: libtiff's RGBA reader multiplies colour by
        // unassociated alpha, so a pixel with alpha 0 comes back black whatever its stored colour.
        same = same && TIFFGetA(read[2].rgba[i]) == alpha[i];
    }
    EXPECT_TRUE(same);

    if (TestTools::HaveProgram("tiffinfo")) {
        const TestTools::Result info = TestTools::Run({"tiffinfo", (m_dir / "pages.tif").string()});
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_EQ(info.output.find("rror"), std::string::npos) << info.output;
    }

    pages[1]->SaveTIFF(Path("one.tif"));
    EXPECT_EQ(ImageReaders::ReadTIFF((m_dir / "one.tif").string()).size(), 1u);

    // 1- and 4-bit palette pages from packed rows.
    void* tif = TIFFStart(Path("packed.tif"));
    // Entries are 0xRRGGBB: 0 black, 1 red, 2 green, 3 blue. The last argument of TIFFAdd says how
    // many of them the page uses.
    const unsigned long palette[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const unsigned char bits1[2] = {0xA0, 0x40}; // 3 x 2 pixels: 1 0 1 / 0 1 0
    const unsigned char bits4[2] = {0x12, 0x30}; // 3 x 1 pixels: 1 2 3
    // TIFFAdd takes height before width. Each packed row starts on a new byte, leftmost pixel in
    // the highest bits, so the 1-bit page uses one byte per row and the 4-bit page two, its last
    // four bits unused.
    TIFFAdd(tif, bits1, nullptr, 2, 3, 1, palette, 2);
    TIFFAdd(tif, bits4, nullptr, 1, 3, 4, palette, 4);
    // A refused page must leave the handle usable: another page is added afterwards, and the
    // finished file must hold exactly the three accepted ones.
    EXPECT_VUD_ERROR_SEC(TIFFAdd(tif, bits4, nullptr, 1, 3, 16, palette, 4), ERR_NOT_IMPLEMENTED, 16);
    EXPECT_VUD_ERROR(TIFFAdd(tif, nullptr, nullptr, 1, 3, 4, palette, 4), ERR_WRONG_PARAM);
    // Sizes a classic TIFF cannot hold are refused before any pixel is read.
    EXPECT_VUD_ERROR(TIFFAdd(tif, bits4, nullptr, 70000, 70000, 24, nullptr, 0), ERR_OUT_OF_RANGE);
    // A palette page cannot carry an alpha sample: the alpha is dropped.
    const unsigned char alpha2[2] = {0, 255};
    const unsigned char indices[2] = {1, 2};
    TIFFAdd(tif, indices, alpha2, 1, 2, 8, palette, 4);
    // The file has to be finished here, before ReadTIFF opens it.
    TIFFEnd(tif);
    const auto packed = ImageReaders::ReadTIFF((m_dir / "packed.tif").string());
    ASSERT_EQ(packed.size(), 3u);
    EXPECT_EQ(packed[2].samplesPerPixel, 1);
    // Pixel 0 was given alpha 0 yet must read as opaque red, which shows the alpha was dropped and
    // not applied.
    EXPECT_EQ(TIFFGetR(packed[2].rgba[0]), 255u);
    EXPECT_EQ(TIFFGetA(packed[2].rgba[0]), 255u);
    EXPECT_EQ(TIFFGetG(packed[2].rgba[1]), 255u);
    EXPECT_EQ(TIFFGetR(packed[0].rgba[0]), 255u);
    EXPECT_EQ(TIFFGetR(packed[0].rgba[1]), 0u);
    // Index 4 is row 1, column 1 of the 3-pixel-wide page, the single set bit of 0x40.
    EXPECT_EQ(TIFFGetR(packed[0].rgba[4]), 255u);
    EXPECT_EQ(TIFFGetR(packed[1].rgba[0]), 255u);
    EXPECT_EQ(TIFFGetG(packed[1].rgba[1]), 255u);
    EXPECT_EQ(TIFFGetB(packed[1].rgba[2]), 255u);

    EXPECT_VUD_ERROR(TIFFStart((m_dir / "no" / "x.tif").wstring()), ERR_FILE_CREATE);
    EXPECT_VUD_ERROR(TIFFEnd(nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ImageConverter::SaveTIFF(Path("e.tif"), {}), ERR_WRONG_PARAM);
    ImageConverter empty;
    EXPECT_VUD_ERROR(empty.SaveTIFF(Path("e.tif")), ERR_INCONSISTENCY);
}

TEST_F(ImageWriters, TIFFOnAFullDiskIsReported)
{
    // On Linux this device can be opened, but each write to it fails as if the disk were full.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const auto rgb = Picture(300, 300, 3);
    // Buffering decides whether the failure shows in TIFFAdd or only in TIFFEnd, so either may
    // throw, but at least one must. The inner catch lets TIFFEnd run after a failed TIFFAdd, so
    // the handle is still closed.
    bool failed = false;
    try {
        void* tif = TIFFStart(L"/dev/full");
        try {
            TIFFAdd(tif, rgb.data(), nullptr, 300, 300, 24, nullptr, 0);
        } catch (const Error& e) {
            failed = true;
            EXPECT_EQ(e.Code(), ERR_FILE_IO);
        }
        TIFFEnd(tif);
    } catch (const Error& e) {
        failed = true;
        EXPECT_EQ(e.Code(), ERR_FILE_IO);
    }
    EXPECT_TRUE(failed);
}

TEST_F(ImageWriters, GIFFromConverters)
{
    // Neither picture contains the other, so the expected screen of 100 x 120 takes its width from
    // the first and its height from the second.
    const auto gray = Picture(100, 50, 1);
    const auto rgb = Picture(80, 120, 3);
    auto first = std::make_shared<ImageConverter>();
    first->Load(gray.data(), 100, 50, 8, 100, false, 0, false);
    auto second = std::make_shared<ImageConverter>();
    second->Load(rgb.data(), 80, 120, 24, 80 * 3, false, 0, false);
    second->SetFrameDelay(25);
    ImageConverter::SaveGIF(Path("anim.gif"), {first, second});

    const GifTest::File f = GifTest::Read(ReadBytes(m_dir / "anim.gif"));
    ASSERT_TRUE(f.valid);
    EXPECT_TRUE(f.loops);
    EXPECT_EQ(f.screenWidth, 100u);
    EXPECT_EQ(f.screenHeight, 120u);
    ASSERT_EQ(f.frames.size(), 2u);
    // The gray image keeps its 256 levels exactly.
    EXPECT_EQ(f.frames[0].table.size(), 256u * 3);
    ASSERT_TRUE(f.frames[0].decoded);
    // Each index equals its gray level, and entry 77 of the table, starting at byte 231, holds 77,
    // so the colour table is the plain gray ramp.
    EXPECT_EQ(f.frames[0].indices, gray);
    EXPECT_EQ(f.frames[0].table[3 * 77], 77);
    EXPECT_EQ(f.frames[1].delay, 25u);
    EXPECT_TRUE(f.frames[1].decoded);

    // A single image gives one frame and no loop, unlike the list saved above.
    first->SaveGIF(Path("one.gif"));
    const GifTest::File one = GifTest::Read(ReadBytes(m_dir / "one.gif"));
    EXPECT_FALSE(one.loops);
    EXPECT_EQ(one.frames.size(), 1u);

    // GIF sides are 16-bit: a wider image is refused, and no file is left.
    std::vector<unsigned char> wide(65536, 1);
    ImageConverter tooWide;
    tooWide.Load(wide.data(), 65536, 1, 8, 65536, false, 0, false);
    EXPECT_VUD_ERROR(tooWide.SaveGIF(Path("wide.gif")), ERR_OUT_OF_RANGE);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "wide.gif"));
    // A null entry is refused even after a valid first frame, and no partial file may remain.
    EXPECT_VUD_ERROR(ImageConverter::SaveGIF(Path("x.gif"), {first, nullptr}),
                     ERR_WRONG_PARAM);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.gif"));
    // Relies on one.gif saved earlier in this test.
    EXPECT_VUD_ERROR(first->SaveGIF(Path("one.gif")), ERR_FILE_CREATE);
}
