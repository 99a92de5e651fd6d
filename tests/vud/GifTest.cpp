/*
 * Writes GIF files into a scratch directory through GIFStart, GIFAdd and GIFEnd, in that order,
 * and checks the bytes that come out. Paletted and 24-bit frames are parsed back and compared with
 * the input pixels and colours; the threading test compares whole files byte for byte instead. The
 * pointer from GIFStart ties the calls for one file together until GIFEnd. Height comes before
 * width in GIFStart, GIFAdd and OneFrame, and GIFStart refuses a path that already exists, so each
 * file needs a new name or a removal first.
 */
#include "converter/Error.h"
#include "converter/Util/GIF.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDirTest.h"
#include "vud/GifDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

class Gif : public ScratchDirTest {
protected:
    // Writes one frame and reads the file back.
    GifTest::File OneFrame(const char* name, const std::vector<unsigned char>& pixels, unsigned short h,
                           unsigned short w, unsigned char bpp, const std::vector<unsigned long>& palette)
    {
        const std::filesystem::path path = m_dir / name;
        void* gif = GIFStart(path.wstring(), h, w, false);
        // An empty palette is passed as null with a count of 0, the form the 24-bit frames use.
        GIFAdd(gif, pixels.data(), h, w, bpp, palette.empty() ? nullptr : palette.data(),
               static_cast<unsigned>(palette.size()), 0);
        GIFEnd(gif);
        return GifTest::Read(ReadBytes(path));
    }
};

// Colours are packed as 0xRRGGBB; entry 1 is 0x255B0D, from 37, 91 and 13. The multipliers are
// odd, so each channel takes 256 different values before it repeats, and a shifted entry shows up.
std::vector<unsigned long> Palette(unsigned n)
{
    std::vector<unsigned long> p(n);
    for (unsigned i = 0; i < n; ++i)
        p[i] = (0x10000ul * ((i * 37) & 0xFF)) | (0x100ul * ((i * 91) & 0xFF)) | ((i * 13) & 0xFF);
    return p;
}

} // namespace

TEST_F(Gif, PaletteFrames)
{
    // The table is rounded up to a power of two and the low flag bits hold its exponent minus one:
    // five colours take eight entries, hence 0x82. The code size is that exponent but at least 2,
    // which is why two colours expect 2 and not 1. The 1-bit case still passes one byte per pixel.
    const struct {
        unsigned colours;
        unsigned char bpp;
        unsigned char flags;
        unsigned tableEntries;
        unsigned minCode;
    } cases[] = {{4, 8, 0x81, 4, 2}, {2, 1, 0x80, 2, 2}, {5, 8, 0x82, 8, 3}, {16, 8, 0x83, 16, 4},
                 {256, 8, 0x87, 256, 8}};
    for (const auto& c : cases) {
        const unsigned short w = 23, h = 7;
        std::vector<unsigned char> pixels(w * h);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>((i * 7 + i / 5) % c.colours);
        const std::vector<unsigned long> palette = Palette(c.colours);
        const GifTest::File f = OneFrame("p.gif", pixels, h, w, c.bpp, palette);
        std::filesystem::remove(m_dir / "p.gif");
        ASSERT_TRUE(f.valid) << c.colours;
        ASSERT_EQ(f.frames.size(), 1u);
        const GifTest::Frame& fr = f.frames[0];
        EXPECT_EQ(fr.flags, c.flags) << c.colours;
        EXPECT_EQ(fr.table.size(), c.tableEntries * 3) << c.colours;
        EXPECT_EQ(fr.minCodeSize, c.minCode) << c.colours;
        EXPECT_EQ(fr.controlFlags, 0x06);
        ASSERT_TRUE(fr.decoded) << c.colours;
        EXPECT_EQ(fr.indices, pixels) << c.colours;
        // A frame has only 161 pixels, so the 256-colour case can't use its whole palette;
        // comparing the table covers the unused entries too.
        for (unsigned i = 0; i < c.colours; ++i) {
            EXPECT_EQ(fr.table[i * 3], (palette[i] >> 16) & 0xFF);
            EXPECT_EQ(fr.table[i * 3 + 1], (palette[i] >> 8) & 0xFF);
            EXPECT_EQ(fr.table[i * 3 + 2], palette[i] & 0xFF);
        }
        for (unsigned i = c.colours * 3; i < fr.table.size(); ++i)
            EXPECT_EQ(fr.table[i], 0) << "padding entries are black";
        EXPECT_EQ(f.screenWidth, w);
        EXPECT_EQ(f.screenHeight, h);
        EXPECT_EQ(f.screenFlags, 0x70);
    }
}

TEST_F(Gif, DictionaryFillsAndRestarts)
{
    // Noise makes a new string at nearly every pixel, so the dictionary fills
    // many times over; every restart must decode back to the same indices.
    const unsigned short w = 300, h = 200;
    // A fixed seed makes std::mt19937 yield the same noise on every platform, so a failure
    // repeats.
    std::mt19937 rng(7);
    // These 60,000 pixels face only 3,838 free codes, those above the end code 257 in a 12-bit
    // dictionary.
    std::vector<unsigned char> pixels(w * h);
    for (auto& p : pixels)
        p = static_cast<unsigned char>(rng() & 0xFF);
    const GifTest::File f = OneFrame("noise.gif", pixels, h, w, 8, Palette(256));
    ASSERT_TRUE(f.valid);
    ASSERT_TRUE(f.frames[0].decoded);
    EXPECT_EQ(f.frames[0].indices, pixels);
    // Sub-blocks: all full but the last, which is not empty.
    const auto& blocks = f.frames[0].blockLengths;
    // With a single block the loop below would compare nothing.
    ASSERT_GT(blocks.size(), 1u);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], 255u);
    EXPECT_GE(blocks.back(), 1u);

    // A long run of one index: strings grow instead.
    std::vector<unsigned char> run(w * h, 3);
    // Greedy matching lengthens the string by one per code, so about 346 codes cover 60,000 pixels
    // (346 * 347 / 2 = 60,031). In the decoder this runs the branch where a code equals the
    // dictionary size.
    const GifTest::File g = OneFrame("run.gif", run, h, w, 8, Palette(4));
    ASSERT_TRUE(g.frames[0].decoded);
    EXPECT_EQ(g.frames[0].indices, run);
}

TEST_F(Gif, TrueColourFrames)
{
    // One colour: one box, a table of two entries, the colour kept exactly.
    {
        std::vector<unsigned char> white(10 * 4 * 3, 255);
        const GifTest::File f = OneFrame("white.gif", white, 4, 10, 24, {});
        ASSERT_TRUE(f.valid);
        const GifTest::Frame& fr = f.frames[0];
        EXPECT_EQ(fr.table.size(), 6u);
        EXPECT_EQ(fr.minCodeSize, 2u);
        EXPECT_EQ(fr.table[0], 255);
        EXPECT_EQ(fr.table[1], 255);
        EXPECT_EQ(fr.table[2], 255);
        EXPECT_EQ(fr.table[3], 0); // the padding entry is black
        ASSERT_TRUE(fr.decoded);
        EXPECT_EQ(fr.indices, std::vector<unsigned char>(40, 0));
    }
    // Two colours that share a 15-bit cell: their pixel-weighted mean.
    {
        std::vector<unsigned char> px;
        for (int i = 0; i < 3; ++i)
            px.insert(px.end(), {200, 100, 50});
        // Dropping the low three bits of each channel puts both colours in cell (25, 12, 6).
        px.insert(px.end(), {204, 102, 54});
        const GifTest::File f = OneFrame("mean.gif", px, 1, 4, 24, {});
        const GifTest::Frame& fr = f.frames[0];
        EXPECT_EQ(fr.table[0], 201);
        // (3 * 100 + 102) / 4 is 100.5 and rounds up; the other channels divide evenly, as in (3 *
        // 200 + 204) / 4 = 201.
        EXPECT_EQ(fr.table[1], 101);
        EXPECT_EQ(fr.table[2], 51);
    }
    // Many colours: 256 entries, minimum code size 8, every pixel near its colour.
    {
        const unsigned short w = 64, h = 64;
        std::vector<unsigned char> px(w * h * 3);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                // Each (x, y) gives a different colour, 4,096 in all, so colours must be merged to
                // fit 256 entries. The largest values are 63 * 4 and 126 * 2, both 252, so nothing
                // wraps.
                unsigned char* p = &px[(y * w + x) * 3];
                p[0] = static_cast<unsigned char>(x * 4);
                p[1] = static_cast<unsigned char>(y * 4);
                p[2] = static_cast<unsigned char>((x + y) * 2);
            }
        const GifTest::File f = OneFrame("many.gif", px, h, w, 24, {});
        ASSERT_TRUE(f.valid);
        const GifTest::Frame& fr = f.frames[0];
        EXPECT_EQ(fr.flags, 0x87);
        EXPECT_EQ(fr.minCodeSize, 8u);
        ASSERT_TRUE(fr.decoded);
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
            for (int c = 0; c < 3; ++c) {
                const int e = std::abs(int(fr.table[fr.indices[i] * 3 + c]) - int(px[i * 3 + c]));
                worst = std::max(worst, e);
                total += e;
            }
        // Both limits are per channel: the mean runs over 12,288 samples, so a few far-off pixels
        // pass as long as none is off by more than 64.
        const double mean = total / (3.0 * w * h);
        EXPECT_LE(worst, 64);
        EXPECT_LE(mean, 8.0);
    }
}

TEST_F(Gif, AnimationLayoutAndDelays)
{
    const std::filesystem::path path = m_dir / "anim.gif";
    void* gif = GIFStart(path.wstring(), 5, 6, true);
    const std::vector<unsigned long> palette = Palette(2);
    std::vector<unsigned char> a(30, 0), b(12, 1);
    GIFAdd(gif, a.data(), 5, 6, 8, palette.data(), 2, 50);
    GIFAdd(gif, b.data(), 3, 4, 1, palette.data(), 2, 7);
    GIFEnd(gif);
    const GifTest::File f = GifTest::Read(ReadBytes(path));
    ASSERT_TRUE(f.valid);
    EXPECT_TRUE(f.loops);
    // 13 bytes of signature and screen block plus 19 of loop extension; without looping, as in the
    // single frame below, only the 13 remain.
    EXPECT_EQ(f.headerBytes, 32u);
    ASSERT_EQ(f.frames.size(), 2u);
    EXPECT_EQ(f.frames[0].delay, 50u);
    EXPECT_EQ(f.frames[1].delay, 7u);
    EXPECT_EQ(f.frames[1].width, 4u);
    EXPECT_EQ(f.frames[1].indices, b);

    const GifTest::File single = OneFrame("one.gif", a, 5, 6, 8, palette);
    EXPECT_FALSE(single.loops);
    EXPECT_EQ(single.headerBytes, 13u);
}

TEST_F(Gif, RefusalsLeaveAValidFile)
{
    const std::filesystem::path path = m_dir / "r.gif";
    void* gif = GIFStart(path.wstring(), 2, 2, false);
    const std::vector<unsigned long> palette = Palette(4);
    const unsigned char outside[4] = {0, 1, 4, 2};
    EXPECT_VUD_ERROR_SEC(GIFAdd(gif, outside, 2, 2, 8, palette.data(), 4, 0), ERR_WRONG_PARAM, 4);
    EXPECT_VUD_ERROR(GIFAdd(gif, outside, 2, 0, 8, palette.data(), 4, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFAdd(gif, outside, 2, 2, 8, nullptr, 4, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFAdd(gif, outside, 2, 2, 8, palette.data(), 0, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFAdd(gif, outside, 2, 2, 8, palette.data(), 257, 0), ERR_WRONG_PARAM);
    // The out-of-range index 4 is still in the data here, so the expected code also shows that the
    // depth is judged before the pixel values.
    EXPECT_VUD_ERROR_SEC(GIFAdd(gif, outside, 2, 2, 4, palette.data(), 4, 0), ERR_NOT_IMPLEMENTED, 4);
    EXPECT_VUD_ERROR(GIFAdd(nullptr, outside, 2, 2, 8, palette.data(), 4, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFAdd(gif, nullptr, 2, 2, 8, palette.data(), 4, 0), ERR_WRONG_PARAM);
    // The same handle still takes a frame after the refusals. The file must then hold this one
    // image, so a refused call may not leave an image behind.
    const unsigned char fine[4] = {0, 1, 3, 2};
    GIFAdd(gif, fine, 2, 2, 8, palette.data(), 4, 0);
    GIFEnd(gif);
    const GifTest::File f = GifTest::Read(ReadBytes(path));
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_EQ(f.frames[0].indices, std::vector<unsigned char>(fine, fine + 4));

    EXPECT_VUD_ERROR(GIFStart(path.wstring(), 1, 1, false), ERR_FILE_CREATE); // never overwritten
    EXPECT_VUD_ERROR(GIFStart(L"", 1, 1, false), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFEnd(nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(GIFFileWriter(nullptr, fine, 1), ERR_WRONG_PARAM);
}

TEST_F(Gif, TrueColourFramesOnSeveralThreads)
{
    // The quantiser keeps no shared state: frames encoded at the same time
    // come out as they do one after another.
    auto image = [](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<unsigned char> px(80 * 60 * 3);
        for (auto& v : px)
            v = static_cast<unsigned char>(rng() & 0xFF);
        return px;
    };
    auto encode = [&](const std::filesystem::path& path, const std::vector<unsigned char>& px) {
        void* gif = GIFStart(path.wstring(), 60, 80, false);
        GIFAdd(gif, px.data(), 60, 80, 24, nullptr, 0, 0);
        GIFEnd(gif);
    };
    const auto a = image(1), b = image(2);
    encode(m_dir / "a.gif", a);
    encode(m_dir / "b.gif", b);
    const auto expectA = ReadBytes(m_dir / "a.gif"), expectB = ReadBytes(m_dir / "b.gif");

    std::vector<std::thread> threads;
    // Even threads encode a and odd ones b, so different images can overlap in time. t is captured
    // by value because the loop changes it while the threads run; the rest is captured by
    // reference and outlives them through the join.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t]() {
            for (int i = 0; i < 3; ++i)
                encode(m_dir / ("t" + std::to_string(t) + "_" + std::to_string(i) + ".gif"), t % 2 ? b : a);
        });
    // The files are sure to be complete only after the joins, so the comparison waits for them.
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReadBytes(m_dir / ("t" + std::to_string(t) + "_" + std::to_string(i) + ".gif")),
                      t % 2 ? expectB : expectA);
}
