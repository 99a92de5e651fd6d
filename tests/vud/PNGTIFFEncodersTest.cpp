// The PNG and TIFF encoders' entry points judged by independent tools:
// pngcheck for the four colour types and the sBIT chunk, libpng's and
// libtiff's reading sides for the pixels, tiffinfo and tiffdump for the page
// layout; and their refusals, libpng's own among them.

#include "converter/Error.h"
#include "converter/Image/PNGWriter.h"
#include "converter/Image/TIFFWriter.h"
#include "converter/Util/File.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/ScratchDirTest.h"
#include "vud/ImageReaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

// Feeds small generated pictures to the PNG and TIFF entry points, then judges the result from
// outside: command-line tools inspect the written files, and separate decoders give the pixels
// back for comparison with the source. The PNG tests also hold the in-memory output against the
// file output and check which arguments are refused. The TIFF test builds one file of several
// pages through a handle that is started, added to and ended before anything reads it. Narrow
// gives the scratch path as a plain string for the tools and streams, and tests whose tools are
// not installed are skipped.
class Encoders : public ScratchDirTest {
protected:
    std::string Narrow(const char* name) const { return (m_dir / name).string(); }
};

std::vector<unsigned char> Bytes(const std::string& path)
{
    // Binary mode keeps line-end bytes untranslated, which the byte-for-byte comparison needs. A
    // file that can't be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rows of `stride` bytes whose first width x channels bytes are the picture
// and the rest filler that must not reach the file.
std::vector<unsigned char> Rows(unsigned w, unsigned h, unsigned channels, unsigned stride)
{
    // The stride must be at least w * channels, or the loop would write over the next row and past
    // the end of the last.
    std::vector<unsigned char> px(std::size_t(stride) * h, 0xEE);
    // The value changes with both column and row, so a swapped channel or a shifted row shows up:
    // row 0 starts 0, 7, 14 and row 1 starts 13, 20, 27.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned i = 0; i < w * channels; ++i)
            px[std::size_t(y) * stride + i] = static_cast<unsigned char>((i * 7 + y * 13) & 0xFF);
    return px;
}

TEST_F(Encoders, PNGColourTypesPassPngcheckAndReadBack)
{
    if (!TestTools::HaveProgram("pngcheck"))
        GTEST_SKIP() << "pngcheck missing";
    const unsigned w = 21, h = 9;
    std::vector<unsigned char> alpha(std::size_t(w) * h);
    // The product wraps at 256 (entry 9 is 279, stored as 23), yet all 189 entries differ because
    // 31 is odd, so a misplaced alpha value can't go unnoticed.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<unsigned char>(i * 31);
    // The caller names only grey or RGB and passes alpha as a separate plane; pngColourType is
    // what the file must then declare, such as 6 for type 2 with alpha.
    struct Case {
        unsigned char colourType;
        bool withAlpha;
        int pngColourType;
    };
    for (const Case c : {Case{0, false, 0}, Case{2, false, 2}, Case{0, true, 4}, Case{2, true, 6}}) {
        SCOPED_TRACE(c.pngColourType);
        const unsigned channels = c.colourType == 2 ? 3 : 1;
        // Five filler bytes end each row: an RGB row is 63 picture bytes in a stride of 68.
        const unsigned stride = w * channels + 5;
        const std::vector<unsigned char> px = Rows(w, h, channels, stride);
        const unsigned char* a = c.withAlpha ? alpha.data() : nullptr;
        const std::string name = "t" + std::to_string(c.pngColourType) + ".png";
        // Height comes before width here, the reverse of Rows.
        ToPNGFile(c.colourType, px.data(), a, h, w, stride, Path(name.c_str()));

        const TestTools::Result check = TestTools::Run({"pngcheck", "-v", Narrow(name.c_str())});
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_NE(check.output.find("chunk sBIT"), std::string::npos) << check.output;
        // pngcheck counts bits per pixel, not per channel, so grey with alpha is 16-bit.
        EXPECT_NE(check.output.find(c.pngColourType == 0   ? "8-bit grayscale,"
                                    : c.pngColourType == 2 ? "24-bit RGB,"
                                    : c.pngColourType == 4 ? "16-bit grayscale+alpha,"
                                                           : "32-bit RGB+alpha,"),
                  std::string::npos)
            << check.output;

        const std::vector<unsigned char> file = Bytes(Narrow(name.c_str()));
        unsigned char* buffer = nullptr;
        std::size_t size = 0;
        // The same picture goes to memory with no file given, and must match the file byte for
        // byte.
        ToPNG(c.colourType, px.data(), a, h, w, stride, &buffer, size, nullptr);
        const std::vector<unsigned char> memory(buffer, buffer + size);
        // The caller owns the returned array and frees it with delete[], after the copy above is
        // made.
        delete[] buffer;
        EXPECT_EQ(memory, file);

        const ImageReaders::Decoded d = ImageReaders::ReadPNG(file);
        // These are ASSERTs because the pixel indices below rely on the decoded size and channel
        // count.
        ASSERT_TRUE(d.ok) << d.note;
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        const unsigned out = channels + (c.withAlpha ? 1 : 0);
        ASSERT_EQ(d.channels, out);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                for (unsigned k = 0; k < channels; ++k) {
                    // Decoded rows are packed while source rows have the stride: for RGB with
                    // alpha, pixel (1, 1) is at 22 * 4 = 88 in the decoded data and at 68 + 3 = 71
                    // in the source.
                    ASSERT_EQ(d.pixels[(std::size_t(y) * w + x) * out + k],
                              px[std::size_t(y) * stride + x * channels + k]);
                }
                if (c.withAlpha) {
                    ASSERT_EQ(d.pixels[(std::size_t(y) * w + x) * out + channels], alpha[std::size_t(y) * w + x]);
                }
            }
    }
}

TEST_F(Encoders, PNGInMemoryGrowsForNoise)
{
    const unsigned side = 2000;
    std::vector<unsigned char> noise(std::size_t(side) * side * 3);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>(random());
    unsigned char* buffer = nullptr;
    std::size_t size = 0;
    ToPNG(2, noise.data(), nullptr, side, side, side * 3, &buffer, size, nullptr);
    const std::vector<unsigned char> bytes(buffer, buffer + size);
    delete[] buffer;
    // Noise does not compress: the file is larger than the rows.
    EXPECT_GT(size, noise.size());
    const ImageReaders::Decoded d = ImageReaders::ReadPNG(bytes);
    ASSERT_TRUE(d.ok) << d.note;
    EXPECT_EQ(d.pixels, noise);
}

TEST_F(Encoders, PNGRefusals)
{
    const std::vector<unsigned char> px(64, 1);
    unsigned char* buffer = nullptr;
    std::size_t size = 0;
    const File::Ptr file = std::make_shared<File>(Path("both.png"), true, true, true, true);
    struct Case {
        const char* what;
        unsigned char type;
        unsigned h, w, stride;
        bool memory, toFile;
    };
    // Apart from the fault it is named for, each case is well formed, and 64 bytes cover even the
    // largest picture described, two rows of 12.
    for (const Case c :
         {Case{"both", 0, 2, 2, 2, true, true}, Case{"neither", 0, 2, 2, 2, false, false},
          Case{"height 0", 0, 0, 2, 2, true, false}, Case{"width 0", 0, 2, 0, 2, true, false},
          Case{"stride below width", 0, 2, 4, 3, true, false},
          Case{"RGB stride below 3 x width", 2, 2, 4, 8, true, false}, Case{"palette type", 3, 2, 2, 2, true, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_VUD_ERROR(ToPNG(c.type, px.data(), nullptr, c.h, c.w, c.stride, c.memory ? &buffer : nullptr, size,
                               c.toFile ? file : nullptr),
                         ERR_WRONG_PARAM);
    }
    EXPECT_VUD_ERROR(ToPNG(0, nullptr, nullptr, 2, 2, 2, &buffer, size, nullptr), ERR_WRONG_PARAM);

    // libpng refuses a width beyond its limit; its message comes along.
    const unsigned wide = 2000000;
    // One full row with a matching stride passes the parameter checks, so the refusal comes from
    // libpng itself and carries another code.
    std::vector<unsigned char> row(wide, 0x80);
    bool thrown = false;
    try {
        ToPNG(0, row.data(), nullptr, 1, wide, wide, &buffer, size, nullptr);
    } catch (const Error& e) {
        thrown = true;
        EXPECT_EQ(e.Code(), ERR_CORRUPTED_RESOURCE);
        EXPECT_FALSE(e.entries[0].description.empty());
    }
    EXPECT_TRUE(thrown);
    EXPECT_VUD_ERROR(ToPNGFile(0, row.data(), nullptr, 1, wide, wide, Path("wide.png")), ERR_CORRUPTED_RESOURCE);
    // A failed write must leave no partial file behind.
    EXPECT_FALSE(TestSupport::Exists(Narrow("wide.png")));

    // An existing path stays as it was.
    TestSupport::WriteFile(Narrow("kept.png"), "mine");
    EXPECT_VUD_ERROR(ToPNGFile(0, px.data(), nullptr, 2, 2, 2, Path("kept.png")), ERR_FILE_CREATE);
    EXPECT_EQ(TestSupport::ReadFile(Narrow("kept.png")), "mine");
}

TEST_F(Encoders, TIFFPagesAreOneLZWStripEach)
{
    if (!TestTools::HaveProgram("tiffinfo") || !TestTools::HaveProgram("tiffdump"))
        GTEST_SKIP() << "libtiff-tools missing";
    const unsigned long blackWhite[2] = {0x000000, 0xFFFFFF};
    // Nine pixels at one bit take two bytes a row; the ninth is the top bit of the second byte.
    const unsigned char bits[2 * 2] = {0xA5, 0x80, 0x5A, 0x00}; // 9 x 2, 1 bit
    const std::vector<unsigned char> rgb = Rows(30, 20, 3, 90);
    std::vector<unsigned char> gray(17 * 40);
    // Each value is an index into the four-entry palette below.
    for (std::size_t i = 0; i < gray.size(); ++i)
        gray[i] = static_cast<unsigned char>(i % 4);
    const unsigned long four[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

    void* tif = TIFFStart(Path("three.tif"));
    TIFFAdd(tif, bits, nullptr, 2, 9, 1, blackWhite, 2);
    TIFFAdd(tif, rgb.data(), nullptr, 20, 30, 24, nullptr, 0);
    TIFFAdd(tif, gray.data(), nullptr, 40, 17, 8, four, 4);
    // Refused depths must add no page: the count of three directories below is taken after these
    // calls.
    for (unsigned char bpp : {12, 0, 33, 16, 32})
        EXPECT_VUD_ERROR_SEC(TIFFAdd(tif, gray.data(), nullptr, 40, 17, bpp, four, 4), ERR_NOT_IMPLEMENTED, bpp);
    TIFFEnd(tif);

    const TestTools::Result info = TestTools::Run({"tiffinfo", Narrow("three.tif")});
    EXPECT_EQ(info.status, 0);
    std::size_t directories = 0, lzw = 0;
    std::vector<std::string> rowsPerStrip;
    std::istringstream lines(info.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("TIFF Directory at offset") != std::string::npos)
            ++directories;
        if (line.find("Compression Scheme: LZW") != std::string::npos)
            ++lzw;
        const std::size_t at = line.find("Rows/Strip: ");
        // The label is 12 characters long, so the rest of the line is the number.
        if (at != std::string::npos)
            rowsPerStrip.push_back(line.substr(at + 12));
    }
    EXPECT_EQ(directories, 3u) << info.output;
    EXPECT_EQ(lzw, 3u);
    // Rows per strip equal to the page height means the page is a single strip.
    EXPECT_EQ(rowsPerStrip, (std::vector<std::string>{"2", "20", "40"})) << info.output;

    // The black-and-white page's colour map: 0 and 65535 per component.
    const TestTools::Result dump = TestTools::Run({"tiffdump", Narrow("three.tif")});
    // The six values are two palette entries for red, then two for green, then two for blue.
    EXPECT_NE(dump.output.find("Colormap (320) SHORT (3) 6<0 65535 0 65535 0 65535>"), std::string::npos)
        << dump.output;

    const std::vector<ImageReaders::TIFFPage> pages = ImageReaders::ReadTIFF(Narrow("three.tif"));
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[1].rgba.size(), 30u * 20u);
    for (unsigned i = 0; i < 30 * 20; ++i) {
        // Turns the pixel number into a source offset: pixel 31 is row 1, column 1, at 90 + 3 =
        // 93.
        const std::size_t at = std::size_t(i / 30) * 90 + (i % 30) * 3;
        // Comparing the first and third bytes would reveal red and blue exchanged.
        ASSERT_EQ(TIFFGetR(pages[1].rgba[i]), rgb[at]);
        ASSERT_EQ(TIFFGetB(pages[1].rgba[i]), rgb[at + 2]);
    }
}

} // namespace
