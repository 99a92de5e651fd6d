// Stroke adjustment (RenderingOptions::StrokeAdjustment): strokes along the
// pixel rows and columns cover whole pixels, a whole number of them across
// and at least one, as screen readers draw rules and borders; off, the same
// strokes keep their exact place and width and spread over the pixels they
// touch.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Down column x (or along row y for a column-wise stroke): how many pixels
// are dark and how many grey.
struct Across {
    int dark = 0, grey = 0;
};

Across Count(const Rendered& page, bool down, unsigned at)
{
    Across out;
    const unsigned n = down ? page.height : page.width;
    for (unsigned i = 0; i < n; ++i) {
        const std::uint8_t v = down ? page.At(at, i) : page.At(i, at);
        out.dark += v < 100;
        out.grey += v >= 100 && v < 235;
    }
    return out;
}

TEST_F(RenderTest, StrokeAdjustmentPutsAxisStrokesOnWholePixels)
{
    struct Case {
        const char* name;
        std::string content;
        bool down; // a row-wise stroke, counted down a column
        int dark;  // pixels across, adjusted
    };
    // The page is 100 units at one pixel a unit: y = 50 lies on a pixel
    // edge, so an exact stroke of width 1 is grey over two rows.
    const Case cases[] = {
        {"width 1 on an edge", "0 G 1 w 10 50 m 90 50 l S", true, 1},
        {"width 0.25", "0 G 0.25 w 10 50 m 90 50 l S", true, 1},
        {"width 0, the thinnest", "0 G 0 w 10 50 m 90 50 l S", true, 1},
        {"width 2 off the grid", "0 G 2 w 10 50.25 m 90 50.25 l S", true, 2},
        {"width 1.4 upright", "0 G 1.4 w 50.3 10 m 50.3 90 l S", false, 1},
        {"a rectangle's top and bottom edges", "0 G 1 w 20 20 60 60 re S", true, 2},
        {"a dashed rule", "0 G 1 w [6 2] 0 d 10 50 m 90 50 l S", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DAL::Rendering::RenderingOptions options;
        options.StrokeAdjustment = true;
        const Rendered adjusted = Render(RendererFor(OnePagePdf(c.content), options), 100, 100, 100, 100);
        const Across got = Count(adjusted, c.down, c.down ? 45 : 50);
        EXPECT_EQ(got.dark, c.dark);
        EXPECT_EQ(got.grey, 0);
    }
    // Off: the exact stroke of width 1 on a pixel edge is grey over two rows.
    const Rendered exact = Render(RendererFor(OnePagePdf("0 G 1 w 10 50 m 90 50 l S")), 100, 100, 100, 100);
    const Across plain = Count(exact, true, 45);
    EXPECT_EQ(plain.dark, 0);
    EXPECT_EQ(plain.grey, 2);
}

// A path none of whose segments runs along the rows or columns (a
// diagonal, a curve) is drawn exactly as without adjustment, width and
// all.
TEST_F(RenderTest, StrokeAdjustmentLeavesSlantedStrokesAsTheyAre)
{
    const std::string content = "0 G 2.6 w 10 10 m 90 90 l S 1.3 w 20 80 m 35 97 70 90 80 75 c S";
    DAL::Rendering::RenderingOptions options;
    options.StrokeAdjustment = true;
    const Rendered adjusted = Render(RendererFor(OnePagePdf(content), options), 100, 100, 100, 100);
    const std::vector<std::uint8_t> on = adjusted.pixels;
    const Rendered exact = Render(RendererFor(OnePagePdf(content)), 100, 100, 100, 100);
    ASSERT_EQ(on.size(), exact.pixels.size());
    int differ = 0;
    for (std::size_t i = 0; i < on.size(); ++i)
        differ += std::abs(int(on[i]) - int(exact.pixels[i])) > 2;
    EXPECT_EQ(differ, 0);
}

} // namespace
