// The image handle over image XObjects and over samples in memory (size,
// best output match, depth, converted samples, image masks, short data), and
// the classification of colour spaces against the output models.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/ColorSpaceMatch.h"
#include "DOD/DAL/Image.h"

#include <functional>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using CS = ADP::ColorSpace;

// The sec value of the first entry in the last Error that CodeOf caught. CodeOf leaves it alone
// when the call succeeds, so a check that expects 0 after a success has to zero it first.
std::int64_t g_extra = 0;

// Turns a throwing call into a comparable value: the code of the Error thrown, or ERR_SUCCESS when
// the call returns. Exceptions of another type pass through and fail the test.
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

// Images as objects 10 and on:
//   10: 3 x 2 DeviceGray 8-bit
//   11: 2 x 1 Indexed over DeviceRGB, 4-bit indices 1 and 0
//   12: 8 x 2 image mask, /Decode [1 0]
//   13: 4 x 4 DeviceRGB 8-bit whose data stop after 5 bytes
//   14: 2 x 2 DeviceGray with BitsPerComponent 3
std::string ImagesFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    // The length 6 is given because the samples begin with a zero byte, which would end a plain C
    // string at once. 3 x 2 pixels of one byte make exactly these 6 bytes.
    b.Stream(10, "/Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string("\x00\x40\x80\xC0\xFF\x01", 6));
    // The table holds two RGB entries of 3 bytes each. The one data byte, 0x10, splits into the
    // 4-bit indices 1 and 0, so the second entry is the first pixel.
    b.Stream(11,
             "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <0A141E28323C>] "
             "/BitsPerComponent 4",
             std::string("\x10", 1));
    b.Stream(12, "/Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true /Decode [1 0]",
             std::string("\xF0\x0F", 2));
    // 4 x 4 pixels of 3 bytes would need 48 bytes, so the data end inside the second pixel.
    b.Stream(13, "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8",
             "\x11\x22\x33\x44\x55");
    b.Stream(14, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 3", "x");
    b.ClassicXRef("/Size 15 /Root 1 0 R");
    return b.data;
}

class DALImageTest : public DALCoreTest {
protected:
    // Each call builds a new handle over object n of the open core.
    DAL::Image Stream(unsigned n) { return DAL::Image(m_core, Ref<ADP::Stream_XObject_ImagePtr>(*m_core, n)); }
    // Parses the text as a PDF object and reads it as a colour space of m_core's document, so
    // m_core must be open when this is called.
    ADP::ColorSpacePtr Space(const std::string& text)
    {
        return ADP::ColorSpacePtr(new CS(m_core->TypedDocument, ParseObject(text)));
    }
    void SetUp() override
    {
        DALCoreTest::SetUp();
        m_core = OpenCore(ImagesFile());
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    DAL::Core::Ptr m_core;
};

TEST_F(DALImageTest, StreamImagesAnswerFromTheirStream)
{
    const DAL::Image gray = Stream(10);
    EXPECT_EQ(gray.GetWidth(), 3u);
    EXPECT_EQ(gray.GetHeight(), 2u);
    EXPECT_EQ(gray.GetBPC(), DAL::BPC_8);
    EXPECT_EQ(gray.GetColorModel(), DAL::CM_GRAY);
    EXPECT_EQ(gray.GetColorSpace(), DAL::CS_GRAY_GAMMA_1_8);
    std::string out;
    // Asking for the image's own model, space and depth returns the samples byte for byte.
    gray.GetData(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, out);
    EXPECT_EQ(out, std::string("\x00\x40\x80\xC0\xFF\x01", 6));
    // The exact size also shows that the buffer is replaced: it still held the 6 bytes of the call
    // before, and 48 leaves no room for them.
    gray.GetData(DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_16, out);
    EXPECT_EQ(out.size(), 2u * 24); // 3 pixels of 4 16-bit components a row
    // Filled beforehand so that the empty check below proves the failing call cleared the buffer,
    // rather than finding it empty already. The refused model number comes back in the error's
    // sec.
    out = "kept?";
    EXPECT_EQ(CodeOf([&] { gray.GetData(DAL::ColorModel(50), DAL::CS_SRGB, DAL::BPC_8, out); }), ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(g_extra, 50);
    EXPECT_TRUE(out.empty());

    // Indexed: depth of the colour table, data read as 4-bit indices.
    const DAL::Image indexed = Stream(11);
    EXPECT_EQ(indexed.GetBPC(), DAL::BPC_8);
    EXPECT_EQ(indexed.GetColorModel(), DAL::CM_RGB);
    indexed.GetData(DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, out);
    EXPECT_EQ(out, std::string("\x28\x32\x3C\x0A\x14\x1E", 6));

    // An image mask: 1-bit, no colour model, converted as 1-bit gray.
    const DAL::Image mask = Stream(12);
    EXPECT_EQ(mask.GetBPC(), DAL::BPC_1);
    EXPECT_EQ(CodeOf([&] { mask.GetColorModel(); }), ERR_WRONG_PARAM);
    // The first row, 0xF0, has its four left bits set. /Decode [1 0] turns set bits into 0x00 and
    // clear ones into 0xFF, giving four 0x00 and then four 0xFF; the second row, 0x0F, gives the
    // reverse.
    mask.GetData(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, out);
    EXPECT_EQ(out, std::string("\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 16));

    // Short data: what is missing converts as 0.
    const DAL::Image cut = Stream(13);
    cut.GetData(DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, out);
    ASSERT_EQ(out.size(), 48u);
    EXPECT_EQ(out.substr(0, 6), std::string("\x11\x22\x33\x44\x55\x00", 6));
    EXPECT_EQ(out.substr(6), std::string(42, '\0'));

    const DAL::Image odd = Stream(14);
    // The handle over an image with this depth can be built; the error comes when the depth is
    // asked for, and carries the 3 it found.
    EXPECT_EQ(CodeOf([&] { odd.GetBPC(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(g_extra, 3);

    // Handles cache nothing: a changed width is seen at once.
    auto stream = Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 10);
    stream.MarkModified();
    stream->width = 1;
    EXPECT_EQ(gray.GetWidth(), 1u);
}

TEST_F(DALImageTest, SampleImagesCheckWhatTheyAreGiven)
{
    const ADP::ColorSpacePtr rgb = Space("/DeviceRGB");
    // Each make builds an image and drops it, so only the constructor's checks are tested. The
    // extra column is the sec expected in the error: the refused depth, or the type of the refused
    // colour space. The 16-bit case is the one accepted, its single RGB pixel filling 3 x 2 = 6
    // bytes.
    const struct {
        const char* what;
        std::function<void()> make;
        ErrorCode code;
        std::int64_t extra;
    } cases[] = {
        {"no core", [&] { DAL::Image(nullptr, 1, 1, 8, rgb, {}, "abc"); }, ERR_WRONG_PARAM, 0},
        {"width 0", [&] { DAL::Image(m_core, 0, 1, 8, rgb, {}, "abc"); }, ERR_WRONG_PARAM, 0},
        {"depth 3", [&] { DAL::Image(m_core, 1, 1, 3, rgb, {}, "abc"); }, ERR_WRONG_PARAM, 3},
        {"depth 16", [&] { DAL::Image(m_core, 1, 1, 16, rgb, {}, "abcdef"); }, ERR_SUCCESS, 0},
        {"Lab", [&] { DAL::Image(m_core, 1, 1, 8, Space("[/Lab << /WhitePoint [1 1 1] >>]"), {}, "abc"); },
         ERR_WRONG_PARAM, CS::TYPE_LAB},
        {"no samples", [&] { DAL::Image(m_core, 1, 1, 8, rgb, {}, ""); }, ERR_WRONG_PARAM, 0},
        {"no stream", [&] { DAL::Image(m_core, ADP::Stream_XObject_ImagePtr()); }, ERR_WRONG_PARAM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The accepted 16-bit case follows the refused depth 3 and throws nothing, so without this
        // reset it would still see the 3 left there.
        g_extra = 0;
        EXPECT_EQ(CodeOf(c.make), c.code);
        EXPECT_EQ(g_extra, c.extra);
    }
    // At one bit per index, 0x40 begins with the bits 0 and 1, which pick the table's first and
    // second CMYK entries. The depth reported is 8, that of the table's colours, not the 1 passed
    // in for the indices.
    const DAL::Image indexed(m_core, 2, 1, 1, Space("[/Indexed /DeviceCMYK 1 <0000000011223344>]"), {},
                             std::string("\x40", 1));
    EXPECT_EQ(indexed.GetBPC(), DAL::BPC_8);
    EXPECT_EQ(indexed.GetColorModel(), DAL::CM_CMYK);
    EXPECT_EQ(indexed.GetWidth(), 2u);
    std::string out;
    indexed.GetData(DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_8, out);
    EXPECT_EQ(out, std::string("\x00\x00\x00\x00\x11\x22\x33\x44", 8));
    // The decode pair {1, 0} inverts the samples: 0x00 becomes 0xFF, and 0x10 becomes 255 - 16 =
    // 239, or 0xEF.
    const DAL::Image inverted(m_core, 2, 1, 8, Space("/DeviceGray"), {1, 0}, std::string("\x00\x10", 2));
    inverted.GetData(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, out);
    EXPECT_EQ(out, "\xFF\xEF");
}

TEST_F(DALImageTest, ColourSpacesMatchTheirBestOutput)
{
    // The exact column is GetBestCSMatch's return value. An Indexed space counts as special and
    // not as device, yet its match follows its base: exact over DeviceCMYK, not exact over CalRGB.
    // The Separation space is matched to RGB although its alternate is DeviceGray.
    const struct {
        const char* space;
        bool device, special;
        DAL::ColorModel model;
        DAL::ColorSpace output;
        bool exact;
    } cases[] = {
        {"/DeviceGray", true, false, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, true},
        {"/DeviceCMYK", true, false, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, true},
        {"[/CalGray << /WhitePoint [1 1 1] >>]", false, false, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, false},
        {"[/Lab << /WhitePoint [1 1 1] >>]", false, false, DAL::CM_RGB, DAL::CS_SRGB, false},
        {"[/Indexed /DeviceCMYK 0 <00000000>]", false, true, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, true},
        {"[/Indexed [/CalRGB << /WhitePoint [1 1 1] >>] 0 <000000>]", false, true, DAL::CM_RGB, DAL::CS_SRGB, false},
        {"[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", false, true, DAL::CM_RGB,
         DAL::CS_SRGB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const ADP::ColorSpacePtr space = Space(c.space);
        EXPECT_EQ(DAL::IsDeviceColorSpace(space), c.device);
        EXPECT_EQ(DAL::IsSpecialColorSpace(space), c.special);
        // Both results start from 0 in each round, so a value left by the previous case cannot
        // pass for this one's.
        DAL::ColorModel model = DAL::ColorModel(0);
        DAL::ColorSpace output = DAL::ColorSpace(0);
        EXPECT_EQ(DAL::GetBestCSMatch(space, model, output), c.exact);
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(output, c.output);
    }
    DAL::ColorModel model = DAL::ColorModel(0);
    DAL::ColorSpace output = DAL::ColorSpace(0);
    // Both refused calls must leave model untouched, which the comparison with 0 after them
    // checks.
    EXPECT_EQ(CodeOf([&] { DAL::GetBestCSMatch(Space("/Pattern"), model, output); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(CodeOf([&] { DAL::GetBestCSMatch(ADP::ColorSpacePtr(), model, output); }), ERR_WRONG_PARAM);
    EXPECT_EQ(model, DAL::ColorModel(0));
    EXPECT_EQ(CodeOf([&] { DAL::IsDeviceColorSpace(ADP::ColorSpacePtr()); }), ERR_WRONG_PARAM);

    // The device families follow the layer's default output spaces.
    m_core.reset();
    // The layer is taken down and initialized again with other defaults for gray and RGB.
    // GoogleTest still calls TearDown after the body, this time for the layer set up here.
    TearDown();
    ASSERT_FALSE(DAL::Initialize({CORVANTA_DATA_DIR}, m_temp.Path(), nullptr, DAL::CS_GRAY_GAMMA_2_2,
                                 DAL::CS_ADOBE_RGB_1998, DAL::CS_ISO_COATED_V2, true)
                     .Failed());
    // Built from its type alone, since Space() would go through m_core, which is empty by now.
    ADP::ColorSpacePtr rgb(new CS(CS::TYPE_DEVICE_RGB));
    // The match is still exact but names Adobe RGB, the RGB default just given, so the output is
    // looked up in the current setup and not fixed to sRGB.
    EXPECT_TRUE(DAL::GetBestCSMatch(rgb, model, output));
    EXPECT_EQ(model, DAL::CM_RGB);
    EXPECT_EQ(output, DAL::CS_ADOBE_RGB_1998);
}

} // namespace
} // namespace CorvantaTest
