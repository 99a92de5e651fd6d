// The current path of the PDF interpreter (construction operators on the path
// storage), the outline-to-shape records and the small geometry helpers.

#include "converter/Page.h"
#include "converter/input/PDF/DrawPath.h"

#include "PageModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::VUD;
using namespace Corvanta::VUD::PDF;

namespace {

// A stored vertex with its whole command word, flags included, so comparing cmd also checks the
// close flag.
struct V {
    unsigned cmd;
    double x, y;
};

// Reads the vertices by index instead of through rewind and the sequential vertex call, so it
// works on a const path and leaves no iteration state behind. Close commands are returned as
// entries too, with whatever coordinates are stored with them.
std::vector<V> Vertices(const agg::path_storage& path)
{
    std::vector<V> out;
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        V v{};
        v.cmd = path.vertex(i, &v.x, &v.y);
        out.push_back(v);
    }
    return out;
}

constexpr unsigned kMove = agg::path_cmd_move_to;
constexpr unsigned kLine = agg::path_cmd_line_to;
// A close is an end-poly command with the close flag set; an end-poly without the flag would not
// compare equal. The expected lists give it the coordinates (0, 0), which are stored with the
// command and are not a point of the outline.
constexpr unsigned kClose = agg::path_cmd_end_poly | agg::path_flags_close;

// The size is asserted before the loop because the loop indexes both lists. A failed assertion
// returns from this helper only, so the calling test goes on; `what` therefore goes into each
// message to tell the cases apart.
void ExpectPath(const agg::path_storage& path, const std::vector<V>& expected, const char* what)
{
    const std::vector<V> got = Vertices(path);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].cmd, expected[i].cmd) << what << " vertex " << i;
        EXPECT_DOUBLE_EQ(got[i].x, expected[i].x) << what << " vertex " << i;
        EXPECT_DOUBLE_EQ(got[i].y, expected[i].y) << what << " vertex " << i;
    }
}

// A page of a small conversion document, for its shape list.
class ShapePage {
public:
    // The document is built with one page size, and both operators below reach that same page. The
    // object must outlive any Page reference taken from it, since it owns the document.
    ShapePage() : m_Document({{612, 792, 0}}) {}
    operator Page&() { return m_Document.PageAt(1); }
    Page* operator->() { return &m_Document.PageAt(1); }

private:
    PageModelTest::TestDocument m_Document;
};

} // namespace

// Each case builds a path from nothing and compares the complete vertex list, so an extra or
// missing command fails as well as a wrong coordinate.
TEST(PDFPathConstruction, OperatorsAppendTheExpectedVertices)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough since the lambdas capture nothing; all their input is
        // the path they are given.
        void (*build)(agg::path_storage&);
        std::vector<V> expected;
    };
    // The rectangle corners are worked out from signed sizes without reordering: for 10, 20, 30,
    // -15 the far corner is (10 + 30, 20 - 15) = (40, 5), and the path still starts at (10, 20).
    const Case cases[] = {
        {"re with a negative height keeps the operands' order",
         [](agg::path_storage& p) { PathRectangle(p, 10, 20, 30, -15); },
         {{kMove, 10, 20}, {kLine, 40, 20}, {kLine, 40, 5}, {kLine, 10, 5}, {kClose, 0, 0}}},
        {"re with a negative width",
         [](agg::path_storage& p) { PathRectangle(p, 10, 20, -5, 5); },
         {{kMove, 10, 20}, {kLine, 5, 20}, {kLine, 5, 25}, {kLine, 10, 25}, {kClose, 0, 0}}},
        {"h on an empty path adds nothing", [](agg::path_storage& p) { PathClose(p); }, {}},
        {"h twice closes once",
         [](agg::path_storage& p) {
             PathMoveTo(p, 1, 2);
             PathLineTo(p, 3, 4);
             PathClose(p);
             // The last command is already a close here, so nothing is appended and the path keeps
             // its three entries.
             PathClose(p);
         },
         {{kMove, 1, 2}, {kLine, 3, 4}, {kClose, 0, 0}}},
        {"l after h starts a new subpath at the closed one's first point",
         [](agg::path_storage& p) {
             PathMoveTo(p, 1, 2);
             PathLineTo(p, 3, 4);
             PathClose(p);
             // With a close as the last command, this call appends two entries, a move-to (1, 2)
             // and the line. The next line-to finds an open subpath and appends only itself.
             PathLineTo(p, 5, 6);
             PathLineTo(p, 7, 8);
             PathClose(p);
             // The second subpath also began at (1, 2), so closing it leads back there and this
             // line starts from (1, 2) once more, not from (7, 8).
             PathLineTo(p, 9, 9);
         },
         {{kMove, 1, 2},
          {kLine, 3, 4},
          {kClose, 0, 0},
          {kMove, 1, 2},
          {kLine, 5, 6},
          {kLine, 7, 8},
          {kClose, 0, 0},
          {kMove, 1, 2},
          {kLine, 9, 9}}},
        {"h after re adds nothing",
         [](agg::path_storage& p) {
             PathRectangle(p, 0, 0, 1, 1);
             // The rectangle operator ends with its own close, so this is the same situation as
             // closing twice.
             PathClose(p);
         },
         {{kMove, 0, 0}, {kLine, 1, 0}, {kLine, 1, 1}, {kLine, 0, 1}, {kClose, 0, 0}}},
    };
    for (const Case& c : cases) {
        agg::path_storage path;
        c.build(path);
        ExpectPath(path, c.expected, c.what);
    }
}

TEST(PDFPathConstruction, CurveStartPoint)
{
    // A curve after a vertex adds no second start point.
    agg::path_storage straight;
    PathMoveTo(straight, 0, 0);
    // The first control point equals the start and all points lie on the x axis, so a repeated
    // start would show up as a second vertex with x = 0.
    PathCurveTo(straight, 0, 0, 10, 0, 10, 0);
    std::vector<V> s = Vertices(straight);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0].cmd, kMove);
    EXPECT_TRUE(s[1].cmd == kLine && s[1].x > 0.0);

    // c first in a path starts at (0, 0) with a move-to.
    agg::path_storage first;
    PathCurveTo(first, 0, 50, 50, 50, 50, 0);
    std::vector<V> v = Vertices(first);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v.front().cmd, kMove);
    EXPECT_DOUBLE_EQ(v.front().x, 0.0);
    EXPECT_DOUBLE_EQ(v.front().y, 0.0);
    EXPECT_DOUBLE_EQ(v.back().x, 50.0);
    EXPECT_DOUBLE_EQ(v.back().y, 0.0);
    // Curves are stored already flattened: everything after the move-to is a line-to, with no
    // curve commands left in the path.
    for (std::size_t i = 1; i < v.size(); ++i)
        EXPECT_EQ(v[i].cmd, kLine);

    // A curve right after h starts a new subpath at the closed subpath's first
    // point, never at the (0, 0) stored with the close command.
    agg::path_storage afterClose;
    PathMoveTo(afterClose, 100, 200);
    PathLineTo(afterClose, 150, 200);
    PathClose(afterClose);
    // All control points have y between 200 and 300, and a Bezier curve stays within the hull of
    // its control points. Any vertex below 200 can thus only come from a wrong start point.
    PathCurveTo(afterClose, 100, 250, 150, 250, 150, 300);
    v = Vertices(afterClose);
    // Move, line and close of the first subpath, then the new move and at least one flattened
    // segment.
    ASSERT_GE(v.size(), 5u);
    EXPECT_EQ(v[2].cmd, kClose);
    EXPECT_EQ(v[3].cmd, kMove);
    EXPECT_DOUBLE_EQ(v[3].x, 100.0);
    EXPECT_DOUBLE_EQ(v[3].y, 200.0);
    for (const V& p : v) {
        // The close entry is skipped because its stored y is 0 and would fail the check without
        // being a point.
        if (agg::is_vertex(p.cmd)) {
            EXPECT_GE(p.y, 200.0) << "a vertex runs off towards the origin";
        }
    }
    EXPECT_DOUBLE_EQ(PathCurrentPoint(afterClose).x, 150.0);
    EXPECT_DOUBLE_EQ(PathCurrentPoint(afterClose).y, 300.0);

    // The second of two closed subpaths is the one a curve continues from.
    agg::path_storage two;
    PathRectangle(two, 0, 0, 10, 10);
    PathRectangle(two, 20, 30, 10, 10);
    // The current point after a close is the first point of the subpath just closed, neither the
    // last corner (20, 40) nor the (0, 0) of the close entry. An empty path reports x = 0, in line
    // with the curve that came first in its path above.
    EXPECT_DOUBLE_EQ(PathCurrentPoint(two).x, 20.0);
    EXPECT_DOUBLE_EQ(PathCurrentPoint(two).y, 30.0);
    EXPECT_DOUBLE_EQ(PathCurrentPoint(agg::path_storage()).x, 0.0);
}

// v takes the current point (10, 10) as its first control point, and y uses the end point (90, 90)
// as its second. Each is compared with the full six-operand curve written out that way, vertex by
// vertex.
TEST(PDFPathConstruction, VAndYAreCurvesWithOneControlPointShared)
{
    agg::path_storage v, cForV, y, cForY;
    PathMoveTo(v, 10, 10);
    PathCurveToV(v, 80, 20, 90, 90);
    PathMoveTo(cForV, 10, 10);
    PathCurveTo(cForV, 10, 10, 80, 20, 90, 90);
    PathMoveTo(y, 10, 10);
    PathCurveToY(y, 20, 80, 90, 90);
    PathMoveTo(cForY, 10, 10);
    PathCurveTo(cForY, 20, 80, 90, 90, 90, 90);
    const std::vector<V> a = Vertices(cForV);
    const std::vector<V> b = Vertices(cForY);
    // More than three vertices show that the curve was really subdivided, and make the [1]
    // accesses at the end valid.
    ASSERT_GT(a.size(), 3u);
    ExpectPath(v, a, "v");
    ExpectPath(y, b, "y");
    // The two differ: the shared control point is not the same one.
    EXPECT_NE(Vertices(v).size() == b.size() && Vertices(v)[1].x == b[1].x && Vertices(v)[1].y == b[1].y, true);
}

TEST(PDFPathConstruction, CurveFlatteningStaysCloseToTheCurve)
{
    // A quarter circle of radius 100 as a Bezier curve: the polyline's
    // vertices and segment midpoints stay within the flattening tolerance
    // (0.5 / 1.5 units) plus the Bezier's own deviation from the circle (0.03).
    const double k = 0.5522847498 * 100.0;
    agg::path_storage path;
    PathMoveTo(path, 100, 0);
    PathCurveTo(path, 100, k, k, 100, 0, 100);
    const std::vector<V> v = Vertices(path);
    ASSERT_GT(v.size(), 6u);
    // The upper limit catches a subdivision that is far too fine, which the distance checks below
    // would accept.
    ASSERT_LT(v.size(), 200u);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // 0.5 / 1.5 + 0.03 is about 0.363, rounded up to 0.37.
        EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 100.0, 0.37) << i;
        if (i > 0) {
            // Vertices can lie on the curve however few there are; the midpoint of a chord is
            // where a coarse flattening strays furthest, so it is measured as well.
            const double mx = (v[i].x + v[i - 1].x) / 2, my = (v[i].y + v[i - 1].y) / 2;
            EXPECT_NEAR(std::hypot(mx, my), 100.0, 0.37) << i;
        }
    }
}

TEST(PDFPathConstruction, HostileCurvesStayBounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double c[6];
        // Vertices allowed after the move-to. A limit of 2 accepts at most three entries in all,
        // so a curve with unusable operands must not be subdivided at length. 1e200 is finite, but
        // its square overflows a double.
        std::size_t maxVertices;
    } cases[] = {
        {"infinite control point", {inf, 0, 0, 10, 10, 10}, 2},
        {"not-a-number end point", {0, 10, 10, 10, nan, 0}, 2},
        {"overflowing squares", {1e200, -1e200, -1e200, 1e200, 1e200, 1e200}, 2},
        {"beyond the coordinate limit", {0, 2e12, 1, 1, 5, 5}, 2},
        {"huge but flattened", {0, 1e12, 1e12, 1e12, 1e12, 0}, 20000},
    };
    for (const Case& c : cases) {
        agg::path_storage path;
        PathMoveTo(path, 0, 0);
        PathCurveTo(path, c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5]);
        const std::vector<V> v = Vertices(path);
        EXPECT_LE(v.size(), c.maxVertices + 1) << c.what;
        ASSERT_GE(v.size(), 2u) << c.what;
        // A NaN never compares equal, so the end point is checked only when it is finite. The
        // comparison is exact: even a curve that is cut short must end on its own x, such as 10
        // for the infinite control point.
        if (std::isfinite(c.c[4])) {
            EXPECT_EQ(v.back().x, c.c[4]) << c.what;
        }
    }
}

TEST(PDFPathConstruction, ClearEmptiesSmallAndLargePaths)
{
    for (const int vertices : {5, 100000}) {
        agg::path_storage path;
        for (int i = 0; i < vertices; ++i)
            PathLineTo(path, i, i);
        // Clearing must leave a usable path for both sizes: the move-to and the five entries of
        // the rectangle below then make exactly six, with the first one at index 0.
        PathClear(path);
        EXPECT_EQ(path.total_vertices(), 0u) << vertices;
        PathMoveTo(path, 1, 1);
        PathRectangle(path, 0, 0, 1, 1);
        EXPECT_EQ(path.total_vertices(), 6u) << vertices;
        // Starting from -1 shows that vertex() really wrote the coordinates.
        double x = -1, y = -1;
        EXPECT_EQ(path.vertex(0, &x, &y), unsigned(agg::path_cmd_move_to)) << vertices;
        EXPECT_EQ(x, 1.0) << vertices;
    }
}

namespace {

// Copies the page's shapes from front to back, which is newest first. A page whose list is null
// gives an empty vector, so callers need no check of their own.
std::vector<Shape> ShapesInOrder(Page& page)
{
    return page.Shapes ? std::vector<Shape>(page.Shapes->begin(), page.Shapes->end()) : std::vector<Shape>();
}

} // namespace

TEST(PDFShapeToSHAP, ClosedOutlineWithoutFlags)
{
    ShapePage page;
    // Points in points; 20 twips each.
    PointF pts[] = {{1, 2}, {11, 2}, {11, 12}, {1, 12}};
    // Closing the outline repeats its first point, so four points give five point records, and the
    // header makes six.
    ShapeToSHAP(page, false, pts, 4, 7, 12700, 0xFF112233u, true, nullptr);
    const std::vector<Shape> s = ShapesInOrder(page);
    // Newest first: type 3 at the first point, then the last point, ..., the
    // first point, the header.
    ASSERT_EQ(s.size(), 6u);
    // The header is added first and each later record goes in front of it, so it ends up last. It
    // holds the bounding box in twips: x from 1 * 20 to 11 * 20, y from 2 * 20 to 12 * 20.
    const Shape& h = s.back();
    EXPECT_EQ(h.iType, 1);
    EXPECT_EQ(h.iX1, 20);
    EXPECT_EQ(h.iX2, 220);
    EXPECT_EQ(h.iY1, 40);
    EXPECT_EQ(h.iY2, 240);
    EXPECT_EQ(h.uColor, 5u) << "n + 1 point records";
    EXPECT_EQ(h.iZOrder, 7);
    EXPECT_EQ(h.iWidth, 12700);
    const struct {
        int x, y, type;
    } expected[] = {{20, 40, 3}, {20, 240, 2}, {220, 240, 2}, {220, 40, 2}, {20, 40, 2}};
    // Type 3 marks the final point of the outline, here the repeated first one; the other points
    // have type 2. A point record uses only the first coordinate pair and leaves the second at 0.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s[i].iX1, expected[i].x) << i;
        EXPECT_EQ(s[i].iY1, expected[i].y) << i;
        EXPECT_EQ(s[i].iType, expected[i].type) << i;
        EXPECT_EQ(s[i].iX2, 0);
        EXPECT_EQ(s[i].iY2, 0);
        EXPECT_EQ(s[i].uColor, 0x00332211u) << "red in the lowest byte, no alpha";
        EXPECT_EQ(s[i].iZOrder, 7);
    }
    // The top of the box, 2 points * 20. The cursor checked next rests on the header, not on the
    // newest record.
    EXPECT_EQ(page->TopmostShapePos, 40);
    ASSERT_FALSE(page->ShapeCursor.IsEndOrInvalid());
    EXPECT_EQ((*page->ShapeCursor).iType, 1);
}

TEST(PDFShapeToSHAP, OpenOutlineAndSinglePoint)
{
    ShapePage page;
    PointF line[] = {{0, 0}, {5, 0}, {5, 5}};
    ShapeToSHAP(page, false, line, 3, 1, 0, 0, false, nullptr);
    std::vector<Shape> s = ShapesInOrder(page);
    // No closing record for an open outline: three points and the header. The final point (5, 5)
    // itself gets type 3.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s.back().uColor, 3u);
    EXPECT_EQ(s[0].iType, 3);
    EXPECT_EQ(s[0].iX1, 100);
    EXPECT_EQ(s[0].iY1, 100);

    ShapePage single;
    PointF dot[] = {{3, 4}};
    // A single point is not repeated even though closing is asked for, and it keeps type 2 instead
    // of becoming a final point of type 3.
    ShapeToSHAP(single, false, dot, 1, 1, 0, 0, true, nullptr);
    s = ShapesInOrder(single);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].iType, 2);
    EXPECT_EQ(s[1].iType, 1);

    ShapePage none;
    // With a count of zero not even a header is written, whatever the pointer refers to.
    ShapeToSHAP(none, false, dot, 0, 1, 0, 0, true, nullptr);
    EXPECT_TRUE(ShapesInOrder(none).empty());
    EXPECT_EQ(none->TopmostShapePos, -1);
}

TEST(PDFShapeToSHAP, FlagBytesCloseEachSubpath)
{
    ShapePage page;
    PointF pts[] = {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {6, 6}};
    const unsigned char flags[] = {0, 1, 129, 0, 1, 129};
    // The closed argument is false, yet both subpaths close: the flag 129 (128 + 1) on the third
    // and sixth points adds a record that returns to the first point of that subpath, (0, 0) and
    // then (100, 100) in twips. Only the last record of the whole outline has type 3.
    ShapeToSHAP(page, false, pts, 6, 3, 0, 0, false, flags);
    const std::vector<Shape> s = ShapesInOrder(page);
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s.back().uColor, 8u) << "six points and two closing points";
    // Oldest to newest after the header.
    const struct {
        int x, y, type;
    } expected[] = {{0, 0, 2},     {20, 0, 2},    {20, 20, 2},   {0, 0, 2},
                    {100, 100, 2}, {120, 100, 2}, {120, 120, 2}, {100, 100, 3}};
    for (int i = 0; i < 8; ++i) {
        // The list is newest first with the header at index 8, so index 7 is the first point and
        // index 0 the last closing point.
        const Shape& r = s[7 - i];
        EXPECT_EQ(r.iX1, expected[i].x) << i;
        EXPECT_EQ(r.iY1, expected[i].y) << i;
        EXPECT_EQ(r.iType, expected[i].type) << i;
    }
}

TEST(PDFShapeToSHAP, ThinOutlinesAreWidened)
{
    // The two directions have different limits: a width of 18 twips is kept, while a height of 19
    // grows to 20. Widening moves the right or bottom side and leaves the left and top where they
    // are.
    struct Case {
        const char* what;
        std::vector<PointF> twips; // the outline in twips
        bool cad;
        int left, right, top, bottom;
    } cases[] = {
        {"100 wide, 10 high becomes 20 high", {{0, 0}, {100, 0}, {100, 10}, {0, 10}}, false, 0, 100, 0, 20},
        {"10 wide, 100 high becomes 20 wide", {{0, 0}, {10, 0}, {10, 100}, {0, 100}}, false, 0, 20, 0, 100},
        {"18 wide, 100 high stays", {{0, 0}, {18, 0}, {18, 100}, {0, 100}}, false, 0, 18, 0, 100},
        {"19 high is widened", {{0, 0}, {100, 0}, {100, 19}, {0, 19}}, false, 0, 100, 0, 20},
        {"CAD conversions keep it", {{0, 0}, {100, 0}, {100, 10}, {0, 10}}, true, 0, 100, 0, 10},
        {"three points keep it", {{0, 0}, {100, 0}, {100, 10}}, false, 0, 100, 0, 10},
    };
    for (const Case& c : cases) {
        ShapePage page;
        std::vector<PointF> pts;
        for (const PointF& p : c.twips)
            pts.push_back({p.x / 20.0, p.y / 20.0});
        ShapeToSHAP(page, c.cad, pts.data(), int(pts.size()), 1, 0, 0, true, nullptr);
        const std::vector<Shape> s = ShapesInOrder(page);
        ASSERT_FALSE(s.empty()) << c.what;
        const Shape& h = s.back();
        EXPECT_EQ(h.iX1, c.left) << c.what;
        EXPECT_EQ(h.iX2, c.right) << c.what;
        EXPECT_EQ(h.iY1, c.top) << c.what;
        EXPECT_EQ(h.iY2, c.bottom) << c.what;
        // The point records span the header's box.
        int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        // Stops before the last entry, the header. Widening has to move the point records along
        // with the box, or the drawn outline would no longer match it.
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            minX = std::min(minX, s[i].iX1);
            maxX = std::max(maxX, s[i].iX1);
            minY = std::min(minY, s[i].iY1);
            maxY = std::max(maxY, s[i].iY1);
        }
        EXPECT_EQ(minX, c.left) << c.what;
        EXPECT_EQ(maxX, c.right) << c.what;
        EXPECT_EQ(minY, c.top) << c.what;
        EXPECT_EQ(maxY, c.bottom) << c.what;
    }
}

TEST(PDFShapeToSHAP, SecondOutlineGoesInFrontAndTheCursorStays)
{
    ShapePage page;
    PointF a[] = {{0, 10}, {5, 10}};
    PointF b[] = {{0, 3}, {5, 3}};
    ShapeToSHAP(page, false, a, 2, 1, 0, 0, false, nullptr);
    ShapeToSHAP(page, false, b, 2, 2, 0, 0, false, nullptr);
    // Each outline takes three entries, two points and a header, so 0 to 2 belong to the second
    // and 3 to 5 to the first.
    const std::vector<Shape> s = ShapesInOrder(page);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].iZOrder, 2);
    EXPECT_EQ(s[2].iType, 1);
    EXPECT_EQ(s[2].iZOrder, 2);
    EXPECT_EQ(s[5].iType, 1);
    EXPECT_EQ(s[5].iZOrder, 1);
    ASSERT_FALSE(page->ShapeCursor.IsEndOrInvalid());
    // Adding the second outline does not move the cursor; it still refers to the first outline's
    // header.
    EXPECT_EQ((*page->ShapeCursor).iZOrder, 1);
    EXPECT_EQ((*page->ShapeCursor).iType, 1);
    // The smaller of the two tops: 3 * 20 = 60 against 10 * 20 = 200.
    EXPECT_EQ(page->TopmostShapePos, 60);
}

TEST(PDFShapeToSHAP, CoordinatesOutsideTheIntegerRange)
{
    ShapePage page;
    PointF pts[] = {{1e12, 0}, {0, 0}, {0, 1e12}, {5, 5}};
    ShapeToSHAP(page, false, pts, 4, 1, 0, 0, false, nullptr);
    const std::vector<Shape> s = ShapesInOrder(page);
    ASSERT_FALSE(s.empty());
    // 1e12 points are 2e13 twips, beyond 32 bits. The converted value is the smallest integer, not
    // the largest, so it becomes the left edge although the other x values are 0 and 100.
    EXPECT_EQ(s.back().iX1, std::numeric_limits<std::int32_t>::min());
}

TEST(PDFPathGeometry, NearFoundAndScalarProduct)
{
    const PointF pts[] = {{0, 0}, {10, 0}, {10, 10}};
    const struct {
        PointF p;
        double tolerance;
        int index;
    } cases[] = {{{10.5, 0}, 1.0, 2}, {{10, 9.2}, 1.0, 3}, {{5, 5}, 1.0, 0}, {{1, 0}, 1.0, 0}, {{0.99, 0}, 1.0, 1}};
    // The result is the position counted from 1, with 0 for no match, so it must be reduced by one
    // before indexing. The distance has to be below the tolerance: (1, 0) is exactly 1 from the
    // first point and is not found, (0.99, 0) is.
    for (const auto& c : cases)
        EXPECT_EQ(bNearFound(c.p, pts, 3, c.tolerance), c.index) << c.p.x << "," << c.p.y;
    EXPECT_EQ(bNearFound({0, 0}, pts, 0, 1.0), 0);
    // The vectors run from the second point to the first and from the fourth to the third: (2, 3)
    // and (4, -2), giving 8 - 6 = 2.
    EXPECT_DOUBLE_EQ(dScalProduct({3, 4}, {1, 1}, {5, 0}, {1, 2}), 2 * 4 + 3 * -2);
    EXPECT_DOUBLE_EQ(dScalProduct({1, 0}, {0, 0}, {0, 1}, {0, 0}), 0.0);
}

TEST(PDFPathGeometry, SubPathInsidePath)
{
    const PointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const PointF inside[] = {{1, 1}, {9, 9}, {5, 2}};
    const PointF onEdge[] = {{5, 0}, {10, 5}};
    const PointF oneOut[] = {{1, 1}, {11, 5}};
    // Both point arrays come first, then their counts in the same order. A point on the boundary
    // counts as inside, and one point further out than the tolerance, such as x = 11 against 10,
    // is enough to reject the subpath.
    EXPECT_TRUE(bSubPathInsidePath(inside, square, 3, 4, 0.1));
    EXPECT_TRUE(bSubPathInsidePath(onEdge, square, 2, 4, 0.1));
    EXPECT_FALSE(bSubPathInsidePath(oneOut, square, 2, 4, 0.1));
}

TEST(PDFPathGeometry, FindSegm1Segm2)
{
    // Edge i runs from point i to the next one, and edge 3 closes the outline back to point 0.
    const PointF quad[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    const struct {
        PointF p;
        int e1, e2;
    } cases[] = {
        {{0.5, 0.5}, 3, 0},  // at corner 0: the edges meeting there
        {{99.5, 0.5}, 0, 1}, // at corner 1, found while scanning edge 0
        {{100, 49}, 1, 2},   // at corner 2
        {{0.5, 49.5}, 2, 3}, // at corner 3
        {{50, 0.3}, 0, -7},  // on edge 0 only: e2 unchanged
        {{100, 25}, 1, -7},  // on edge 1
        {{50, 50}, 2, -7},   // on edge 2
        {{0, 25}, 3, -7},    // on edge 3
        {{50, 25}, -7, -7},  // inside, on no edge
    };
    for (const auto& c : cases) {
        // -7 is no edge index, so it shows which outputs were left alone. A caller has to set both
        // before the call, as they are not reset when no edge is near.
        int e1 = -7, e2 = -7;
        FindSegm1Segm2(e1, e2, c.p, quad, 1.0);
        EXPECT_EQ(e1, c.e1) << c.p.x << "," << c.p.y;
        EXPECT_EQ(e2, c.e2) << c.p.x << "," << c.p.y;
    }
}

TEST(PDFPathGeometry, AddRectToSect)
{
    int count = 0;
    std::vector<std::vector<double>> sections;
    std::vector<int> fills;
    std::vector<bool> horizontal;
    // The count and the three vectors are captured by reference and carry over from call to call,
    // so the order of the calls below decides the sections. The vectors start empty and are sized
    // by the function.
    auto add = [&](double x, double y, double w, double h) {
        AddRectToSect(count, 10, x, y, w, h, sections, fills, horizontal);
    };
    add(0, 0, 10, 5);     // section 0
    add(2, 5.5, 10, 5);   // below it, 0.5 apart, overlapping in x: section 0, vertical
    add(12.5, 5.5, 4, 5); // beside the last one, but section 0 is vertical: new section 1
    add(50, 50, 5, 5);    // far away: section 2
    add(55, 50, 5, 5);    // touching section 2 on the right: horizontal
    add(55, 55, 5, 5);    // below the last of section 2, which only extends sideways: section 3
    add(3, 12, 5, 5);     // 1.5 below section 0's last: too far, section 4
    // Seven rectangles in five sections. A section's direction is fixed by its second rectangle,
    // so it is checked only for sections 0 and 2.
    ASSERT_EQ(count, 5);
    EXPECT_EQ(fills[0], 2);
    EXPECT_FALSE(horizontal[0]);
    EXPECT_EQ(fills[1], 1);
    EXPECT_EQ(fills[2], 2);
    EXPECT_TRUE(horizontal[2]);
    EXPECT_EQ(fills[3], 1);
    EXPECT_EQ(fills[4], 1);
    const std::vector<double> s0 = {0, 0, 10, 5, 2, 5.5, 10, 5};
    // A section is a flat list with x, y, width and height for each rectangle. Only the eight
    // values of its two rectangles are compared, as the vector may be longer than its filled part.
    EXPECT_EQ(std::vector<double>(sections[0].begin(), sections[0].begin() + 8), s0);
    EXPECT_EQ(sections[3][0], 55);
    EXPECT_EQ(sections[3][1], 55);
}
