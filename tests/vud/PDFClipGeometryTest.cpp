// Clipping of the PDF interpreter: the path readers with and without the
// clip, the clip contour, the clip rectangle, the intersection a W or W*
// makes, and segment clipping against a quadrilateral.

#include "converter/input/PDF/DrawClip.h"
#include "converter/input/PDF/DrawClipReads.h"
#include "converter/input/PDF/DrawPath.h"

#include "aggext/agg_conv_clipper.h"
#include "vud/ClipperTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::VUD;
using namespace Corvanta::VUD::PDF;
using namespace ClipperTest;

namespace {

struct Read {
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    int count = 0;
    int subpaths = 0;
};

Read ReadPath(agg::path_storage& path, const agg::trans_affine& matrix, agg::path_storage* clip = nullptr,
              int clipRule = FillNonZero, int pathRule = FillNonZero)
{
    agg::trans_affine m(matrix);
    agg::conv_transform<agg::path_storage> transformed(path, m);
    TransformedPathReader reader(transformed);
    agg::path_storage noClip;
    ClipPathReader clipReader(clip ? *clip : noClip);
    Read r;
    GetPathPointsAGG(r.points, r.flags, r.count, r.subpaths, reader, clip != nullptr, clipReader, clipRule, pathRule);
    return r;
}

// The area the subpaths of a point list enclose, each closed, signs ignored
// per subpath (Clipper orients holes opposite to outers, so the signed sum is
// the area filled).
double SignedArea(const Read& r)
{
    double total = 0.0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= r.points.size(); ++i) {
        if (i == r.points.size() || (i > start && r.flags[i] == 0)) {
            double a = 0.0;
            for (std::size_t k = start; k < i; ++k) {
                const PointF& p = r.points[k];
                const PointF& q = r.points[k + 1 < i ? k + 1 : start];
                a += p.x * q.y - q.x * p.y;
            }
            total += a / 2.0;
            start = i;
        }
    }
    return total;
}

agg::path_storage Rect(double x, double y, double w, double h)
{
    agg::path_storage p;
    PathRectangle(p, x, y, w, h);
    return p;
}

PointF Box(const Read& r, bool max)
{
    PointF b = r.points.at(0);
    for (const PointF& p : r.points) {
        b.x = max ? std::max(b.x, p.x) : std::min(b.x, p.x);
        b.y = max ? std::max(b.y, p.y) : std::min(b.y, p.y);
    }
    return b;
}

} // namespace

TEST(PDFClipReaders, TwoClosedSubpathsWithoutClipping)
{
    agg::path_storage path = Rect(0, 0, 10, 10);
    PathRectangle(path, 20, 0, 5, 5);
    // The page matrix of a 792-high page: y turned downwards.
    const Read r = ReadPath(path, agg::trans_affine(1, 0, 0, -1, 0, 792));
    const std::vector<unsigned char> flags = {0, 1, 1, 129, 0, 1, 1, 129};
    EXPECT_EQ(r.flags, flags);
    EXPECT_EQ(r.count, 8);
    EXPECT_EQ(r.subpaths, 2);
    ASSERT_EQ(r.points.size(), 8u);
    EXPECT_DOUBLE_EQ(r.points[2].x, 10);
    EXPECT_DOUBLE_EQ(r.points[2].y, 782);
    EXPECT_DOUBLE_EQ(r.points[4].x, 20);
    EXPECT_DOUBLE_EQ(r.points[4].y, 792);
}

TEST(PDFClipReaders, OpenPathsKeepTheirLastFlagAndCountersAdd)
{
    agg::path_storage path;
    PathMoveTo(path, 0, 0);
    PathLineTo(path, 5, 0);
    PathMoveTo(path, 0, 3);
    PathLineTo(path, 5, 3);
    PathClose(path);
    agg::trans_affine identity;
    agg::conv_transform<agg::path_storage> transformed(path, identity);
    TransformedPathReader reader(transformed);
    agg::path_storage noClip;
    ClipPathReader clipReader(noClip);
    Read r;
    r.points.resize(2);
    r.flags.resize(2, 1);
    r.count = 2;
    r.subpaths = 1;
    GetPathPointsAGG(r.points, r.flags, r.count, r.subpaths, reader, false, clipReader, 1, 1);
    const std::vector<unsigned char> flags = {1, 1, 0, 1, 0, 129};
    EXPECT_EQ(r.flags, flags);
    EXPECT_EQ(r.count, 6);
    EXPECT_EQ(r.subpaths, 3);
}

TEST(PDFClipReaders, ClippedReadsIntersectUnderEachRule)
{
    // A ring: an outer square with an inner one drawn the same way round.
    agg::path_storage ring = Rect(0, 0, 100, 100);
    PathRectangle(ring, 25, 25, 50, 50);
    agg::path_storage page = Rect(0, 0, 612, 792);
    agg::path_storage half = Rect(0, 0, 50, 100);
    const agg::trans_affine identity;
    struct Case {
        const char* what;
        agg::path_storage* path;
        agg::path_storage* clip;
        int clipRule, pathRule;
        double area;
    } cases[] = {
        {"ring non-zero inside the page", &ring, &page, FillNonZero, FillNonZero, 10000},
        {"ring even-odd inside the page", &ring, &page, FillNonZero, FillEvenOdd, 7500},
        {"ring even-odd, clipped to its left half", &ring, &half, FillNonZero, FillEvenOdd, 3750},
        {"half clipped by the ring under even-odd", &half, &ring, FillEvenOdd, FillNonZero, 3750},
        {"half clipped by the ring under non-zero", &half, &ring, FillNonZero, FillNonZero, 5000},
    };
    for (const Case& c : cases) {
        const Read r = ReadPath(*c.path, identity, c.clip, c.clipRule, c.pathRule);
        ASSERT_FALSE(r.points.empty()) << c.what;
        EXPECT_NEAR(std::fabs(SignedArea(r)), c.area, 1e-6) << c.what;
        EXPECT_EQ(r.flags.front(), 0) << c.what;
        EXPECT_EQ(r.flags.back(), 129) << c.what << ": clipped subpaths come back closed";
        EXPECT_EQ(r.count, int(r.points.size())) << c.what;
    }
}

TEST(PDFClipReaders, ClippedReadIsTransformedAndRoundedToHundredths)
{
    agg::path_storage path = Rect(0, 0, 100, 100);
    agg::path_storage clip = Rect(10.004, 20, 30.006, 40);
    const Read r = ReadPath(path, agg::trans_affine(1, 0, 0, 1, 5, 0), &clip);
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(r.subpaths, 1);
    const PointF lo = Box(r, false), hi = Box(r, true);
    EXPECT_DOUBLE_EQ(lo.x, 10.0);
    EXPECT_DOUBLE_EQ(lo.y, 20.0);
    EXPECT_DOUBLE_EQ(hi.x, 40.01);
    EXPECT_DOUBLE_EQ(hi.y, 60.0);

    agg::path_storage away = Rect(200, 200, 10, 10);
    EXPECT_TRUE(ReadPath(away, agg::trans_affine(), &clip).points.empty());
}

TEST(PDFClipReaders, ClipContourCountsPointsPerSubpath)
{
    agg::path_storage clip = Rect(0, 0, 10, 10);
    PathMoveTo(clip, 20, 20);
    PathLineTo(clip, 30, 20);
    PathLineTo(clip, 25, 30);
    PathClose(clip);
    ClipPathReader reader(clip);
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    std::vector<int> perSubpath;
    int count = 0, subpaths = 0;
    GetClipContour(points, flags, perSubpath, count, subpaths, reader);
    EXPECT_EQ(perSubpath, (std::vector<int>{4, 3}));
    EXPECT_EQ(flags, (std::vector<unsigned char>{0, 1, 1, 129, 0, 1, 129}));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(subpaths, 2);

    // A path that does not begin with a move-to still forms a subpath.
    agg::path_storage odd;
    PathLineTo(odd, 1, 1);
    PathLineTo(odd, 2, 1);
    ClipPathReader oddReader(odd);
    perSubpath.clear();
    points.clear();
    flags.clear();
    count = subpaths = 0;
    GetClipContour(points, flags, perSubpath, count, subpaths, oddReader);
    EXPECT_EQ(perSubpath, (std::vector<int>{2}));
    EXPECT_EQ(flags, (std::vector<unsigned char>{0, 1}));
    EXPECT_EQ(subpaths, 1);
}

TEST(PDFClipReaders, ClipRect)
{
    struct Case {
        const char* what;
        std::vector<PointF> polygon; // empty: no vertices
        double left, right, top, bottom;
    } cases[] = {
        {"the page", {{0, 0}, {612, 0}, {612, 792}, {0, 792}}, 0, 612, 0, 792},
        {"a triangle", {{50, 80}, {10, 30}, {90, 20}}, 10, 90, 20, 80},
        {"partly at negative coordinates", {{-20, -5}, {40, -5}, {40, 30}, {-20, 30}}, 0, 40, 0, 30},
        {"entirely negative", {{-20, -30}, {-5, -30}, {-5, -2}}, 0, 0, 0, 0},
        {"no vertices", {}, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        agg::path_storage clip;
        for (std::size_t i = 0; i < c.polygon.size(); ++i)
            i == 0 ? clip.move_to(c.polygon[i].x, c.polygon[i].y) : clip.line_to(c.polygon[i].x, c.polygon[i].y);
        if (!c.polygon.empty())
            clip.close_polygon();
        PointF corners[4];
        GetPathClipRect(clip, corners);
        EXPECT_DOUBLE_EQ(corners[0].x, c.left) << c.what;
        EXPECT_DOUBLE_EQ(corners[0].y, c.bottom) << c.what;
        EXPECT_DOUBLE_EQ(corners[1].x, c.right) << c.what;
        EXPECT_DOUBLE_EQ(corners[1].y, c.bottom) << c.what;
        EXPECT_DOUBLE_EQ(corners[2].x, c.right) << c.what;
        EXPECT_DOUBLE_EQ(corners[2].y, c.top) << c.what;
        EXPECT_DOUBLE_EQ(corners[3].x, c.left) << c.what;
        EXPECT_DOUBLE_EQ(corners[3].y, c.top) << c.what;
    }
}

TEST(PDFClipIntersection, NestedClipsNarrowUnderTheirRules)
{
    // Clips applied one after the other, each narrowing the last; one outside
    // it leaves nothing. User space y up on a 792-high page.
    const agg::trans_affine page(1, 0, 0, -1, 0, 792);
    const struct {
        double x, y, w, h;
        bool empty;
        double left, top, right, bottom;
    } steps[] = {
        {100, 100, 200, 100, false, 100, 592, 300, 692},
        {250, 150, 200, 200, false, 250, 592, 300, 642},
        {0, 0, 10, 10, true, 0, 0, 0, 0},
    };
    agg::path_storage clip = Rect(0, 0, 612, 792);
    for (const auto& step : steps) {
        agg::path_storage path = Rect(step.x, step.y, step.w, step.h);
        IntersectClipPath(clip, FillNonZero, path, page, FillNonZero);
        if (step.empty) {
            EXPECT_EQ(clip.total_vertices(), 0u) << step.x;
            continue;
        }
        PointF r[4];
        GetPathClipRect(clip, r);
        EXPECT_DOUBLE_EQ(r[3].x, step.left) << step.x;
        EXPECT_DOUBLE_EQ(r[3].y, step.top) << step.x;
        EXPECT_DOUBLE_EQ(r[1].x, step.right) << step.x;
        EXPECT_DOUBLE_EQ(r[1].y, step.bottom) << step.x;
    }

    // The rule of the new path decides what a self-overlapping clip keeps.
    for (const int rule : {FillNonZero, FillEvenOdd}) {
        agg::path_storage c = Rect(0, 0, 612, 792);
        agg::path_storage ring = Rect(0, 0, 100, 100);
        PathRectangle(ring, 25, 25, 50, 50);
        IntersectClipPath(c, FillNonZero, ring, agg::trans_affine(), rule);
        ClipPathReader reader(c);
        Read read;
        std::vector<int> perSubpath;
        GetClipContour(read.points, read.flags, perSubpath, read.count, read.subpaths, reader);
        EXPECT_EQ(read.subpaths, rule == FillEvenOdd ? 2 : 1) << rule;
        EXPECT_NEAR(std::fabs(SignedArea(read)), rule == FillEvenOdd ? 7500 : 10000, 1e-6) << rule;
    }
}

TEST(PDFSegmentClipping, SegmentCrossing)
{
    const struct {
        const char* what;
        PointF a1, a2, b1, b2;
        double t;
        bool crosses;
        PointF at;
    } cases[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 0.01, true, {5, 5}},
        {"a T at an end", {0, 5}, {10, 5}, {10, 0}, {10, 10}, 0.01, true, {10, 5}},
        {"parallel and overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 0.01, false, {}},
        {"nearly parallel within t squared", {0, 0}, {10, 0}, {0, 1}, {10, 1.0000001}, 0.01, false, {}},
        {"just beyond an end, within t", {0, 0}, {10, 0}, {10.05, -5}, {10.05, 5}, 0.1, true, {10.05, 0}},
        {"beyond an end by more than t", {0, 0}, {10, 0}, {10.5, -5}, {10.5, 5}, 0.1, false, {}},
        {"lines cross outside both segments", {0, 0}, {1, 1}, {5, 0}, {4, 1}, 0.01, false, {}},
    };
    for (const auto& c : cases) {
        PointF at{-1, -1};
        EXPECT_EQ(b2SegmCrossing(c.a1, c.a2, c.b1, c.b2, &at, c.t), c.crosses) << c.what;
        EXPECT_EQ(b2SegmCrossing(c.a1, c.a2, c.b1, c.b2, nullptr, c.t), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_NEAR(at.x, c.at.x, 1e-9) << c.what;
            EXPECT_NEAR(at.y, c.at.y, 1e-9) << c.what;
        } else {
            EXPECT_EQ(at.x, -1) << c.what << ": untouched";
        }
    }
}

TEST(PDFSegmentClipping, SegmentAgainstRegion)
{
    // The clip rectangle as GetClipRect gives it: (left, bottom) first.
    const PointF region[] = {{10, 90}, {110, 90}, {110, 40}, {10, 40}};
    const struct {
        const char* what;
        PointF p1, p2;
        bool inside;
        PointF q1, q2;
    } cases[] = {
        {"wholly inside", {20, 50}, {100, 50}, true, {20, 50}, {100, 50}},
        {"outside to outside, cut at both borders", {0, 60}, {200, 60}, true, {10, 60}, {110, 60}},
        {"outside to inside", {0, 60}, {50, 60}, true, {10, 60}, {50, 60}},
        {"inside to outside", {50, 60}, {200, 60}, true, {50, 60}, {110, 60}},
        {"vertical through", {60, 0}, {60, 100}, true, {60, 90}, {60, 40}},
        {"wholly outside", {0, 10}, {200, 10}, false, {0, 10}, {200, 10}},
        {"on the border", {20, 40}, {60, 40}, true, {20, 40}, {60, 40}},
        {"outside to outside across two borders", {0, 100}, {120, 40}, true, {20, 90}, {110, 45}},
    };
    for (const auto& c : cases) {
        PointF p1 = c.p1, p2 = c.p2;
        EXPECT_EQ(bSegmIntersectWithRegion(p1, p2, region, 0.01), c.inside) << c.what;
        const double lo1 = std::min(p1.x, p2.x), hi1 = std::max(p1.x, p2.x);
        const double lo2 = std::min(c.q1.x, c.q2.x), hi2 = std::max(c.q1.x, c.q2.x);
        EXPECT_NEAR(lo1, lo2, 1e-9) << c.what;
        EXPECT_NEAR(hi1, hi2, 1e-9) << c.what;
        EXPECT_NEAR(std::min(p1.y, p2.y), std::min(c.q1.y, c.q2.y), 1e-9) << c.what;
        EXPECT_NEAR(std::max(p1.y, p2.y), std::max(c.q1.y, c.q2.y), 1e-9) << c.what;
    }
}

TEST(PDFSegmentClipping, StrokeAcrossAClipAsThinAsItself)
{
    // A rule stroked from one end of its own clip to the other, the clip
    // 0.5 high and kept to 1/100 of a point: one end lies a rounding step
    // outside, the other just inside next to the far border, which the
    // segment also crosses (within t). The outside end moves to the border
    // nearest to it; the rule keeps its length.
    const PointF across[] = {{10, 60.5}, {110, 60.5}, {110, 60}, {10, 60}};
    const PointF upright[] = {{60, 90}, {60.5, 90}, {60.5, 40}, {60, 40}};
    const struct {
        const char* what;
        const PointF* region;
        PointF p1, p2, q1, q2;
    } cases[] = {
        {"rightwards, the start outside", across, {9.996, 60.25}, {109.995, 60.25}, {10, 60.25}, {109.995, 60.25}},
        {"leftwards, the end outside", across, {109.995, 60.25}, {9.996, 60.25}, {109.995, 60.25}, {10, 60.25}},
        {"downwards, the start outside", upright, {60.25, 39.996}, {60.25, 89.995}, {60.25, 40}, {60.25, 89.995}},
        {"upwards, the end outside", upright, {60.25, 89.995}, {60.25, 39.996}, {60.25, 89.995}, {60.25, 40}},
    };
    for (const auto& c : cases) {
        PointF p1 = c.p1, p2 = c.p2;
        ASSERT_TRUE(bSegmIntersectWithRegion(p1, p2, c.region, 0.01)) << c.what;
        EXPECT_NEAR(p1.x, c.q1.x, 1e-9) << c.what;
        EXPECT_NEAR(p1.y, c.q1.y, 1e-9) << c.what;
        EXPECT_NEAR(p2.x, c.q2.x, 1e-9) << c.what;
        EXPECT_NEAR(p2.y, c.q2.y, 1e-9) << c.what;
    }
}

TEST(PDFClipIntersection, RectanglesMeetExactlyAsClipperMeetsThem)
{
    // Rectangles meet in a rectangle computed directly; it must be the very
    // polygon the polygon clipper gives: same corners, same order, same
    // rounding, nothing for rectangles that only touch.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(range));
    };
    const double steps[] = {1.0, 0.5, 0.001, 0.0049, 0.125};
    int overlapping = 0;
    for (int round = 0; round < 2000; ++round) {
        const double step = steps[round % 5];
        auto coordinate = [&] { return (next(200) - 50) * step; };
        // The clip: a rectangle given corner by corner in one of eight orders.
        const double cx0 = coordinate(), cy0 = coordinate(), cx1 = coordinate(), cy1 = coordinate();
        const double xs[4] = {cx0, cx1, cx1, cx0}, ys[4] = {cy0, cy0, cy1, cy1};
        const int order = next(8);
        agg::path_storage clip;
        for (int i = 0; i < 4; ++i) {
            const int k = order < 4 ? (order + i) % 4 : (order - i) % 4;
            i == 0 ? clip.move_to(xs[k], ys[k]) : clip.line_to(xs[k], ys[k]);
        }
        if (next(2))
            clip.close_polygon();
        // The path: an `re`, sometimes under a matrix that keeps it upright.
        agg::path_storage path;
        PathRectangle(path, coordinate(), coordinate(), coordinate() - 50 * step, coordinate() - 50 * step);
        const agg::trans_affine matrix =
            next(2) ? agg::trans_affine(-1, 0, 0, 2, 3.25, 7) : agg::trans_affine(0, 1.5, -1, 0, 0, 0);

        agg::path_storage expected;
        {
            agg::path_storage previous(clip);
            agg::trans_affine m(matrix);
            agg::conv_transform<agg::path_storage> transformed(path, m);
            TransformedPathReader subject(transformed);
            ClipPathReader clipReader(previous);
            agg::conv_clipper<TransformedPathReader, ClipPathReader> clipper(
                subject, clipReader, agg::clipper_and, agg::clipper_non_zero, agg::clipper_non_zero, 2);
            expected.concat_path(clipper);
        }
        // The clipped read of the path meets the clip the same way, with the
        // operands the other way round.
        {
            agg::path_storage previous(clip);
            agg::trans_affine m(matrix);
            agg::conv_transform<agg::path_storage> transformed(path, m);
            TransformedPathReader subject(transformed);
            ClipPathReader clipReader(previous);
            agg::conv_clipper<ClipPathReader, TransformedPathReader> clipper(
                clipReader, subject, agg::clipper_and, agg::clipper_non_zero, agg::clipper_non_zero, 2);
            std::vector<PointF> viaClipper;
            clipper.rewind(0);
            double x, y;
            for (unsigned cmd = clipper.vertex(&x, &y); !agg::is_stop(cmd); cmd = clipper.vertex(&x, &y))
                if (agg::is_vertex(cmd))
                    viaClipper.push_back({x, y});
            const Read read = ReadPath(path, matrix, &previous);
            ASSERT_EQ(read.points.size(), viaClipper.size()) << "round " << round;
            for (std::size_t i = 0; i < viaClipper.size(); ++i) {
                ASSERT_EQ(read.points[i].x, viaClipper[i].x) << "round " << round << " point " << i;
                ASSERT_EQ(read.points[i].y, viaClipper[i].y) << "round " << round << " point " << i;
            }
            if (!viaClipper.empty()) {
                EXPECT_EQ(read.flags, (std::vector<unsigned char>{0, 1, 1, 129})) << "round " << round;
                EXPECT_EQ(read.subpaths, 1) << "round " << round;
                EXPECT_EQ(read.count, 4) << "round " << round;
            }
        }

        agg::path_storage got(clip);
        IntersectClipPath(got, FillNonZero, path, matrix, FillNonZero);
        ASSERT_EQ(got.total_vertices(), expected.total_vertices()) << "round " << round;
        overlapping += got.total_vertices() > 0;
        for (unsigned i = 0; i < got.total_vertices(); ++i) {
            double gx, gy, ex, ey;
            const unsigned gc = got.vertex(i, &gx, &gy);
            const unsigned ec = expected.vertex(i, &ex, &ey);
            ASSERT_EQ(gc, ec) << "round " << round << " vertex " << i;
            ASSERT_EQ(gx, ex) << "round " << round << " vertex " << i;
            ASSERT_EQ(gy, ey) << "round " << round << " vertex " << i;
        }
    }
    // Enough of the pairs overlap for the comparison to mean something.
    EXPECT_GT(overlapping, 150);
}

namespace {

// What a clipper of its own gives for `a` and `b` (even-odd, non-zero), in
// the commands and vertices the adaptor hands on.
std::vector<double> FreshIntersection(agg::path_storage& a, agg::path_storage& b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(Hundredths(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(Hundredths(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
    return AsVertices(result);
}

agg::path_storage Star(double cx, double cy, double r, int points, double phase)
{
    agg::path_storage path;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = phase + i * 3.14159265358979 / points;
        const double d = i % 2 ? r / 2.5 : r;
        i == 0 ? path.move_to(cx + d * std::cos(a), cy + d * std::sin(a))
               : path.line_to(cx + d * std::cos(a), cy + d * std::sin(a));
    }
    path.close_polygon();
    return path;
}

} // namespace

// The adaptor keeps the thread's clipper and buffers from operation to
// operation: every operation still gives what a clipper of its own gives,
// after small and large ones, and with another adaptor as its source.
TEST(PDFClipGeometry, ClipperAdaptorGivesWhatAFreshClipperGives)
{
    using Adaptor = agg::conv_clipper<agg::path_storage, agg::path_storage>;
    agg::path_storage page;
    PathRectangle(page, 0, 0, 612, 792);
    std::vector<agg::path_storage> fills;
    for (int k = 0; k < 12; ++k) {
        agg::path_storage fill = Star(50 + 40 * k, 300 + 7 * k, 20 + k, 5 + k % 4, 0.1 * k);
        // A hole in some, a part outside the page in others.
        if (k % 3 == 0)
            PathRectangle(fill, 45 + 40 * k, 295 + 7 * k, 10, 10);
        if (k % 4 == 1)
            PathRectangle(fill, -30, 280, 40 + k, 40);
        fills.push_back(fill);
    }
    // A large operation (beyond what the thread keeps) in the middle: a
    // square of 70,000 points, most of them on its straight sides.
    agg::path_storage large;
    large.move_to(100, 100);
    for (int i = 1; i <= 70000; ++i) {
        const double t = (i % 17500) / 17500.0 * 300;
        const int side = i / 17500;
        if (side == 0)
            large.line_to(100 + t, 100);
        else if (side == 1)
            large.line_to(400, 100 + t);
        else if (side == 2)
            large.line_to(400 - t, 400);
        else
            large.line_to(100, 400 - t);
    }
    large.close_polygon();
    fills.insert(fills.begin() + 6, large);
    for (int round = 0; round < 2; ++round)
        for (std::size_t k = 0; k < fills.size(); ++k) {
            Adaptor clipped(fills[k], page, agg::clipper_and, agg::clipper_even_odd, agg::clipper_non_zero, 2);
            EXPECT_EQ(Vertices(clipped), FreshIntersection(fills[k], page)) << "round " << round << " fill " << k;
        }

    // An adaptor as the source of another: the inner one runs while the
    // outer one holds the thread's buffers.
    agg::path_storage window;
    PathRectangle(window, 60, 280, 140, 60);
    Adaptor inner(fills[1], page, agg::clipper_and, agg::clipper_even_odd, agg::clipper_non_zero, 2);
    agg::conv_clipper<Adaptor, agg::path_storage> outer(inner, window, agg::clipper_and, agg::clipper_even_odd,
                                                        agg::clipper_non_zero, 2);
    const std::vector<double> nested = Vertices(outer);
    agg::path_storage innerResult;
    {
        Adaptor again(fills[1], page, agg::clipper_and, agg::clipper_even_odd, agg::clipper_non_zero, 2);
        innerResult.concat_path(again);
    }
    EXPECT_FALSE(nested.empty());
    EXPECT_EQ(nested, FreshIntersection(innerResult, window));
}

namespace {

// A form's clip as `W n` leaves it: its outline met with the page.
agg::path_storage FormClip(double cx, double cy, double seed)
{
    agg::path_storage clip = Rect(0, 0, 612, 792);
    agg::path_storage outline = Wavy(cx, cy, 220, 170, 200, seed);
    IntersectClipPath(clip, FillNonZero, outline, agg::trans_affine(), FillNonZero);
    return clip;
}

std::vector<double> PathVertices(agg::path_storage& path)
{
    return Vertices(path);
}

} // namespace

// A clip read beforehand into the clipper's integers (ClipOperands) gives
// the intersections that reading it each time gives, for `W n` and for the
// clipped reads of fills: inside, across and outside the clip, with and
// without curves, under both rules; through clips that alternate (more of
// them than are kept), one changed in place with its vertex count kept, and
// a clip of curves (read through the curve reader, never from the copy).
TEST(PDFClipIntersection, ClipReadBeforehandGivesWhatReadingItGives)
{
    std::vector<std::pair<const char*, agg::path_storage>> clips;
    clips.emplace_back("form clip", FormClip(300, 400, 1));
    clips.emplace_back("another form clip", FormClip(310, 380, 2));
    {
        agg::path_storage moved = clips[0].second;
        double x = 0, y = 0;
        moved.vertex(40, &x, &y);
        moved.modify_vertex(40, x + 7, y - 5);
        clips.emplace_back("the form clip with a vertex moved", moved);
    }
    clips.emplace_back("clip of curves", Wavy(300, 400, 200, 150, 120, 3));
    clips.emplace_back("a third form clip", FormClip(290, 410, 4));
    clips.emplace_back("a fourth form clip", FormClip(305, 395, 5));
    std::vector<std::pair<const char*, agg::path_storage>> paths;
    paths.emplace_back("star inside", Star(300, 400, 20, 5, 0.2));
    paths.emplace_back("star across the edge", Star(300 + 198, 400, 25, 6, 0.4));
    paths.emplace_back("star outside", Star(40, 40, 15, 5, 0));
    {
        agg::path_storage outline = Wavy(100, 400, 30, 30, 8, 0);
        paths.emplace_back("curves across the edge", outline);
    }
    paths.emplace_back("rectangle over most of the clip", Rect(120, 300, 380, 180));
    const agg::trans_affine turned = agg::trans_affine_rotation(0.3) * agg::trans_affine_translation(20, -40);

    ClipOperands operands;
    ClippedReads reads;
    std::int32_t number = 0;
    int prepared = 0;
    // Each clip has a version of its own; the second round gives them
    // other versions, as another pass over a page does, which the kept
    // operands are then compared to.
    for (int round = 0; round < 2; ++round)
        for (std::size_t c = 0; c < clips.size(); ++c)
            for (auto& path : paths)
                for (const int rule : {FillNonZero, FillEvenOdd}) {
                    auto& clip = clips[c];
                    const std::uint64_t version = 1 + c + 1000 * round;
                    SCOPED_TRACE(std::string(clip.first) + ", " + path.first + (rule ? ", non-zero" : ", even-odd") +
                                 ", round " + std::to_string(round));
                    const agg::trans_affine& m = round == 0 ? agg::trans_affine() : turned;
                    agg::path_storage expected = clip.second, got = clip.second;
                    IntersectClipPath(expected, FillNonZero, path.second, m, rule);
                    const agg::clipper_operand* operand = operands.Find(got, version);
                    prepared += operand != nullptr;
                    IntersectClipPath(got, FillNonZero, path.second, m, rule, operand);
                    EXPECT_EQ(PathVertices(got), PathVertices(expected));

                    const Read alone = ReadPath(path.second, m, &clip.second, FillNonZero, rule);
                    Read kept;
                    reads.Read(++number, path.second, clip.second, version, m, FillNonZero, rule, kept.points,
                               kept.flags, kept.count, kept.subpaths);
                    ASSERT_EQ(kept.points.size(), alone.points.size());
                    for (std::size_t i = 0; i < kept.points.size(); ++i)
                        ASSERT_TRUE(kept.points[i].x == alone.points[i].x && kept.points[i].y == alone.points[i].y)
                            << "point " << i;
                    EXPECT_EQ(kept.flags, alone.flags);
                    EXPECT_EQ(kept.count, alone.count);
                    EXPECT_EQ(kept.subpaths, alone.subpaths);
                }
    // The clips without curves were read beforehand, the one of curves not.
    EXPECT_EQ(prepared, 2 * 5 * 5 * 2);
}

namespace {

// Whether two reads gave the same lists and counters.
bool Same(const Read& a, const Read& b)
{
    if (a.points.size() != b.points.size() || a.flags != b.flags || a.count != b.count || a.subpaths != b.subpaths)
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!(a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y))
            return false;
    return true;
}

// A row of small rectangles (a printed form's dotted line) as a damaged
// stream leaves it once its closes are lost: `runs` subpaths, each over
// `boxes` rectangle outlines, every outline going on to the next one's far
// corner, the runs shifted along the row so that those diagonals cross the
// other runs' edges.
agg::path_storage DamagedRow(int runs, int boxes, bool huge = false)
{
    agg::path_storage path;
    for (int r = 0; r < runs; ++r) {
        const double y0 = 267.8, y1 = y0 + 1.1, x0 = 340 + (r % 5) * 2.0;
        path.move_to(x0, y1);
        for (int j = 0; j < boxes; ++j) {
            const double x = x0 + 0.4 * j;
            path.line_to(x, y0);
            path.line_to(x + 0.1, y0);
            path.line_to(x + 0.1, y1);
            path.line_to(x, y1);
            path.line_to(x + 0.4, y0);
            path.line_to(x + 0.4, y1);
        }
        // A number run into its neighbours: a point far off the page.
        if (huge)
            path.line_to(5.2e11, 3.1e11 * (r % 2 ? 1 : -1));
        path.close_polygon();
    }
    return path;
}

// Rectangles of a row whose widths a damaged stream turned into
// thousands: their long edges run along each other on two lines.
agg::path_storage StretchedRow(int boxes)
{
    agg::path_storage path;
    for (int j = 0; j < boxes; ++j)
        PathRectangle(path, 100 + 0.4 * j, 614.4, 10000 + 2 * j, 1.4);
    return path;
}

// Undamaged rectangles along a row: many subpaths, no crossings.
agg::path_storage RectangleRow(int boxes)
{
    agg::path_storage path;
    for (int j = 0; j < boxes; ++j)
        PathRectangle(path, 20 + 1.8 * j, 400, 1.2, 6);
    return path;
}

// The star polygon of `points` vertices joining every `step`-th, across the
// right edge of FormClip: its edges cross points * (step - 1) times.
agg::path_storage StarPolygon(int points, int step)
{
    agg::path_storage path;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * 3.14159265358979 * ((i * step) % points) / points;
        i == 0 ? path.move_to(450 + 150 * std::cos(a), 400 + 150 * std::sin(a))
               : path.line_to(450 + 150 * std::cos(a), 400 + 150 * std::sin(a));
    }
    path.close_polygon();
    return path;
}

} // namespace

// Paths whose edges cross or run along each other tens of thousands of
// times (what a damaged content stream makes of a row of small
// rectangles) are not met with the clip by the polygon clipper, whose
// joining of the pieces would take seconds to minutes: on every route of
// the interpreter to the clipper the clip of a `W n` stays as it was and a
// fill is read unclipped. Paths crossed as much as real pages' are still
// clipped.
TEST(PDFClipCrossings, CrossedPathsAreNotMetWithTheClip)
{
    const struct {
        const char* name;
        agg::path_storage path;
        agg::path_storage clip;
        bool skipped;
    } cases[] = {
        {"damaged row, page clip", DamagedRow(30, 20), Rect(0, 0, 612, 792), true},
        {"damaged row, form clip", DamagedRow(30, 20), FormClip(300, 400, 1), true},
        {"damaged row with points far off the page", DamagedRow(30, 20, true), Rect(0, 0, 612, 792), true},
        {"rectangles stretched along one line", StretchedRow(120), Rect(0, 117.4, 595, 603.3), true},
        {"row of rectangles across the form clip", RectangleRow(300), FormClip(300, 400, 1), false},
        {"star polygon of 2,404 crossings", StarPolygon(601, 5), FormClip(300, 400, 1), false},
    };
    for (const auto& c : cases) {
        for (const int rule : {FillNonZero, FillEvenOdd}) {
            SCOPED_TRACE(std::string(c.name) + (rule == FillNonZero ? ", non-zero" : ", even-odd"));
            agg::path_storage path = c.path, clip = c.clip;
            const std::vector<double> clipBefore = Vertices(clip);

            // `W n`: the clip met with the path, or kept as it was.
            agg::path_storage narrowed = clip;
            IntersectClipPath(narrowed, FillNonZero, path, agg::trans_affine(), rule);
            EXPECT_EQ(Vertices(narrowed) == clipBefore, c.skipped);
            // The same with the clip read beforehand.
            ClipOperands operands;
            agg::path_storage prepared = clip;
            IntersectClipPath(prepared, FillNonZero, path, agg::trans_affine(), rule, operands.Find(prepared, 1));
            EXPECT_EQ(Vertices(prepared), Vertices(narrowed));

            // A fill of the path read with the clip: unclipped when skipped.
            const Read unclipped = ReadPath(path, agg::trans_affine(), nullptr, FillNonZero, rule);
            const Read clipped = ReadPath(path, agg::trans_affine(), &clip, FillNonZero, rule);
            EXPECT_EQ(Same(clipped, unclipped), c.skipped);
            // The kept reads of the interpreter give the same.
            ClippedReads reads;
            Read kept;
            reads.Read(1, path, clip, 1, agg::trans_affine(), FillNonZero, rule, kept.points, kept.flags, kept.count,
                       kept.subpaths);
            EXPECT_TRUE(Same(kept, clipped));

            // The path as the clip of an ordinary fill that crosses it.
            agg::path_storage fill;
            double x = 0, y = 0;
            path.vertex(0u, &x, &y);
            PathRectangle(fill, x - 10, y - 6, 40, 12);
            const Read fillAlone = ReadPath(fill, agg::trans_affine());
            const Read fillClipped = ReadPath(fill, agg::trans_affine(), &path);
            if (c.skipped) {
                EXPECT_TRUE(Same(fillClipped, fillAlone));
            }
        }
    }
}

namespace {

// A comb of `points` vertices between heights y0 and y1 (a damaged
// stream's zigzag): each of its edges spans the whole band.
agg::path_storage Comb(int points, double x, double y0, double y1)
{
    agg::path_storage path;
    for (int i = 0; i < points; ++i)
        i == 0 ? path.move_to(x, y0) : path.line_to(x + 0.01 * i, i % 2 ? y1 : y0);
    path.close_polygon();
    return path;
}

} // namespace

// The bound of the clipper's work under a clip of more than 20,000 points
// is checked with the clip's profile of edge heights, made once while the
// clip stands, and decides what sorting the clip's edges with each fill's
// decided: the work is the points of both times the most edges of both
// spanning one height, so a comb (beside the clip) whose 11,084 edges keep
// the work just within the bound passes where the clip's edges span none of
// its heights and does not where two more of them do. On every route (`W n`, the
// clipped reads of fills) the profiled clip gives what the clip read anew
// gives.
TEST(PDFClipCrossings, ProfiledClipsBoundTheWorkAsReadingThemDoes)
{
    const struct {
        const char* name;
        agg::path_storage clip;
        agg::path_storage path;
        bool skipped;
    } cases[] = {
        {"rectangle under a fine polygon", StarPolygon(25000, 1), Rect(430, 380, 40, 40), false},
        {"rectangle across its edge", StarPolygon(25000, 1), Rect(590, 390, 40, 20), false},
        {"comb beside the polygon's heights", StarPolygon(25000, 1), Comb(11084, 650, 560, 580), false},
        {"comb at the polygon's heights", StarPolygon(25000, 1), Comb(11084, 650, 540, 560), true},
        {"comb of fewer edges there", StarPolygon(25000, 1), Comb(11000, 650, 540, 560), false},
        {"rectangle under a comb clip", Comb(30000, 250, 380, 420), Rect(260, 390, 40, 20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        agg::path_storage path = c.path, clip = c.clip;
        const std::vector<double> clipBefore = Vertices(clip);

        agg::path_storage narrowed = clip;
        IntersectClipPath(narrowed, FillNonZero, path, agg::trans_affine(), FillNonZero);
        EXPECT_EQ(Vertices(narrowed) == clipBefore, c.skipped);
        ClipOperands operands;
        for (int again = 0; again < 2; ++again) {
            agg::path_storage prepared = clip;
            const ClipSpans* spans = nullptr;
            const agg::clipper_operand* operand = operands.Find(prepared, 1, &spans);
            ASSERT_NE(operand, nullptr);
            ASSERT_NE(spans, nullptr);
            IntersectClipPath(prepared, FillNonZero, path, agg::trans_affine(), FillNonZero, operand, spans);
            EXPECT_EQ(Vertices(prepared), Vertices(narrowed)) << again;
        }

        const Read unclipped = ReadPath(path, agg::trans_affine());
        const Read clipped = ReadPath(path, agg::trans_affine(), &clip);
        EXPECT_EQ(Same(clipped, unclipped), c.skipped);
        ClippedReads reads;
        for (std::int32_t number = 1; number <= 2; ++number) {
            Read kept;
            reads.Read(number, path, clip, 1, agg::trans_affine(), FillNonZero, FillNonZero, kept.points, kept.flags,
                       kept.count, kept.subpaths);
            EXPECT_TRUE(Same(kept, clipped)) << number;
        }
    }
}
