// The image file readers on files the Debian libraries write, and on damaged
// and hostile ones.

#include "pdfcreator/ImageReaders.h"
#include "pdfcreator/CBitmap.h"

#include "EngineTest.h"
#include "ImageFixtures.h"

#include <limits>

using namespace Corvanta;
using namespace Corvanta::PCR;
using namespace Corvanta::DOD::DAL;
using namespace ImageFixtures;

namespace {

// File gives a plain string for the fixture writers. The readers are given Path of the same name,
// so both sides meet in the scratch folder.
class PCRImageReaders : public ScratchDirTest {
protected:
    std::string File(const char* name) const { return (m_dir / name).string(); }
};

} // namespace

TEST_F(PCRImageReaders, JPEGKeepsTheFileBytes)
{
    // A JPEG is handed on undecoded, so the expected data is the file itself and only the
    // properties vary. CMYK counts as inverted just when the Adobe marker is there. The sizes 17 x
    // 9 and 33 x 20 do not fill whole 8 x 8 blocks, so the true size has to be reported and not
    // the padded one.
    const struct {
        const char* name;
        JPEGSpec spec;
        ColorModel model;
        bool inverted;
    } cases[] = {
        {"gray", {16, 8, 1, JCS_GRAYSCALE, true, false}, CM_GRAY, false},
        {"rgb", {17, 9, 3, JCS_RGB, true, false}, CM_RGB, false},
        {"cmyk adobe", {16, 8, 4, JCS_CMYK, true, false}, CM_CMYK, true},
        {"cmyk plain", {16, 8, 4, JCS_CMYK, false, false}, CM_CMYK, false},
        {"progressive", {33, 20, 3, JCS_RGB, true, true}, CM_RGB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WriteJPEG(File("a.jpg"), c.spec);
        ImageFrames frames;
        ReadJPG(Path("a.jpg"), frames);
        // This stops the test on a wrong count, because front() on an empty list is undefined.
        ASSERT_EQ(frames.size(), 1u);
        const ImageFrame& f = frames.front();
        EXPECT_TRUE(f.dct);
        EXPECT_EQ(f.data, bytes);
        EXPECT_EQ(f.width, std::uint32_t(c.spec.width));
        EXPECT_EQ(f.height, std::uint32_t(c.spec.height));
        EXPECT_EQ(f.colorModel, c.model);
        EXPECT_EQ(f.invertedCMYK, c.inverted);
        EXPECT_TRUE(f.alpha.empty());
    }
}

TEST_F(PCRImageReaders, DamagedJPEG)
{
    // The two cuts differ in what is lost: without its last 40 bytes the file still has its size
    // and colour information, while the first 30 bytes alone do not reach it.
    const std::string bytes = WriteJPEG(File("a.jpg"), JPEGSpec{64, 64, 3, JCS_RGB, true, false});
    // Cut inside the scan data: the header is whole, the bytes are kept.
    WriteAll(m_dir / "scan.jpg", bytes.substr(0, bytes.size() - 40));
    ImageFrames frames;
    ReadJPG(Path("scan.jpg"), frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.front().data.size(), bytes.size() - 40);
    // Cut inside the header.
    WriteAll(m_dir / "head.jpg", bytes.substr(0, 30));
    // The list still holds the frame from the previous read. It is emptied so that the check below
    // speaks for the failed read alone.
    frames.clear();
    EXPECT_PCR_ERROR(ReadJPG(Path("head.jpg"), frames), ERR_FILE_WRONG_FORMAT);
    EXPECT_TRUE(frames.empty());
    // A PNG named .jpg.
    WritePNG(File("png.jpg"), PNGSpec{});
    // The content decides and not the extension. A missing file gets its own code, so the two
    // failures can be told apart.
    EXPECT_PCR_ERROR(ReadJPG(Path("png.jpg"), frames), ERR_FILE_WRONG_FORMAT);
    EXPECT_PCR_ERROR(ReadJPG(Path("missing.jpg"), frames), ERR_FILE_OPEN);
}

TEST_F(PCRImageReaders, PNGSamplesAndTransparency)
{
    // The 16-bit cases expect 8-bit output made of the high bytes, the palette cases expect
    // expanded RGB, and a key colour or tRNS table expects a separate alpha plane. In the
    // interlaced case 23 x 19 is no multiple of the 8 x 8 Adam7 pattern, so the passes end in
    // partial groups.
    const struct {
        const char* name;
        PNGSpec spec;
        ColorModel model;
    } cases[] = {
        {"gray 8", {7, 5, PNG_COLOR_TYPE_GRAY, 8, false, false}, CM_GRAY},
        {"gray 16", {7, 5, PNG_COLOR_TYPE_GRAY, 16, false, false}, CM_GRAY},
        {"gray 8 keyed", {7, 5, PNG_COLOR_TYPE_GRAY, 8, false, true}, CM_GRAY},
        {"rgb", {9, 4, PNG_COLOR_TYPE_RGB, 8, false, false}, CM_RGB},
        {"rgb 16", {9, 4, PNG_COLOR_TYPE_RGB, 16, false, false}, CM_RGB},
        {"rgb keyed", {9, 4, PNG_COLOR_TYPE_RGB, 8, false, true}, CM_RGB},
        {"rgba", {9, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, CM_RGB},
        {"rgba 16", {9, 4, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}, CM_RGB},
        {"gray alpha", {6, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}, CM_GRAY},
        {"palette", {10, 3, PNG_COLOR_TYPE_PALETTE, 8, false, false}, CM_RGB},
        {"palette trns", {10, 3, PNG_COLOR_TYPE_PALETTE, 8, false, true}, CM_RGB},
        {"interlaced", {23, 19, PNG_COLOR_TYPE_RGB, 8, true, false}, CM_RGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PNGPixels expected = WritePNG(File("a.png"), c.spec);
        ImageFrames frames;
        ReadPNG(Path("a.png"), frames);
        ASSERT_EQ(frames.size(), 1u);
        const ImageFrame& f = frames.front();
        EXPECT_FALSE(f.dct);
        EXPECT_EQ(f.colorModel, c.model);
        EXPECT_EQ(f.bitsPerComponent, BPC_8);
        // Rows are expected without padding: 7 gray pixels give 7 and 9 RGB pixels give 27, also
        // when the file had 16 bits per sample.
        EXPECT_EQ(f.stride, c.spec.width * (c.model == CM_GRAY ? 1 : 3));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the binary data. The alpha
        // comparison also covers opaque images, for which both sides are empty.
        EXPECT_TRUE(f.data == expected.colour);
        EXPECT_TRUE(f.alpha == expected.alpha);
    }
}

TEST_F(PCRImageReaders, RefusedAndHostilePNG)
{
    ImageFrames frames;
    // Depths below 8 bits are refused as a kind of image that is not handled, with a code other
    // than the one for damaged files.
    for (int bits : {1, 2, 4}) {
        for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE}) {
            WritePNG(File("low.png"), PNGSpec{8, 8, type, bits, false, false});
            EXPECT_PCR_ERROR(ReadPNG(Path("low.png"), frames), ERR_INTERNAL);
        }
    }
    // The pattern hardly compresses, so the 4800 sample bytes make up nearly all of the file and
    // the cut at half falls inside the image data.
    WritePNG(File("a.png"), PNGSpec{40, 40, PNG_COLOR_TYPE_RGB, 8, false, false});
    const std::string bytes = ReadAll(m_dir / "a.png");
    WriteAll(m_dir / "cut.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_PCR_ERROR(ReadPNG(Path("cut.png"), frames), ERR_FILE_WRONG_FORMAT);
    // The file is 61 bytes long, but its header promises 10,000,000,000 pixels. The code for
    // resources is expected, and not the one for a wrong format, although the image data is far
    // too short as well.
    WriteAll(m_dir / "huge.png", PNGClaiming(100000, 100000));
    EXPECT_PCR_ERROR(ReadPNG(Path("huge.png"), frames), ERR_NOT_ENOUGH_RESOURCES);
    EXPECT_TRUE(frames.empty());
}

TEST_F(PCRImageReaders, TIFFPagesKeepTheirOwnSizeAndForm)
{
    // The four pages differ in size, colour form and compression, so a value carried over from one
    // page to the next would show in the size or the samples.
    const std::vector<TIFFPage> pages = {
        {8, 4, PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE},
        {5, 9, PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW},
        {12, 3, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE},
        {6, 6, PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_NONE},
    };
    WriteTIFF(File("a.tif"), pages);
    // libtiff's own RGBA conversion sets the expected colours, so the palette and CMYK pages are
    // compared with the library's result and not with the pattern that was written.
    const std::vector<std::string> expected = DecodeTIFFPages(File("a.tif"));
    ImageFrames frames;
    ReadTIFF(Path("a.tif"), frames);
    ASSERT_EQ(frames.size(), pages.size());
    std::size_t k = 0;
    for (const ImageFrame& f : frames) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.width, pages[k].width);
        EXPECT_EQ(f.height, pages[k].height);
        // Each page is expected as packed RGB, three bytes per pixel, even the gray one that was
        // stored with one.
        EXPECT_EQ(f.stride, pages[k].width * 3);
        EXPECT_EQ(f.colorModel, CM_RGB);
        EXPECT_TRUE(f.data == expected[k]);
        ++k;
    }
}

TEST_F(PCRImageReaders, RefusedAndHostileTIFF)
{
    ImageFrames frames;
    // A fax page among 8-bit pages refuses the whole read.
    WriteTIFF(File("fax.tif"), {{8, 4, PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE},
                                {64, 16, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4}});
    EXPECT_PCR_ERROR(ReadTIFF(Path("fax.tif"), frames), ERR_INTERNAL);
    WriteTIFF(File("a.tif"), {{64, 64, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE}});
    const std::string bytes = ReadAll(m_dir / "a.tif");
    // A TIFF starts with an 8-byte header that points to the directory. Here the directory follows
    // 12288 bytes of samples, so after 16 bytes the header is whole but points beyond the end.
    WriteAll(m_dir / "cut.tif", bytes.substr(0, 16));
    // The test says nothing about what a refused read leaves in the list; clearing it before each
    // further read keeps the last check independent of the earlier ones.
    frames.clear();
    EXPECT_PCR_ERROR(ReadTIFF(Path("cut.tif"), frames), ERR_FILE_WRONG_FORMAT);
    // A header claiming 100,000 x 100,000 pixels.
    WriteTIFF(File("huge.tif"), {{100000, 100000, PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE, false}});
    frames.clear();
    EXPECT_PCR_ERROR(ReadTIFF(Path("huge.tif"), frames), ERR_NOT_ENOUGH_RESOURCES);
    EXPECT_TRUE(frames.empty());
}

TEST_F(PCRImageReaders, BMPRowsAndColours)
{
    const std::string rgb = Pattern(5 * 3 * 3, 3);
    const std::string indices = Pattern(7 * 4, 4);
    // The same mapping as the colour table of BMPBytes: index 200 becomes 200, 55, 100.
    std::string fromIndices;
    for (char i : indices) {
        const unsigned v = static_cast<unsigned char>(i);
        fromIndices += char(v);
        fromIndices += char(255 - v);
        fromIndices += char(v / 2);
    }
    // Widths of 5 and 7 pixels both force padding in the file (15 to 16 and 7 to 8 bytes), so
    // padding that leaked into the result would shift every row after the first. Both row orders
    // must give the same picture, top row first.
    const struct {
        const char* name;
        std::string file;
        std::uint32_t width, height;
        std::string expected;
    } cases[] = {
        {"24 bottom-up", BMPBytes(5, 3, 24, false, rgb), 5, 3, rgb},
        {"24 top-down", BMPBytes(5, 3, 24, true, rgb), 5, 3, rgb},
        {"8 bottom-up", BMPBytes(7, 4, 8, false, indices), 7, 4, fromIndices},
        {"8 top-down", BMPBytes(7, 4, 8, true, indices), 7, 4, fromIndices},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(m_dir / "a.bmp", c.file);
        ImageFrames frames;
        ReadBMP(Path("a.bmp"), frames);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames.front().width, c.width);
        EXPECT_EQ(frames.front().height, c.height);
        EXPECT_EQ(frames.front().stride, c.width * 3);
        EXPECT_TRUE(frames.front().data == c.expected);
    }
    // An index beyond a short colour table reads as black.
    WriteAll(m_dir / "short.bmp", BMPBytes(2, 1, 8, false, std::string("\x01\x05", 2), 4));
    CBitmap bitmap;
    std::string pixels;
    ASSERT_TRUE(bitmap.Load(Path("short.bmp"), pixels));
    // Index 1 is inside the table of 4 entries and gives 1, 254, 0; index 5 is outside and gives
    // three zeros. The length is stated because the literal contains zero bytes.
    EXPECT_EQ(pixels, std::string("\x01\xFE\x00\x00\x00\x00", 6));
}

TEST_F(PCRImageReaders, RefusedAndHostileBMP)
{
    const std::string good = BMPBytes(4, 4, 24, false, Pattern(48));
    std::string minHeight = good;
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // The height lies at offset 22, 8 bytes into the info header. The smallest 32-bit value has no
    // positive counterpart in 32 bits, so it cannot simply be negated into a row count.
    std::memcpy(&minHeight[22], &min, 4);
    // Only the compression field changes in this file and the next; the rows are as valid as in a
    // plain bitmap, so the refusal has to come from the header.
    std::string rle = BMPBytes(4, 4, 8, false, Pattern(16), 256, 1);
    std::string bitFields = BMPBytes(4, 4, 24, false, Pattern(48), 256, 3);
    std::string sixteen = good;
    // Offset 28 is the low byte of the bit count. The high byte is already 0, so the field now
    // reads 16.
    sixteen[28] = 16;
    const struct {
        const char* name;
        std::string file;
        ErrorCode code;
    } cases[] = {
        {"more rows than the file", good.substr(0, good.size() - 10), ERR_FILE_WRONG_FORMAT},
        {"height INT32_MIN", minHeight, ERR_FILE_WRONG_FORMAT},
        {"run-length", rle, ERR_FILE_WRONG_FORMAT},
        {"bit fields", bitFields, ERR_FILE_WRONG_FORMAT},
        {"16 bits", sixteen, ERR_INTERNAL},
        {"header cut", good.substr(0, 30), ERR_FILE_WRONG_FORMAT},
        {"not a bitmap", "XX" + good.substr(2), ERR_INTERNAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(m_dir / "bad.bmp", c.file);
        // A new list for each case, so the emptiness check below shows that this very read left no
        // frame behind.
        ImageFrames frames;
        EXPECT_PCR_ERROR(ReadBMP(Path("bad.bmp"), frames), c.code);
        EXPECT_TRUE(frames.empty());
    }
}
