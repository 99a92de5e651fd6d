// Paths whose edges cross each other tens of thousands of times (what a
// damaged content stream makes of a row of small rectangles) are not met
// with the clip, which would keep the polygon clipper busy for seconds to
// minutes: a `W n` leaves the clip as it was, and a fill under a clip is
// painted within the clip's box.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Corvanta;
using namespace CorvantaTest;

namespace {

// A row of small rectangles as a damaged stream leaves it once its closes
// are lost: 30 subpaths from (x0, y0) on, each over 20 rectangle outlines,
// every outline going on to the next one's far corner, the subpaths shifted
// along the row so that those diagonals cross the others' edges.
std::string DamagedRow(double x0, double y0)
{
    std::string content;
    char point[64];
    const auto add = [&](double x, double y, const char* op) {
        std::snprintf(point, sizeof point, "%.2f %.2f %s ", x, y, op);
        content += point;
    };
    const double y1 = y0 + 4.4;
    for (int r = 0; r < 30; ++r) {
        const double start = x0 + (r % 5) * 8.0;
        add(start, y1, "m");
        for (int j = 0; j < 20; ++j) {
            const double x = start + 1.6 * j;
            add(x, y0, "l");
            add(x + 0.4, y0, "l");
            add(x + 0.4, y1, "l");
            add(x, y1, "l");
            add(x + 1.6, y0, "l");
            add(x + 1.6, y1, "l");
        }
        content += "h\n";
    }
    return content;
}

} // namespace

TEST_F(RenderTest, CrossedPathsAreNotMetWithTheClip)
{
    // The damaged row as a clip: the page painted after it is painted
    // whole (the clip stays the page).
    Rendered r = RenderContent(DamagedRow(10, 40) + "W n 0 g 0 0 100 100 re f");
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(90, 90), 0);
    EXPECT_EQ(r.AtPage(5, 5), 0);

    // The damaged row filled under a triangle clip (the lower left half of
    // the page): painted within the clip's box, so also beyond the
    // triangle's diagonal; the triangle itself still clips a page fill.
    const std::string triangle = "0 0 m 100 0 l 0 100 l h W n ";
    r = RenderContent(triangle + "0 g " + DamagedRow(30, 60) + "f");
    EXPECT_EQ(r.errorCount, 0u);
    int beyond = 0;
    for (int y = 60; y < 65; ++y)
        for (int x = 45; x < 94; ++x)
            beyond += x + y > 102 && r.AtPage(x, y) == 0;
    EXPECT_GT(beyond, 0);
    r = RenderContent(triangle + "0 g 0 0 100 100 re f");
    EXPECT_EQ(r.AtPage(90, 90), 255);
    EXPECT_EQ(r.AtPage(10, 10), 0);
}
