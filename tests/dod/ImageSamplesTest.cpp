// The image sample routines: reading packed samples of every depth into
// doubles, writing doubles back, depth changes with and without Decode
// arrays, raw copies and palette expansion; regions, strides and the argument
// checks; and sources shorter than the image, which must never be read past
// (the sanitizers watch the reads) and read as zeros.

#include "DOD/DAL/ImageSamples.h"
#include "DOD/Util/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Corvanta::DOD;
using Bytes = std::vector<std::uint8_t>;

// Side channel of CodeOf: the number stored in the first entry of the last Error caught. It is
// written only when a call throws, so a test that reads it has to reset it first.
std::int64_t g_extra = 0;

// Runs the call and turns its outcome into a code: ERR_SUCCESS if it returns, the Error's own code
// if it throws one. Exceptions of other types pass through and fail the test.
ErrorCode CodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        g_extra = e.entries[0].sec;
        return e.Code();
    }
    return ERR_SUCCESS;
}

// A heap copy of exactly `bytes`, so that a read past it is a sanitizer error.
std::unique_ptr<std::uint8_t[]> Exact(const Bytes& bytes)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// Reads one row. A count of 0 means everything from column x to the right edge, so width 4 and x 1
// give 3 pixels. The result holds count * n values, with the components of a pixel side by side.
std::vector<double> ToDouble(const Bytes& row, std::uint32_t width, std::uint32_t n, std::uint8_t bits,
                             const std::vector<double>& decode = {}, const std::vector<double>& range = {},
                             std::uint32_t x = 0, std::uint32_t count = 0)
{
    if (!count)
        count = width - x;
    std::vector<double> out(std::size_t(count) * n);
    auto data = Exact(row);
    DAL::SamplesIntToDouble(width, x, count, n, decode, range, bits, 0, data.get(), row.size(), out.data(), out.size());
    return out;
}

// Converts a whole image, with stride 0 on both sides for rows packed to whole bytes. The output
// starts as 0xEE, so a byte the routine fails to write shows up in the comparison.
Bytes IntToInt(const Bytes& source, std::uint32_t width, std::uint32_t height, std::uint8_t n, std::uint8_t bits,
               std::uint8_t target, const std::vector<double>& decode = {})
{
    // Bits rounded up to whole bytes: 3 one-bit samples take (3 + 7) / 8 = 1 byte.
    const std::size_t row = (std::size_t(width) * n * target + 7) / 8;
    Bytes out(row * height, 0xEE);
    auto data = Exact(source);
    DAL::SamplesIntToInt(width, height, 0, width, 0, height, n, decode, bits, 0, data.get(), source.size(), target, 0,
                         out.data(), out.size());
    return out;
}

TEST(ImageSamplesTest, ReadsEveryDepthIntoDoubles)
{
    // Samples are taken from the high bit down, and 16-bit ones high byte first. Each is divided
    // by its largest value, 2^bits - 1, then mapped onto its component's decode pair. So 0x1B is
    // 00 01 10 11, giving 0, 1/3, 2/3 and 1, and 51 under {-128, 127} gives 51 - 128 = -77.
    const struct {
        Bytes row;
        std::uint32_t width, n;
        std::uint8_t bits;
        std::vector<double> decode, range, expected;
    } cases[] = {
        {{0xB0}, 4, 1, 1, {}, {}, {1, 0, 1, 1}},
        {{0xB0}, 4, 1, 1, {1, 0}, {}, {0, 1, 0, 0}},
        {{0x1B}, 4, 1, 2, {}, {}, {0, 1 / 3.0, 2 / 3.0, 1}},
        {{0xF0}, 2, 1, 4, {}, {}, {1, 0}},
        {{0x12, 0x34}, 1, 1, 16, {}, {}, {4660 / 65535.0}},
        {{0, 255, 51}, 1, 3, 8, {0, 100, -128, 127, -128, 127}, {}, {0, 127, 51 * 255.0 / 255 - 128}},
        // Clipped to the range after decoding.
        {{0, 255}, 2, 1, 8, {-1, 2}, {0, 1}, {0, 1}},
    };
    for (const auto& c : cases) {
        const std::vector<double> out = ToDouble(c.row, c.width, c.n, c.bits, c.decode, c.range);
        // Must stop the test on a mismatch, because the loop indexes both vectors by the size of
        // the first.
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-9) << i;
    }
    // A region from column 1: the same values as the whole row's.
    const std::vector<double> region = ToDouble({0x1B}, 4, 1, 2, {}, {}, 1, 2);
    // Column 1 of a 2-bit row starts inside the byte, at its third bit, so this also covers a
    // start that is not byte-aligned.
    EXPECT_EQ(region, std::vector<double>({1 / 3.0, 2 / 3.0}));
}

TEST(ImageSamplesTest, WritesDoublesRoundedAndKeptWithinTheDepth)
{
    // The range is stretched over 0 to 2^bits - 1, halves round up and the ends clamp: 0.5 * 255 =
    // 127.5 becomes 128, while 1.7 becomes 255. At 2 bits, 1/3 and 1 become 01 and 11, which
    // packed from the high bit give 0x70.
    const struct {
        std::vector<double> values, range;
        std::uint8_t bits;
        Bytes expected;
    } cases[] = {
        {{0.5, -0.2, 1.7, 0.3}, {}, 8, {128, 0, 255, 77}},
        {{50}, {0, 100}, 8, {128}},
        // A transform's result a little past full ink is full ink.
        {{100.0001, -0.001}, {0, 100}, 8, {255, 0}},
        {{1.0, 0.0}, {}, 16, {0xFF, 0xFF, 0, 0}},
        {{1, 0, 1, 1}, {}, 1, {0xB0}},
        {{1.0 / 3, 1.0}, {}, 2, {0x70}},
    };
    for (const auto& c : cases) {
        const std::uint32_t count = static_cast<std::uint32_t>(c.values.size());
        // Starting from zero fixes the bits after the last sample, such as the low four of 0xB0.
        Bytes out(c.expected.size(), 0);
        DAL::SamplesDoubleToInt(count, 1, c.range.empty() ? c.range : std::vector<double>(c.range), c.values.data(),
                                c.bits, 0, out.data(), out.size());
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ImageSamplesTest, ChangesDepthExactlyAndAppliesDecode)
{
    // Full scale must map to full scale: 2-bit 1 becomes 255 / 3 = 85, and 16-bit 0x8080 becomes
    // 32896 / 257 = 128. A decode of {1, 0} inverts, and equal depths without decode keep their
    // bytes.
    const struct {
        Bytes source;
        std::uint32_t width;
        std::uint8_t bits, target;
        std::vector<double> decode;
        Bytes expected;
    } cases[] = {
        {{0xC0}, 1, 2, 8, {}, {255}},         {{0x40}, 1, 2, 8, {}, {85}},
        {{0xF0}, 1, 4, 16, {}, {0xFF, 0xFF}}, {{200}, 1, 8, 16, {}, {0xC8, 0xC8}}, // 200 * 257 = 51400
        {{0x80, 0x80}, 1, 16, 8, {}, {128}},  {{0, 255}, 2, 8, 8, {1, 0}, {255, 0}},
        {{0x80}, 1, 1, 8, {1, 0}, {0}},       {{0x12, 0x34, 0xAB, 0xCD}, 2, 16, 16, {}, {0x12, 0x34, 0xAB, 0xCD}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToInt(c.source, c.width, 1, 1, c.bits, c.target, c.decode), c.expected);
}

TEST(ImageSamplesTest, RegionsKeepToTheirRowsAndStrides)
{
    // 3 x 3 8-bit gray, source rows padded to 5 bytes, destination rows of 3.
    const Bytes source = {1, 2, 3, 0xAA, 0xAA, 4, 5, 6, 0xAA, 0xAA, 7, 8, 9, 0xAA, 0xAA};
    auto data = Exact(source);
    // Four bytes more than the size passed to the call; they must still hold 0xEE afterwards.
    Bytes out(9 + 4, 0xEE);
    DAL::SamplesIntToInt(3, 3, 0, 3, 0, 3, 1, {}, 8, 5, data.get(), source.size(), 8, 3, out.data(), 9);
    EXPECT_EQ(out, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 0xEE}));

    // The centre column of the last two rows, raw, and at 16 bits.
    Bytes raw(2, 0);
    // The region is column 1, one wide, and row 1, two high. With a stride of 5 that reads offsets
    // 6 and 11, the values 5 and 8.
    DAL::SamplesIntExactlyToInt8(3, 3, 1, 1, 1, 2, 1, {}, 8, 5, data.get(), source.size(), 8, 1, raw.data(), 2);
    EXPECT_EQ(raw, Bytes({5, 8}));
    // Raw 2-bit values stay as they are.
    const Bytes twoBit = {0xE4}; // 3 2 1 0
    auto twoBitData = Exact(twoBit);
    Bytes values(4, 0);
    // Scaling to 8 bits would have given 255, 170, 85, 0 here.
    DAL::SamplesIntExactlyToInt8(4, 1, 0, 4, 0, 1, 1, {}, 2, 0, twoBitData.get(), 1, 8, 0, values.data(), 4);
    EXPECT_EQ(values, Bytes({3, 2, 1, 0}));

    // Palette expansion; index 200 past the two entries takes the last.
    const Bytes indices = {0, 1, 200};
    auto indexData = Exact(indices);
    // Two entries of three 8-bit components each; the call is given the entry count, not the byte
    // count.
    const Bytes palette = {10, 20, 30, 40, 50, 60};
    Bytes expanded(9, 0);
    DAL::SamplesIndexToInt(3, 1, 0, 3, 0, 1, 8, 0, indexData.get(), 3, palette.data(), 2, 3, 8, 0, expanded.data(), 9);
    EXPECT_EQ(expanded, Bytes({10, 20, 30, 40, 50, 60, 40, 50, 60}));
}

TEST(ImageSamplesTest, ShortSourcesReadAsZerosAndNoFurther)
{
    // 4 x 3 8-bit RGB wants 36 bytes; the data stop inside row 1.
    Bytes source(16);
    // Values start at 1, so no real sample can be mistaken for a missing one.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i + 1);
    Bytes expected(36, 0);
    // Row 0 takes 12 bytes; the other 4 are the first pixel of row 1 and one component of the
    // next.
    std::copy(source.begin(), source.end(), expected.begin());
    EXPECT_EQ(IntToInt(source, 4, 3, 3, 8, 8), expected);

    // The same through the sample-by-sample path (16 bits out), with Decode.
    const Bytes wide = IntToInt(source, 4, 3, 3, 8, 16, {1, 0, 1, 0, 1, 0});
    ASSERT_EQ(wide.size(), 72u);
    // 254 * 257 = 65278 = 0xFEFE, whose high byte comes first.
    EXPECT_EQ(wide[0], 254);   // 255 - 1, times 257
    EXPECT_EQ(wide[71], 0xFF); // a missing 0, inverted

    // No data at all.
    EXPECT_EQ(ToDouble({}, 3, 1, 4), std::vector<double>(3, 0.0));
    const Bytes oneBit = {0xFF};
    auto data = Exact(oneBit);
    Bytes indices(20, 0xEE);
    const Bytes palette = {7, 9};
    // Ten 1-bit indices take two bytes a row, so the two rows want 4 bytes and get 1. The eight
    // bits present select entry 1 (9); the other twelve indices read as 0 and select entry 0 (7).
    DAL::SamplesIndexToInt(10, 2, 0, 10, 0, 2, 1, 0, data.get(), 1, palette.data(), 2, 1, 8, 10, indices.data(), 20);
    EXPECT_EQ(indices, Bytes({9, 9, 9, 9, 9, 9, 9, 9, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
}

TEST(ImageSamplesTest, RefusesBadArgumentsBeforeWriting)
{
    const Bytes source(64, 1);
    Bytes out(64, 0xEE);
    double values[64];
    // Compares the whole buffer with its fill, so one stray byte written by a refused call is
    // enough to fail. The doubles in `values` are not compared.
    const auto untouched = [&] { return out == Bytes(64, 0xEE); };
    // For most refusals `extra` is the offending number itself: the depth 3, the stride 11 where 4
    // RGB pixels need 12, or the size 7 where 8 bytes are needed. The lambdas capture the buffers
    // above by reference.
    const struct {
        const char* what;
        std::function<void()> call;
        ErrorCode code;
        std::int64_t extra;
    } cases[] = {
        {"region past the width (int)",
         [&] { DAL::SamplesIntToInt(4, 1, 1, 4, 0, 1, 1, {}, 8, 0, source.data(), 64, 8, 0, out.data(), 64); },
         ERR_SMALL_BUFFER, 0},
        {"region past the width (double)",
         [&] { DAL::SamplesIntToDouble(4, 1, 4, 1, {}, {}, 8, 0, source.data(), 64, values, 64); }, ERR_SMALL_BUFFER,
         0},
        {"depth 3",
         [&] { DAL::SamplesIntToInt(4, 1, 0, 4, 0, 1, 1, {}, 3, 0, source.data(), 64, 8, 0, out.data(), 64); },
         ERR_SMALL_BUFFER, 3},
        {"source stride short",
         [&] { DAL::SamplesIntToInt(4, 2, 0, 4, 0, 2, 3, {}, 8, 11, source.data(), 64, 8, 0, out.data(), 64); },
         ERR_SMALL_BUFFER, 11},
        {"destination short",
         [&] { DAL::SamplesIntToInt(4, 2, 0, 4, 0, 2, 1, {}, 8, 0, source.data(), 64, 8, 4, out.data(), 7); },
         ERR_SMALL_BUFFER, 7},
        {"null destination",
         [&] { DAL::SamplesIntToInt(4, 1, 0, 4, 0, 1, 1, {}, 8, 0, source.data(), 64, 8, 0, nullptr, 64); },
         ERR_WRONG_PARAM, 0},
        {"decode of the wrong size",
         [&] {
             // Decode takes two numbers for each component, so one component needs 2; the error
             // carries the 3 that were given.
             DAL::SamplesIntToDouble(4, 0, 4, 1, {0, 1, 0}, {}, 8, 0, source.data(), 64, values, 64);
         },
         ERR_WRONG_PARAM, 3},
        {"range upside down",
         [&] {
             // A range pair is lowest, then highest; {1, 0} is refused, whereas the same pair as a
             // decode array is valid and inverts.
             DAL::SamplesIntToDouble(4, 0, 4, 1, {}, {1, 0}, 8, 0, source.data(), 64, values, 64);
         },
         ERR_WRONG_PARAM, 0},
        {"too few doubles", [&] { DAL::SamplesIntToDouble(4, 0, 4, 1, {}, {}, 8, 0, source.data(), 64, values, 3); },
         ERR_SMALL_BUFFER, 3},
        {"double row too short", [&] { DAL::SamplesDoubleToInt(4, 1, {}, values, 16, 0, out.data(), 7); },
         ERR_SMALL_BUFFER, 7},
        {"16-bit indices",
         [&] {
             // `source` also serves as the palette, as its contents do not matter to a call that
             // is refused. The error reports the index depth, 16.
             DAL::SamplesIndexToInt(4, 1, 0, 4, 0, 1, 16, 0, source.data(), 64, source.data(), 2, 1, 8, 0, out.data(),
                                    64);
         },
         ERR_SMALL_BUFFER, 16},
        {"index target depth 4",
         [&] {
             // Here the indices are acceptable and the target depth is what gets refused and
             // reported.
             DAL::SamplesIndexToInt(4, 1, 0, 4, 0, 1, 8, 0, source.data(), 64, source.data(), 2, 1, 4, 0, out.data(),
                                    64);
         },
         ERR_SMALL_BUFFER, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -1, so a call that does not throw cannot pass on the number left by the
        // case before it.
        g_extra = -1;
        EXPECT_EQ(CodeOf(c.call), c.code);
        EXPECT_EQ(g_extra, c.extra);
        // All cases share `out` and it is not refilled, so a write in one case makes the later
        // ones fail too; look at the first failing trace.
        EXPECT_TRUE(untouched());
    }
}

} // namespace
