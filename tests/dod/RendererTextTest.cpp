// Text on pages written here: rendering modes and the text clip, spacing,
// scaling and TJ adjustments, glyph sizes at the edges, bitmap and outline
// glyphs in one colour, Type 3 glyphs (coloured, uncoloured, recursive,
// singular; uncoloured ones in the fill colour, kept once), composite fonts written vertically, and abort polling
// inside a long string. The standard fonts are matched to the installed URW fonts; tests skip without them (and without
// DejaVu Sans, which the composite fonts embed).

#include "RenderTestSupport.h"
#include "TextImagePrograms.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/DAL/Rendering/GlyphOutlines.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/Util/FTFace.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Rendering;
using namespace CorvantaTest;

namespace {

const char kHelvetica[] = "<< /Font << /F1 6 0 R >> >>";
const char kHelveticaFont[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

bool HaveUrwFonts()
{
    return TestSupport::Exists("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1") ||
           TestSupport::Exists("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
}

#define REQUIRE_URW()                                                                                                  \
    do {                                                                                                               \
        if (!HaveUrwFonts())                                                                                           \
            GTEST_SKIP() << "URW fonts not installed";                                                                 \
    } while (0)

// Inked pixels (any channel below 128 in RGB) in a page rectangle.
unsigned Ink(const Rendered& r, int x1, int y1, int x2, int y2)
{
    unsigned n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (r.AtPage(x, y, 0) < 128 || r.AtPage(x, y, 1) < 128 || r.AtPage(x, y, 2) < 128)
                ++n;
    return n;
}

// The rightmost page column with ink, -1 when none.
int RightmostInk(const Rendered& r)
{
    for (int x = int(r.width) - 1; x >= 0; --x)
        for (int y = 0; y < int(r.height); ++y)
            if (r.AtPage(x, y, 0) < 128)
                return x;
    return -1;
}

class RendererTextTest : public RenderTest {
protected:
    Rendered Text(const std::string& content, const RenderingOptions& options = RenderingOptions())
    {
        auto& renderer = RendererFor(OnePagePdf(content, kHelvetica, {kHelveticaFont}), options);
        return Render(renderer, 100, 100, 100, 100);
    }
};

// Helvetica "H" at 60 points from (10, 20): the left stem's centre is near
// (17, 40), the counter below the bar near (36, 28), and nothing is drawn
// above the glyph at (40, 90).
TEST_F(RendererTextTest, RenderingModesPaintAndClipAsTheySay)
{
    REQUIRE_URW();
    struct Case {
        int mode;
        bool stemInked, anyInk, clips;
    } cases[] = {
        {0, true, true, false}, {1, false, true, false}, {2, true, true, false}, {3, false, false, false},
        {4, true, true, true},  {5, false, true, true},  {6, true, true, true},  {7, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string show = "BT /F1 60 Tf 10 20 Td " + std::to_string(c.mode) + " Tr (H) Tj ET";
        const Rendered painted = Text(show);
        EXPECT_EQ(painted.errorCount, 0u);
        EXPECT_EQ(painted.AtPage(17, 40) < 128, c.stemInked);
        EXPECT_EQ(Ink(painted, 5, 15, 70, 70) > 0, c.anyInk);
        EXPECT_EQ(painted.AtPage(36, 28), 255);

        const Rendered clipped = Text(show + " 0 0 1 rg 0 0 100 100 re f");
        EXPECT_EQ(clipped.AtPage(40, 90, 0), c.clips ? 255 : 0); // outside the glyph
        EXPECT_EQ(clipped.AtPage(17, 40, 2), 255);               // the stem: blue either way
        EXPECT_EQ(clipped.AtPage(17, 40, 0), 0);
    }
}

TEST_F(RendererTextTest, TextClipFollowsTheStringsShownNotTheModeAtET)
{
    REQUIRE_URW();
    // Long strings are painted and clipped in parts: the first glyph of
    // one must stay in the clip.
    const std::string many = "(" + std::string(10000, 'H') + ") Tj";
    const std::string longClip = "BT /F1 60 Tf 10 20 Td 7 Tr " + many + " ET";
    struct Case {
        const char* name;
        std::string text;
        bool clips;
    } cases[] = {
        {"a long clipping string", longClip, true},
        {"mode 7 then mode 0 before ET", "BT /F1 60 Tf 10 20 Td 7 Tr (H) Tj 0 Tr ET", true},
        {"mode 7 set, nothing shown", "BT /F1 60 Tf 7 Tr ET", false},
        {"mode 0 set again, only mode 0 shown", "BT /F1 60 Tf 7 Tr 0 Tr 10 20 Td (H) Tj ET", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = Text(c.text + " 0 0 1 rg 0 0 100 100 re f");
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_EQ(r.AtPage(40, 90, 0), c.clips ? 255 : 0);
        EXPECT_EQ(r.AtPage(17, 40, 0), 0);
    }
}

TEST_F(RendererTextTest, SpacingScalingAndAdjustmentsMoveTheGlyphs)
{
    REQUIRE_URW();
    RenderingOptions outlines;
    outlines.BitmapGlyphs = false;
    const int plain = RightmostInk(Text("BT /F1 20 Tf 5 20 Td (HH) Tj ET", outlines));
    ASSERT_GT(plain, 20);
    struct Case {
        const char* name;
        const char* text;
        double shift; // of the rightmost ink, in points
    } cases[] = {
        {"TJ -1000 moves by the font size", "BT /F1 20 Tf 5 20 Td [(H) -1000 (H)] TJ ET", 20},
        {"Tc after every glyph", "BT /F1 20 Tf 5 20 Td 7 Tc (HH) Tj ET", 7},
        {"Tw not after H", "BT /F1 20 Tf 5 20 Td 9 Tw (HH) Tj ET", 0},
        {"Tw after a space", "BT /F1 20 Tf 5 20 Td 9 Tw ( HH) Tj ET", 9 + 0.278 * 20},
        {"Tz 50 halves glyphs and advances", "BT /F1 20 Tf 5 20 Td 50 Tz (HH) Tj ET", -(plain - 5) / 2.0},
        {"TJ in a text object moved by Td", "BT /F1 20 Tf 5 20 Td [(H)] TJ 0 0 Td [(H)] TJ ET", 0},
        {"TD moves as Td does", "BT /F1 20 Tf 5 20 TD (H) Tj 30 0 TD (H) Tj ET", 30 - 0.722 * 20},
        {"T* after TD steps by the leading TD set", "BT /F1 20 Tf 5 60 TD 30 -20 TD T* (H) Tj ET", 30 - 0.722 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered r = Text(c.text, outlines);
        EXPECT_EQ(r.errorCount, 0u);
        if (std::string(c.name).rfind("TJ in", 0) == 0)
            EXPECT_LT(RightmostInk(r), plain); // both H at the same place
        else
            EXPECT_NEAR(RightmostInk(r) - plain, c.shift, 1.5);
    }
}

TEST_F(RendererTextTest, DegenerateTinyAndHugeSizesRenderWithoutHarm)
{
    REQUIRE_URW();
    struct Case {
        const char* text;
        bool ink;
    } cases[] = {
        {"BT /F1 0 Tf 10 20 Td (HHHH) Tj ET", false},
        {"BT /F1 12 Tf 0 0 0 0 10 20 Tm (HHHH) Tj ET", false},
        {"BT /F1 1e9 Tf 10 20 Td (H) Tj ET", false},     // placed far off the page
        {"BT /F1 5000 Tf -390 -500 Td (H) Tj ET", true}, // its stem covers the page
        {"BT (H) Tj ET", false},                         // no font yet: nothing drawn, no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Rendered r = Text(c.text);
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_EQ(Ink(r, 0, 0, 100, 100) > 0, c.ink);
    }
    // Text far below a pixel per em still leaves its grey.
    const Rendered tiny = Text("BT /F1 0.4 Tf 10 20 Td (HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH) Tj ET");
    unsigned darker = 0;
    for (int x = 10; x < 30; ++x)
        darker += tiny.AtPage(x, 20) < 255 ? 1 : 0;
    EXPECT_GT(darker, 0u);
}

TEST_F(RendererTextTest, BitmapAndOutlineGlyphsHaveOneColour)
{
    REQUIRE_URW();
    RenderingOptions bitmaps, outlines;
    outlines.BitmapGlyphs = false;
    const char* text = "1 0.5 0 rg BT /F1 14 Tf 5 40 Td (HHHHHH) Tj ET";
    const Rendered a = Text(text, bitmaps), b = Text(text, outlines);
    unsigned full = 0;
    long sumA = 0, sumB = 0;
    for (unsigned y = 0; y < 100; ++y)
        for (unsigned x = 0; x < 100; ++x) {
            sumA += 255 - a.At(x, y, 2);
            sumB += 255 - b.At(x, y, 2);
            if (a.At(x, y, 2) == 0) {
                ++full;
                EXPECT_EQ(a.At(x, y, 0), 255);
                EXPECT_EQ(a.At(x, y, 1), 128); // 0.5 rounded as for paths
            }
        }
    EXPECT_GT(full, 10u);
    EXPECT_NEAR(double(sumA) / sumB, 1.0, 0.15);
}

// A bitmap glyph whose origin falls between device pixels stands where its
// outline does: the ink's centre moves with the origin by quarter pixels.
TEST_F(RendererTextTest, BitmapGlyphsStandWhereTheirOutlinesDo)
{
    REQUIRE_URW();
    RenderingOptions bitmaps, outlines;
    outlines.BitmapGlyphs = false;
    const auto centre = [](const Rendered& r) {
        double sum = 0, weighted = 0;
        for (unsigned y = 0; y < r.height; ++y)
            for (unsigned x = 0; x < r.width; ++x) {
                const double ink = 255 - r.At(x, y);
                sum += ink;
                weighted += ink * x;
            }
        return weighted / sum;
    };
    for (const char* x : {"20", "20.25", "20.5", "20.75"}) {
        SCOPED_TRACE(x);
        const std::string text = std::string("BT /F1 14 Tf ") + x + " 40 Td (HIH) Tj ET";
        EXPECT_NEAR(centre(Text(text, bitmaps)), centre(Text(text, outlines)), 0.1);
    }
}

// A line of one glyph repeated at origins that fall at every fraction of
// a pixel renders that glyph once per quarter pixel of placement across
// (origins that round up to the next pixel share the bitmap at that pixel)
// and none more for a baseline off its row of pixels, and the lines still
// stand where their outlines do.
TEST_F(RendererTextTest, BitmapGlyphsArePlacedByQuarterPixels)
{
    REQUIRE_URW();
    RenderingOptions bitmaps, outlines;
    outlines.BitmapGlyphs = false;
    // "H" of 7 points advances 5.054 pixels: sixteen origins at sixteen
    // fractions of a pixel, on one baseline on a row of pixels and one a
    // sixteenth of a pixel off its row.
    const std::string text = "BT /F1 7 Tf 5 40 Td (HHHHHHHHHHHHHHHH) Tj 0 20.06 Td (HHHHHHHHHHHHHHHH) Tj ET";
    GlyphBitmapCache::Instance().Clear();
    const Rendered a = Text(text, bitmaps);
    const std::size_t entries = GlyphBitmapCache::Instance().Entries();
    EXPECT_GE(entries, 2u) << "drawn as bitmaps";
    EXPECT_LE(entries, 4u);
    const Rendered b = Text(text, outlines);
    long sumA = 0, sumB = 0;
    double xA = 0, xB = 0;
    for (unsigned y = 0; y < a.height; ++y)
        for (unsigned x = 0; x < a.width; ++x) {
            sumA += 255 - a.At(x, y), sumB += 255 - b.At(x, y);
            xA += double(255 - a.At(x, y)) * x, xB += double(255 - b.At(x, y)) * x;
        }
    ASSERT_GT(sumB, 0);
    EXPECT_NEAR(xA / sumA, xB / sumB, 0.1);
    EXPECT_NEAR(double(sumA) / sumB, 1.0, 0.05);
    // Each glyph stands within an eighth of a pixel of its outline: no
    // column of the two renders differs by more than such a move of a
    // stem's edge over the height of both rows (about ten pixels) does.
    const double eighthOfAnEdge = 255.0 * 10 / 8;
    for (unsigned x = 0; x < a.width; ++x) {
        long columnA = 0, columnB = 0;
        for (unsigned y = 0; y < a.height; ++y)
            columnA += 255 - a.At(x, y), columnB += 255 - b.At(x, y);
        EXPECT_NEAR(double(columnA), double(columnB), 1.3 * eighthOfAnEdge) << "column " << x;
    }
    GlyphBitmapCache::Instance().Clear();
}

// Bitmap glyphs drawn straight into the page (no clip, or a box or convex
// clip that holds them) are the pixels of the image route that draws them
// under any other clip, in every output model; a convex clip that cuts
// some glyphs cuts them as the image route does.
TEST_F(RendererTextTest, BitmapGlyphsDrawnStraightAreThePixelsOfTheImageRoute)
{
    REQUIRE_URW();
    const std::string text = "BT /F1 11 Tf 4 60 Td (Quick brown fox) Tj 0 -20 Td 80 Tz (jumps over it) Tj ET";
    const struct {
        const char* name;
        ColorModel model;
        const char* colour;
    } models[] = {{"gray", DAL::CM_GRAY, "0.3 g"},
                  {"rgb", DAL::CM_RGB, "0.9 0.2 0.4 rg"},
                  {"cmyk", DAL::CM_CMYK, "0.1 0.7 0.2 0.05 k"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        const std::string body = std::string(m.colour) + " " + text;
        const auto render = [&](const std::string& clip) {
            auto& renderer = RendererFor(OnePagePdf(clip + body, kHelvetica, {kHelveticaFont}));
            return Render(renderer, 100, 100, 100, 100, m.model);
        };
        // Pixels of page columns x1 to x2 that differ from the blank top
        // right corner, in any model.
        const auto inked = [](const Rendered& r, unsigned x1, unsigned x2) {
            unsigned n = 0;
            for (unsigned y = 0; y < r.height; ++y)
                for (unsigned x = x1; x < x2; ++x)
                    for (unsigned c = 0; c < r.components; ++c)
                        if (r.At(x, y, c) != r.At(r.width - 1, 0, c)) {
                            ++n;
                            break;
                        }
            return n;
        };
        const Rendered plain = render("");
        const Rendered box = render("1 1 98 98 re W n ");
        // The page without its top right corner, far from the text: no
        // box, but a convex clip that holds every glyph.
        const Rendered convex = render("0 0 m 100 0 l 100 90 l 90 100 l 0 100 l h W n ");
        // The same with a notch in it: not convex, so the image route.
        const Rendered other = render("0 0 m 100 0 l 100 90 l 95 90 l 95 95 l 90 95 l 90 100 l 0 100 l h W n ");
        EXPECT_GT(inked(plain, 0, 100), 300u);
        EXPECT_EQ(plain.pixels, box.pixels);
        EXPECT_EQ(plain.pixels, convex.pixels);
        EXPECT_EQ(plain.pixels, other.pixels);
        // A triangle across the text, and the same with a notch far from it.
        const Rendered triangle = render("0 0 m 100 0 l 0 100 l h W n ");
        const Rendered notched = render("0 0 m 90 0 l 92 3 l 94 0 l 100 0 l 0 100 l h W n ");
        EXPECT_GT(inked(triangle, 0, 100), 100u);
        EXPECT_LT(inked(triangle, 0, 100), inked(plain, 0, 100));
        EXPECT_EQ(triangle.pixels, notched.pixels);
        // A box clip cutting the glyphs still cuts them.
        const Rendered cut = render("0 0 30 100 re W n ");
        EXPECT_GT(inked(cut, 0, 30), 100u);
        EXPECT_EQ(inked(cut, 30, 100), 0u);
    }
}

// Glyphs stretched along one axis (a page drawn narrower than its
// proportions, horizontal scaling) are drawn as bitmaps too, where their
// outlines would stand, with their outlines' ink.
TEST_F(RendererTextTest, StretchedBitmapGlyphsStandWhereTheirOutlinesDo)
{
    REQUIRE_URW();
    RenderingOptions bitmaps, outlines;
    outlines.BitmapGlyphs = false;
    const auto measure = [](const Rendered& r, double& sum, double& centreX, double& centreY) {
        double wx = 0, wy = 0;
        sum = 0;
        for (unsigned y = 0; y < r.height; ++y)
            for (unsigned x = 0; x < r.width; ++x) {
                const double ink = 255 - r.At(x, y);
                sum += ink;
                wx += ink * x;
                wy += ink * y;
            }
        centreX = wx / sum;
        centreY = wy / sum;
    };
    const struct {
        const char* name;
        unsigned width, height;
        const char* scaling;
    } cases[] = {{"page drawn narrower", 81, 100, ""},
                 {"page drawn lower", 100, 77, ""},
                 {"horizontal scaling", 100, 100, "70 Tz "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = [&](double y) {
            return std::string("BT /F1 14 Tf ") + c.scaling + "5.3 " + std::to_string(y) + " Td (HIHO wavy) Tj ET";
        };
        GlyphBitmapCache::Instance().Clear();
        const Rendered a = Render(RendererFor(OnePagePdf(line(40.6), kHelvetica, {kHelveticaFont}), bitmaps), c.width,
                                  c.height, 100, 100);
        EXPECT_GT(GlyphBitmapCache::Instance().Entries(), 0u) << "drawn as bitmaps";
        // Bitmap glyphs keep their baseline on the nearest row of pixels:
        // the outlines are drawn from there.
        const double scale = c.height / 100.0;
        const double baseline = (c.height - std::round(c.height - 40.6 * scale)) / scale;
        const Rendered b = Render(RendererFor(OnePagePdf(line(baseline), kHelvetica, {kHelveticaFont}), outlines),
                                  c.width, c.height, 100, 100);
        double sumA, xA, yA, sumB, xB, yB;
        measure(a, sumA, xA, yA);
        measure(b, sumB, xB, yB);
        EXPECT_NEAR(xA, xB, 0.15);
        EXPECT_NEAR(yA, yB, 0.15);
        EXPECT_NEAR(sumA / sumB, 1.0, 0.05);
    }
    GlyphBitmapCache::Instance().Clear();
}

// A Type 3 font with glyph "a" (coloured, d0: a red square), "b" (d1: a
// square that asks for red but takes the text colour), "c" (shows "c" of
// its own font) and FontMatrix `matrix`.
std::vector<std::string> Type3Objects(const std::string& matrix = "[0.001 0 0 0.001 0 0]")
{
    return {
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix " + matrix +
            " /CharProcs << /a 7 0 R /b 8 0 R /c 9 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b /c] >>"
            " /FirstChar 97 /LastChar 99 /Widths [1000 1000 1000] /Resources << /Font << /T3 6 0 R >> >> >>",
        "stream:|1000 0 d0 1 0 0 rg 0 0 1000 1000 re f",
        "stream:|1000 0 0 0 1000 1000 d1 1 0 0 rg 0 0 1000 1000 re f",
        "stream:|1000 0 d0 BT /T3 1 Tf (c) Tj ET 0 0 500 500 re f",
    };
}

TEST_F(RendererTextTest, Type3GlyphsRunTheirProceduresGuardedAgainstThemselves)
{
    struct Case {
        const char* name;
        std::string matrix;
        const char* text;
        // The first glyph's square spans 10..30, the second's 30..50 (points).
        int r1, g1, r2, g2;
        bool structureError;
    } cases[] = {
        {"coloured then uncoloured", "[0.001 0 0 0.001 0 0]", "(ab)", 255, 0, 0, 0, false},
        {"uncoloured in every mode", "[0.001 0 0 0.001 0 0]", "3 Tr (bb)", 0, 0, 0, 0, false},
        {"a glyph that shows itself stops", "[0.001 0 0 0.001 0 0]", "(ca)", 0, 0, 255, 0, true},
        {"singular font matrix: skipped, advanced", "[0 0 0 0 0 0]", "(ab)", 255, 255, 255, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = std::string("0 g BT /T3 20 Tf 10 10 Td ") + c.text + " Tj ET";
        auto& renderer = RendererFor(OnePagePdf(content, "<< /Font << /T3 6 0 R >> >>", Type3Objects(c.matrix)));
        const Rendered r = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(r.AtPage(15, 15, 0), c.r1);
        EXPECT_EQ(r.AtPage(15, 15, 1), c.g1);
        EXPECT_EQ(r.AtPage(35, 15, 0), c.r2);
        EXPECT_EQ(r.AtPage(35, 15, 1), c.g2);
        EXPECT_EQ(r.HasError(ERR_PDF_STRUCTURE, ADP::Content::OP_Tj), c.structureError);
        EXPECT_EQ(r.AtPage(60, 15, 1), 255); // nothing beyond the two glyphs
    }
}

// Two Type 3 fonts of uncoloured glyphs: /I with "s" (a stroke across the
// middle that asks for red and a square at the lower left that asks for
// green) and "t" (a square, then a shading the resources lack, recorded as
// an error each time the procedure runs); /O with "n", which shows "st" of
// /I at half its size.
const char kUncolouredResources[] = "<< /Font << /I 6 0 R /O 9 0 R >> >>";
std::vector<std::string> UncolouredType3Objects()
{
    return {
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /s 7 0 R /x 8 0 R >> /Encoding << /Type /Encoding /Differences [115 /s /x] >> "
        "/FirstChar 115 /LastChar 116 /Widths [1000 1000] >>",
        "stream:|1000 0 0 0 1000 1000 d1 1 0 0 RG 0 1 0 rg 100 w 0 500 m 1000 500 l S 0 0 200 200 re f",
        "stream:|1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f /Missing sh",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /n 10 0 R >> /Encoding << /Type /Encoding /Differences [110 /n] >> /FirstChar 110 "
        "/LastChar 110 /Widths [1000] /Resources << /Font << /I 6 0 R >> >> >>",
        "stream:|1000 0 0 0 1000 1000 d1 BT /I 500 Tf 0 0 Td (st) Tj ET",
    };
}

// An uncoloured glyph is a shape in the fill colour: its strokes too, as
// other readers paint them, whether it is drawn once and kept (small),
// run at each use (too large to keep) or drawn without glyph bitmaps.
TEST_F(RendererTextTest, UncolouredType3GlyphsPaintTheirStrokesInTheFillColour)
{
    RenderingOptions outlines;
    outlines.BitmapGlyphs = false;
    struct Case {
        const char* name;
        const char* text;
        RenderingOptions options;
        // A point of the stroke and one of the square (page points).
        double strokeX, strokeY, squareX, squareY;
    } cases[] = {
        {"kept", "10 10 Td (s) Tj", RenderingOptions(), 25, 20, 11, 11},
        {"without glyph bitmaps", "10 10 Td (s) Tj", outlines, 25, 20, 11, 11},
        // Its square lies off the page: a second point of the stroke.
        {"too large to keep", "-250 -250 Td (s) Tj", RenderingOptions(), 50, 50, 10, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string size = c.name == std::string("too large to keep") ? "600" : "20";
        const std::string content = "0 0 1 rg 1 0 0 RG BT /I " + size + " Tf " + c.text + " ET";
        auto& renderer = RendererFor(OnePagePdf(content, kUncolouredResources, UncolouredType3Objects()), c.options);
        const Rendered r = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(r.errorCount, 0u);
        for (const double* at : {&c.strokeX, &c.squareX}) {
            SCOPED_TRACE(testing::Message() << at[0] << "," << at[1]);
            EXPECT_EQ(r.AtPage(at[0], at[1], 0), 0);
            EXPECT_EQ(r.AtPage(at[0], at[1], 1), 0);
            EXPECT_EQ(r.AtPage(at[0], at[1], 2), 255);
        }
    }
}

// A kept glyph whose text position lies beyond what a pixel coordinate
// holds (a move by 2^63, a text matrix at -3e9) leaves no pixel and no
// arithmetic fault; the glyph drawn after it at the page's corner is kept
// and painted as before.
TEST_F(RendererTextTest, KeptType3GlyphsFarBeyondThePageDrawNothing)
{
    const char* moves[] = {
        "9223372036854775807 -2147483649 Td", "-9223372036854775807 9223372036854775807 Td", "1 0 0 1 -3e9 -3e9 Tm",
        "1 0 0 1 3000000000 -3000000000 Tm",  "1 0 0 1 -2147483648 -2147483648 Tm",
    };
    for (const char* move : moves) {
        SCOPED_TRACE(move);
        const std::string content =
            std::string("0 0 1 rg BT /I 20 Tf ") + move + " (s) Tj ET BT /I 20 Tf 10 10 Td (s) Tj ET";
        auto& renderer = RendererFor(OnePagePdf(content, kUncolouredResources, UncolouredType3Objects()));
        const Rendered r = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(r.errorCount, 0u);
        // The corner glyph's stroke and square, in the fill colour.
        for (const std::array<double, 2>& at : {std::array<double, 2>{25, 20}, std::array<double, 2>{11, 11}}) {
            EXPECT_EQ(r.AtPage(at[0], at[1], 0), 0);
            EXPECT_EQ(r.AtPage(at[0], at[1], 2), 255);
        }
        EXPECT_EQ(Ink(r, 40, 40, 100, 100), 0u) << "nothing else on the page";
    }
}

// A small uncoloured glyph is drawn once per device size and placement
// and painted from what it drew at every use, also inside another Type 3
// glyph: its procedure runs once (its error recorded once), and the page
// is the page its procedures give run at each use.
TEST_F(RendererTextTest, SmallUncolouredType3GlyphsRunTheirProceduresOnce)
{
    RenderingOptions outlines;
    outlines.BitmapGlyphs = false;
    // Whole points at 1 pixel a point: one placement per glyph and size,
    // "t" alone and inside "n" (at the same size) drawn once in all.
    const std::string whole = "BT /I 10 Tf 3 5 Td (ttt) Tj /O 20 Tf 0 30 Td (nnn) Tj ET";
    const struct {
        const RenderingOptions* options;
        std::size_t errors;
    } counts[] = {{nullptr, 1}, {&outlines, 6}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.errors);
        auto& renderer = RendererFor(OnePagePdf(whole, kUncolouredResources, UncolouredType3Objects()),
                                     c.options ? *c.options : RenderingOptions());
        const Rendered r = Render(renderer, 100, 100, 100, 100);
        EXPECT_EQ(r.errorCount, c.errors);
    }

    // Fractions of a pixel, turned text, two resolutions: what is kept
    // stands where the procedures draw.
    const std::string mixed = "0.2 0.4 0.6 rg BT /I 9.3 Tf 3.3 5.6 Td (sstsst) Tj /O 13.7 Tf 0.4 20.37 Td (nnnnn) Tj "
                              "ET q 0.8 0.6 -0.6 0.8 50 10 cm BT /O 15 Tf 0 0 Td (nsn) Tj ET Q";
    for (unsigned pixels : {100u, 250u}) {
        SCOPED_TRACE(pixels);
        const auto render = [&](const RenderingOptions& options) {
            auto& renderer = RendererFor(OnePagePdf(mixed, kUncolouredResources, UncolouredType3Objects()), options);
            const Rendered r = Render(renderer, pixels, pixels, 100, 100);
            TestSupport::Image image;
            image.width = r.width;
            image.height = r.height;
            image.channels = 3;
            image.pixels = r.pixels;
            return image;
        };
        const TestSupport::Image kept = render(RenderingOptions()), run = render(outlines);
        const TestSupport::Comparison c = TestSupport::CompareImages(kept, run);
        EXPECT_TRUE(c.agrees) << c.Describe();
        long inkKept = 0, inkRun = 0;
        for (std::size_t i = 0; i < kept.pixels.size(); ++i) {
            inkKept += 255 - kept.pixels[i];
            inkRun += 255 - run.pixels[i];
        }
        EXPECT_GT(inkRun, 0);
        EXPECT_NEAR(double(inkKept) / double(inkRun), 1.0, 0.03);
    }
}

// The ink of a render in page points: left, bottom, right, top; all -1
// when there is none. `scale` pixels per point, the page rendered from
// (0, 0).
struct InkBox {
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

InkBox InkOf(const Rendered& r, double scale)
{
    InkBox box;
    int left = int(r.width), right = -1, top = int(r.height), bottom = -1;
    for (int y = 0; y < int(r.height); ++y)
        for (int x = 0; x < int(r.width); ++x)
            if (r.At(unsigned(x), unsigned(y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return box;
    box.x1 = left / scale;
    box.x2 = (right + 1) / scale;
    box.y1 = (int(r.height) - 1 - bottom) / scale;
    box.y2 = (int(r.height) - top) / scale;
    return box;
}

// Vertical writing puts each glyph's vertical origin, its position vector
// away from the origin horizontal writing uses, on the current point, and
// moves down by the vertical displacement. Each case shows "H" at 20
// points from (50, 70) and is measured against the same glyph written
// horizontally there: (dx, dy) is where the first glyph's ink moves, `down`
// how much further down the last glyph's ink ends.
TEST_F(RendererTextTest, VerticalWritingPlacesGlyphsAtTheirPositionVectors)
{
    const char dejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!TestSupport::Exists(dejaVu))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::string program = TestSupport::ReadFile(dejaVu);
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, program.data(), program.size());
    const unsigned gid = FT_Get_Char_Index(face.GetHandle(), 'H');
    ASSERT_NE(gid, 0u);
    const std::string h = "<" + GlyphCode(gid) + ">", hh = "<" + GlyphCode(gid) + GlyphCode(gid) + ">";
    const std::string g = std::to_string(gid);
    // The horizontal width 760 puts the default vx at 380.
    const std::string metrics = "/W [" + g + " [760]]";
    const double scale = 4;

    auto render = [&](const std::string& content, const std::string& verticalMetrics) {
        auto& renderer = RendererFor(
            OnePagePdf(content, kCompositeFontResources, CompositeFontObjects(program, metrics, verticalMetrics)));
        return Render(renderer, 400, 400, 100, 100);
    };
    const Rendered across = render("BT /Fh 20 Tf 50 70 Td " + h + " Tj ET", "");
    EXPECT_EQ(across.errorCount, 0u);
    const InkBox reference = InkOf(across, scale);
    ASSERT_GT(reference.x2, reference.x1);

    struct Case {
        const char* name;
        std::string verticalMetrics;
        std::string show; // after "BT /Fv 20 Tf 50 70 Td"
        double dx, dy, down;
    } cases[] = {
        {"default DW2: vx half the width, vy 880", "", h + " Tj", -7.6, -17.6, 0},
        {"default DW2 advances by the font size", "", hh + " Tj", -7.6, -17.6, -20},
        {"W2 gives displacement and position vector", "/W2 [" + g + " " + g + " -500 300 900]", hh + " Tj", -6, -18,
         -10},
        {"DW2 of the font", "/DW2 [800 -1200]", hh + " Tj", -7.6, -16, -24},
        {"TJ numbers move down the column", "", "[" + h + " 250 " + h + "] TJ", -7.6, -17.6, -25},
        {"character spacing counts upwards", "", "3 Tc " + hh + " Tj", -7.6, -17.6, -17},
        {"rise lifts the glyphs", "", "4 Ts " + h + " Tj", -7.6, -13.6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendered down = render("BT /Fv 20 Tf 50 70 Td " + c.show + " ET", c.verticalMetrics);
        EXPECT_EQ(down.errorCount, 0u);
        const InkBox ink = InkOf(down, scale);
        EXPECT_NEAR(ink.x1, reference.x1 + c.dx, 0.5);
        EXPECT_NEAR(ink.x2, reference.x2 + c.dx, 0.5);
        EXPECT_NEAR(ink.y2, reference.y2 + c.dy, 0.5);
        EXPECT_NEAR(ink.y1, reference.y1 + c.dy + c.down, 0.5);
    }
}

// A monitor that stops the render at its first abort check.
class StopAtOnce : public Monitor {
public:
    bool BeforeOperatorProcessing(const ADP::Content::Operator&) override { return true; }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

// A font dictionary without /Subtype: peers read it as a Type 1 font whose
// /BaseFont names an installed font, and so does the renderer. The page is
// compared with pdftoppm's, and pdftotext finds the text in the same file.
TEST_F(RendererTextTest, FontWithoutSubtypeIsDrawnAsType1AsPeersDrawIt)
{
    REQUIRE_URW();
    for (const char* program : {"pdftoppm", "pdftotext"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    const std::string pdf =
        OnePagePdf("BT /F1 36 Tf 8 40 Td (HIx) Tj ET", kHelvetica, {"<< /Type /Font /BaseFont /Helvetica >>"});
    TestSupport::ScratchDir dir;
    TestSupport::WriteFile(dir / "page.pdf", pdf);
    const TestTools::Result text = TestTools::Run({"pdftotext", dir / "page.pdf", "-"}, TestTools::ErrorOutput::Passed);
    ASSERT_EQ(text.status, 0);
    EXPECT_EQ(text.output.substr(0, 3), "HIx");
    ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "72", "-singlefile", "-png", dir / "page.pdf", dir / "poppler"}).status,
              0);
    TestSupport::Image theirs;
    ASSERT_TRUE(TestSupport::ReadPng(dir / "poppler.png", theirs));

    auto& renderer = RendererFor(pdf);
    const Rendered ours = Render(renderer, 100, 100, 100, 100);
    EXPECT_EQ(ours.errorCount, 0u);
    TestSupport::Image image;
    image.width = ours.width;
    image.height = ours.height;
    image.channels = 3;
    image.pixels = ours.pixels;
    const TestSupport::Comparison c = TestSupport::CompareImages(image, theirs);
    EXPECT_TRUE(c.agrees) << c.Describe();
    EXPECT_GT(Ink(ours, 0, 0, 100, 100), 300u);
}

// An embedded program the glyph engine cannot read: the installed font draws
// the text as it would without the program, and the render's errors say why
// (once, however often the font is used).
TEST_F(RendererTextTest, ReplacedProgramDrawsTheInstalledFontAndIsRecorded)
{
    REQUIRE_URW();
    const std::string content = "BT /F1 36 Tf 8 40 Td (HI) Tj 0 -30 Td (HI) Tj ET";
    auto& plain = RendererFor(OnePagePdf(content, kHelvetica, {kHelveticaFont}));
    const Rendered expected = Render(plain, 100, 100, 100, 100);
    EXPECT_EQ(expected.errorCount, 0u);

    auto& damaged =
        RendererFor(OnePagePdf(content, kHelvetica,
                               {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 7 0 R >>",
                                "<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 /FontFile 8 0 R >>",
                                "stream:<< >>|%!PS-AdobeFont-1.0: but nothing after it"}));
    for (int pass = 0; pass < 2; ++pass) {
        const Rendered got = Render(damaged, 100, 100, 100, 100);
        EXPECT_EQ(got.pixels, expected.pixels);
        ASSERT_EQ(got.errorCount, 1u) << "pass " << pass;
        EXPECT_EQ(got.errors[0].code, ERR_UNKNOWN);
        EXPECT_EQ(got.errors[0].operatorType, ADP::Content::OP_Tj);
    }
}

// A number as content writes it: fixed, no exponent.
std::string Fixed(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// Helvetica "O" at 15 points from the origin under a CTM scaling it by
// `scale` and moving its point (gx, gy) to the page's centre (50, 50): its
// left stroke spans about x 0.6 to 2.0 at mid-height y 5.4, the counter
// about x 2.1 to 9.5. Whatever the scale, the work is bounded by what the
// page shows: the outline is left out when its box misses the page,
// flattened by the page when it is far larger than it, and refused with a
// recorded error beyond any device's reach. Each render of a scale of 1e9
// took minutes before, curves being flattened at their full device size.
TEST_F(RendererTextTest, GlyphsUnderHugeScalesDrawWhatThePageShowsAtOnce)
{
    REQUIRE_URW();
    struct Case {
        double scale, gx, gy;
        const char* mode;
        // Ink at the page's centre, and the error recorded.
        bool ink;
        ErrorCode error;
    } cases[] = {
        {1e3, 1.3, 5.4, "0", true, ERR_SUCCESS},
        {1e3, 5.8, 5.4, "0", false, ERR_SUCCESS},
        {1e6, 1.3, 5.4, "0", true, ERR_SUCCESS},
        {1e6, 5.8, 5.4, "0", false, ERR_SUCCESS},
        {1e9, 1.3, 5.4, "0", true, ERR_SUCCESS},
        {1e9, 5.8, 5.4, "0", false, ERR_SUCCESS},
        {1e9, 5.8, 5.4, "1", false, ERR_SUCCESS},
        {1e9, 1.3, 5.4, "2", true, ERR_SUCCESS},
        // Far outside the page: left out.
        {1e9, -30, 5.4, "0", false, ERR_SUCCESS},
        {1e9, 5.8, 40, "2", false, ERR_SUCCESS},
        // Beyond a device's reach: refused and said.
        {1e12, 1.3, 5.4, "0", false, ERR_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        const std::string content = "q " + Fixed(c.scale) + " 0 0 " + Fixed(c.scale) + " " +
                                    Fixed(50 - c.scale * c.gx) + " " + Fixed(50 - c.scale * c.gy) +
                                    " cm BT /F1 15 Tf " + c.mode + " Tr 0 0 Td (O) Tj ET Q";
        SCOPED_TRACE(content);
        const Rendered r = Text(content);
        EXPECT_EQ(Ink(r, 40, 40, 60, 60), c.ink ? 400u : 0u);
        if (c.error == ERR_SUCCESS) {
            EXPECT_EQ(r.errorCount, 0u);
        } else {
            EXPECT_TRUE(r.HasError(c.error, ADP::Content::OP_Tj));
            EXPECT_EQ(r.errorCount, 1u);
        }
    }
    // The glyph of a 1e15 scale, off the page as the text matrix places it.
    const Rendered off = Text("q 1000000000000000 0 0 1 0 0 cm BT /F1 15 Tf 72 720 Td (O) Tj ET Q");
    EXPECT_EQ(off.errorCount, 0u);
    EXPECT_EQ(Ink(off, 0, 0, 100, 100), 0u);
}

TEST_F(RendererTextTest, LongStringsPollTheAbortBetweenGlyphs)
{
    REQUIRE_URW();
    const std::string content = "BT /F1 1 Tf (" + std::string(1000000, 'H') + ") Tj ET";
    auto& renderer = RendererFor(OnePagePdf(content, kHelvetica, {kHelveticaFont}));
    std::vector<std::uint8_t> pixels(100 * 100 * 3);
    PixArray array(pixels.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    StopAtOnce monitor;
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, &monitor, 1000);
        ADD_FAILURE() << "not aborted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_ABORTED);
    }
    EXPECT_EQ(monitor.asked, 1);
}

} // namespace
