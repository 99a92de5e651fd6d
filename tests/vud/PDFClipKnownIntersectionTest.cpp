// The clipper adaptor gives the intersection of an upright rectangle with
// convex rings well inside it without running the clipper. What it gives
// must be what a clipper of its own gives, point for point: the rings, their
// order, where each starts and which way it runs.

#include "converter/input/PDF/DrawClip.h"
#include "converter/input/PDF/DrawPath.h"

#include "aggext/agg_conv_clipper.h"
#include "vud/ClipperTestSupport.h"

#include <agg_conv_curve.h>
#include <agg_path_storage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using Known = agg::detail::rect_ring_intersection;
using ClipperTest::AsVertices;
using ClipperTest::Hundredths;
using ClipperTest::Vertices;

// What a clipper of its own gives for the intersection of `subject` and
// `clip`.
Paths Fresh(const Paths& subject, ClipperLib::PolyFillType subjectFill, const Paths& clip,
            ClipperLib::PolyFillType clipFill)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    Paths result;
    clipper.Execute(ClipperLib::ctIntersection, result, subjectFill, clipFill);
    return result;
}

std::string Show(const Paths& paths)
{
    std::ostringstream out;
    for (const Path& path : paths) {
        for (const IntPoint& p : path)
            out << "(" << p.X << "," << p.Y << ")";
        out << " | ";
    }
    return out.str();
}

Path Rect(cInt x0, cInt y0, cInt x1, cInt y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A regular polygon of `n` corners round (cx, cy), rounded to units.
Path Regular(double cx, double cy, double r, int n, double phase = 0.0)
{
    Path path;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * 3.14159265358979 * i / n;
        path.push_back({std::llround(cx + r * std::cos(a)), std::llround(cy + r * std::sin(a))});
    }
    return path;
}

Path Reversed(Path path)
{
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether the shortcut knows the intersection of `rect` and `rings`, with
// the rectangle as either operand; when it does, its result must be the
// clipper's, in both orders.
bool KnownAsClipperGivesIt(const Path& rect, const Paths& rings, bool evenOdd, const std::string& what)
{
    const ClipperLib::PolyFillType ringFill = evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    const Paths rects{rect};
    Paths known;
    const bool taken = Known::solve(rects, 1, rings, rings.size(), evenOdd, known);
    if (taken) {
        EXPECT_EQ(Show(known), Show(Fresh(rects, ClipperLib::pftNonZero, rings, ringFill))) << what;
        EXPECT_EQ(Show(known), Show(Fresh(rings, ringFill, rects, ClipperLib::pftEvenOdd))) << what;
    }
    return taken;
}

struct Case {
    const char* what;
    Paths rings;
    bool evenOdd;
    bool known;
};

} // namespace

TEST(PDFClipKnownIntersection, CasesAsTheClipperGivesThem)
{
    const Path page = Rect(0, 0, 61200, 79200);
    const Path octagon = Regular(2000, 2000, 500, 8);
    const Path square = Rect(1800, 1800, 2200, 2200);
    const Case cases[] = {
        // What the polygon pages draw: an octagon with a square hole.
        {"octagon with a square hole, even-odd", {octagon, square}, true, true},
        {"the same, the hole drawn first", {square, octagon}, true, true},
        {"non-zero, the hole running the other way", {octagon, Reversed(square)}, false, true},
        {"non-zero, the hole running the same way fills it", {Reversed(octagon), Reversed(square)}, false, true},
        {"a square: flat top and bottom", {Rect(100, 100, 900, 400)}, true, true},
        {"a square drawn the other way", {Reversed(Rect(100, 100, 900, 400))}, false, true},
        {"a triangle with a flat top", {{{100, 100}, {900, 100}, {400, 700}}}, true, true},
        {"a triangle with a flat bottom", {{{100, 700}, {400, 100}, {900, 700}}}, true, true},
        {"repeated points, a closing point, straight runs",
         {{{100, 100}, {100, 100}, {500, 100}, {900, 100}, {900, 500}, {900, 900}, {500, 900}, {100, 900}, {100, 100}}},
         true,
         true},
        {"many-sided, not regular", {Regular(5000, 5000, 3000, 13, 0.3)}, false, true},
        {"three rings apart with holes",
         {Regular(2000, 2000, 800, 7), Regular(2000, 2050, 200, 5), Regular(6000, 2300, 900, 6),
          Reversed(Regular(9000, 1500, 600, 9)), Regular(9010, 1490, 100, 4, 0.5)},
         true,
         true},
        {"lowest points at one height", {Rect(100, 100, 900, 900), Rect(1100, 300, 1900, 900)}, true, false},
        {"a spike", {{{100, 100}, {900, 100}, {900, 900}, {900, 500}, {100, 900}}}, true, false},
        {"a bow tie", {{{100, 100}, {900, 900}, {900, 100}, {100, 900}}}, true, false},
        {"a star turning one way, twice round", {{{500, 100}, {735, 824}, {119, 376}, {881, 376}, {265, 824}}}, false,
         false},
        {"a concave ring", {{{100, 100}, {900, 100}, {500, 400}, {900, 900}, {100, 900}}}, true, false},
        {"a hole touching its outer", {Rect(100, 100, 900, 900), {{100, 500}, {500, 300}, {500, 700}}}, true, false},
        {"a hole one unit from its outer", {Rect(100, 100, 900, 900), {{101, 500}, {500, 300}, {500, 700}}}, true,
         false},
        {"a hole two units from its outer", {Rect(100, 100, 900, 900), {{102, 500}, {500, 300}, {500, 700}}}, true,
         true},
        {"a ring inside a hole",
         {Rect(100, 100, 1900, 1900), Rect(500, 500, 1500, 1500), Rect(800, 800, 1200, 1200)},
         true,
         false},
        {"rings overlapping", {Rect(100, 100, 900, 900), Rect(500, 300, 1500, 1000)}, false, false},
        {"rings one unit apart", {Rect(100, 100, 900, 900), Rect(901, 150, 1500, 1000)}, true, false},
        // Thin enough for the clipper's rounding to make its edges meet: it
        // drops a corner.
        {"a sliver", {{{1005, 1000}, {1004, 1001}, {1001, 1005}, {1002, 1005}}}, true, false},
        {"on the page's edge", {Rect(0, 100, 900, 900)}, true, false},
        {"one unit inside the page's side", {Rect(1, 100, 900, 900)}, true, false},
        {"two units inside the page's side", {Rect(2, 100, 900, 900)}, true, true},
        {"on the page's top", {Rect(100, 0, 900, 900)}, true, false},
        {"across the page's bottom", {Rect(100, 78000, 900, 80000)}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KnownAsClipperGivesIt(page, c.rings, c.evenOdd, c.what), c.known) << c.what;

    // Coordinates too large for the areas to be summed exactly are left to
    // the clipper.
    const Path large = Rect(0, 0, cInt(1) << 24, cInt(1) << 24);
    EXPECT_TRUE(KnownAsClipperGivesIt(large, {Rect(100, 100, 4000000, 900)}, true, "large"));
    EXPECT_FALSE(KnownAsClipperGivesIt(large, {Rect(100, 100, 5000000, 900)}, true, "too large"));

    // A rectangle operand that is not one upright rectangle.
    Paths known;
    const Paths ring{octagon};
    EXPECT_FALSE(Known::solve({Regular(3000, 3000, 3000, 5)}, 1, ring, 1, true, known));
    EXPECT_FALSE(Known::solve({page, page}, 2, ring, 1, true, known));
    EXPECT_FALSE(Known::solve({{{0, 0}, {61200, 0}, {61200, 79200}, {30000, 79200}, {0, 79200}}}, 1, ring, 1, true,
                              known));
    EXPECT_TRUE(Known::solve({{{0, 0}, {0, 0}, {61200, 0}, {61200, 79200}, {0, 79200}, {0, 0}}}, 1, ring, 1, true,
                             known));
}

namespace {

// A small deterministic generator.
struct Random {
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    }
    cInt below(cInt n) { return cInt(next() % std::uint64_t(n)); }
};

cInt Cross(const IntPoint& o, const IntPoint& a, const IntPoint& b)
{
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// The convex hull of `points`.
Path Hull(Path points)
{
    std::sort(points.begin(), points.end(),
              [](const IntPoint& a, const IntPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return {};
    Path hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, low = k + 1; i > 0; --i) {
        while (k >= low && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// A convex ring round (cx, cy) of about `size` units, as a drawing gives
// it: either way round, from any corner, sometimes with a repeated point, a
// point in the middle of a side or the first point again at the end.
Path ConvexRing(Random& random, cInt cx, cInt cy, cInt size)
{
    Path ring;
    if (random.below(2)) {
        Path points;
        const int n = 3 + int(random.below(9));
        for (int i = 0; i < n; ++i)
            points.push_back({cx + random.below(size) - size / 2, cy + random.below(size) - size / 2});
        ring = Hull(points);
    } else {
        const double phase = random.below(4) == 0 ? 0.0 : double(random.below(1000)) / 1000;
        ring = Regular(double(cx), double(cy), double(size) / 2, 3 + int(random.below(10)), phase);
    }
    if (ring.size() < 3)
        return ring;
    if (random.below(2))
        std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), ring.begin() + random.below(cInt(ring.size())), ring.end());
    if (random.below(4) == 0) {
        const std::size_t k = std::size_t(random.below(cInt(ring.size())));
        ring.insert(ring.begin() + std::ptrdiff_t(k), ring[k]);
    }
    if (random.below(4) == 0) {
        const std::size_t k = std::size_t(random.below(cInt(ring.size())));
        const IntPoint a = ring[k], b = ring[(k + 1) % ring.size()];
        if ((a.X + b.X) % 2 == 0 && (a.Y + b.Y) % 2 == 0)
            ring.insert(ring.begin() + std::ptrdiff_t(k + 1), IntPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2));
    }
    if (random.below(5) == 0)
        ring.push_back(ring[0]);
    return ring;
}

} // namespace

// Generated fills: one to three convex rings with up to two holes each,
// small (where the clipper's rounding matters) and large, near each other
// and near the rectangle's sides, under both rules, with the rectangle as
// either operand.
TEST(PDFClipKnownIntersection, GeneratedFillsAsTheClipperGivesThem)
{
    Random random(20261220);
    int known = 0, left = 0;
    const int fills = 4000;
    for (int fill = 0; fill < fills; ++fill) {
        Paths rings;
        const cInt size = random.below(3) == 0 ? 4 + random.below(20) : 100 + random.below(1000);
        const int outers = 1 + int(random.below(3));
        // Near the origin, at negative coordinates or far out.
        const cInt bases[] = {5000, -40000, 3000000};
        const cInt base = bases[random.below(3)];
        for (int o = 0; o < outers; ++o) {
            const cInt cx = base + random.below(3 * size), cy = base / 2 + random.below(3 * size);
            Path outer = ConvexRing(random, cx, cy, size);
            if (outer.size() < 3)
                continue;
            rings.push_back(outer);
            const int holes = int(random.below(3));
            for (int h = 0; h < holes; ++h) {
                const cInt hole = std::max<cInt>(3, size / (3 + random.below(4)));
                Path ring = ConvexRing(random, cx + random.below(size / 2 + 1) - size / 4,
                                       cy + random.below(size / 2 + 1) - size / 4, hole);
                if (ring.size() >= 3)
                    rings.push_back(ring);
            }
        }
        if (rings.empty())
            continue;
        if (random.below(3) == 0)
            std::rotate(rings.begin(), rings.begin() + random.below(cInt(rings.size())), rings.end());
        cInt x0 = rings[0][0].X, y0 = rings[0][0].Y, x1 = x0, y1 = y0;
        for (const Path& ring : rings)
            for (const IntPoint& p : ring) {
                x0 = std::min(x0, p.X);
                x1 = std::max(x1, p.X);
                y0 = std::min(y0, p.Y);
                y1 = std::max(y1, p.Y);
            }
        // The rectangle a few units off the rings, or far.
        const cInt margin = random.below(3) == 0 ? random.below(5) : 3000;
        Path rect{{x1 + margin, y1 + margin}, {x0 - margin, y1 + margin}, {x0 - margin, y0 - margin},
                  {x1 + margin, y0 - margin}};
        if (random.below(2))
            std::reverse(rect.begin(), rect.end());
        std::rotate(rect.begin(), rect.begin() + random.below(4), rect.end());
        const bool evenOdd = random.below(2) != 0;
        const std::string what = "fill " + std::to_string(fill) + ": " + Show(rings);
        if (KnownAsClipperGivesIt(rect, rings, evenOdd, what))
            ++known;
        else
            ++left;
        if (HasFailure())
            return;
    }
    // Both kinds come often enough for the comparison to mean something.
    EXPECT_GT(known, fills / 5);
    EXPECT_GT(left, fills / 5);
}

// Through the adaptor, on paths in page units: curves flattened, points at
// the rounding to 1/100, near the page's sides, under every fill rule and
// with either operand first; each as a clipper of its own gives it.
TEST(PDFClipKnownIntersection, AdaptorGivesWhatAFreshClipperGives)
{
    using Curved = agg::conv_curve<agg::path_storage>;
    agg::path_storage page;
    page.move_to(0, 0);
    page.line_to(612, 0);
    page.line_to(612, 792);
    page.line_to(0, 792);
    page.close_polygon();
    std::vector<agg::path_storage> fills(7);
    // A circle of four curves with a round hole.
    for (double r : {20.0, -8.0}) {
        const double k = 0.5523 * r;
        fills[0].move_to(300 + r, 400);
        fills[0].curve4(300 + r, 400 + k, 300 + k, 400 + r, 300, 400 + r);
        fills[0].curve4(300 - k, 400 + r, 300 - r, 400 + k, 300 - r, 400);
        fills[0].curve4(300 - r, 400 - k, 300 - k, 400 - r, 300, 400 - r);
        fills[0].curve4(300 + k, 400 - r, 300 + r, 400 - k, 300 + r, 400);
        fills[0].close_polygon();
    }
    // Corners halfway between hundredths, which round away from zero.
    fills[1].move_to(10.005, 20.015);
    fills[1].line_to(30.025, 20.015);
    fills[1].line_to(20.035, 40.045);
    fills[1].close_polygon();
    // Hard by the page's left side, and 0.01 from it.
    fills[2].move_to(0.02, 100);
    fills[2].line_to(50, 100);
    fills[2].line_to(50, 150);
    fills[2].close_polygon();
    fills[3].move_to(0.01, 100);
    fills[3].line_to(50, 100);
    fills[3].line_to(50, 150);
    fills[3].close_polygon();
    // An open subpath (closed as the rasteriser closes it) with a hole.
    fills[4].move_to(100, 100);
    fills[4].line_to(200, 100);
    fills[4].line_to(200, 200);
    fills[4].line_to(100, 200);
    fills[4].move_to(120, 120);
    fills[4].line_to(180, 120);
    fills[4].line_to(150, 180);
    fills[4].close_polygon();
    // Half off the page.
    fills[5].move_to(-50, 300);
    fills[5].line_to(50, 300);
    fills[5].line_to(0, 380);
    fills[5].close_polygon();

    // The shortcut takes the fills well inside the page, but not the one of
    // too many points.
    const bool inside[] = {true, true, true, false, true, false, false};
    // Convex but of more points than the shortcut takes: read through the
    // clipper.
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * 3.14159265358979 * i / 100;
        i == 0 ? fills[6].move_to(300 + 150 * std::cos(a), 400 + 150 * std::sin(a))
               : fills[6].line_to(300 + 150 * std::cos(a), 400 + 150 * std::sin(a));
    }
    fills[6].close_polygon();

    const agg::clipper_PolyFillType rules[] = {agg::clipper_even_odd, agg::clipper_non_zero, agg::clipper_positive,
                                               agg::clipper_negative};
    const ClipperLib::PolyFillType fresh[] = {ClipperLib::pftEvenOdd, ClipperLib::pftNonZero,
                                              ClipperLib::pftPositive, ClipperLib::pftNegative};
    for (std::size_t f = 0; f < fills.size(); ++f) {
        // The clipped read of a painted path, which meets a clip rectangle
        // without building the adaptor where it can.
        for (int rule : {Corvanta::VUD::PDF::FillEvenOdd, Corvanta::VUD::PDF::FillNonZero}) {
            agg::trans_affine identity;
            agg::conv_transform<agg::path_storage> transformed(fills[f], identity);
            Corvanta::VUD::PDF::TransformedPathReader reader(transformed);
            Corvanta::VUD::PDF::ClipPathReader clipReader(page);
            std::vector<Corvanta::VUD::PointF> points;
            std::vector<unsigned char> flags;
            int count = 0, subpaths = 0;
            Corvanta::VUD::PDF::GetPathPointsAGG(points, flags, count, subpaths, reader, true, clipReader,
                                                 Corvanta::VUD::PDF::FillNonZero, rule);
            Curved fill(fills[f]), sheet(page);
            fill.approximation_scale(1.0);
            const std::vector<double> expected =
                AsVertices(Fresh(Hundredths(sheet), ClipperLib::pftNonZero, Hundredths(fill),
                                 rule == Corvanta::VUD::PDF::FillEvenOdd ? ClipperLib::pftEvenOdd
                                                                         : ClipperLib::pftNonZero));
            // The same points, each subpath's first flagged 0, its last 129.
            std::vector<double> got;
            for (std::size_t i = 0; i < points.size(); ++i) {
                got.push_back(flags[i] == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to);
                got.push_back(points[i].x);
                got.push_back(points[i].y);
                if (flags[i] == 129) {
                    got.push_back(agg::path_cmd_end_poly | agg::path_flags_close);
                    got.push_back(0);
                    got.push_back(0);
                }
            }
            EXPECT_EQ(got, expected) << "fill " << f << " rule " << rule << " clipped read";
            EXPECT_EQ(count, int(points.size())) << "fill " << f;
            EXPECT_EQ(subpaths, int(std::count(flags.begin(), flags.end(), 0))) << "fill " << f;
        }
        for (int rule = 0; rule < 4; ++rule) {
            Curved fill(fills[f]), sheet(page);
            fill.approximation_scale(1.0);
            const Paths fillPaths = Hundredths(fill), pagePaths = Hundredths(sheet);
            if (rule < 2) {
                Paths known;
                EXPECT_EQ(Known::solve(pagePaths, 1, fillPaths, fillPaths.size(), rule == 0, known), inside[f])
                    << "fill " << f << " rule " << rule;
            }
            {
                agg::conv_clipper<Curved, Curved> clipped(sheet, fill, agg::clipper_and, agg::clipper_non_zero,
                                                          rules[rule], 2);
                EXPECT_EQ(Vertices(clipped),
                          AsVertices(Fresh(pagePaths, ClipperLib::pftNonZero, fillPaths, fresh[rule])))
                    << "fill " << f << " rule " << rule;
            }
            {
                agg::conv_clipper<Curved, Curved> clipped(fill, sheet, agg::clipper_and, rules[rule],
                                                          agg::clipper_even_odd, 2);
                EXPECT_EQ(Vertices(clipped),
                          AsVertices(Fresh(fillPaths, fresh[rule], pagePaths, ClipperLib::pftEvenOdd)))
                    << "fill " << f << " rule " << rule << " fill first";
            }
        }
    }
}

// The adaptor rounds coordinates as std::llround does: halves away from
// zero, up to the largest coordinates it keeps.
TEST(PDFClipKnownIntersection, RoundsAsLlroundDoes)
{
    const double values[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                             1.4999999999999998, 1e15, -1e15, 1e15 - 0.5, 4503599627370495.5, -4503599627370495.5,
                             4503599627370497.0, 9007199254740993.0, 123456.505, -123456.495, 4.6e18, -4.6e18};
    for (double v : values)
        EXPECT_EQ(agg::clipper_round(v), std::llround(v)) << v;
    Random random(7);
    for (int i = 0; i < 100000; ++i) {
        const double v = (double(random.next()) - double(1u << 30)) / double(1 + random.below(1000)) / 64.0;
        ASSERT_EQ(agg::clipper_round(v), std::llround(v)) << v;
        ASSERT_EQ(agg::clipper_round(v * 100), std::llround(v * 100)) << v;
    }
}
