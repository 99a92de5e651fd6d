/*
 * Renders small pages into buffers in memory and judges them by where the ink falls. A canvas owns
 * the bytes and hands the renderer a description of them; afterwards its helpers read the same
 * bytes back, with rows counted from the bottom of the page. Expected positions follow from a page
 * of 612 by 792 points with margins of 36 and a 10-point font. The fixture pins the fonts before
 * loading one, so the glyph shapes stay the same from run to run.
 */
#include "textlayer/Renderer.h"
#include "textlayer/Error.h"
#include "textlayer/Page.h"

#include "TdlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvanta {
namespace TDL {
namespace {

// A caller's buffer with its description; rows counted from row 0 as the
// renderer counts them (row 0 is the last row in memory for a negative stride).
struct Canvas {
    ColorModel model;
    uint32 width;
    uint32 height;
    int32 stride;
    std::vector<uint8> bytes;

    Canvas(ColorModel m, uint32 w, uint32 h, bool bottomUp = true, uint32 padding = 0) : model(m), width(w), height(h)
    {
        // The row size is made signed before it is negated for the bottom-up case; an unsigned
        // value would wrap around.
        const int32 row = int32(w * PixArray::BytesPerPixel(m) + padding);
        stride = bottomUp ? -row : row;
        // The filler is neither black nor white in any of the models, so bytes that a render did
        // not touch can be told apart.
        bytes.assign(std::size_t(row) * h, 0x5A);
    }
    PixArray Pix(std::vector<double> background = {}) const
    {
        // The description points into the canvas's own bytes, so rendering writes to the canvas
        // even though this method is const. The canvas has to stay alive, with its vector
        // unchanged in size, while the description is in use.
        return PixArray(const_cast<uint8*>(bytes.data()), width, height, model, background, PixArray::BitsPerComponent8,
                        PixArray::ColorComponentOrderDefault, stride);
    }
    const uint8* Pixel(uint32 x, uint32 row) const
    {
        const std::size_t rowBytes = std::size_t(std::abs(stride));
        // With a negative stride, row 746 of 792 is found at memory row 792 - 1 - 746 = 45.
        const std::size_t memoryRow = stride < 0 ? height - 1 - row : row;
        return bytes.data() + memoryRow * rowBytes + x * PixArray::BytesPerPixel(model);
    }
    // Ink coverage 0 (none) to 255 (full black).
    int Ink(uint32 x, uint32 row) const
    {
        const uint8* p = Pixel(x, row);
        // Text is black, so one component is enough: the black ink in CMYK, otherwise how far the
        // first component falls short of white.
        return model == ColorModelCMYK ? p[3] : 255 - p[0];
    }
    // Smallest box of pixels with any ink: x1, row1, x2, row2; x1 > x2 when none.
    std::array<int, 4> InkBox() const
    {
        // The box starts inside out, so the first inked pixel sets all four sides. Without ink the
        // last two stay at -1, which later tests use as the sign of an empty page.
        std::array<int, 4> box = {int(width), int(height), -1, -1};
        for (uint32 r = 0; r < height; ++r)
            for (uint32 x = 0; x < width; ++x)
                if (Ink(x, r) > 0) {
                    box[0] = std::min(box[0], int(x));
                    box[1] = std::min(box[1], int(r));
                    box[2] = std::max(box[2], int(x));
                    box[3] = std::max(box[3], int(r));
                }
        return box;
    }
};

class TdlRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pinning comes first because the font is looked up in the index as it is constructed. The
        // skip returns at once and leaves the font unset, but the test body is then not run.
        if (!TdlTest::PinFonts())
            GTEST_SKIP() << "the Debian fonts are missing";
        m_Font = std::make_shared<Font>("Courier New", 10);
    }

    // The application's arguments: the whole page in the whole buffer.
    void Render(const Page& page, Canvas& canvas, int32 rotation = 0, Event::Ptr event = nullptr)
    {
        // Both boxes are passed as x1, x2, y1, y2, first the part of the page and then the target.
        // The scale comes from the canvas: 1224 pixels for 612 points doubles everything.
        page.Render(canvas.Pix(), 0, page.GetWidth(), 0, page.GetHeight(), 0, page.GetWidth(), 0, page.GetHeight(),
                    rotation, BoxAdjustmentOutward, event, 10, RenderingOptions(2.0));
    }

    // The text is passed on by reference, so callers keep it in a variable of their own instead of
    // handing in a temporary.
    Page MakePage(const U16String& text, Point width = 612) const
    {
        return Page(1, width, 792, 36, 36, 36, 36, 0, m_Font, text);
    }

    Font::Ptr m_Font;
};

TEST_F(TdlRender, BlankPagesAreWhiteInEveryModel)
{
    const U16String blank = u"  \n \n\n";
    const U16String empty;
    for (const U16String* text : {&blank, &empty}) {
        for (ColorModel model : {ColorModelGray, ColorModelRGB, ColorModelCMYK}) {
            // The odd size and the 3 bytes of padding matter: the check below runs over the whole
            // buffer, so the padding must turn white as well.
            Canvas canvas(model, 61, 79, true, 3);
            const Page page = MakePage(*text);
            // The background given here is black, and in RGB its three components do fit the
            // model, yet the page comes out white.
            page.Render(canvas.Pix({0.0, 0.0, 0.0}), 0, 612, 0, 792, 0, 612, 0, 792, 0, BoxAdjustmentOutward, nullptr,
                        1000, RenderingOptions());
            const uint8 white = model == ColorModelCMYK ? 0 : 255;
            EXPECT_TRUE(std::all_of(canvas.bytes.begin(), canvas.bytes.end(), [&](uint8 b) { return b == white; }))
                << "model " << model;
        }
    }
}

TEST_F(TdlRender, FirstGlyphSitsOnTheFirstBaselineInEveryModel)
{
    // One point is one pixel: the first baseline is 36 + 10 points below the
    // top, in row 746 from the bottom, and the first glyph starts at x = 36.
    const U16String text = u"H\n";
    for (ColorModel model : {ColorModelGray, ColorModelRGB, ColorModelCMYK}) {
        for (bool bottomUp : {true, false}) {
            Canvas canvas(model, 612, 792, bottomUp);
            Render(MakePage(text), canvas);
            const auto box = canvas.InkBox();
            // The advance is about 0.6 em, 6 pixels at size 10, so the H has to lie between 36 and
            // 42. It has no descender, and its lowest row is therefore exactly the baseline.
            EXPECT_GE(box[0], 36) << model;
            EXPECT_LE(box[2], 36 + 6) << model;
            EXPECT_EQ(box[1], 746) << model;
            EXPECT_GE(box[3], 746 + 5) << model;
            EXPECT_LE(box[3], 746 + 8) << model;
            // Enlarged four times, the stems of the H cover whole pixels: pure black ink.
            Canvas large(model, 4 * 612, 4 * 792, bottomUp);
            Render(MakePage(text), large);
            const auto big = large.InkBox();
            int full = 0;
            for (int r = big[1]; r <= big[3]; ++r) {
                for (int x = big[0]; x <= big[2]; ++x) {
                    // Pixels on the outline are only partly covered and would not show the pure
                    // colour.
                    if (large.Ink(x, r) != 255)
                        continue;
                    ++full;
                    const uint8* p = large.Pixel(x, r);
                    // Black text in CMYK is made with black ink alone, not mixed from the other
                    // three.
                    if (model == ColorModelCMYK) {
                        EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255);
                    } else if (model == ColorModelRGB) {
                        EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0);
                    }
                }
            }
            // Makes sure that the colour checks above did run on a fair number of pixels.
            EXPECT_GT(full, 100) << model;
            // ... and grey at its edges.
            EXPECT_GT(large.Ink(big[0], (big[1] + big[3]) / 2) + large.Ink(big[0] + 1, (big[1] + big[3]) / 2), 0);
        }
    }
}

TEST_F(TdlRender, OpenTypeOutlinesOfTheOtherOrientationFillToo)
{
    // CFF outlines run the other way round from TrueType ones.
    const U16String text = u"H\n";
    const Page page(1, 612, 792, 36, 36, 36, 36, 0, std::make_shared<Font>("Helvetica", 10), text);
    Canvas canvas(ColorModelGray, 4 * 612, 4 * 792);
    Render(page, canvas);
    const auto box = canvas.InkBox();
    // The baseline scales with the canvas: 4 * 746 = row 2984.
    EXPECT_EQ(box[1], 4 * 746);
    int full = 0;
    for (int r = box[1]; r <= box[3]; ++r)
        for (int x = box[0]; x <= box[2]; ++x)
            full += canvas.Ink(x, r) == 255;
    // A fill that depended on the direction of the outline would leave few or no fully black
    // pixels.
    EXPECT_GT(full, 100);
}

TEST_F(TdlRender, LinesStepDownByFontSizePlusSpacing)
{
    Canvas canvas(ColorModelGray, 612, 792);
    const U16String text = u"\n\nH\n"; // the page refers to its text, which must outlive it
    const Page page(1, 612, 792, 36, 36, 36, 36, 4, m_Font, text);
    Render(page, canvas);
    // Each line takes 10 points of font size plus 4 of spacing. The two empty lines count too, so
    // the H drops by 28 to row 718.
    EXPECT_EQ(canvas.InkBox()[1], 746 - 2 * 14);
}

TEST_F(TdlRender, ScaleRotationAndTheirEquivalents)
{
    const U16String text = u"H\n";
    const Page page = MakePage(text);

    Canvas twice(ColorModelGray, 1224, 1584);
    Render(page, twice);
    const auto box2 = twice.InkBox();
    // Margin and baseline double with the scale: 2 * 36 = 72 and 2 * 746 = 1492.
    EXPECT_GE(box2[0], 72);
    EXPECT_EQ(box2[1], 1492);

    // Stretched along x only, glyphs stretch with their advances.
    Canvas plain(ColorModelGray, 612, 792);
    Render(page, plain);
    Canvas stretched(ColorModelGray, 1224, 792);
    Render(page, stretched);
    const auto boxPlain = plain.InkBox(), boxStretched = stretched.InkBox();
    // Partly covered edge pixels may fall differently at the new scale, hence the tolerance along
    // x; the rows are unchanged and must agree exactly.
    EXPECT_NEAR(boxStretched[0], 2 * boxPlain[0], 2);
    EXPECT_NEAR(boxStretched[2] - boxStretched[0], 2 * (boxPlain[2] - boxPlain[0]), 3);
    EXPECT_EQ(boxStretched[1], boxPlain[1]);
    EXPECT_EQ(boxStretched[3], boxPlain[3]);

    // 90 degrees: page y runs along device x, page x down the rows.
    Canvas r90(ColorModelGray, 792, 612);
    Render(page, r90, 90);
    const auto box90 = r90.InkBox();
    // The distance of the baseline from the bottom, 746, has become a distance from the left. The
    // page's x = 36 now lies at row 612 - 36 = 576, and the H extends from there towards lower
    // rows by its width of about 6.
    EXPECT_EQ(box90[0], 746);
    EXPECT_LE(box90[3], 612 - 36);
    EXPECT_GE(box90[1], 612 - 36 - 7);

    struct Same {
        int32 a;
        int32 b;
    };
    // Angles count modulo 360: -90 + 360 = 270 and 450 - 360 = 90.
    for (const Same& same : {Same{-90, 270}, Same{450, 90}, Same{360, 0}, Same{-180, 180}}) {
        // A quarter turn swaps the sides of the page, so the canvas is swapped as well and the
        // scale stays at 1.
        const bool square = same.b % 180 == 0;
        Canvas first(ColorModelGray, square ? 612 : 792, square ? 792 : 612);
        Canvas second(ColorModelGray, square ? 612 : 792, square ? 792 : 612);
        Render(page, first, same.a);
        Render(page, second, same.b);
        EXPECT_EQ(first.bytes, second.bytes) << same.a << " as " << same.b;
        // Two empty pages would be equal too, so there has to be ink.
        EXPECT_GE(first.InkBox()[2], 0);
    }

    Canvas r180(ColorModelGray, 612, 792);
    Render(page, r180, 180);
    const auto box180 = r180.InkBox();
    EXPECT_LE(box180[2], 612 - 36);
    // Row r moves to 792 - 1 - r. The baseline row 746 lands on 45 and is now the top of the
    // upside-down letter.
    EXPECT_EQ(box180[3], 792 - 746 - 1);
}

TEST_F(TdlRender, RefusedArgumentsLeaveTheBufferAlone)
{
    const U16String text = u"H\n";
    const Page page = MakePage(text);
    Canvas canvas(ColorModelRGB, 61, 79);
    const std::vector<uint8> before = canvas.bytes;
    // Varies the x range of the page, the y range of the target and the rotation, and keeps the
    // other arguments valid.
    auto code = [&](double px1, double px2, double ty1, double ty2, int32 rotation) {
        try {
            page.Render(canvas.Pix(), px1, px2, 0, 792, 0, 612, ty1, ty2, rotation, BoxAdjustmentOutward, nullptr, 1000,
                        RenderingOptions());
        } catch (const Error& e) {
            return e.Code();
        }
        return ERR_SUCCESS;
    };
    // Refused in turn: a page range without width, a target range that runs backwards and an angle
    // that is no multiple of 90.
    EXPECT_EQ(code(100, 100, 0, 792, 0), ERR_WRONG_PARAM);
    EXPECT_EQ(code(0, 612, 500, 400, 0), ERR_WRONG_PARAM);
    EXPECT_EQ(code(0, 612, 0, 792, 45), ERR_WRONG_PARAM);
    // The arguments have to be checked before the buffer is cleared to white, or the filler would
    // be gone. The valid call comes after this comparison because it does write.
    EXPECT_EQ(canvas.bytes, before);
    EXPECT_EQ(code(0, 612, 0, 792, -270), ERR_SUCCESS);

    // A page without a font is refused by its constructor, before it can reach a render.
    EXPECT_THROW(Page(1, 612, 792, 36, 36, 36, 36, 0, nullptr, U16String()), Error);
}

TEST_F(TdlRender, OverlongLineIsCutAtTheRightMarginAndTheNextLineStartsAtTheLeft)
{
    const U16String text = U16String(200, u'M') + u"\nH\n";
    Canvas canvas(ColorModelGray, 612, 792);
    Render(MakePage(text), canvas);
    // Glyphs are drawn while the pen stands left of 612 - 36; the last one
    // started there may reach a glyph width beyond it.
    const double advance = m_Font->GetWidth('M') * 10;
    int rightmost = -1;
    // These rows hold the first line. The H of the second line, with its baseline at row 736, may
    // reach into them, but it stands at the left margin and cannot affect the rightmost ink.
    for (uint32 r = 740; r < 760; ++r)
        for (uint32 x = 0; x < 612; ++x)
            if (canvas.Ink(x, r) > 0)
                rightmost = std::max(rightmost, int(x));
    EXPECT_GT(rightmost, 576 - advance);
    EXPECT_LT(rightmost, 576 + advance);
    int secondLeft = 612;
    // Stops at row 739, below the first line's baseline at 746, so that the letters M are not
    // counted.
    for (uint32 r = 730; r < 740; ++r)
        for (uint32 x = 0; x < 612; ++x)
            if (canvas.Ink(x, r) > 0)
                secondLeft = std::min(secondLeft, int(x));
    EXPECT_GE(secondLeft, 36);
    EXPECT_LT(secondLeft, 40);

    // On a page widened to the line, the line is drawn whole.
    const double widened = 36 + 200 * advance + 36;
    Canvas wide(ColorModelGray, uint32(widened) + 1, 792);
    const Page widePage = MakePage(text, widened);
    // The boxes use the same whole number as the canvas width, which keeps one point equal to one
    // pixel although the page width is a fraction.
    widePage.Render(wide.Pix(), 0, uint32(widened) + 1, 0, 792, 0, uint32(widened) + 1, 0, 792, 0, BoxAdjustmentOutward,
                    nullptr, 10, RenderingOptions());
    EXPECT_GT(wide.InkBox()[2], widened - 36 - advance);
}

TEST_F(TdlRender, TargetBoxClipsAndAbortEventIsNotConsulted)
{
    U16String text;
    // 72 lines of 10 points fill the 720 points between the margins, so the target box lies well
    // within text.
    for (int i = 0; i < 72; ++i)
        text += u"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH\n";
    const Page page = MakePage(text);
    Canvas canvas(ColorModelRGB, 612, 792);
    auto event = std::make_shared<Event>();
    // The event is already set when the render starts, yet the page must still be drawn.
    event->Set();
    page.Render(canvas.Pix(), 0, 612, 0, 792, 100, 300, 200, 400, 0, BoxAdjustmentOutward, event, 1,
                RenderingOptions());
    const auto box = canvas.InkBox();
    // The target box cuts the page without moving or scaling it: the ink stays at its page
    // position. The upper limits are exclusive, so the last column is 299 and the last row 399. An
    // H stands about every 6 pixels, which puts some ink within 10 pixels of the left limit.
    EXPECT_GE(box[0], 100);
    EXPECT_LE(box[2], 299);
    EXPECT_GE(box[1], 200);
    EXPECT_LE(box[3], 399);
    EXPECT_LT(box[0], 110) << "the aborted render still ran";

    // A target box beside the page box shows a white page.
    Canvas outside(ColorModelGray, 61, 79);
    page.Render(outside.Pix(), 0, 612, 0, 792, 700, 800, 0, 792, 0, BoxAdjustmentOutward, nullptr, 1,
                RenderingOptions());
    // The target begins at x = 700, beyond the page's 612, so nothing is left to draw.
    EXPECT_EQ(outside.InkBox()[2], -1);
}

TEST_F(TdlRender, EmptyBuffersRenderNothing)
{
    const U16String text = u"H\n";
    const Page page = MakePage(text);
    // A null pointer would be refused by PixArray, so a single real byte stands in for the empty
    // buffer, and it must keep its value.
    uint8 byte = 0x77;
    for (auto size : {std::pair<uint32, uint32>{0, 0}, {0, 5}, {5, 0}}) {
        const PixArray pix(&byte, size.first, size.second, ColorModelGray, {}, PixArray::BitsPerComponent8,
                           PixArray::ColorComponentOrderDefault, size.first == 0 ? 0 : 5);
        EXPECT_NO_THROW(
            page.Render(pix, 0, 612, 0, 792, 0, 612, 0, 792, 0, BoxAdjustmentOutward, nullptr, 1, RenderingOptions()));
    }
    EXPECT_EQ(byte, 0x77);
}

TEST(TdlClipBox, Adjustments)
{
    struct Case {
        BoxAdjustment adjustment;
        double low;
        double high;
    };
    // Inward raises the low side and lowers the high side to whole numbers, outward does the
    // opposite, and nearest takes both halves up. A value outside the enumeration leaves the box
    // as it is, like BoxAdjustmentNone.
    const Case cases[] = {
        {BoxAdjustmentNone, 10.5, 20.5}, {BoxAdjustmentInward, 11, 20},  {BoxAdjustmentOutward, 10, 21},
        {BoxAdjustmentNearest, 11, 21},  {BoxAdjustment(7), 10.5, 20.5},
    };
    for (const Case& c : cases) {
        double x1 = 10.5, y1 = 10.5, x2 = 20.5, y2 = 20.5;
        Renderer::AdjustClipBox(x1, y1, x2, y2, c.adjustment);
        EXPECT_EQ(x1, c.low) << c.adjustment;
        EXPECT_EQ(y1, c.low) << c.adjustment;
        EXPECT_EQ(x2, c.high) << c.adjustment;
        EXPECT_EQ(y2, c.high) << c.adjustment;
    }
    // Halves are rounded away from zero: -2.5 becomes -3, where adding 0.5 and rounding down would
    // give -2.
    double x1 = -2.5, y1 = -2.5, x2 = 0, y2 = 0;
    Renderer::AdjustClipBox(x1, y1, x2, y2, BoxAdjustmentNearest);
    EXPECT_EQ(x1, -3);
}

} // namespace
} // namespace TDL
} // namespace Corvanta
