// Clips of many points, and every clip set within them, are kept as
// coverage drawn once and multiplied into each paint under them, instead of
// being cut as polygons against the clip before them and against each fill.
// The pictures are those of the polygon route (RenderingOptions::
// CoverageClips off) but for the anti-aliasing of pixels on clip edges.

#include "RenderTestSupport.h"

#include "DOD/DAL/Rendering/PixArray.h"
#include "aggext/agg_clipper_crossings.h"
#include "tests/support/WavyPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace CorvantaTest;

namespace {

// A closed outline of 160 points (more than a clip kept as a polygon has).
std::string Wavy(double cx, double cy, double r)
{
    return TestSupport::WavyPolygon(cx, cy, r, 160);
}

// Font, shading, tiling pattern, soft mask and a form with clips of its own.
const char kResources[] = "<< /Font << /F1 6 0 R >> /Shading << /Sh0 7 0 R >> /Pattern << /P0 9 0 R >> "
                          "/ExtGState << /GS0 10 0 R >> /XObject << /X0 12 0 R >> >>";

std::vector<std::string> Objects()
{
    return {
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 100] /Function 8 0 R /Extend [true true] >>",
        "<< /FunctionType 2 /Domain [0 1] /C0 [1 0.2 0] /C1 [0 0.3 1] /N 1 >>",
        "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>|"
        "0 0.6 0 rg 0 0 5 5 re f 0.7 0 0.7 rg 5 5 5 5 re f",
        "<< /Type /ExtGState /SMask << /S /Luminosity /G 11 0 R >> >>",
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >> "
        "/Resources << >>|0.4 g 0 0 100 100 re f 1 g 10 65 30 30 re f",
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 50 40] /Matrix [0.9 0.3 -0.3 0.9 0 0] /Resources << >>|" +
            Wavy(25, 20, 22) + "W n 0.9 0.6 0.1 rg 0 0 50 40 re f 0.1 0.1 0.5 rg " + Wavy(30, 20, 12) + "f",
    };
}

struct Case {
    const char* name;
    std::string content;
    // Nothing is painted (the clip is empty).
    bool blank = false;
};

std::vector<Case> Cases()
{
    const std::string page = "0 0 100 100 re f ";
    const std::string turned = "q 0.8 0.5 -0.5 0.8 50 10 cm -20 0 40 70 re W n ";
    // A ring: two outlines of 160 points, the inner one turning the same
    // way (even-odd leaves it open, non-zero fills it).
    const std::string ring = Wavy(50, 50, 40) + Wavy(50, 50, 20);
    // A curve on the left, then 99 others on the right narrowing it
    // further, saved at the 40th: what the first clip leaves out stays out.
    std::string narrowed = Wavy(32, 50, 30) + "W n ";
    for (int i = 1; i < 100; ++i)
        narrowed += (i == 40 ? "q " : "") +
                    TestSupport::WavyPolygon(62 - 0.05 * i, 50 + 0.03 * i, 42 - 0.05 * i, 160, 7 + i % 5) + "W n ";
    return {
        {"a curve narrowed by 99 others, then back to the 40th",
         narrowed + "0.3 0.6 0.2 rg " + page + "Q 0.8 0.2 0.2 rg 0 0 100 50 re f"},
        {"rectangles within a curve", "0.2 0.3 0.7 rg " + Wavy(50, 50, 42) + "W n 20.3 10.7 60 50.4 re W n " + page},
        {"turned rectangles within a curve", "0.7 0.1 0.1 rg " + Wavy(50, 50, 42) + "W n " + turned +
                                                 "-35 5.5 50 60 re W n -25.2 0 40 50 re W n " + page + "Q"},
        {"a curve within a curve", "0 0.5 0 rg " + Wavy(40, 45, 38) + "W n " + Wavy(62, 55, 33) + "W n " + page},
        {"even-odd within non-zero", "0.5 0 0.5 rg " + Wavy(55, 50, 44) + "W n " + ring + "W* n " + page},
        {"non-zero within even-odd",
         "0.5 0.5 0 rg " + ring + "W* n " + Wavy(45, 50, 30) + "W n " + ring + "W n " + page},
        {"a clip emptied by nesting", "0 g " + Wavy(30, 30, 20) + "W n " + Wavy(62, 62, 20) + "W n " + page, true},
        {"a turned clip emptied by nesting",
         "0 g " + Wavy(50, 50, 40) + "W n " + turned + "60 0 10 10 re W n " + page + "Q", true},
        {"clips popped by Q", "q " + Wavy(50, 50, 45) + "W n q " + Wavy(30, 30, 25) + "W n 0.2 g " + page +
                                  "Q 0.6 g 40 40 50 50 re f Q "
                                  "0.9 0 0 rg 0 0 15 100 re f"},
        {"every kind of paint within nested clips",
         Wavy(50, 50, 47) + "W n " + turned +
             "Q q 0.95 0.3 -0.3 0.95 12 -8 cm 0 0 90 90 re W n "
             "q " +
             Wavy(40, 40, 30) +
             "W n /Sh0 sh Q "
             "0 0 1 RG 3 w 10 10 m 90 90 l 90 10 l S "
             "q 40 0 0 30 10 60 cm BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID ff000000ff000000ffffff00> EI Q "
             "0 g BT /F1 24 Tf 12 40 Td (Clip) Tj ET "
             "/Pattern cs /P0 scn 60 0 40 40 re f "
             "q /GS0 gs 1 0 0 rg 0 60 50 40 re f Q "
             "q 1 0 0 1 30 25 cm /X0 Do Q Q"},
        {"a form's box and clips within a curve", Wavy(50, 50, 40) + "W n q 1.2 0 0 1.2 15 20 cm /X0 Do Q"},
    };
}

// Largest difference of any channel at pixel i.
int Difference(const Rendered& a, const Rendered& b, std::size_t i)
{
    int d = 0;
    for (unsigned c = 0; c < a.components; ++c)
        d = std::max(d, std::abs(int(a.pixels[i * a.components + c]) - int(b.pixels[i * b.components + c])));
    return d;
}

// Whether a pixel of the 3 x 3 neighbours of (x, y) differs from it by more
// than 2 levels in a channel.
bool EdgeAt(const Rendered& r, unsigned x, unsigned y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = int(x) + dx, ny = int(y) + dy;
            if (nx < 0 || ny < 0 || nx >= int(r.width) || ny >= int(r.height))
                continue;
            for (unsigned c = 0; c < r.components; ++c)
                if (std::abs(int(r.At(x, y, c)) - int(r.At(unsigned(nx), unsigned(ny), c))) > 2)
                    return true;
        }
    return false;
}

} // namespace

class CoverageClipsTest : public RenderTest {
protected:
    // The page of `content` (100 x 100 points) at 144 dpi.
    Rendered Draw(const std::string& content, bool coverage)
    {
        Corvanta::DOD::DAL::Rendering::RenderingOptions options;
        options.CoverageClips = coverage;
        auto& renderer = RendererFor(OnePagePdf(content, kResources, Objects()), options);
        return Render(renderer, 200, 200, 100, 100);
    }
};

// Each page drawn with coverage clips equals the page drawn through the
// polygon clipper within this tolerance: a pixel differs by more than 2
// levels only where the polygon route's picture has an edge (a pixel of
// its 3 x 3 neighbours differing by more than 2 levels), and such pixels
// are at most 1 % of the page.
TEST_F(CoverageClipsTest, NestedClipsPaintAsThePolygonClipperCutsThem)
{
    for (const Case& k : Cases()) {
        SCOPED_TRACE(k.name);
        const Rendered polygons = Draw(k.content, false);
        const Rendered coverage = Draw(k.content, true);
        EXPECT_EQ(polygons.errorCount, 0u);
        EXPECT_EQ(coverage.errorCount, 0u);
        ASSERT_EQ(coverage.pixels.size(), polygons.pixels.size());
        const unsigned w = polygons.width, h = polygons.height;
        std::size_t painted = 0, differing = 0, offEdge = 0;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                bool white = true;
                for (unsigned c = 0; c < 3; ++c)
                    white = white && polygons.At(x, y, c) == 255;
                painted += !white;
                if (Difference(coverage, polygons, i) <= 2)
                    continue;
                ++differing;
                const bool edge = EdgeAt(polygons, x, y);
                offEdge += !edge;
            }
        if (k.blank) {
            EXPECT_EQ(painted, 0u);
        } else {
            EXPECT_GT(painted, std::size_t(w) * h / 50);
        }
        EXPECT_EQ(offEdge, 0u);
        EXPECT_LE(differing, std::size_t(w) * h / 100);
    }
}

// The render's abort is asked as often under clips kept as coverage as
// anywhere: a render of fills each under a clip of its own within another
// stops at the check, with the fills before it painted and none after it.
TEST_F(CoverageClipsTest, AnAbortStopsTheFillsUnderNestedClipsAtItsCheck)
{
    using namespace Corvanta::DOD;
    // 20 stripes, each a fill under a clip of 160 points within the page's
    // curve: 168 operators a stripe.
    std::string content = Wavy(50, 50, 49) + "W n ";
    for (int i = 0; i < 20; ++i)
        content += "q " + Wavy(50, 50, 48) + "W n 0 0 1 rg " + std::to_string(i * 5) + " 0 5 100 re f Q\n";
    auto& renderer = RendererFor(OnePagePdf(content));
    std::vector<std::uint8_t> buffer(100 * 100 * 3);
    DAL::Rendering::PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    auto event = std::make_shared<Event>();
    event->Signal();
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, event, 1200);
        ADD_FAILURE() << "not aborted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_ABORTED);
    }
    // Operator 1,200 is in the seventh stripe: the first six are painted.
    const auto red = [&](int x) { return buffer[(50 * 100 + std::size_t(x)) * 3]; };
    EXPECT_EQ(red(12), 0);
    EXPECT_EQ(red(27), 0);
    EXPECT_EQ(red(42), 255);
    EXPECT_EQ(red(77), 255);
    event->Reset();
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, event, 1200);
    EXPECT_EQ(red(77), 0);
}

// The count of edge crossings that decides whether a clip kept as coverage
// is damaged content bins the edges in a grid: it gives the count of a
// sweep over every pair of edges whose boxes meet, for shapes of few and of
// many meetings and crossings; edges only running along each other or
// ending on one another meet but do not cross.
TEST(ClipperCrossings, TheGridCountsThePairsASweepCounts)
{
    using agg::detail::crossing_edge;
    const auto edge = [](double x0, double y0, double x1, double y1) {
        return crossing_edge{x0, y0, x1, y1, std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
    };
    const auto ring = [&](std::vector<crossing_edge>& out, const std::vector<std::pair<double, double>>& p) {
        for (std::size_t i = 0; i < p.size(); ++i)
            out.push_back(edge(p[i].first, p[i].second, p[(i + 1) % p.size()].first, p[(i + 1) % p.size()].second));
    };
    struct Shape {
        const char* name;
        std::vector<crossing_edge> edges;
    };
    std::vector<Shape> shapes;
    {
        // A wavy ring of 6,000 short edges: steep sides of many edges over
        // the same x, few meetings.
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < 6000; ++k) {
            const double a = 2 * 3.14159265358979 * k / 6000, r = 40000 * (1 + 0.05 * std::sin(a * 300));
            p.emplace_back(std::round(r * std::cos(a)), std::round(r * std::sin(a)));
        }
        Shape s{"wavy ring", {}};
        ring(s.edges, p);
        shapes.push_back(std::move(s));
    }
    {
        // Rectangles drawn along one line, each going on to the next one's
        // far corner (a damaged row): thousands of meetings, edges along
        // each other and ends on edges.
        Shape s{"damaged row", {}};
        std::vector<std::pair<double, double>> p;
        for (int r = 0; r < 12; ++r) {
            p.clear();
            const double start = (r % 5) * 800;
            p.emplace_back(start, 440);
            for (int j = 0; j < 20; ++j) {
                const double x = start + 160 * j;
                for (auto q : {std::make_pair(x, 0.0), std::make_pair(x + 40, 0.0), std::make_pair(x + 40, 440.0),
                               std::make_pair(x, 440.0), std::make_pair(x + 160, 0.0), std::make_pair(x + 160, 440.0)})
                    p.push_back(q);
            }
            ring(s.edges, p);
        }
        shapes.push_back(std::move(s));
    }
    {
        // Random segments of every length, some of them long across the
        // others, on a coarse lattice (ends on edges, edges along edges).
        std::mt19937 random(7);
        std::uniform_int_distribution<int> at(0, 60), along(0, 3);
        Shape s{"random segments", {}};
        for (int i = 0; i < 1500; ++i) {
            const double x = at(random) * 10, y = at(random) * 10;
            const int kind = along(random);
            const double dx = kind == 0 ? 0 : at(random) * (kind == 3 ? 10 : 1);
            const double dy = kind == 1 ? 0 : at(random) * (kind == 3 ? 10 : 1);
            s.edges.push_back(edge(x, y, x + dx, y - dy));
        }
        shapes.push_back(std::move(s));
    }
    {
        Shape s{"one horizontal line of overlapping edges", {}};
        for (int i = 0; i < 300; ++i)
            s.edges.push_back(edge(i * 10, 5, i * 10 + 35, 5));
        shapes.push_back(std::move(s));
    }
    {
        // A square of 2,000 points on its sides, its last edge going back
        // along the whole left side before the closing one.
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i < 2000; ++i) {
            const double t = (i % 500) * 0.6;
            const int side = i / 500;
            p.emplace_back(side == 0   ? 100 + t
                           : side == 1 ? 400
                           : side == 2 ? 400 - t
                                       : 100,
                           side == 0   ? 100
                           : side == 1 ? 100 + t
                           : side == 2 ? 400
                                       : 400 - t);
        }
        p.emplace_back(100, 400);
        Shape s{"a square's side run over again", {}};
        ring(s.edges, p);
        shapes.push_back(std::move(s));
    }
    const std::size_t all = std::size_t(-1) / 2;
    const auto meet = agg::detail::edges_meet;
    const auto cross = agg::detail::edges_cross;
    std::vector<std::size_t> crossings;
    for (Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::vector<crossing_edge> copy = s.edges;
        const std::size_t meetings = agg::detail::count_pairs_swept(copy, all, meet);
        copy = s.edges;
        EXPECT_EQ(agg::detail::count_pairs_gridded(copy, all, meet), meetings);
        copy = s.edges;
        const std::size_t crossed = agg::detail::count_pairs_swept(copy, all, cross);
        copy = s.edges;
        EXPECT_EQ(agg::detail::count_pairs_gridded(copy, all, cross), crossed);
        EXPECT_LE(crossed, meetings);
        crossings.push_back(crossed);
        // Counting stops once past the bound either way.
        if (meetings > 10) {
            copy = s.edges;
            EXPECT_EQ(agg::detail::count_pairs_gridded(copy, 10, meet), 11u);
        }
    }
    // The damaged row crosses itself thousands of times; the square run
    // over again meets itself hundreds of times and never crosses.
    EXPECT_GT(crossings[1], 1000u);
    EXPECT_EQ(crossings[4], 0u);
    std::vector<crossing_edge> copy = shapes[4].edges;
    EXPECT_GT(agg::detail::count_pairs_swept(copy, all, meet), 400u);
}
