#include "converter/Error.h"
#include "converter/Image/BufferPtr.h"
#include "converter/Image/ImageConverter.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDirTest.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

std::vector<unsigned char> Pixels(const ImageConverter& c)
{
    const unsigned char* p = c.GetPixels();
    return std::vector<unsigned char>(p, p + c.GetRowLength() * c.GetHeight());
}

std::vector<unsigned char> Alpha(const ImageConverter& c)
{
    const unsigned char* a = c.GetAlpha();
    return a ? std::vector<unsigned char>(a, a + std::size_t(c.GetWidth()) * c.GetHeight())
             : std::vector<unsigned char>();
}

// The orientation rule built step by step from its definition: mirror top to
// bottom when asked, then turn clockwise a quarter at a time. One byte per
// pixel, w x h, packed.
std::vector<unsigned char> Reference(std::vector<unsigned char> px, unsigned& w, unsigned& h, bool flip, int angle)
{
    if (flip) {
        std::vector<unsigned char> m(px.size());
        for (unsigned y = 0; y < h; ++y)
            std::memcpy(&m[y * w], &px[(h - 1 - y) * w], w);
        px = m;
    }
    const int quarters = ((angle % 360) + 360) % 360 / 90;
    for (int q = 0; q < quarters; ++q) {
        // Clockwise: the new row j is the old column j read from the bottom up.
        std::vector<unsigned char> r(px.size());
        for (unsigned j = 0; j < w; ++j)
            for (unsigned i = 0; i < h; ++i)
                r[j * h + i] = px[(h - 1 - i) * w + j];
        std::swap(w, h);
        px = r;
    }
    return px;
}

} // namespace

TEST(ImageConverter, LoadOrientation)
{
    const unsigned char A[3] = {1, 2, 3}, B[3] = {4, 5, 6};
    const unsigned char row[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
    const struct {
        long angle;
        std::vector<unsigned char> expected;
    } cases[] = {{90, {1, 2, 3, 4, 5, 6}}, {270, {4, 5, 6, 1, 2, 3}}, {-90, {4, 5, 6, 1, 2, 3}}};
    for (const auto& c : cases) {
        ImageConverter conv;
        conv.Load(row, 2, 1, 24, 6, false, c.angle, false);
        EXPECT_EQ(conv.GetWidth(), 1u);
        EXPECT_EQ(conv.GetHeight(), 2u);
        EXPECT_EQ(Pixels(conv), c.expected) << c.angle;
    }

    // Every flip and angle against the rule built step by step; the padding
    // byte of each source row (0xEE) must never be read.
    const unsigned W = 3, H = 2, stride = 4;
    const unsigned char source[stride * H] = {10, 11, 12, 0xEE, 20, 21, 22, 0xEE};
    const std::vector<unsigned char> packed = {10, 11, 12, 20, 21, 22};
    for (bool flip : {false, true})
        for (long angle : {0L, 90L, 180L, 270L, 360L, -180L, 450L}) {
            ImageConverter conv;
            conv.Load(source, W, H, 8, stride, flip, angle, false);
            unsigned w = W, h = H;
            const std::vector<unsigned char> expected = Reference(packed, w, h, flip, static_cast<int>(angle));
            EXPECT_EQ(conv.GetWidth(), w);
            EXPECT_EQ(conv.GetHeight(), h);
            EXPECT_EQ(Pixels(conv), expected) << "flip " << flip << " angle " << angle;
        }

    ImageConverter conv;
    conv.Load(source, W, H, 8, stride, false, 180, false);
    EXPECT_EQ(Pixels(conv), (std::vector<unsigned char>{22, 21, 20, 12, 11, 10}));
    conv.Load(source, W, H, 8, stride, true, 0, false);
    EXPECT_EQ(Pixels(conv), (std::vector<unsigned char>{20, 21, 22, 10, 11, 12}));
}

// Three-byte pixels in padded rows, every flip and angle, against the rule
// built step by step on pixel numbers; with `bgr` the bytes are swapped.
TEST(ImageConverter, LoadOrientationOfRGBRows)
{
    const unsigned W = 4, H = 3, stride = W * 3 + 5;
    std::vector<unsigned char> source(stride * H, 0xEE);
    std::vector<unsigned char> numbers(W * H);
    for (unsigned y = 0; y < H; ++y)
        for (unsigned x = 0; x < W; ++x) {
            const unsigned n = y * W + x;
            numbers[n] = static_cast<unsigned char>(n);
            for (unsigned k = 0; k < 3; ++k)
                source[y * stride + x * 3 + k] = static_cast<unsigned char>(n * 3 + k);
        }
    for (bool bgr : {false, true})
        for (bool flip : {false, true})
            for (long angle : {0L, 90L, 180L, 270L}) {
                ImageConverter conv;
                conv.Load(source.data(), W, H, 24, stride, flip, angle, bgr);
                unsigned w = W, h = H;
                const std::vector<unsigned char> order = Reference(numbers, w, h, flip, static_cast<int>(angle));
                std::vector<unsigned char> expected;
                for (unsigned char n : order)
                    for (unsigned k = 0; k < 3; ++k)
                        expected.push_back(static_cast<unsigned char>(n * 3 + (bgr ? 2 - k : k)));
                EXPECT_EQ(conv.GetWidth(), w);
                EXPECT_EQ(conv.GetHeight(), h);
                EXPECT_EQ(conv.GetRowLength(), std::size_t(w) * 3);
                EXPECT_EQ(Pixels(conv), expected) << "bgr " << bgr << " flip " << flip << " angle " << angle;
            }
}

// A buffer taken over is the image Load makes of the same packed rows, its
// header included (the BMP and PNG files are the same bytes).
TEST(ImageConverter, AdoptEqualsLoadOfPackedRows)
{
    for (char bits : {8, 24}) {
        const unsigned W = 7, H = 5, step = bits == 8 ? 1 : 3;
        std::shared_ptr<unsigned char[]> rows(new unsigned char[W * H * step]);
        for (unsigned i = 0; i < W * H * step; ++i)
            rows[i] = static_cast<unsigned char>(i * 37 + 11);
        ImageConverter loaded, adopted;
        loaded.Load(rows.get(), W, H, bits, W * step, false, 0, false);
        adopted.Adopt(rows, W, H, bits);
        EXPECT_EQ(adopted.GetPixels(), rows.get()) << "copied";
        EXPECT_EQ(adopted.GetWidth(), loaded.GetWidth());
        EXPECT_EQ(adopted.GetHeight(), loaded.GetHeight());
        EXPECT_EQ(adopted.GetBitsPerPixel(), loaded.GetBitsPerPixel());
        EXPECT_EQ(Pixels(adopted), Pixels(loaded));
        EXPECT_EQ(adopted.GetPaletteCount(), loaded.GetPaletteCount());
        for (auto encode : {&ImageConverter::EncodeBMP, &ImageConverter::EncodePNG}) {
            unsigned char *a = nullptr, *b = nullptr;
            std::size_t na = 0, nb = 0;
            (adopted.*encode)(&a, na);
            (loaded.*encode)(&b, nb);
            std::unique_ptr<unsigned char[]> ownA(a), ownB(b);
            ASSERT_EQ(na, nb);
            EXPECT_EQ(std::memcmp(a, b, na), 0) << int(bits);
        }
    }
    ImageConverter c;
    std::shared_ptr<unsigned char[]> rows(new unsigned char[8]);
    EXPECT_VUD_ERROR(c.Adopt(nullptr, 2, 1, 24), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(c.Adopt(rows, 0, 1, 8), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR_SEC(c.Adopt(rows, 2, 1, 32), ERR_NOT_IMPLEMENTED, 32);
    EXPECT_FALSE(c.IsLoaded());
}

TEST(ImageConverter, LoadFormatsAndRefusals)
{
    const unsigned char bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ImageConverter conv;
    conv.Load(bgra, 2, 1, 32, 8, false, 0, true);
    EXPECT_EQ(conv.GetBitsPerPixel(), 24);
    EXPECT_EQ(Pixels(conv), (std::vector<unsigned char>{3, 2, 1, 7, 6, 5}));
    EXPECT_EQ(Alpha(conv), (std::vector<unsigned char>{4, 8}));
    EXPECT_EQ(conv.GetPaletteCount(), 0u);

    conv.Load(bgra, 2, 1, 8, 2, false, 0, false);
    EXPECT_EQ(conv.GetPaletteCount(), 256u);
    EXPECT_EQ(conv.GetPaletteQuads()[0], 0u);
    EXPECT_EQ(conv.GetPaletteQuads()[200], 0x00C8C8C8u);
    EXPECT_TRUE(Alpha(conv).empty());

    EXPECT_VUD_ERROR(conv.Load(bgra, 2, 1, 24, 6, false, 45, false), ERR_WRONG_PARAM);
    EXPECT_FALSE(conv.IsLoaded()); // a failed load leaves it empty
    EXPECT_VUD_ERROR(conv.GetPaletteCount(), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(conv.Flip(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR_SEC(conv.Load(bgra, 2, 1, 16, 4, false, 0, false), ERR_NOT_IMPLEMENTED, 16);
    EXPECT_VUD_ERROR(conv.Load(nullptr, 2, 1, 8, 2, false, 0, false), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(conv.Load(bgra, 0, 1, 8, 2, false, 0, false), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(conv.Load(bgra, 2, 1, 24, 5, false, 0, false), ERR_WRONG_PARAM); // row shorter than its pixels
}

TEST(ImageConverter, RotateFlipCopyReset)
{
    const unsigned char src[6 * 4] = {1, 2, 3, 4,  5,  6,  7,  8,  9,  10, 11, 12,
                                      13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int angle : {90, 180, 270, -90}) {
        ImageConverter loaded, rotated;
        loaded.Load(src, 3, 2, 32, 12, false, angle, false);
        rotated.Load(src, 3, 2, 32, 12, false, 0, false);
        rotated.Rotate(angle);
        EXPECT_EQ(Pixels(rotated), Pixels(loaded)) << angle;
        EXPECT_EQ(Alpha(rotated), Alpha(loaded)) << angle;
        EXPECT_EQ(rotated.GetWidth(), loaded.GetWidth());
        EXPECT_EQ(rotated.GetRowLength(), loaded.GetRowLength());
    }
    ImageConverter c;
    c.Load(src, 3, 2, 32, 12, false, 0, false);
    EXPECT_VUD_ERROR(c.Rotate(30), ERR_WRONG_PARAM);

    ImageConverter flipped;
    flipped.Load(src, 3, 2, 32, 12, true, 0, false);
    ImageConverter shared;
    shared.Reset(&c);
    EXPECT_EQ(shared.GetPixels(), c.GetPixels()); // shares the buffers
    c.Flip();
    EXPECT_EQ(Pixels(c), Pixels(flipped));
    EXPECT_EQ(Alpha(c), Alpha(flipped));
    EXPECT_NE(Pixels(shared), Pixels(c)); // the sharer was not changed in place

    ImageConverter copy;
    copy.Copy(c);
    copy.SetFrameDelay(9);
    EXPECT_EQ(Pixels(copy), Pixels(c));
    EXPECT_NE(copy.GetPixels(), c.GetPixels());
    ImageConverter copy2;
    copy2.Copy(copy);
    EXPECT_EQ(copy2.GetFrameDelay(), 9);
    copy2.Copy(ImageConverter());
    EXPECT_FALSE(copy2.IsLoaded());
    shared.Reset(nullptr);
    EXPECT_FALSE(shared.IsLoaded());
}

TEST(ImageConverter, Crop)
{
    std::vector<unsigned char> src(20 * 20);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i);
    ImageConverter a, b;
    a.Load(src.data(), 20, 20, 8, 20, false, 0, false);
    b.Load(src.data(), 20, 20, 8, 20, false, 0, false);
    a.Crop(10, 10, 0, 0);
    b.Crop(0, 0, 10, 10);
    EXPECT_EQ(Pixels(a), Pixels(b));
    EXPECT_EQ(a.GetWidth(), 10u);
    EXPECT_EQ(Pixels(a)[11], src[21]); // row 1, column 1

    ImageConverter c;
    c.Load(src.data(), 20, 20, 8, 20, false, 0, false);
    const unsigned char* before = c.GetPixels();
    c.Crop(-5, -5, 30, 30); // the whole image: nothing changes
    EXPECT_EQ(c.GetPixels(), before);
    c.Crop(15, 18, 30, 40); // clipped to the image
    EXPECT_EQ(c.GetWidth(), 5u);
    EXPECT_EQ(c.GetHeight(), 2u);
    EXPECT_EQ(Pixels(c)[0], src[18 * 20 + 15]);
    EXPECT_VUD_ERROR(c.Crop(5, 0, 5, 10), ERR_WRONG_PARAM);
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_VUD_ERROR(c.Crop(0, 0, 1, 1), ERR_INCONSISTENCY);
}

TEST(ImageConverter, BMP)
{
    const unsigned char gray[5 * 2] = {0, 50, 100, 150, 200, 7, 8, 9, 10, 11};
    ImageConverter c;
    c.Load(gray, 5, 2, 8, 5, false, 0, false);
    unsigned char* bmp = nullptr;
    std::size_t size = 0;
    c.EncodeBMP(&bmp, size);
    std::unique_ptr<unsigned char[]> owned(bmp);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bmp[at]) | (std::uint32_t(bmp[at + 1]) << 8) | (std::uint32_t(bmp[at + 2]) << 16) |
               (std::uint32_t(bmp[at + 3]) << 24);
    };
    ASSERT_EQ(size, 1078u + 8 * 2);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(u32(2), size);
    EXPECT_EQ(u32(10), 1078u);
    EXPECT_EQ(bmp[28], 8); // bits per pixel
    EXPECT_EQ(u32(46), 256u);
    // Rows bottom-up, padded to 8 bytes; value v is palette entry v = gray v.
    EXPECT_EQ(bmp[1078], 7);
    EXPECT_EQ(bmp[1078 + 5], 0);
    EXPECT_EQ(bmp[1078 + 8 + 2], 100);
    EXPECT_EQ(bmp[54 + 4 * 150], 150);
    EXPECT_EQ(bmp[54 + 4 * 150 + 2], 150);

    const unsigned char rgba[2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80};
    for (char bits : {24, 32}) {
        ImageConverter rgb;
        rgb.Load(rgba, 2, 1, bits, 8, false, 0, false);
        unsigned char* b = nullptr;
        std::size_t n = 0;
        rgb.EncodeBMP(&b, n);
        std::unique_ptr<unsigned char[]> own(b);
        ASSERT_EQ(n, 54u + 8);
        EXPECT_EQ(b[28], 32);
        EXPECT_EQ(b[54], 30); // blue first
        EXPECT_EQ(b[56], 10);
        EXPECT_EQ(b[57], bits == 24 ? 0 : 40); // the alpha byte
    }

    ImageConverter empty;
    EXPECT_VUD_ERROR(empty.EncodeBMP(&bmp, size), ERR_INCONSISTENCY);
    EXPECT_EQ(bmp, nullptr);
}

TEST(BufferPtr, SharingAndCopies)
{
    BufferPtr a(new unsigned char[8](), 8);
    BufferPtr b(a);
    b.Data()[0] = 42;
    EXPECT_EQ(a.At(0), 42);
    BufferPtr c = a.Clone();
    c.Data()[0] = 1;
    EXPECT_EQ(a.At(0), 42);

    const unsigned char src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(a.Copy(src, 10, 2), 6u);
    EXPECT_EQ(a.At(2), 1);
    EXPECT_EQ(a.At(7), 6);
    EXPECT_VUD_ERROR(a.Copy(src, 1, 8), ERR_OUT_OF_RANGE);
    EXPECT_VUD_ERROR(a.At(8), ERR_OUT_OF_RANGE);

    BufferPtr e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_TRUE(e.Clone().IsEmpty());
    EXPECT_VUD_ERROR(e.Copy(src, 1, 0), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(e.Reset(nullptr, 5), ERR_INCONSISTENCY);
    e.Reset(nullptr, 0);
    EXPECT_TRUE(e.IsEmpty());
}
