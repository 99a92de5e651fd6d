// The image cache converts images lazily in bands and keeps the two used
// last: every pixel asked for, in any order, comes from the band that holds
// it; bands are cut to the image and to the buffer cap; whole-image buffers
// serve pattern fills, one per image. The converter here is a stand-in that
// copies 8-bit gray samples into every channel and counts its calls, so the
// tests see the cache's own work.

#include "DOD/DAL/Rendering/ImageCache.h"

#include "aggext/agg_pixfmt_cmyk.h"

#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD::DAL::Rendering;
using Corvanta::DOD::DAL::BitsPerComponent;
using Corvanta::DOD::DAL::ColorModel;
using Corvanta::DOD::DAL::ColorSpace;

namespace {

// Region conversion of 8-bit gray samples: each target channel takes the
// sample; samples beyond the data's length read as 0.
struct CopyConverter {
    // Has to equal the bytes of one target pixel: agg::pixfmt_rgb24 takes three, and ConvertRegion
    // writes `channels` bytes per pixel.
    unsigned channels = 3;
    // Raised on entry to ConvertRegion, so a test can tell a band that was kept (no change) from
    // one converted again.
    std::size_t calls = 0;
    void ConvertRegion(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t count, std::uint32_t y,
                       std::uint32_t rows, DOD::ADP::ColorSpacePtr, const std::vector<double>&, std::uint8_t,
                       std::uint32_t srcStride, const std::uint8_t* src, std::size_t srcLength, ColorModel, ColorSpace,
                       BitsPerComponent, std::uint32_t dstStride, std::uint8_t* dst, std::size_t dstLength)
    {
        ++calls;
        ASSERT_LE(x + count, width);
        ASSERT_LE(y + rows, height);
        // The last row needs count * channels bytes, not a full stride, so a buffer may end right
        // after its last pixel. A failed ASSERT returns from ConvertRegion before anything is
        // written. `rows` has to be at least 1.
        ASSERT_LE(std::size_t(rows - 1) * dstStride + count * channels, dstLength);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < count; ++c) {
                // Source positions count from the image's corner, target positions from the
                // region's. With srcStride 5, y 1, r 1, x 0 and c 2 the sample is src[12], and it
                // goes to dst[dstStride + 6].
                const std::size_t at = std::size_t(y + r) * srcStride + x + c;
                const std::uint8_t v = at < srcLength ? src[at] : 0;
                for (unsigned k = 0; k < channels; ++k)
                    dst[std::size_t(r) * dstStride + c * channels + k] = v;
            }
    }
};

typedef agg::pixfmt_rgb24 Rgb;
typedef ImageCache<Rgb, ImageSource, CopyConverter> RgbCache;

std::uint8_t Sample(std::uint32_t x, std::uint32_t y)
{
    // Both factors are odd, so neighbouring pixels differ and a band read at the wrong offset
    // shows: (0, 3000) gives 39000 & 0xFF = 88, while (0, 0) gives 0.
    return std::uint8_t((x * 7 + y * 13) & 0xFF);
}

struct Image {
    std::uint32_t width, height;
    std::vector<std::uint8_t> data;
    Image(std::uint32_t w, std::uint32_t h) : width(w), height(h), data(std::size_t(w) * h)
    {
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                data[std::size_t(y) * w + x] = Sample(x, y);
    }
    ImageSource Source() const { return ImageSource(data.data(), data.size(), width, height, 1, 8); }
};

// One converter can count the calls of several caches, since each works on the caller's `conv`.
// With `whole` null the cache converts in bands.
RgbCache MakeCache(const ImageSource& source, CopyConverter& conv, CoordType orientation, unsigned long band,
                   WholeImageBuffer* whole = nullptr)
{
    return RgbCache(source, source.width(), source.height(), 8, DOD::DAL::BPC_8, DOD::ADP::ColorSpacePtr(),
                    DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, std::vector<double>(), conv, orientation, band, whole);
}

TEST(ImageCacheTest, EveryRequestReadsItsOwnBandInAnyOrder)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        CoordType orientation;
        unsigned long band;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> requests; // (x, y), the first one starts the cache
        // Worked for "rows backwards after forwards": rows 0, 6999 and 3500 convert three bands,
        // the third pushing out the first. Row 5 needs the first again (4) and pushes out the last
        // band, so row 6998 makes 5.
        std::size_t conversions;
    } cases[] = {
        {"forward rows, one band after the other",
         3,
         7000,
         CT_ROWS,
         3000,
         {{0, 0}, {2, 2999}, {1, 3000}, {0, 6999}},
         3},
        {"forward rows, jump of two bands", 2, 7000, CT_ROWS, 3000, {{0, 10}, {1, 6500}}, 2},
        {"rows backwards after forwards", 2, 7000, CT_ROWS, 3000, {{0, 0}, {0, 6999}, {0, 3500}, {1, 5}, {1, 6998}}, 5},
        {"the two bands used last stay", 2, 9000, CT_ROWS, 3000, {{0, 0}, {0, 3000}, {0, 1}, {0, 3001}, {0, 2}}, 2},
        {"backward rows cut at 0", 4, 500, CT_ROWS, 3000, {{3, 499}, {0, 0}, {2, 250}}, 1},
        {"backward rows across bands", 2, 7000, CT_ROWS, 3000, {{0, 6999}, {1, 3999}, {0, 3998}, {1, 0}}, 3},
        {"forward columns", 7100, 3, CT_COLUMNS, 3000, {{0, 0}, {6000, 1}, {7099, 2}, {2999, 0}, {3000, 1}}, 3},
        {"backward columns", 5001, 2, CT_COLUMNS, 3000, {{5000, 0}, {2001, 1}, {2000, 0}, {0, 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(c.width, c.height);
        ImageSource source = image.Source();
        CopyConverter conv;
        RgbCache cache = MakeCache(source, conv, c.orientation, c.band);
        // At also works without a Start before it, which the buffer and accessor tests rely on.
        cache.Start(int(c.requests.front().first), int(c.requests.front().second));
        for (const auto& r : c.requests) {
            const std::uint8_t* p = cache.At(r.first, r.second);
            EXPECT_EQ(p[0], Sample(r.first, r.second)) << r.first << "," << r.second;
            EXPECT_EQ(p[2], Sample(r.first, r.second));
        }
        EXPECT_EQ(conv.calls, c.conversions);
    }
}

TEST(ImageCacheTest, BandsAreCutToTheImageAndToTheCap)
{
    Image small(5, 10);
    ImageSource source = small.Source();
    CopyConverter conv;
    // BandSize counts rows for CT_ROWS and columns for CT_COLUMNS, hence 10 and 5 for the same 5 x
    // 10 image.
    EXPECT_EQ(MakeCache(source, conv, CT_ROWS, 3000).BandSize(), 10u);
    EXPECT_EQ(MakeCache(source, conv, CT_COLUMNS, 3000).BandSize(), 5u);

    // A wide image: 3000 rows of 20000 RGB pixels would be 180 MB a band.
    ImageSource wide(nullptr, 0, 20000, 5000, 1, 8);
    // The source has no data: making a cache converts nothing, so the sizes alone decide.
    RgbCache narrowed = MakeCache(wide, conv, CT_ROWS, 3000);
    // The + 1 turns the comparison into "at most the cap".
    EXPECT_LT(std::uint64_t(narrowed.BandSize()) * 20000 * 3, ImageCacheLimits::kMaxBandBytes + 1);
    EXPECT_GT(narrowed.BandSize(), 0u);

    // A single row beyond the cap, and a whole image beyond its cap.
    ImageSource endless(nullptr, 0, 100000000u, 2, 1, 8);
    WholeImageBuffer whole;
    ImageSource huge(nullptr, 0, 60000, 60000, 1, 8);
    struct Refusal {
        const char* name;
        std::function<void()> make;
    } refusals[] = {
        {"row", [&] { MakeCache(endless, conv, CT_ROWS, 3000); }},
        {"whole", [&] { MakeCache(huge, conv, CT_ROWS, 3000, &whole); }},
        {"empty", [&] { MakeCache(ImageSource(nullptr, 0, 0, 5, 1, 8), conv, CT_ROWS, 3000); }},
    };
    for (const Refusal& r : refusals) {
        try {
            r.make();
            ADD_FAILURE() << r.name << ": accepted";
        } catch (const DOD::Error& e) {
            // Either code will do, but it has to be a DOD::Error: another exception, such as
            // std::bad_alloc, passes this handler and fails the test.
            EXPECT_TRUE(e.Code() == DOD::ERR_NOT_ENOUGH_MEMORY || e.Code() == DOD::ERR_WRONG_PARAM) << r.name;
        }
    }
    EXPECT_TRUE(whole.pixels.empty());
    EXPECT_EQ(conv.calls, 0u);
}

TEST(ImageCacheTest, WholeImageBuffersServeEachImageItsOwnPixels)
{
    Image first(4, 3), second(2, 5);
    // Turned over so that the images cannot be mistaken for each other: (1, 4) would hold 59 and
    // holds 196 here.
    for (auto& b : second.data)
        b = std::uint8_t(255 - b);
    ImageSource a = first.Source(), b = second.Source();
    CopyConverter conv;
    WholeImageBuffers buffers;
    for (int tile = 0; tile < 3; ++tile) {
        // The caches are made anew for each tile while the buffers stay, keyed by the image's
        // address. `ca` still uses the first buffer when For(&second) adds its own, so For must
        // not move a buffer already handed out.
        RgbCache ca = MakeCache(a, conv, CT_ROWS, 3000, &buffers.For(&first));
        RgbCache cb = MakeCache(b, conv, CT_ROWS, 3000, &buffers.For(&second));
        EXPECT_EQ(ca.At(3, 2)[1], Sample(3, 2));
        EXPECT_EQ(cb.At(1, 4)[1], std::uint8_t(255 - Sample(1, 4)));
    }
    EXPECT_EQ(conv.calls, 2u); // once per image, not per tile
    EXPECT_EQ(buffers.Count(), 2u);
    buffers.Clear();
    EXPECT_EQ(buffers.Count(), 0u);
}

TEST(ImageCacheTest, AccessorRepeatsEdgesAndCopiesShareConvertedBands)
{
    Image image(3, 4);
    ImageSource source = image.Source();
    CopyConverter conv;
    RgbCache cache = MakeCache(source, conv, CT_ROWS, 3000);
    agg::image_accessor_converter<Rgb, RgbCache> accessor(cache);
    // Positions outside the image take the nearest edge pixel: (-5, -5) reads (0, 0), and so does
    // the step to x = -4.
    EXPECT_EQ(accessor.span(-5, -5, 1)[0], Sample(0, 0));
    EXPECT_EQ(accessor.next_x()[0], Sample(0, 0));
    // The span leaves the 3-pixel row after its first pixel, so next_x stays on column 2. next_y
    // goes back to the span's first column, one row down.
    EXPECT_EQ(accessor.span(2, 1, 4)[0], Sample(2, 1));
    EXPECT_EQ(accessor.next_x()[0], Sample(2, 1));
    EXPECT_EQ(accessor.next_y()[0], Sample(2, 2));
    EXPECT_EQ(accessor.span(1, 9, 1)[0], Sample(1, 3));
    // The cache itself reads the band the accessor's copy converted.
    EXPECT_EQ(cache.At(0, 3)[2], Sample(0, 3));
    EXPECT_EQ(conv.calls, 1u);
}

TEST(ImageCacheTest, BandHookRunsBeforeEveryConversionAndMayStopIt)
{
    Image image(2, 10);
    ImageSource source = image.Source();
    CopyConverter conv;
    // Bands of 4 cut the 10 rows into 0 to 3, 4 to 7 and 8 to 9, one for each row asked for below.
    RgbCache cache = MakeCache(source, conv, CT_ROWS, 4);
    int polls = 0;
    cache.SetBandHook([&] {
        if (++polls == 3)
            throw DOD::Error(DOD::ERR_ABORTED, CORVANTA_HERE);
    });
    cache.Start(0, 0);
    cache.At(0, 0);
    cache.At(0, 5);
    EXPECT_THROW(cache.At(0, 9), DOD::Error);
    // The hook's exception leaves At before the third conversion begins. Three polls in all also
    // mean that Start and At(0, 0) share one conversion.
    EXPECT_EQ(conv.calls, 2u);
    EXPECT_EQ(polls, 3);
}

TEST(ImageCacheTest, ShortDataReadsAsZeroBytesNeverBeyondItsEnd)
{
    // Two rows of a 12-pixel one-bit mask (2 bytes a row) with 3 bytes of data.
    const std::uint8_t bytes[] = {0x80, 0x10, 0xFF};
    ImageSource mask(bytes, sizeof bytes, 12, 2, 1, 1);
    EXPECT_EQ(mask.stride(), 2u);
    EXPECT_FALSE(mask.complete());
    EXPECT_TRUE(mask.bit(0, 0));
    EXPECT_FALSE(mask.bit(1, 0));
    EXPECT_TRUE(mask.bit(11, 0));
    EXPECT_TRUE(mask.bit(7, 1));
    EXPECT_FALSE(mask.bit(8, 1)); // the missing fourth byte
    EXPECT_EQ(mask.byte(1, 1), 0);
    // A null pointer makes the stated length of 100 count as 0. The stride still follows from the
    // format: 4 * 3 * 16 / 8 = 24.
    ImageSource none(nullptr, 100, 4, 4, 3, 16);
    EXPECT_EQ(none.length(), 0u);
    EXPECT_EQ(none.stride(), 24u);
    EXPECT_FALSE(none.bit(3, 3));
}

} // namespace
