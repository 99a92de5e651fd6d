// Painted paths as shapes, z-order blocks and survey measures, given as
// point lists (fills clipped, in page space; strokes in user space).

#include "PageModelTestSupport.h"

#include "converter/Util/Geometry.h"
#include "converter/input/PDF/DrawShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PageModelTest;
using Corvanta::VUD::PDF::InterpretPath;
using Corvanta::VUD::PDF::iSegmentWidthTransformed;
using Corvanta::VUD::PDF::PathCall;
using Corvanta::VUD::PDF::PathInput;
using Corvanta::VUD::PDF::PointsOnTakenLine;

namespace {

using Points = std::vector<PointF>;

// One polygon of the shape list: its header and points (twips).
struct Polygon {
    // A record of iType 1, which opens the polygon; the records of iType 2 and 3 written after it
    // go into points.
    Shape header;
    std::vector<Shape> points;
};

// Fixture that sends paths through InterpretPath on one Letter page. Shapes pile up on the page
// over several calls, and a matrix or line width set on input stays in force for later calls, so a
// test wanting a clean start makes a new ShapesPage. Keep doc declared before page: members are
// initialised in declaration order and page is bound to a page of doc.
struct ShapesPage {
    ShapesPage() : doc({{612, 792, 0}}), page(doc.PageAt(1))
    {
        // Starts the count at zero, so that the survey tests can compare it with exact numbers.
        page.PathPointCount = 0;
        Clip({{{0, 0}, {612, 0}, {612, 792}, {0, 792}}});
    }

    // Replaces the clip with the given subpaths. Their points are joined into one list and only
    // the number of subpaths is kept beside it. The constructor has already set a whole-page clip,
    // so a call from a test must leave nothing of it behind.
    void Clip(const std::vector<Points>& subpaths)
    {
        clip.points.clear();
        for (const Points& s : subpaths)
            clip.points.insert(clip.points.end(), s.begin(), s.end());
        clip.subpaths = static_cast<int>(subpaths.size());
        clip.strokeClip.reset();
        // Has to come after the points are filled in, since the contour is all it is given to work
        // from.
        Corvanta::VUD::PDF::ClipContourBounds(clip);
    }

    // Lays the subpaths end to end with one flag per point: 0 starts a subpath, 1 continues it,
    // and 129 (1 plus 128) ends a closed one. A closed square gets 0, 1, 1, 129; no closing point
    // is added. The test for k == 0 comes first, so a closed subpath of a single point still gets
    // 0.
    void Run(const std::vector<Points>& subpaths, bool closed, PathCall call)
    {
        input.points.clear();
        input.flags.clear();
        for (const Points& s : subpaths)
            for (std::size_t k = 0; k < s.size(); ++k) {
                input.points.push_back(s[k]);
                input.flags.push_back(k == 0 ? 0 : closed && k + 1 == s.size() ? 129 : 1);
            }
        // Points at the fixture's own clip, so a Clip call between two runs takes effect in the
        // second.
        input.clip = &clip;
        InterpretPath(page, doc.ConvOptions, input, call);
    }

    void Fill(const std::vector<Points>& subpaths, int zOrder = 3)
    {
        PathCall call;
        call.fill = true;
        call.zOrder = zOrder;
        call.colour = 0xFF112233;
        Run(subpaths, true, call);
    }

    // Leaves call.fill at its default, which is what makes the call a stroke; closed only decides
    // the flag of the last point.
    void Stroke(const std::vector<Points>& subpaths, bool closed, int zOrder = 3)
    {
        PathCall call;
        call.zOrder = zOrder;
        call.colour = 0xFF112233;
        Run(subpaths, closed, call);
    }

    // The polygons, in the order they were written (the writer puts each
    // record at the front of the list).
    std::vector<Polygon> Polygons() const
    {
        // Walking the list from its back restores the writing order, so each header is met before
        // its points. Stroke segments (iType 0) match neither branch, which lets a test mix
        // strokes and fills on one page. A point met before the first header is dropped.
        std::vector<Polygon> out;
        for (auto it = page.Shapes->rbegin(); it != page.Shapes->rend(); ++it) {
            if (it->iType == 1)
                out.push_back({*it, {}});
            else if ((it->iType == 2 || it->iType == 3) && !out.empty())
                out.back().points.push_back(*it);
        }
        return out;
    }

    std::vector<Shape> Segments() const
    {
        std::vector<Shape> out;
        for (auto it = page.Shapes->rbegin(); it != page.Shapes->rend(); ++it)
            if (it->iType == 0)
                out.push_back(*it);
        return out;
    }

    TestDocument doc;
    TestPage& page;
    Corvanta::VUD::PDF::ClipContour clip;
    PathInput input;
};

// Four corners without a repeated first one; closing is left to the flag that Run sets. Each
// square goes round in the same direction, so an outline and its hole do not differ in winding.
Points Square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Takes twips and compares exactly: 130 points must be asked for as 130 * 20 = 2600.
bool HasPoint(const Polygon& p, int x, int y)
{
    for (const Shape& s : p.points)
        if (s.iX1 == x && s.iY1 == y)
            return true;
    return false;
}

} // namespace

TEST(PathShapes, FilledRectangleIsOneClosedPolygon)
{
    ShapesPage p;
    p.Fill({Square(100, 100, 50)});
    const std::vector<Polygon> polygons = p.Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    const Polygon& poly = polygons[0];
    ASSERT_EQ(poly.points.size(), 5u) << "four corners and the closing point";
    // The page corners times 20 twips: 100 becomes 2000 and 150 becomes 3000.
    const int corners[4][2] = {{2000, 2000}, {3000, 2000}, {3000, 3000}, {2000, 3000}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(poly.points[k].iX1, corners[k][0]);
        EXPECT_EQ(poly.points[k].iY1, corners[k][1]);
    }
    EXPECT_EQ(poly.points[4].iX1, 2000);
    // The closing point repeats the first corner and carries iType 3, which marks the end of the
    // polygon.
    EXPECT_EQ(poly.points[4].iType, 3);
    EXPECT_EQ(poly.header.iZOrder, 3);
    // 0xFF112233 comes out without its top byte and with the other three in reverse order.
    EXPECT_EQ(poly.points[0].uColor, 0x332211u);
    // The top edge in twips, 100 * 20.
    EXPECT_EQ(p.page.TopmostShapePos, 2000);
}

TEST(PathShapes, StrokesBecomeSegments)
{
    struct Case {
        const char* name;
        bool closed;
        std::size_t segments;
    };
    // Three points make two lines; closing adds a third from the last point back to the first.
    const Case cases[] = {{"open", false, 2}, {"closed with h", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapesPage p;
        p.Stroke({{{100, 100}, {200, 100}, {200, 150}}}, c.closed, 8);
        const std::vector<Shape> segments = p.Segments();
        ASSERT_EQ(segments.size(), c.segments);
        EXPECT_EQ(segments[0].iX1, 2000);
        EXPECT_EQ(segments[0].iX2, 4000);
        EXPECT_EQ(segments[0].iY1, 2000);
        EXPECT_EQ(segments[0].iY2, 2000);
        // One point of line width is 12700 units.
        EXPECT_EQ(segments[0].iWidth, 12700);
        EXPECT_EQ(segments[0].iZOrder, 8);
        if (c.closed) {
            // The closing line runs from (200, 150) to (100, 100), thus from 4000, 3000 to 2000,
            // 2000.
            EXPECT_EQ(segments[2].iX1, 4000);
            EXPECT_EQ(segments[2].iY1, 3000);
            EXPECT_EQ(segments[2].iX2, 2000);
            EXPECT_EQ(segments[2].iY2, 2000);
        }
    }
}

TEST(PathShapes, SegmentWidthsUnderTheMatrix)
{
    ShapesPage p;
    // Doubles x only, so the width of a line depends on its direction. A vertical line is thick
    // along x: 0.5 * 2 = 1 point, 12700. A horizontal one is thick along y: 0.5 * 1 gives 6350.
    p.input.matrix = agg::trans_affine(2, 0, 0, 1, 0, 0);
    p.input.lineWidth = 0.5;
    p.Stroke({{{100, 100}, {100, 200}, {200, 200}}}, false);
    const std::vector<Shape> segments = p.Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].iWidth, 12700) << "vertical";
    EXPECT_EQ(segments[1].iWidth, 6350) << "horizontal";
    // The polygon width of a fill is the scaled line width.
    p.Fill({Square(300, 300, 50)});
    ASSERT_EQ(p.Polygons().size(), 1u);
    // A fill has no direction, so both scales enter by their geometric mean: 0.5 * sqrt(2 * 1) =
    // 0.7071 points, times 12700 is 8980.
    EXPECT_EQ(p.Polygons()[0].header.iWidth, 8980);

    const agg::trans_affine identity;
    struct Case {
        PointF a, b;
        double width;
        int expected;
    };
    // Width 3 gives (3 + 0.5) * 12700 = 44450, while exactly 2 gets no addition. Two equal end
    // points have no direction to measure across, and the answer is -1.
    const Case cases[] = {
        {{0, 0}, {0, 10}, 3, 44450}, // beyond 2 points half a point more
        {{0, 0}, {0, 10}, 2, 25400},
        {{0, 0}, {0, 10}, 1, 12700},
        {{5, 5}, {5, 5}, 1, -1},
    };
    // The same end points serve as both pairs, since the identity matrix moves none of them.
    for (const Case& c : cases)
        EXPECT_EQ(iSegmentWidthTransformed(c.a, c.b, c.a, c.b, identity, c.width, 0.01), c.expected) << c.width;
}

TEST(PathShapes, StrokesAreClippedToTheClipPath)
{
    struct Case {
        const char* name;
        std::vector<Points> clip;
        bool useClippingPath;
        // Expected x range of the one segment, in twips.
        int x1, x2;
    };
    // The stroke runs from x 10 to 150, 200 to 3000 twips. A clip edge at 100 cuts it to 2000;
    // with clipping off it keeps its full length. The last row expects the small box at the corner
    // to leave the stroke whole as well.
    const Case cases[] = {
        {"rectangular clip", {Square(0, 0, 100)}, true, 200, 2000},
        {"closed contour", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}}, true, 200, 2000},
        {"clipping off", {Square(0, 0, 100)}, false, 200, 3000},
        // Two subpaths: the clip rectangle, tested piece by piece.
        {"clip of two subpaths", {Square(0, 0, 100), Square(30, 30, 10)}, true, 200, 2000},
        {"clip box near the page corner", {Square(0, 0, 20)}, true, 200, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapesPage p;
        p.doc.ConvOptions.SetUseClippingPath(c.useClippingPath);
        p.Clip(c.clip);
        p.Stroke({{{10, 10}, {150, 10}}}, false);
        const std::vector<Shape> segments = p.Segments();
        ASSERT_EQ(segments.size(), 1u);
        // Smaller and larger end are compared, so the direction in which the segment is written
        // does not matter.
        EXPECT_EQ(std::min(segments[0].iX1, segments[0].iX2), c.x1);
        EXPECT_EQ(std::max(segments[0].iX1, segments[0].iX2), c.x2);
    }
    // Wholly outside the clip: nothing.
    ShapesPage q;
    q.Clip({Square(0, 0, 100)});
    q.Stroke({{{200, 200}, {300, 200}}}, false);
    EXPECT_TRUE(q.page.Shapes->empty());
}

TEST(PathShapes, OutlinesWithHoles)
{
    // A square with a square hole: one polygon bridged at the nearest points.
    ShapesPage p;
    // Both squares go round the same way, so the inner one must be recognised as a hole by lying
    // inside the other.
    p.Fill({Square(100, 100, 100), Square(130, 130, 20)});
    std::vector<Polygon> polygons = p.Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    // Outline 4 + hole 4 once around and back + the bridge point again.
    EXPECT_EQ(polygons[0].points.size(), 4u + 5u + 1u + 1u);
    // The bridge joins the hole corner (130, 130) to the outline corner nearest to it, (100, 100);
    // both must survive in the joined polygon.
    EXPECT_TRUE(HasPoint(polygons[0], 2600, 2600));
    EXPECT_TRUE(HasPoint(polygons[0], 2000, 2000));

    // Side by side: two polygons.
    ShapesPage q;
    q.Fill({Square(100, 100, 50), Square(200, 100, 50)});
    EXPECT_EQ(q.Polygons().size(), 2u);

    // The hole written first still joins its outline.
    ShapesPage r;
    r.Fill({Square(130, 130, 20), Square(100, 100, 100)});
    ASSERT_EQ(r.Polygons().size(), 1u);

    // Five holes in a four-point outline: projection points on its edges.
    ShapesPage s;
    // More holes than outline corners, so the corners alone cannot give each hole its own bridge.
    // The holes lie 5 points below the top edge, at x 110, 148, 186, 224 and 262.
    std::vector<Points> five{Square(100, 100, 200)};
    for (int k = 0; k < 5; ++k)
        five.push_back(Square(110 + k * 38, 105, 10));
    s.Fill(five);
    polygons = s.Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    // Counts points on an edge of the outline, 2000 or 6000 twips, other than its corners. No hole
    // has a coordinate on those lines, so what is counted comes from the bridges.
    int onEdges = 0;
    for (const Shape& pt : polygons[0].points) {
        const bool corner = (pt.iX1 == 2000 || pt.iX1 == 6000) && (pt.iY1 == 2000 || pt.iY1 == 6000);
        const bool onEdge = pt.iX1 == 2000 || pt.iX1 == 6000 || pt.iY1 == 2000 || pt.iY1 == 6000;
        if (onEdge && !corner)
            ++onEdges;
    }
    EXPECT_GE(onEdges, 5) << "each hole hangs on a projection of its own";

    // Three holes: the bridges start at the corners.
    ShapesPage t;
    // Fewer holes than corners: no extra points are needed, and any point found on the outline
    // must be one of its four corners.
    std::vector<Points> three{Square(100, 100, 200)};
    for (int k = 0; k < 3; ++k)
        three.push_back(Square(110 + k * 80, 150, 10));
    t.Fill(three);
    polygons = t.Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    for (const Shape& pt : polygons[0].points) {
        const bool corner = (pt.iX1 == 2000 || pt.iX1 == 6000) && (pt.iY1 == 2000 || pt.iY1 == 6000);
        const bool outline = pt.iX1 == 2000 || pt.iX1 == 6000 || pt.iY1 == 2000 || pt.iY1 == 6000;
        EXPECT_TRUE(corner || !outline) << pt.iX1 << "," << pt.iY1;
    }
}

TEST(PathShapes, ZOrderBlocks)
{
    struct Case {
        const char* name;
        Points points;
        int zOrder;
        bool block;
    };
    // Each row after the first changes what keeps the square from being a block: a height of 5,
    // z-order 0, or a shape that is no rectangle.
    const Case cases[] = {
        {"square of 100", Square(100, 100, 100), 4, true},
        {"bar 100 x 5", {{100, 100}, {200, 100}, {200, 105}, {100, 105}}, 4, false},
        {"z-order 0", Square(100, 100, 100), 0, false},
        {"triangle", {{100, 100}, {200, 100}, {100, 200}, {100, 100}}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapesPage p;
        PathCall call;
        call.fill = true;
        call.zOrderPass = true;
        call.zOrder = c.zOrder;
        p.Run({c.points}, true, call);
        ASSERT_EQ(p.page.PathShapes->size(), c.block ? 1u : 0u);
        EXPECT_EQ(p.page.PathOutlines.size(), c.block ? 1u : 0u);
        // The z-order pass only collects blocks; the drawing lists must stay empty even for a fill
        // that is accepted.
        EXPECT_TRUE(p.page.Shapes->empty());
        EXPECT_TRUE(p.page.BlockShapes->empty());
        if (c.block) {
            const Shape& b = p.page.PathShapes->front();
            // Blocks are kept in points, not in twips as the drawn shapes are: 100 stays 100.
            EXPECT_EQ(b.iX1, 100);
            EXPECT_EQ(b.iX2, 200);
            EXPECT_EQ(b.iY1, 100);
            EXPECT_EQ(b.iY2, 200);
            // With a single block the first and last z-order are the same.
            EXPECT_EQ(p.page.PathZOrderFirst, c.zOrder);
            EXPECT_EQ(p.page.PathZOrderLast, c.zOrder);
        }
    }
    // A stroke in the z-order pass does nothing.
    ShapesPage s;
    PathCall stroke;
    stroke.zOrderPass = true;
    stroke.zOrder = 4;
    // The same square that makes a block as a fill, so only the missing fill flag can account for
    // the empty result.
    s.Run({Square(100, 100, 100)}, true, stroke);
    EXPECT_TRUE(s.page.PathShapes->empty());
}

TEST(PathShapes, SurveyCountsAndBackgroundNeeds)
{
    // Ten points on a circle of radius 100 about (300, 300), so the drawing reaches from about 200
    // to 400.
    Points decagon;
    for (int k = 0; k < 10; ++k)
        decagon.push_back({300 + 100 * std::cos(k * 0.6283), 300 + 100 * std::sin(k * 0.6283)});

    // A fill counted by the survey call of the fill step counts twice, a
    // stroke once.
    ShapesPage p;
    PathCall fill;
    // Sets both count flags, where the stroke below sets only countVectorPoints: ten points give
    // 20 here and 10 there. The table further down uses this same call.
    fill.fill = fill.survey = fill.countPoints = fill.countVectorPoints = true;
    p.Run({decagon}, true, fill);
    EXPECT_EQ(p.page.PathPointCount, 20);
    EXPECT_FALSE(p.page.NeedsBackgroundImage);
    EXPECT_GE(p.page.DrawingRight, 400);
    EXPECT_LE(p.page.DrawingLeft, 200);
    EXPECT_EQ(p.page.ImageRects.size(), 1u);
    ShapesPage q;
    PathCall stroke;
    stroke.survey = stroke.countVectorPoints = true;
    q.Run({decagon}, true, stroke);
    EXPECT_EQ(q.page.PathPointCount, 10);
    // A survey measures the path without drawing it.
    EXPECT_TRUE(q.page.Shapes->empty());

    struct Case {
        const char* name;
        std::vector<Points> subpaths;
        bool needs;
    };
    // The bow tie crosses itself at (150, 150). Two squares inside the first are still accepted
    // and a third is not; a later subpath around an earlier one is enough by itself. Four squares
    // side by side show that the number of subpaths alone does not matter.
    const Case cases[] = {
        {"square", {Square(100, 100, 100)}, false},
        {"self-crossing", {{{100, 100}, {200, 200}, {200, 100}, {100, 200}}}, true},
        {"two nested", {Square(100, 100, 200), Square(110, 110, 20), Square(150, 150, 20)}, false},
        {"three nested",
         {Square(100, 100, 200), Square(110, 110, 20), Square(150, 150, 20), Square(200, 200, 20)},
         true},
        {"enclosing", {Square(100, 100, 20), Square(50, 50, 200)}, true},
        {"side by side",
         {Square(100, 100, 20), Square(200, 100, 20), Square(300, 100, 20), Square(400, 100, 20)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each row, so that a flag raised by one row cannot reach the next.
        ShapesPage r;
        r.Run(c.subpaths, true, fill);
        EXPECT_EQ(r.page.NeedsBackgroundImage, c.needs);
    }
}

TEST(PathShapes, PathOnATakenOverLine)
{
    ShapesPage p;
    // The table has 1000 entries but the count below puts only the first in use: a line from x 100
    // to 200 at y 300, with source 12.
    p.page.VGHorSegments.assign(1000, VGHorLine());
    p.page.VGHorSegments[0].X1 = 100;
    p.page.VGHorSegments[0].X2 = 200;
    p.page.VGHorSegments[0].Y = 300;
    p.page.VGHorSegments[0].Source = 12;
    p.page.VGHorSegmentCount = 1;
    // Half a point off in y still counts as on the line; the row "beside it", 10 points off, does
    // not.
    const Points line{{101, 300}, {199, 300.5}};
    EXPECT_FALSE(PointsOnTakenLine(p.page, line, 1, false)) << "no z-order table";
    // The 12 matches the Source of the line; without such an entry the line is not taken.
    p.page.ZOrderTable.push_back({12, -1, -1});
    struct Case {
        const char* name;
        Points points;
        int subpaths;
        bool useFilledRect;
        bool expected;
    };
    // Without useFilledRect five points are refused although all lie on the line. The last row
    // fails because x 210 is past the end at 200.
    const Case cases[] = {
        {"two points on it", line, 1, false, true},
        {"each point on it", line, 1, true, true},
        {"five points on it", {{101, 300}, {120, 300}, {140, 300}, {160, 300}, {199, 300}}, 1, false, false},
        {"two subpaths", line, 2, false, false},
        {"beside it", {{101, 310}, {199, 310}}, 1, false, false},
        {"beyond its end", {{101, 300}, {210, 300}}, 1, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsOnTakenLine(p.page, c.points, c.subpaths, c.useFilledRect), c.expected) << c.name;
    p.page.ZOrderTable[0].iZOrder = 13;
    EXPECT_FALSE(PointsOnTakenLine(p.page, line, 1, false)) << "another operator's line";
}

TEST(PathShapes, HostileOutlineWithManyPointsAndHolesEnds)
{
    // One outline of 100,000 points with 1,000 holes. The outline is a star:
    // points of a circle this fine would be merged away.
    {
        ShapesPage p;
        std::vector<Points> subpaths(1);
        for (int k = 0; k < 100000; ++k) {
            // The radius alternates between 250 and 300, so neighbouring points lie about 50 apart
            // and the star still fits on the page.
            const double a = k * 2 * 3.14159265358979 / 100000, r = k % 2 ? 300 : 250;
            subpaths[0].push_back({306 + r * std::cos(a), 396 + r * std::sin(a)});
        }
        // Rows of 40 squares, 3 wide and spaced 7 by 11, so none touch. The farthest corner is
        // about 206 from the centre, inside the inner radius of 250, which makes every square a
        // true hole.
        for (int k = 0; k < 1000; ++k)
            subpaths.push_back(Square(160 + (k % 40) * 7, 250 + (k / 40) * 11, 3));
        p.Fill(subpaths);
        // Only some output is required; what matters is that the call returns at all.
        EXPECT_FALSE(p.page.Shapes->empty());
    }
}

TEST(PathShapes, HostileNestingEnds)
{
    // 10,000 nested squares.
    {
        ShapesPage p;
        std::vector<Points> subpaths;
        // Each square is 0.02 further in on every side, from 600 wide down to about 200. That step
        // is 0.4 twips, so many neighbours round to the same coordinates.
        for (int k = 0; k < 10000; ++k)
            subpaths.push_back(Square(6 + k * 0.02, 6 + k * 0.02, 600 - k * 0.04));
        p.Fill(subpaths);
        EXPECT_FALSE(p.page.Shapes->empty());
        // The survey of a subpath beyond the pairwise bound asks for the
        // background picture.
        ShapesPage q;
        // A plain circle with no crossing and no second subpath, so only its 5000 points can raise
        // the flag.
        Points big;
        for (int k = 0; k < 5000; ++k) {
            const double a = k * 2 * 3.14159265358979 / 5000;
            big.push_back({306 + 200 * std::cos(a), 396 + 200 * std::sin(a)});
        }
        PathCall survey;
        survey.fill = survey.survey = true;
        q.Run({big}, true, survey);
        EXPECT_TRUE(q.page.NeedsBackgroundImage);
    }
}

TEST(PathShapes, PolygonIndexAnswersAsPointInsidePath)
{
    // A star of 300 vertices, and points in and around it: random ones, its
    // vertices, points near them and on its edges.
    Points star;
    // Tips at radius 100 and notches at 60 give many narrow spikes, where a wrong choice of edges
    // would show.
    for (int k = 0; k < 300; ++k) {
        const double a = k * 2 * 3.14159265358979 / 300, r = k % 2 ? 100 : 60;
        star.push_back({300 + r * std::cos(a), 300 + r * std::sin(a)});
    }
    Points probes;
    // A fixed seed gives the same probes on each run, so a mismatch can be repeated.
    unsigned seed = 7;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition. The low 8 bits, the least random of such a
        // generator, are shifted out, and the result lies from 0 up to 0.99999.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000 / 100000.0;
    };
    // Covers 180 to 420 each way, 20 beyond the tips of the star. Braces evaluate from left to
    // right, so x takes the first number and y the second.
    for (int k = 0; k < 3000; ++k)
        probes.push_back({180 + 240 * next(), 180 + 240 * next()});
    // An odd step visits tips and notches in turn. The shifted point is about 0.007 from its
    // vertex, within the smaller tolerance of 0.01.
    for (std::size_t k = 0; k < star.size(); k += 7) {
        const PointF& a = star[k];
        const PointF& b = star[(k + 1) % star.size()];
        probes.push_back(a);
        probes.push_back({a.x + 0.005, a.y - 0.005});
        probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    probes.push_back({1000, 300});
    probes.push_back({300, -50});
    // The smaller tolerance affects only points practically on an edge; 2.0 is wide against tips
    // about 4.2 apart and nearly fills the gaps between them.
    for (const double tol : {0.01, 2.0}) {
        const Corvanta::VUD::PDF::PolygonIndex index(star.data(), static_cast<int>(star.size()), tol);
        int mismatches = 0, inside = 0;
        for (const PointF& p : probes) {
            // The direct test is the reference. Its exact return value is compared, not just
            // whether it is zero.
            const int expected = PointInsidePath(p, star.data(), static_cast<int>(star.size()), tol, true);
            inside += expected != 0;
            // The count rises only on a mismatch, and the first four are printed; the rest are
            // still counted for the check below.
            if (index.Inside(p) != expected && ++mismatches < 5)
                ADD_FAILURE() << p.x << "," << p.y << " tol " << tol << ": " << index.Inside(p) << " vs " << expected;
        }
        EXPECT_EQ(mismatches, 0);
        // Guards against agreement on outside points alone. The star covers about a third of the
        // probed square, so roughly 1000 of the 3000 random probes should fall inside.
        EXPECT_GT(inside, 300) << "the probes reach inside";
    }
}
