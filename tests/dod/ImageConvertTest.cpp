// Image colour conversion: which route each family and output takes (a
// depth change, a colour table of every pixel value, a transform per row),
// the values each route gives against the layer's single-colour conversion,
// Indexed, Separation and DeviceN images, ICC streams that cannot be used,
// regions and rows, the argument checks, collected row failures, and short
// images, which convert without reading past their data.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Initialize.h"

#include "TypedValuesTestSupport.h"

#include "SRGBProfileBytes.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using DAL::Colors;
using CS = ADP::ColorSpace;
using Bytes = std::vector<std::uint8_t>;

const std::string kDataDir = CORVANTA_DATA_DIR;

// A heap copy of exactly `bytes`: a read past it is a sanitizer error.
std::shared_ptr<std::uint8_t> Exact(const Bytes& bytes)
{
    // An empty image still gets one byte, so there is an address to pass while its length goes in
    // as 0. The array deleter is needed because shared_ptr<std::uint8_t> would otherwise call
    // plain delete on memory from new[].
    std::shared_ptr<std::uint8_t> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1],
                                       std::default_delete<std::uint8_t[]>());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// Brings the layer up and down around each test and offers two ways to the same result: Convert
// runs a whole image, Colour a single colour. Most expectations below hold one conversion against
// another instead of against fixed bytes.
class ImageConvertTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Names gray gamma 1.8, sRGB and ISO Coated v2, the same spaces the direct-route test
        // converts into; other outputs need a real colour conversion. A fatal failure here makes
        // GoogleTest skip the test's body.
        ASSERT_FALSE(DAL::Initialize({kDataDir}, m_dir.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                     DAL::CS_ISO_COATED_V2, true)
                         .Failed());
    }
    void TearDown() override
    {
        // The Colors object goes first, while the layer it works with is still up.
        m_colors.reset();
        // Loops because one UnInitialize need not bring the layer down if Initialize ran more than
        // once. A failing call leaves through the ASSERT instead of looping for ever.
        while (DAL::IsInitialized())
            ASSERT_FALSE(DAL::UnInitialize().Failed());
        DocumentTest::TearDown();
    }
    Colors& Object()
    {
        // Made on first use, after SetUp has initialized the layer, then shared by the conversions
        // of one test.
        if (!m_colors)
            m_colors = std::make_unique<Colors>(Doc(), m_functions);
        return *m_colors;
    }
    // The space is bound to the document, so a reference such as "30 0 R" in the text can be
    // resolved. The tests put the object into the document before they ask for the space.
    ADP::ColorSpacePtr Space(const std::string& text) { return ADP::ColorSpacePtr(new CS(Doc(), Parse(text))); }

    // The whole image of `source` (exactly that many bytes) converted.
    Bytes Convert(const ADP::ColorSpacePtr& space, std::uint32_t width, std::uint32_t height, std::uint8_t bits,
                  const Bytes& source, DAL::ColorModel model, DAL::ColorSpace output,
                  DAL::BitsPerComponent target = DAL::BPC_8, const std::vector<double>& decode = {},
                  Colors::ColorTable* table = nullptr)
    {
        // Both strides are the smallest that hold a row: 10 one-bit gray pixels take 2 bytes in,
        // and 30 bytes out as 8-bit RGB.
        const std::uint32_t n = Colors::GetNumberOfComponents(space);
        const std::uint32_t stride = Colors::CalcMinStride(width, static_cast<std::uint8_t>(n), bits);
        const std::uint32_t rowLength =
            Colors::CalcMinStride(width, Colors::GetNumberOfComponents(model), static_cast<std::uint8_t>(target));
        // The filler makes a byte that the conversion left unwritten stand out in a comparison.
        Bytes out(std::size_t(rowLength) * height, 0xEE);
        // Used when the caller passes no table, so such a conversion starts without one. A test
        // that wants to see which route was taken passes its own.
        Colors::ColorTable own;
        auto data = Exact(source);
        // The length given is that of `source`, not stride * height. That is how the tests of
        // short images hand in less data than the size calls for.
        EXPECT_TRUE(Object().ConvertImage(width, height, space, decode, bits, stride, data.get(), source.size(), model,
                                          output, target, rowLength, out.data(), out.size(), {}, {},
                                          table ? *table : own));
        return out;
    }

    // One colour through the single-colour conversion, as 8-bit samples.
    Bytes Colour(const ADP::ColorSpacePtr& space, const std::vector<double>& components, DAL::ColorModel model,
                 DAL::ColorSpace output)
    {
        std::vector<double> out;
        Object().ConvertColor(space, components, model, output, out, {}, {});
        Bytes bytes;
        // Rounds to the nearest level, halves upwards: 0.1 gives 25.5 and so 26, where a plain
        // cast would give 25.
        for (double v : out)
            bytes.push_back(static_cast<std::uint8_t>(std::floor(v * 255 + 0.5)));
        return bytes;
    }

    void ExpectWithinOne(const Bytes& actual, const Bytes& expected, const std::string& what)
    {
        // Fatal, because the loop indexes `expected` by the size of `actual`. One level of
        // difference is allowed for routes that round at different steps.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_LE(std::abs(int(actual[i]) - int(expected[i])), 1) << what << " byte " << i;
    }

    // Runs the call and turns a thrown Error into its code, with the first entry's extra number
    // and the whole error on request. Both outputs stay untouched when nothing is thrown, so a
    // caller who checks them has to preset them. Exceptions of other types pass through.
    ErrorCode CodeOf(const std::function<void()>& call, std::int64_t* extra = nullptr, Error* whole = nullptr)
    {
        try {
            call();
        } catch (const Error& e) {
            if (extra)
                *extra = e.entries[0].sec;
            if (whole)
                *whole = e;
            return e.Code();
        }
        return ERR_SUCCESS;
    }

    DAL::Functions m_functions;
    std::unique_ptr<Colors> m_colors;
};

TEST_F(ImageConvertTest, DirectRouteChangesOnlyTheDepth)
{
    const Bytes gray = {0, 1, 127, 200, 255};
    const ADP::ColorSpacePtr deviceGray = Space("/DeviceGray");
    EXPECT_EQ(Convert(deviceGray, 5, 1, 8, gray, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8), gray);
    // A Decode of (1, 0) turns samples over without leaving the direct route: 200 becomes 255 -
    // 200 = 55.
    EXPECT_EQ(Convert(deviceGray, 5, 1, 8, gray, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, {1, 0}),
              Bytes({255, 254, 128, 55, 0}));
    // Going from 8 to 16 bits multiplies by 257, which puts the same byte in both halves: 200
    // becomes 51400, or 0xC8C8. That way 255 reaches exactly 65535.
    const Bytes wide = Convert(deviceGray, 5, 1, 8, gray, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_16);
    for (std::size_t i = 0; i < gray.size(); ++i)
        EXPECT_EQ(wide[2 * i] * 256 + wide[2 * i + 1], gray[i] * 257) << i;
    // A Decode of (0, 1) pairs is none.
    const Bytes cmyk = {1, 2, 3, 4, 250, 251, 252, 253};
    // Starts out null. It is still null after a conversion that built no colour table, which is
    // how the checks below recognise the direct route.
    Colors::ColorTable table;
    EXPECT_EQ(Convert(Space("/DeviceCMYK"), 2, 1, 8, cmyk, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_8,
                      {0, 1, 0, 1, 0, 1, 0, 1}, &table),
              cmyk);
    EXPECT_FALSE(table);
    const Bytes rgb = {9, 99, 199};
    EXPECT_EQ(Convert(Space("/DeviceRGB"), 1, 1, 8, rgb, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, {}, &table), rgb);
    EXPECT_FALSE(table);
}

TEST_F(ImageConvertTest, ColourTableAndRowRoutesAgreeWithSingleColours)
{
    // 1-bit gray 10 x 2 into RGB: a table of two entries.
    const ADP::ColorSpacePtr gray = Space("/DeviceGray");
    Colors::ColorTable table;
    // Each row takes 2 bytes, of which the last 6 bits are padding.
    const Bytes bits = {0xA5, 0x40, 0xFF, 0xC0};
    const Bytes out = Convert(gray, 10, 2, 1, bits, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, {}, &table);
    ASSERT_TRUE(table);
    // One bit gives two sample values, each stored as three 8-bit channels: 2 * 3 = 6 bytes.
    ASSERT_EQ(table->size(), 6u);
    const Bytes black = Colour(gray, {0}, DAL::CM_RGB, DAL::CS_SRGB);
    const Bytes white = Colour(gray, {1}, DAL::CM_RGB, DAL::CS_SRGB);
    ExpectWithinOne(Bytes(table->begin(), table->begin() + 3), black, "entry 0");
    ExpectWithinOne(Bytes(table->begin() + 3, table->end()), white, "entry 1");
    ASSERT_EQ(out.size(), 60u);
    // The bits of the first row: 0xA5 is 1010 0101, and the top two bits of 0x40 are 01.
    const int firstRow[10] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Bytes(out.begin() + 3 * i, out.begin() + 3 * i + 3),
                  firstRow[i] ? Bytes(table->begin() + 3, table->end()) : Bytes(table->begin(), table->begin() + 3))
            << i;
    // Used again as it is.
    const Colors::ColorTable kept = table;
    EXPECT_EQ(Convert(gray, 10, 2, 1, bits, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, {}, &table), out);
    // Compares the pointers, not the contents: a table built afresh with the same bytes would fail
    // here.
    EXPECT_EQ(table, kept);

    // CMYK by depth: 2 bits build 256 entries, 4 bits go row by row.
    const ADP::ColorSpacePtr cmyk = Space("/DeviceCMYK");
    Colors::ColorTable cmykTable;
    // 0x1B is 00 01 10 11, so the inks are 0, 1/3, 2/3 and 1; 0xE4 holds the same values in
    // reverse. Four components of 2 bits make 8 bits a pixel, hence 256 entries of one gray byte
    // each.
    const Bytes twoBit =
        Convert(cmyk, 2, 1, 2, {0x1B, 0xE4}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, DAL::BPC_8, {}, &cmykTable);
    ASSERT_TRUE(cmykTable);
    EXPECT_EQ(cmykTable->size(), 256u);
    ExpectWithinOne(twoBit,
                    {Colour(cmyk, {0, 1 / 3.0, 2 / 3.0, 1}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2)[0],
                     Colour(cmyk, {1, 2 / 3.0, 1 / 3.0, 0}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2)[0]},
                    "2-bit CMYK");
    Colors::ColorTable untouched;
    // The bytes hold the samples 0, 15, 8 and 0, that is 0, 1, 8/15 and 0. At 16 bits a pixel a
    // table would need 65,536 entries, and the pointer stays null.
    const Bytes fourBit =
        Convert(cmyk, 1, 1, 4, {0x0F, 0x80}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, DAL::BPC_8, {}, &untouched);
    EXPECT_FALSE(untouched);
    ExpectWithinOne(fourBit, Colour(cmyk, {0, 1, 8 / 15.0, 0}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2), "4-bit CMYK");

    // RGB into another RGB space: row by row.
    const ADP::ColorSpacePtr rgb = Space("/DeviceRGB");
    const Bytes rgbOut = Convert(rgb, 2, 1, 8, {10, 128, 250, 0, 0, 255}, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998,
                                 DAL::BPC_8, {}, &untouched);
    EXPECT_FALSE(untouched);
    Bytes expected = Colour(rgb, {10 / 255.0, 128 / 255.0, 250 / 255.0}, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998);
    const Bytes second = Colour(rgb, {0, 0, 1}, DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998);
    expected.insert(expected.end(), second.begin(), second.end());
    ExpectWithinOne(rgbOut, expected, "RGB into Adobe RGB");

    // 16-bit output of a 1-bit image: within an 8-bit step of the 8-bit one.
    const Bytes deep = Convert(gray, 10, 2, 1, bits, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_16);
    // 10 * 2 pixels of 3 channels and 2 bytes make 120 bytes. The high byte comes first, so deep[2
    // * i] is the one to hold against the 8-bit output.
    ASSERT_EQ(deep.size(), 120u);
    for (std::size_t i = 0; i < 60; ++i)
        EXPECT_LE(std::abs(int(deep[2 * i]) - int(out[i])), 1) << i;
}

TEST_F(ImageConvertTest, CalibratedAndICCFamilies)
{
    // CalGray at 8 and at 16 bits, the same samples scaled.
    const ADP::ColorSpacePtr calGray = Space("[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]");
    const Bytes eight = {0, 51, 102, 255};
    Bytes sixteen;
    // Writing the byte twice makes v * 257, and v * 257 / 65535 equals v / 255. Both depths
    // therefore mean the same gray, and the outputs can be compared exactly: 51 becomes 0x3333,
    // 0.2 in either form.
    for (std::uint8_t v : eight) {
        sixteen.push_back(v);
        sixteen.push_back(v);
    }
    EXPECT_EQ(Convert(calGray, 4, 1, 8, eight, DAL::CM_RGB, DAL::CS_SRGB),
              Convert(calGray, 4, 1, 16, sixteen, DAL::CM_RGB, DAL::CS_SRGB));

    // An ICC stream that is no profile, /N 3, no /Alternate: DeviceRGB.
    Put(20, Stream("<< /N 3 >>", "no profile"));
    // A profile of three channels under /N 1: as good as none, so DeviceGray.
    Put(21, Stream("<< /N 1 >>", CorvantaTest::SRGBProfileBytes()));
    Put(22, Stream("<< /N 3 >>", CorvantaTest::SRGBProfileBytes()));
    const Bytes rgbSamples = {10, 128, 250, 255, 0, 64};
    // The Decode array turns over red alone, so the comparison also shows that the fallback space
    // applies Decode to the right component. Apple RGB as output keeps it off the direct route.
    EXPECT_EQ(Convert(Space("[/ICCBased 20 0 R]"), 2, 1, 8, rgbSamples, DAL::CM_RGB, DAL::CS_APPLE_RGB, DAL::BPC_8,
                      {1, 0, 0, 1, 0, 1}),
              Convert(Space("/DeviceRGB"), 2, 1, 8, rgbSamples, DAL::CM_RGB, DAL::CS_APPLE_RGB, DAL::BPC_8,
                      {1, 0, 0, 1, 0, 1}));
    // Under /N 1 the same six bytes are six gray pixels, not two RGB ones.
    EXPECT_EQ(Convert(Space("[/ICCBased 21 0 R]"), 6, 1, 8, rgbSamples, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2),
              Convert(Space("/DeviceGray"), 6, 1, 8, rgbSamples, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2));
    // A real sRGB profile into sRGB: very nearly the samples themselves.
    ExpectWithinOne(Convert(Space("[/ICCBased 22 0 R]"), 2, 1, 8, rgbSamples, DAL::CM_RGB, DAL::CS_SRGB), rgbSamples,
                    "sRGB profile");
    // Lab: L* 100, a* b* 0 is white.
    ExpectWithinOne(Convert(Space("[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]"), 1, 1, 8,
                            {255, 128, 128}, DAL::CM_RGB, DAL::CS_SRGB),
                    {255, 255, 255}, "Lab white");
}

// Profiles as pictures carry them: a scanner's gray and RGB profiles (tone
// curves of 1024 entries, sRGB's primaries) and the print profile of the
// data directory (CMYK, tables of colours).
std::string ProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, &bytes[0], &size);
    cmsCloseProfile(profile);
    return bytes;
}

cmsToneCurve* ScannerCurve()
{
    std::vector<cmsUInt16Number> table(1024);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double v = i / 1023.0;
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        table[i] = static_cast<cmsUInt16Number>(std::floor(linear * 65535 + 0.5));
    }
    return cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
}

cmsCIExyY D65()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    return white;
}

std::string ScannerGrayProfile()
{
    cmsToneCurve* curve = ScannerCurve();
    const cmsCIExyY white = D65();
    const std::string bytes = ProfileBytes(cmsCreateGrayProfile(&white, curve));
    // Freed only after ProfileBytes has saved and closed the profile made with it.
    cmsFreeToneCurve(curve);
    return bytes;
}

std::string ScannerRGBProfile()
{
    cmsToneCurve* curve = ScannerCurve();
    // The same curve stands for all three channels, so it is freed once, not three times.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const cmsCIExyY white = D65();
    // Chromaticities x and y of red, green and blue, each with Y = 1.
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    const std::string bytes = ProfileBytes(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Returns an empty string when the file cannot be opened, so the caller has to check for that
// before using the bytes as a profile.
std::string FileBytes(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!file)
        return bytes;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// A picture of 97 x 3 pixels of n components at `bits`, rows packed as PDF
// packs them: ramps, then colours at random, then dark colours at random
// (where output curves are steepest).
constexpr std::uint32_t kPictureWidth = 97, kPictureHeight = 3;

// The same n, bits and seed give the same picture every time, so a failure can be repeated. `bits`
// has to be 16 or a divisor of 8, as a sample may not straddle two bytes here.
Bytes ProfiledPicture(unsigned n, unsigned bits, std::uint32_t seed)
{
    const std::uint32_t max = (1u << bits) - 1;
    // The odd width matters at 4 bits: 97 gray samples take 388 bits, so a row fills 49 bytes and
    // ends in half a byte of padding.
    const std::size_t stride = (std::size_t(kPictureWidth) * n * bits + 7) / 8;
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return state >> 8;
    };
    Bytes out(stride * kPictureHeight, 0);
    for (unsigned row = 0; row < kPictureHeight; ++row) {
        std::uint8_t* line = out.data() + row * stride;
        for (std::size_t i = 0; i < std::size_t(kPictureWidth) * n; ++i) {
            // In the first row component k is raised by k * max / 5, so the channels differ, and
            // the sum wraps at max + 1. At 8 bits, sample 1 of an RGB row is 255 / 96 + 255 / 5 =
            // 2 + 51 = 53. The last row keeps to 0 to 21 at 8 bits.
            const std::uint32_t v = row == 0   ? (i * max / (kPictureWidth - 1) + i % n * max / 5) % (max + 1)
                                    : row == 1 ? next() % (max + 1)
                                               : next() % (max / 12 + 1);
            if (bits == 16) {
                line[2 * i] = static_cast<std::uint8_t>(v >> 8);
                line[2 * i + 1] = static_cast<std::uint8_t>(v);
            } else {
                // Fills each byte from its high end: at 4 bits, sample 0 is shifted by 4 and
                // sample 1 by 0. The OR relies on `out` starting as zeros.
                line[i * bits / 8] |= static_cast<std::uint8_t>(v << (8 - bits - i * bits % 8));
            }
        }
    }
    return out;
}

// Each pixel converted alone in doubles through Little CMS, as the layer
// means its samples: the Decode array (0 to 1 without one; CMYK in per
// cent), the transform at `intent`, results clamped and rounded to `target`
// bits (16-bit ones high byte first).
Bytes ConvertedOneByOne(cmsHPROFILE input, unsigned n, const Bytes& samples, unsigned bits,
                        const std::vector<double>& decode, cmsHPROFILE output, unsigned m, unsigned target,
                        cmsUInt32Number intent)
{
    // Tells gray and RGB apart and takes anything else as CMYK, so a profile of another kind must
    // not be passed.
    const auto type = [](cmsHPROFILE profile) {
        const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
        return space == cmsSigGrayData ? PT_GRAY : space == cmsSigRgbData ? PT_RGB : PT_CMYK;
    };
    const cmsUInt32Number inType = type(input), outType = type(output);
    // FLOAT_SH without BYTES_SH is how Little CMS names 8-byte doubles: a sample size of 0 in the
    // format stands for 8.
    cmsHTRANSFORM transform = cmsCreateTransform(input, FLOAT_SH(1) | COLORSPACE_SH(inType) | CHANNELS_SH(n), output,
                                                 FLOAT_SH(1) | COLORSPACE_SH(outType) | CHANNELS_SH(m), intent, 0);
    EXPECT_NE(transform, nullptr);
    const std::uint32_t max = (1u << bits) - 1, top = (1u << target) - 1;
    const std::size_t stride = (std::size_t(kPictureWidth) * n * bits + 7) / 8;
    Bytes out;
    // With a null transform the loop never runs and the result is empty, so the caller sees a
    // difference in size besides the failure reported above.
    for (std::size_t p = 0; p < std::size_t(kPictureWidth) * kPictureHeight && transform; ++p) {
        // Room for four channels, the most that the gray, RGB and CMYK profiles need.
        double in[4], result[4];
        const std::uint8_t* line = samples.data() + p / kPictureWidth * stride;
        for (unsigned k = 0; k < n; ++k) {
            // Counts samples within the row, as each row starts on a byte of its own: pixel 98 of
            // an RGB picture is pixel 1 of row 1, so its first sample is number 3.
            const std::size_t i = p % kPictureWidth * n + k;
            std::uint32_t s = 0;
            if (bits == 16)
                s = (std::uint32_t(line[2 * i]) << 8) | line[2 * i + 1];
            else
                s = (line[i * bits / 8] >> (8 - bits - i * bits % 8)) & max;
            const double low = decode.empty() ? 0 : decode[2 * k], high = decode.empty() ? 1 : decode[2 * k + 1];
            // Spreads the sample over the Decode range: with (1, 0) at 8 bits, sample 51 gives 1 -
            // 51 / 255 = 0.8. Little CMS takes and returns ink in doubles as 0 to 100, hence the
            // factor here and the division after the transform.
            in[k] = (low + s * (high - low) / max) * (inType == PT_CMYK ? 100 : 1);
        }
        cmsDoTransform(transform, in, result, 1);
        for (unsigned k = 0; k < m; ++k) {
            // Doubles may come back slightly outside the range. Without the clamp a negative value
            // could not be cast to an unsigned level, and one above 1 would wrap to a dark one.
            const double v = std::min(std::max(result[k] / (outType == PT_CMYK ? 100 : 1), 0.0), 1.0);
            const std::uint32_t level = static_cast<std::uint32_t>(std::floor(v * top + 0.5));
            if (target == 16)
                out.push_back(static_cast<std::uint8_t>(level >> 8));
            out.push_back(static_cast<std::uint8_t>(level));
        }
    }
    if (transform)
        cmsDeleteTransform(transform);
    return out;
}

// The largest difference between two images of `bits`-bit samples, in
// levels of that depth.
int LargestDifference(const Bytes& a, const Bytes& b, unsigned bits)
{
    // Not fatal, since a function that returns a value cannot use ASSERT. The loop therefore stops
    // at the end of the shorter image.
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    const std::size_t step = bits == 16 ? 2 : 1;
    for (std::size_t i = 0; i + step <= std::min(a.size(), b.size()); i += step) {
        // Joins the two bytes first: 0x0100 and 0x00FF are one level apart, though their low bytes
        // differ by 255.
        const int x = bits == 16 ? (a[i] << 8) | a[i + 1] : a[i];
        const int y = bits == 16 ? (b[i] << 8) | b[i + 1] : b[i];
        largest = std::max(largest, std::abs(x - y));
    }
    return largest;
}

TEST_F(ImageConvertTest, ProfiledPicturesKeepWithinOneLevelOfEachPixelConvertedAloneInDoubles)
{
    // The profile is used twice, as the CMYK source and as the profile of the ISO coated output.
    const std::string cmykBytes = FileBytes(kDataDir + "/ICCs/ISOcoated_v2_bas.ICC");
    ASSERT_FALSE(cmykBytes.empty());
    const struct {
        const char* name;
        unsigned n;
        std::string bytes;
    } sources[] = {{"gray", 1, ScannerGrayProfile()}, {"RGB", 3, ScannerRGBProfile()}, {"CMYK", 4, cmykBytes}};
    // The outputs, with the profiles the layer means by them.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const cmsCIExyY white = D65();
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE gray22 = cmsCreateGrayProfile(&white, gamma);
    cmsFreeToneCurve(gamma);
    cmsHPROFILE coated = cmsOpenProfileFromMem(cmykBytes.data(), static_cast<cmsUInt32Number>(cmykBytes.size()));
    const struct {
        const char* name;
        DAL::ColorModel model;
        DAL::ColorSpace space;
        cmsHPROFILE profile;
        cmsUInt32Number type;
    } outputs[] = {{"sRGB", DAL::CM_RGB, DAL::CS_SRGB, srgb, PT_RGB},
                   {"gray 2.2", DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, gray22, PT_GRAY},
                   {"ISO coated", DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, coated, PT_CMYK}};

    // Each source profile gets an object number of its own, raised where the colour space is made
    // from it.
    COS::ObjectNumber object = 60;
    for (const auto& source : sources) {
        Put(object, Stream("<< /N " + std::to_string(source.n) + " >>", source.bytes));
        const ADP::ColorSpacePtr space = Space("[/ICCBased " + std::to_string(object++) + " 0 R]");
        // Opened from the same bytes that went into the document's stream, so both sides of the
        // comparison start from one profile.
        cmsHPROFILE input =
            cmsOpenProfileFromMem(source.bytes.data(), static_cast<cmsUInt32Number>(source.bytes.size()));
        ASSERT_NE(input, nullptr);
        const cmsUInt32Number inType = source.n == 1 ? PT_GRAY : source.n == 3 ? PT_RGB : PT_CMYK;
        for (const auto& output : outputs) {
            const unsigned m = Colors::GetNumberOfComponents(output.model);
            for (unsigned bits : {8u, 16u}) {
                // The seed depends on depth and channels (57 for 8-bit gray, 115 for 16-bit RGB),
                // so each source and depth gets its own random rows.
                const Bytes samples = ProfiledPicture(source.n, bits, bits * 7 + source.n);
                for (unsigned target : {8u, 16u}) {
                    const std::string what = std::string(source.name) + " " + std::to_string(bits) + " bits into " +
                                             output.name + " at " + std::to_string(target);
                    SCOPED_TRACE(what);
                    // The picture as the layer converts it (relative colorimetric).
                    const Bytes expected = ConvertedOneByOne(input, source.n, samples, bits, {}, output.profile, m,
                                                             target, INTENT_RELATIVE_COLORIMETRIC);
                    EXPECT_LE(
                        LargestDifference(Convert(space, kPictureWidth, kPictureHeight, std::uint8_t(bits), samples,
                                                  output.model, output.space, DAL::BitsPerComponent(target)),
                                          expected, target),
                        1);
                    // The document's row transforms at two intents, on the
                    // formats of those rows.
                    for (cmsUInt32Number intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC}) {
                        SCOPED_TRACE(intent);
                        // A new cache for each intent and format, so a transform left from an
                        // earlier round cannot answer the request.
                        Colors::TransformCache cache;
                        // The formats GetRows takes for packed rows. Samples of 16 bits are stored
                        // high byte first, and ENDIAN16_SH has Little CMS swap the two bytes.
                        const auto format = [](cmsUInt32Number type, unsigned channels, unsigned depth) {
                            return COLORSPACE_SH(type) | CHANNELS_SH(channels) | BYTES_SH(depth / 8) |
                                   ENDIAN16_SH(depth == 16 ? 1 : 0);
                        };
                        // The handle belongs to the cache, which gives it out again below, so it
                        // is not deleted here.
                        const cmsHTRANSFORM rows = cache.GetRows(input, format(inType, source.n, bits), output.profile,
                                                                 format(output.type, m, target), intent);
                        ASSERT_NE(rows, nullptr);
                        Bytes got(expected.size());
                        // All 291 pixels go through in one call. That works because rows of 8-bit
                        // and 16-bit samples have no padding between them; 4-bit ones could not be
                        // run this way.
                        cmsDoTransform(rows, samples.data(), got.data(), kPictureWidth * kPictureHeight);
                        EXPECT_LE(LargestDifference(got,
                                                    ConvertedOneByOne(input, source.n, samples, bits, {},
                                                                      output.profile, m, target, intent),
                                                    target),
                                  1);
                        // Asked again: the same transform.
                        EXPECT_EQ(cache.GetRows(input, format(inType, source.n, bits), output.profile,
                                                format(output.type, m, target), intent),
                                  rows);
                    }
                }
            }
            // Samples a Decode array turns over, and 4-bit ones, go in
            // through their codes.
            const std::vector<double> inverted = {1, 0, 1, 0, 1, 0, 1, 0};
            // A Decode array needs two numbers per component, so the list is cut to 2 for gray and
            // 6 for RGB, and used whole for CMYK.
            const std::vector<double> decode(inverted.begin(), inverted.begin() + 2 * source.n);
            for (unsigned bits : {4u, 8u, 16u}) {
                SCOPED_TRACE(std::string(source.name) + " turned over at " + std::to_string(bits) + " into " +
                             output.name);
                const Bytes samples = ProfiledPicture(source.n, bits, 99);
                EXPECT_LE(LargestDifference(Convert(space, kPictureWidth, kPictureHeight, std::uint8_t(bits), samples,
                                                    output.model, output.space, DAL::BPC_8, decode),
                                            ConvertedOneByOne(input, source.n, samples, bits, decode, output.profile, m,
                                                              8, INTENT_RELATIVE_COLORIMETRIC),
                                            8),
                          1);
            }
        }
        // Closed once per source, after its last comparison; the output profiles serve all sources
        // and stay open until the end.
        cmsCloseProfile(input);
    }
    cmsCloseProfile(srgb);
    cmsCloseProfile(gray22);
    cmsCloseProfile(coated);
}

TEST_F(ImageConvertTest, IndexedSeparationAndDeviceN)
{
    std::int64_t extra = 0;
    // The full table of six bytes converts without error, so the failure below comes from the cut
    // alone.
    EXPECT_EQ(CodeOf([&] {
                  Convert(ADP::ColorSpacePtr(new CS(Parse("[/Indexed /DeviceRGB 1 <0A141E28323C>]"))), 1, 1, 8, {0},
                          DAL::CM_RGB, DAL::CS_SRGB);
              }),
              ERR_SUCCESS);
    // Five bytes for two RGB entries: the space itself refuses to load, so
    // the table is cut after it is read.
    ADP::ColorSpacePtr shortTable(new CS(Parse("[/Indexed /DeviceRGB 1 <0A141E28323C>]")));
    shortTable->indexed.lookupString.resize(5);
    EXPECT_EQ(CodeOf([&] { Convert(shortTable, 1, 1, 8, {0}, DAL::CM_RGB, DAL::CS_SRGB); }, &extra), ERR_PDF_STRUCTURE);
    EXPECT_EQ(extra, 2);
    const ADP::ColorSpacePtr indexed(new CS(Parse("[/Indexed /DeviceRGB 1 <0A141E28323C>]")));
    // Entry 0 is 0A 14 1E, or 10, 20, 30, and entry 1 is 40, 50, 60. Index 200 lies beyond the
    // highest index 1 and is taken as 1.
    EXPECT_EQ(Convert(indexed, 3, 1, 8, {0, 1, 200}, DAL::CM_RGB, DAL::CS_SRGB),
              Bytes({10, 20, 30, 40, 50, 60, 40, 50, 60}));
    // 4-bit indices, 16-bit output.
    EXPECT_EQ(Convert(indexed, 2, 1, 4, {0x10}, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_16),
              Bytes({40, 40, 50, 50, 60, 60, 10, 10, 20, 20, 30, 30}));

    // Gives 1 - t: no tint is white in DeviceGray, full tint is black.
    Put(30, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    const ADP::ColorSpacePtr all = Space("[/Separation /All /DeviceGray 30 0 R]");
    // /All puts the tint on every colorant: 64 in each of the four inks, and 255 - 64 = 191 in
    // gray.
    EXPECT_EQ(Convert(all, 1, 1, 8, {64}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8), Bytes({191}));
    EXPECT_EQ(Convert(all, 1, 1, 8, {64}, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2), Bytes({64, 64, 64, 64}));
    const ADP::ColorSpacePtr none = Space("[/Separation /None /DeviceGray 30 0 R]");
    // /None leaves no mark whatever the tint, so RGB comes out white and CMYK without ink.
    EXPECT_EQ(Convert(none, 1, 1, 8, {64}, DAL::CM_RGB, DAL::CS_SRGB), Bytes({255, 255, 255}));
    EXPECT_EQ(Convert(none, 1, 1, 8, {64}, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2), Bytes({0, 0, 0, 0}));

    // This function gives its four outputs one common value, so it could not produce 51, 0, 0,
    // 204. The tints reach the cyan and black channels by the names of the colorants.
    Put(31, "<< /FunctionType 2 /Domain [0 1 0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>");
    EXPECT_EQ(Convert(Space("[/DeviceN [/Cyan /Black] /DeviceCMYK 31 0 R]"), 1, 1, 8, {51, 204}, DAL::CM_CMYK,
                      DAL::CS_ISO_COATED_V2),
              Bytes({51, 0, 0, 204}));

    // A spot colour through its tint transform (into CMYK, 8 bits) as a
    // region from x = 5: the same pixels as those columns of the whole row.
    Put(32, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.6 1 0.1] /N 1 >>");
    const ADP::ColorSpacePtr spot = Space("[/Separation /Orange /DeviceCMYK 32 0 R]");
    Bytes samples(12);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i * 21);
    const Bytes whole = Convert(spot, 12, 1, 8, samples, DAL::CM_RGB, DAL::CS_SRGB);
    Bytes region(7 * 3, 0);
    Colors::ColorTable table;
    auto data = Exact(samples);
    // Width and height are still those of the image; the region is 7 pixels from x = 5 in row 0.
    // Its target rows are 7 * 3 = 21 bytes, and pixel 5 of the whole row starts at byte 15.
    Object().ConvertImage(12, 1, 5, 7, 0, 1, spot, {}, 8, 12, data.get(), samples.size(), DAL::CM_RGB, DAL::CS_SRGB,
                          DAL::BPC_8, 21, region.data(), region.size(), {}, {}, table);
    EXPECT_EQ(region, Bytes(whole.begin() + 15, whole.end()));
    // A 1-bit spot image keeps its colour: the alternate is not cut to 1 bit.
    const Bytes oneBit = Convert(spot, 1, 1, 1, {0x80}, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2);
    // Full tint gives C1 at 8 bits: 0.6 * 255 = 153, 1 * 255 = 255, and 0.1 * 255 = 25.5, rounded
    // to 26.
    EXPECT_EQ(oneBit, Bytes({0, 153, 255, 26}));
}

// Samples of `bits` bits packed into rows of `width` pixels of n values.
Bytes Packed(const std::vector<unsigned>& values, std::uint32_t width, unsigned n, unsigned bits)
{
    // Each row starts on a new byte, and the unused bits at its end stay 0. `values` has to hold
    // whole rows: a remainder would be dropped by the division below.
    const std::size_t stride = (std::size_t(width) * n * bits + 7) / 8;
    const std::size_t rows = values.size() / (std::size_t(width) * n);
    Bytes out(stride * rows, 0);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t i = 0; i < std::size_t(width) * n; ++i) {
            const unsigned v = values[r * width * n + i];
            for (unsigned b = 0; b < bits; ++b)
                if (v >> (bits - 1 - b) & 1) {
                    // Writes the highest bit of a value first, so 16-bit samples come out high
                    // byte first without a case of their own. At 4 bits, the top bit of sample 1
                    // is bit 4 of the row, set by 0x08.
                    const std::size_t bit = i * bits + b;
                    out[r * stride + bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
                }
        }
    return out;
}

// Tinted images whose colours repeat, or differ in one tint only: every
// pixel of the whole image is the pixel that pixel converts to alone,
// through calculator and sampled tint transforms, at every depth.
TEST_F(ImageConvertTest, TintedImagesConvertEachColourAsAlone)
{
    // Computes 1 - t * t, so a tint of 0.5 gives 0.75.
    Put(60, Stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ dup mul 1 exch sub }"));
    // From tints a and b this leaves a * b, b, a: 0.5 and 0.2 give 0.1, 0.2, 0.5. Three different
    // outputs show up tints or channels that were swapped.
    Put(61, Stream("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 2 copy mul 3 1 roll exch }"));
    // Two by three grid points with four 8-bit outputs need 24 bytes. The length is passed along
    // because the data contain zero bytes, where a plain C string would end.
    Put(62, Stream("<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Size [2 3] /BitsPerSample 8 >>",
                   std::string("\x00\x40\x80\xff\x10\x20\x30\x40\xff\x00\x00\x00\x20\x00\x60\x00"
                               "\x90\x90\x00\x00\x00\x00\xff\x80",
                               24)));
    struct Case {
        const char* space;
        unsigned n, bits;
        DAL::ColorModel model;
        DAL::ColorSpace output;
        DAL::BitsPerComponent target;
    } cases[] = {
        {"[/Separation /Spot /DeviceGray 60 0 R]", 1, 8, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8},
        {"[/Separation /Spot /DeviceGray 60 0 R]", 1, 4, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8},
        {"[/Separation /Spot /DeviceGray 60 0 R]", 1, 1, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_8},
        {"[/Separation /Spot /DeviceGray 60 0 R]", 1, 16, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_16},
        {"[/DeviceN [/A /B] /DeviceRGB 61 0 R]", 2, 8, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8},
        {"[/DeviceN [/A /B] /DeviceRGB 61 0 R]", 2, 2, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_8},
        {"[/DeviceN [/A /B] /DeviceCMYK 62 0 R]", 2, 8, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_16},
        {"[/DeviceN [/A /B] /DeviceCMYK 62 0 R]", 2, 16, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8},
        // Process colorants of CMYK: no transform runs.
        {"[/DeviceN [/Magenta /Black] /DeviceCMYK 62 0 R]", 2, 8, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8},
    };
    // 13 pixels do not fill whole bytes at 1, 2 or 4 bits, so these rows end in padding.
    const std::uint32_t width = 13, height = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.space << " " << c.bits << " bits into " << int(c.target));
        const ADP::ColorSpacePtr space = Space(c.space);
        const unsigned top = (1u << c.bits) - 1;
        std::vector<unsigned> values;
        for (std::uint32_t p = 0; p < width * height; ++p) {
            // A few first tints, each with second tints that change.
            values.push_back((p % 3) * top / 2);
            if (c.n == 2)
                values.push_back((p * 7 / 3) % (top + 1));
        }
        const Bytes whole = Convert(space, width, height, std::uint8_t(c.bits), Packed(values, width, c.n, c.bits),
                                    c.model, c.output, c.target);
        // The output's samples, unpacked.
        const unsigned m = Colors::GetNumberOfComponents(c.model), t = unsigned(c.target);
        const std::size_t stride = (std::size_t(width) * m * t + 7) / 8;
        ASSERT_EQ(whole.size(), stride * height);
        // Reads one output sample of t bits, highest bit first. `rowStart` is in bytes and `index`
        // counts samples within the row.
        const auto sample = [&](const Bytes& bytes, std::size_t rowStart, std::size_t index) {
            unsigned v = 0;
            for (unsigned b = 0; b < t; ++b) {
                const std::size_t bit = index * t + b;
                v = v << 1 | (bytes[rowStart + bit / 8] >> (7 - bit % 8) & 1);
            }
            return v;
        };
        // Converting a pixel as a 1 x 1 image leaves no earlier colour whose result could be used
        // again. Any difference from the whole image therefore comes from how repeated or similar
        // colours are handled there, and the match has to be exact.
        for (std::uint32_t p = 0; p < width * height; ++p) {
            const std::vector<unsigned> one(values.begin() + p * c.n, values.begin() + (p + 1) * c.n);
            const Bytes alone =
                Convert(space, 1, 1, std::uint8_t(c.bits), Packed(one, 1, c.n, c.bits), c.model, c.output, c.target);
            for (unsigned k = 0; k < m; ++k)
                EXPECT_EQ(sample(whole, (p / width) * stride, (p % width) * m + k), sample(alone, 0, k))
                    << "pixel " << p << " component " << k;
        }
    }
}

// A tinted image of more colours than the conversion keeps at once (90,000
// colours of two 16-bit tints) converts as its rows do one at a time: the
// colours the conversion lets go and meets again come out the same.
TEST_F(ImageConvertTest, TintedImagesOfManyColoursConvertAsTheirRowsAlone)
{
    Put(61, Stream("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 2 copy mul 3 1 roll exch }"));
    const ADP::ColorSpacePtr space = Space("[/DeviceN [/A /B] /DeviceRGB 61 0 R]");
    const std::uint32_t width = 300, height = 300;
    std::vector<unsigned> values;
    for (std::uint32_t p = 0; p < width * height; ++p) {
        // Every colour of the first half again in the second.
        const std::uint32_t q = p % (width * height / 2 + 7);
        // 37 is odd, so the first tint does not repeat for q below 65536 and the 45,007 colours
        // all differ.
        values.push_back(q * 37 % 65536);
        values.push_back(q * 101 % 65521);
    }
    const Bytes whole = Convert(space, width, height, 16, Packed(values, width, 2, 16), DAL::CM_RGB, DAL::CS_SRGB);
    const std::size_t stride = std::size_t(width) * 3;
    ASSERT_EQ(whole.size(), stride * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::vector<unsigned> row(values.begin() + std::ptrdiff_t(y) * width * 2,
                                        values.begin() + std::ptrdiff_t(y + 1) * width * 2);
        // One row has at most 300 colours, far fewer than the whole image.
        const Bytes alone = Convert(space, width, 1, 16, Packed(row, width, 2, 16), DAL::CM_RGB, DAL::CS_SRGB);
        // Compared as one range and fatal, so a mismatch names its row and ends the test instead
        // of listing bytes for the rows that follow.
        ASSERT_TRUE(std::equal(alone.begin(), alone.end(), whole.begin() + std::ptrdiff_t(y * stride))) << "row " << y;
    }
}

// An image whose Decode array turns some components over converts as the
// image of the turned samples without one: tints and indices are what the
// Decode array makes of the samples, in every family that reads them.
TEST_F(ImageConvertTest, DecodeArraysTurnTintsAndIndicesOver)
{
    Put(70, Stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ dup mul 1 exch sub }"));
    Put(71, Stream("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 2 copy mul 3 1 roll exch }"));
    // 256 bytes as 512 hex digits, for example "71" for i = 1. Three copies make the 768 bytes
    // that an RGB table of 256 entries needs.
    const std::string ramp = [] {
        std::string hex;
        for (int i = 0; i < 256; ++i)
            hex += "0123456789ABCDEF"[i * 7 % 16], hex += "0123456789ABCDEF"[i % 16];
        return hex;
    }();
    struct Case {
        std::string space;
        unsigned n, bits;
        // Which components the Decode array turns over.
        std::vector<bool> turned;
        DAL::ColorModel model;
        DAL::ColorSpace output;
    } cases[] = {
        {"[/Separation /Spot /DeviceGray 70 0 R]", 1, 8, {true}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
        {"[/Separation /Spot /DeviceGray 70 0 R]", 1, 1, {true}, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/Separation /Spot /DeviceGray 70 0 R]", 1, 4, {true}, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2},
        {"[/Separation /All /DeviceGray 70 0 R]", 1, 8, {true}, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/DeviceN [/A /B] /DeviceRGB 71 0 R]", 2, 8, {true, false}, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/DeviceN [/A /B] /DeviceRGB 71 0 R]", 2, 2, {false, true}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
        {"[/DeviceN [/Cyan /Black] /DeviceCMYK 71 0 R]", 2, 8, {true, true}, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/Indexed /DeviceRGB 255 <" + ramp + ramp + ramp + ">]", 1, 8, {true}, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/Indexed /DeviceGray 3 <10608FF0>]", 1, 2, {true}, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
    };
    const std::uint32_t width = 7, height = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.space.substr(0, 40) << " " << c.bits << " bits");
        const ADP::ColorSpacePtr space = Space(c.space);
        const unsigned top = (1u << c.bits) - 1;
        const bool indexed = c.space.find("Indexed") != std::string::npos;
        std::vector<unsigned> values, turnedValues;
        std::vector<double> decode;
        for (unsigned k = 0; k < c.n; ++k) {
            // The range that leaves samples as they are: 0 to 1 for tints, but 0 to the largest
            // sample for Indexed, whose decoded values are indices. Turned over, a 2-bit index
            // therefore gets the pair (3, 0).
            const double high = indexed ? top : 1.0;
            decode.push_back(c.turned[k] ? high : 0.0);
            decode.push_back(c.turned[k] ? 0.0 : high);
        }
        for (std::uint32_t p = 0; p < width * height; ++p)
            for (unsigned k = 0; k < c.n; ++k) {
                const unsigned v = (p * (5 + 2 * k) + k) % (top + 1);
                values.push_back(v);
                // Does by hand what the reversed pair means: an 8-bit sample of 200 becomes 55.
                // Both values are whole samples, so the two images have to match exactly.
                turnedValues.push_back(c.turned[k] ? top - v : v);
            }
        const Bytes decoded = Convert(space, width, height, std::uint8_t(c.bits), Packed(values, width, c.n, c.bits),
                                      c.model, c.output, DAL::BPC_8, decode);
        const Bytes turned = Convert(space, width, height, std::uint8_t(c.bits),
                                     Packed(turnedValues, width, c.n, c.bits), c.model, c.output);
        const Bytes plain =
            Convert(space, width, height, std::uint8_t(c.bits), Packed(values, width, c.n, c.bits), c.model, c.output);
        EXPECT_EQ(decoded, turned);
        // Guards the comparison above, which would also pass if turning the samples over made no
        // difference to the colours.
        EXPECT_NE(decoded, plain) << "the Decode array changes the image";
    }
}

TEST_F(ImageConvertTest, RowFailuresAreCollectedAndTheOtherRowsConverted)
{
    // Tints above one half break the function (a stack underflow).
    Put(40, Stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ dup 0.5 gt { pop pop } if }"));
    const ADP::ColorSpacePtr spot = Space("[/Separation /Spot /DeviceGray 40 0 R]");
    // The image is one pixel wide and ten high, so every sample is a row of its own. 25 / 255 is
    // about 0.1 and passes through the function; 250 / 255 is about 0.98 and breaks it in rows 2
    // and 5.
    Bytes samples(10, 25);
    samples[2] = samples[5] = 250;
    Bytes out(10, 0xEE);
    Colors::ColorTable table;
    auto data = Exact(samples);
    Error error;
    // The call still ends in an exception, thrown once with the failures of the rows in it. CodeOf
    // copies the whole error, since the count and the second entry are needed below.
    EXPECT_NE(CodeOf(
                  [&] {
                      Object().ConvertImage(1, 10, spot, {}, 8, 1, data.get(), samples.size(), DAL::CM_GRAY,
                                            DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, 1, out.data(), out.size(), {}, {},
                                            table);
                  },
                  nullptr, &error),
              ERR_SUCCESS);
    // One entry for each failed row, as the function's own failure.
    std::vector<double> tint;
    // Runs the same function directly with the same tint, so the expected code comes from the
    // function and is not written down here.
    const ErrorCode own = CodeOf([&] { m_functions.Execute(spot->separation.tintTransform, {250 / 255.0}, tint); });
    ASSERT_NE(own, ERR_SUCCESS);
    ASSERT_EQ(error.count, 2u);
    EXPECT_EQ(error.entries[0].code, own);
    EXPECT_EQ(error.entries[1].code, own);
    for (std::size_t j = 0; j < 10; ++j) {
        if (j == 2 || j == 5)
            continue;
        // No longer the filler, so the row was written, even when it comes after a failed one.
        // Equal samples must also give equal output. What a failed row holds is left open.
        EXPECT_NE(out[j], 0xEE) << j;
        EXPECT_EQ(out[j], out[0]) << j;
    }
}

TEST_F(ImageConvertTest, ShortImagesConvertAsIfPaddedWithZeros)
{
    // 4 x 4 images whose data stop in the second row, through each route.
    const struct {
        const char* space;
        std::uint8_t bits;
        DAL::ColorModel model;
        DAL::ColorSpace output;
    } cases[] = {
        {"/DeviceGray", 8, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8}, // direct
        {"/DeviceGray", 4, DAL::CM_RGB, DAL::CS_SRGB},            // table
        {"/DeviceRGB", 16, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2},  // rows
        {"[/Indexed /DeviceGray 255 <00>]", 8, DAL::CM_RGB, DAL::CS_SRGB},
        {"[/Separation /All /DeviceGray /DeviceGray]", 2, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        // The last two spaces are completed here: 512 hex digits fill a table of 256 gray entries,
        // and the Separation space needs its function as object 50.
        std::string text = c.space;
        if (text.find("Indexed") != std::string::npos)
            text = "[/Indexed /DeviceGray 255 <" + std::string(512, '7') + ">]";
        if (text.find("Separation") != std::string::npos) {
            Put(50, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
            text = "[/Separation /All /DeviceGray 50 0 R]";
        }
        const ADP::ColorSpacePtr space = Space(text);
        const std::uint32_t n = Colors::GetNumberOfComponents(space);
        const std::uint32_t stride = Colors::CalcMinStride(4, static_cast<std::uint8_t>(n), c.bits);
        Bytes full(std::size_t(stride) * 4, 0);
        // Fills the first row and one byte of the second; the rest stays zero. For 16-bit RGB the
        // stride is 24, so the 25 bytes end in the middle of a sample, whose low byte then has to
        // count as 0.
        for (std::size_t i = 0; i < stride + 1; ++i)
            full[i] = static_cast<std::uint8_t>(0x5A + i);
        // The same bytes without the zeros. Convert copies them into a block of exactly this size,
        // so reading on would leave the allocation.
        const Bytes cut(full.begin(), full.begin() + stride + 1);
        EXPECT_EQ(Convert(space, 4, 4, c.bits, cut, c.model, c.output),
                  Convert(space, 4, 4, c.bits, full, c.model, c.output));
        // No data at all.
        EXPECT_EQ(Convert(space, 4, 4, c.bits, {}, c.model, c.output),
                  Convert(space, 4, 4, c.bits, Bytes(full.size(), 0), c.model, c.output));
    }
}

TEST_F(ImageConvertTest, RefusesBadArguments)
{
    const ADP::ColorSpacePtr rgb = Space("/DeviceRGB");
    const Bytes source(64, 1);
    Bytes out(64, 0);
    Colors::ColorTable table;
    std::int64_t extra = -1;
    // A 4 x 2 RGB image with rows of 12 bytes, good as it stands with x 0, count 4 and 24 bytes or
    // more of output. Most cases below go through it with one argument spoiled.
    const auto convert = [&](std::uint32_t x, std::uint32_t count, const std::vector<double>& decode,
                             DAL::BitsPerComponent target, std::size_t length, const ADP::ColorSpacePtr& space) {
        Object().ConvertImage(4, 2, x, count, 0, 2, space, decode, 8, 12, source.data(), source.size(), DAL::CM_RGB,
                              DAL::CS_SRGB, target, count * 3, out.data(), length, {}, {}, table);
    };
    const struct {
        const char* what;
        std::function<void()> call;
        ErrorCode code;
        // The number expected in the error's first entry. For several cases it is the value
        // refused: the length 23, the three Decode values, the model 50.
        std::int64_t extra;
    } cases[] = {
        {"region past the width", [&] { convert(1, 4, {}, DAL::BPC_8, 64, rgb); }, ERR_WRONG_PARAM, 0},
        {"destination a byte short", [&] { convert(0, 4, {}, DAL::BPC_8, 23, rgb); }, ERR_SMALL_BUFFER, 23},
        {"12 target bits", [&] { convert(0, 4, {}, DAL::BitsPerComponent(12), 64, rgb); }, ERR_WRONG_PARAM,
         DAL::CM_RGB},
        {"three Decode values",
         [&] {
             convert(0, 4, {0, 1, 0}, DAL::BPC_8, 64, rgb);
         },
         ERR_WRONG_PARAM, 3},
        {"Pattern", [&] { convert(0, 4, {}, DAL::BPC_8, 64, Space("/Pattern")); }, ERR_WRONG_PARAM, 0},
        {"row from x = 1",
         [&] {
             Object().ConvertImageRow(1, 2, rgb, {}, 8, source.data(), 6, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8,
                                      out.data(), 64, {}, {}, table);
         },
         ERR_WRONG_PARAM, 0},
        {"model 50",
         [&] {
             Object().ConvertImage(4, 2, rgb, {}, 8, 12, source.data(), 24, DAL::ColorModel(50), DAL::CS_SRGB,
                                   DAL::BPC_8, 12, out.data(), 64, {}, {}, table);
         },
         ERR_WRONG_PARAM, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the cases expects -1, so an extra number that was never set is noticed.
        extra = -1;
        EXPECT_EQ(CodeOf(c.call, &extra), c.code);
        EXPECT_EQ(extra, c.extra);
    }
    // A table built for another image is refused, not read past.
    Colors::ColorTable small = std::make_shared<std::vector<std::uint8_t>>(3);
    EXPECT_EQ(CodeOf([&] {
                  Convert(Space("/DeviceGray"), 1, 1, 8, {200}, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, {}, &small);
              }),
              ERR_WRONG_PARAM);
    // The table route writes rows at the stride given.
    Bytes wide(2 * 8, 0xEE);
    Colors::ColorTable fresh;
    // The pixels are 1, 0 in the first row and 0, 1 in the second.
    const Bytes bits = {0x80, 0x40};
    Object().ConvertImage(2, 2, Space("/DeviceGray"), {}, 1, 1, bits.data(), 2, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8,
                          8, wide.data(), wide.size(), {}, {}, fresh);
    // Two RGB pixels fill 6 of the 8 bytes in a row, and the last two must keep the filler.
    EXPECT_EQ(wide[6], 0xEE);
    EXPECT_EQ(wide[7], 0xEE);
    // The first pixel of row 1, at byte 8, has the same sample 0 as the second pixel of row 0, at
    // byte 3. Rows written without the gap would put it at byte 6.
    EXPECT_EQ(Bytes(wide.begin() + 8, wide.begin() + 11), Bytes(wide.begin() + 3, wide.begin() + 6));
}

} // namespace
} // namespace TypedValuesTest
