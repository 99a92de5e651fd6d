// The path segment model: conversions, de Casteljau slices and splits,
// painter paths and removal by index.
#include "KWB/Token_Editing/Model/SubpathInfo.h"
#include "KWB/Token_Editing/Model/VectorTokenToolInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

namespace {

// The pointer is dereferenced unchecked, so a caller must first have made sure that the point
// exists.
QPointF P(const PointInfoPtr& point)
{
    return point->GetPosition();
}

// The points go in as node, control, control, node, the order of the constructor. The result is
// the base pointer, so a test that needs SliceBezier has to cast it back to CubicBezierCurve.
LineInfoPtr Curve(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return std::make_shared<CubicBezierCurve>(MakeNode(a), MakeControl(b), MakeControl(c), MakeNode(d));
}

// Each axis is compared on its own, so the tolerance describes a square around the expected point,
// not a circle. A tolerance of 0 demands the exact coordinates.
void ExpectNear(QPointF actual, QPointF expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

// The point of the curve at t, by the Bernstein form (an oracle independent of
// the de Casteljau steps).
QPointF Bernstein(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8; at t = 0 and t = 1
    // the result is p0 and p3.
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

TEST(PathSegmentModelTest, PointsCarryAHandleSquareCentredOnThemThatMovesWithThem)
{
    // The second argument is half the side of the square: 3 around (10, 20) gives the corner (7,
    // 17) and a side of 6.
    NodePoint node(QPointF(10, 20), 3);
    ControlPoint control(QPointF(-1, 0.5), 3);
    EXPECT_FALSE(node.IsControlPoint());
    EXPECT_TRUE(control.IsControlPoint());
    EXPECT_FALSE(node.GetColor().isValid());
    EXPECT_EQ(node.GetSquare(), QRectF(7, 17, 6, 6));
    EXPECT_EQ(control.GetSquare(), QRectF(-4, -2.5, 6, 6));
    const QPainterPath square = node.GetSquarePath();
    EXPECT_EQ(square.elementCount(), 5); // four corners and the close back
    EXPECT_EQ(square.boundingRect(), QRectF(7, 17, 6, 6));
    // The right edge is at 10 + 3 = 13 and the bottom edge at 20 + 3 = 23, so 12.9 and 22.9 are
    // just inside and 13.5 is outside.
    EXPECT_TRUE(square.contains(QPointF(12.9, 22.9)));
    EXPECT_FALSE(square.contains(QPointF(13.5, 20)));
    node.Translate(QPointF(5, -5));
    EXPECT_EQ(node.GetPosition(), QPointF(15, 15));
    EXPECT_EQ(node.GetSquare(), QRectF(12, 12, 6, 6));
    // A point does nothing for a subpath.
    auto subpath = std::make_shared<SubpathInfo>();
    subpath->segments << std::make_shared<StraightLine>(MakeNode({0, 0}), MakeNode({1, 1}));
    // Index 0 exists in this list of one segment, so the index being out of range cannot be why
    // nothing happens.
    node.AddToSubpath(subpath, 0);
    control.RemoveFromSubpath(subpath, 0);
    EXPECT_EQ(subpath->segments.size(), 1);
}

TEST(PathSegmentModelTest, SegmentsHandOutTheirPointsByKind)
{
    const PointInfoPtr a = MakeNode({0, 0}), b = MakeNode({3, 6}), c1 = MakeControl({1, 1}), c2 = MakeControl({2, 2});
    StraightLine line(a, b);
    CubicBezierCurve curve(a, c1, c2, b);
    EXPECT_FALSE(line.IsCubic());
    EXPECT_TRUE(curve.IsCubic());
    EXPECT_EQ(line.GetBeginPoint(), a);
    EXPECT_EQ(line.GetEndPoint(), b);
    EXPECT_TRUE(line.GetControlPoints().isEmpty());
    // The comparison is by pointer, not by position: a segment must hand out the very objects it
    // was given, in drawing order from begin to end.
    EXPECT_EQ(line.GetAllPoints(), (QVector<PointInfoPtr>{a, b}));
    EXPECT_EQ(curve.GetControlPoints(), (QVector<PointInfoPtr>{c1, c2}));
    EXPECT_EQ(curve.GetAllPoints(), (QVector<PointInfoPtr>{a, c1, c2, b}));
    // A straight line ignores control points; a curve takes them.
    line.SetC1Point(c1);
    line.SetC2Point(c2);
    EXPECT_EQ(line.GetAllPoints().size(), 2);
    const PointInfoPtr d = MakeControl({5, 5});
    // The same point goes into both slots, which shows that the setters replace their own slot
    // without looking at the other.
    curve.SetC2Point(d);
    curve.SetC1Point(d);
    EXPECT_EQ(curve.GetControlPoints(), (QVector<PointInfoPtr>{d, d}));
    // The end setter takes the point as it is given; here a control point becomes the end of the
    // line, as its kind is not checked.
    line.SetEndPoint(d);
    EXPECT_EQ(line.GetEndPoint(), d);
    // A curve's subpath hook changes nothing.
    auto subpath = std::make_shared<SubpathInfo>();
    // The list is empty, so 3 lies past its end; the call must still return quietly and insert
    // nothing.
    curve.AddToSubpath(subpath, 3);
    EXPECT_TRUE(subpath->segments.isEmpty());
}

TEST(PathSegmentModelTest, ConversionsKeepTheEndObjectsAndLeaveTheSegmentAsItWas)
{
    auto line = std::make_shared<StraightLine>(MakeNode({0, 0}), MakeNode({3, 6}));
    const LineInfoPtr curve = line->ToLineOrCurve();
    ASSERT_TRUE(curve->IsCubic());
    // The end points are the same objects, not copies. A neighbouring segment that holds the same
    // node therefore stays joined to the converted one.
    EXPECT_EQ(curve->GetBeginPoint(), line->GetBeginPoint());
    EXPECT_EQ(curve->GetEndPoint(), line->GetEndPoint());
    const QVector<PointInfoPtr> controls = curve->GetControlPoints();
    ASSERT_EQ(controls.size(), 2);
    // The new controls lie at one and two thirds of the line, which keeps its shape: (3, 6) / 3 =
    // (1, 2), and twice that is (2, 4).
    EXPECT_EQ(P(controls[0]), QPointF(1, 2));
    EXPECT_EQ(P(controls[1]), QPointF(2, 4));
    EXPECT_TRUE(controls[0]->IsControlPoint());
    EXPECT_EQ(controls[0]->GetSquare(), QRectF(-2, -1, 6, 6));
    EXPECT_EQ(controls[1]->GetSquare(), QRectF(-1, 1, 6, 6));
    EXPECT_TRUE(line->GetControlPoints().isEmpty()); // unchanged
    // The same call works in both directions: on a curve it returns a straight line between the
    // ends and drops the controls, while the curve keeps its own two.
    const LineInfoPtr back = curve->ToLineOrCurve();
    EXPECT_FALSE(back->IsCubic());
    EXPECT_EQ(back->GetBeginPoint(), line->GetBeginPoint());
    EXPECT_EQ(back->GetEndPoint(), line->GetEndPoint());
    EXPECT_EQ(curve->GetControlPoints().size(), 2);
}

TEST(PathSegmentModelTest, SlicesFollowTheCurveFromItsBeginToTheParameter)
{
    const QPointF p0(0, 0), p1(10, 40), p2(60, -20), p3(100, 30);
    auto curve = std::dynamic_pointer_cast<CubicBezierCurve>(Curve(p0, p1, p2, p3));
    // The range ends are included: at 0 the slice shrinks to the begin point, at 1 it covers the
    // whole curve.
    for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(t);
        const LineInfoPtr slice = curve->SliceBezier(t);
        ASSERT_TRUE(slice->IsCubic());
        const QVector<PointInfoPtr> all = slice->GetAllPoints();
        ASSERT_EQ(all.size(), 4);
        EXPECT_NE(all[0], curve->GetBeginPoint()); // new objects, same place
        EXPECT_EQ(P(all[0]), p0);
        ExpectNear(P(all[3]), Bernstein(p0, p1, p2, p3, t), 1e-9, "end at t");
        // The slice at its own parameter s runs through the curve at s·t.
        const QPointF mid = Bernstein(P(all[0]), P(all[1]), P(all[2]), P(all[3]), 0.5);
        // The end point alone would not reveal wrong control points, so an inner point is checked
        // too. For t = 0.25 the middle of the slice must be the curve's point at 0.125.
        ExpectNear(mid, Bernstein(p0, p1, p2, p3, 0.5 * t), 1e-9, "middle of the slice");
        EXPECT_FALSE(all[0]->IsControlPoint());
        EXPECT_TRUE(all[1]->IsControlPoint() && all[2]->IsControlPoint());
        EXPECT_FALSE(all[3]->IsControlPoint());
    }
}

TEST(PathSegmentModelTest, SplitsGiveTwoSegmentsThatMeetAtTheNewNode)
{
    struct Case {
        const char* name;
        bool cubic;
        QPointF at;
        QPointF node;     // where the node is expected
        double tolerance; // of the node's place
    };
    const QPointF a(0, 0), b(100, 0);
    // The controls lie on the x axis, so the cubic is flat and x = 50 falls at t = 0.5. The curve
    // rows allow 1.0 because the parameter is found approximately. The last row accepts x from
    // 99.001 to 99.999, which rules out a node on the end point at 100.
    const Case cases[] = {
        {"straight, on the segment", false, {40, 0}, {40, 0}, 0},
        {"straight, off the segment: not projected", false, {40, 25}, {40, 25}, 0},
        {"straight, at the begin point", false, {0, 0}, {0, 0}, 0},
        {"cubic, on the curve", true, {50, 0}, {50, 0}, 1.0},
        {"cubic, off the curve", true, {25, 30}, {25, 0}, 1.0},
        {"cubic, at the begin point keeps t = 0", true, {0, 0}, {0, 0}, 0},
        {"cubic, beyond the end stops below t = 1", true, {150, 0}, {99.5, 0}, 0.499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointInfoPtr begin = MakeNode(a), end = MakeNode(b);
        // Both branches are converted to LineInfoPtr because the two shared pointer types have no
        // common type for the conditional operator.
        LineInfoPtr segment = c.cubic ? LineInfoPtr(std::make_shared<CubicBezierCurve>(begin, MakeControl({30, 0}),
                                                                                      MakeControl({70, 0}), end))
                                      : LineInfoPtr(std::make_shared<StraightLine>(begin, end));
        LineInfoPtr first, second;
        // The split reports through three channels: the new node is returned and the halves are
        // written to the two references. They are asserted before use because the checks below
        // dereference them.
        const PointInfoPtr node = segment->SplitLineAt(c.at, first, second);
        ASSERT_TRUE(node && first && second);
        EXPECT_FALSE(node->IsControlPoint());
        ExpectNear(P(node), c.node, c.tolerance, "node");
        EXPECT_EQ(first->GetBeginPoint(), begin);
        // Both halves must hold the same node object, so that moving it later moves the joint of
        // both and opens no gap.
        EXPECT_EQ(first->GetEndPoint(), node);
        EXPECT_EQ(second->GetBeginPoint(), node);
        EXPECT_EQ(second->GetEndPoint(), end);
        EXPECT_EQ(first->IsCubic(), c.cubic);
        EXPECT_EQ(second->IsCubic(), c.cubic);
        EXPECT_EQ(segment->GetBeginPoint(), begin); // the segment itself unchanged
        EXPECT_EQ(segment->GetEndPoint(), end);
        if (c.cubic) {
            // The halves together trace the whole curve.
            const QVector<PointInfoPtr> h1 = first->GetAllPoints(), h2 = second->GetAllPoints();
            // The middle of the first half must lie between the begin point and the node. The
            // small margins also admit the split at t = 0, where all these x values are 0.
            const QPointF q = Bernstein(P(h1[0]), P(h1[1]), P(h1[2]), P(h1[3]), 0.5);
            EXPECT_GE(q.x(), -1e-9);
            EXPECT_LE(q.x(), P(node).x() + 1e-9);
            ExpectNear(Bernstein(P(h2[0]), P(h2[1]), P(h2[2]), P(h2[3]), 1), b, 1e-9, "second half ends at the end");
        }
    }
}

TEST(PathSegmentModelTest, ASplitAtTheBeginCollapsesTheFirstHalfAndKeepsTheWholeCurveSecond)
{
    const QPointF p0(0, 0), p1(20, 50), p2(80, 50), p3(100, 0);
    LineInfoPtr curve = Curve(p0, p1, p2, p3);
    LineInfoPtr first, second;
    // At t = 0 each de Casteljau step yields its left-hand point. The first half is then p0 four
    // times, and the second inherits the original controls, so the positions are compared without
    // a tolerance.
    curve->SplitLineAt(p0, first, second);
    for (const PointInfoPtr& p : first->GetAllPoints())
        EXPECT_EQ(P(p), p0);
    const QVector<PointInfoPtr> whole = second->GetAllPoints();
    EXPECT_EQ(P(whole[1]), p1);
    EXPECT_EQ(P(whole[2]), p2);
    EXPECT_EQ(P(whole[3]), p3);
}

TEST(PathSegmentModelTest, PainterPathsOfOpenClosedAndEmptySubpaths)
{
    SubpathInfo empty;
    empty.startPoint = MakeNode({5, 5});
    empty.noStartPoint = false;
    // A start point without segments draws nothing. QPainterPath also counts a path with a lone
    // moveTo as empty.
    EXPECT_TRUE(empty.GetPainterPath().isEmpty());

    const PointInfoPtr a = MakeNode({0, 0}), b = MakeNode({10, 0}), c = MakeNode({10, 10});
    SubpathInfo open;
    open.segments << std::make_shared<StraightLine>(a, b)
                  << std::make_shared<CubicBezierCurve>(b, MakeControl({12, 2}), MakeControl({12, 8}), c);
    const QPainterPath path = open.GetPainterPath();
    // One moveTo, one lineTo and three elements for the cubic make 5; element 4 is the end of the
    // curve.
    ASSERT_EQ(path.elementCount(), 5);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    EXPECT_TRUE(path.elementAt(1).isLineTo());
    EXPECT_EQ(path.elementAt(2).type, QPainterPath::CurveToElement);
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(10, 10));

    // The copy has its own list, so the segment appended to it does not reach the open subpath.
    SubpathInfo closed = open;
    closed.segments << std::make_shared<StraightLine>(c, a);
    closed.closed = true;
    const QPainterPath back = closed.GetPainterPath();
    ASSERT_EQ(back.elementCount(), 6);
    EXPECT_TRUE(back.elementAt(5).isLineTo()); // the closing segment, no closeSubpath move
    EXPECT_EQ(QPointF(back.elementAt(5)), QPointF(0, 0));
    // A single polygon shows that no further moveTo has broken the outline into pieces.
    EXPECT_EQ(back.toSubpathPolygons().size(), 1);

    // The defaults a new subpath draws with.
    SubpathInfo fresh;
    EXPECT_TRUE(fresh.noStartPoint);
    EXPECT_FALSE(fresh.closed);
    EXPECT_EQ(fresh.width, 1);
    EXPECT_EQ(fresh.joinStyle, int(Qt::MiterJoin));
    EXPECT_FALSE(fresh.color.isValid());
}

TEST(PathSegmentModelTest, RemovingBySegmentIndexIgnoresIndexesOutsideTheList)
{
    struct Case {
        int index;
        int left;
    };
    // With three segments the valid indexes are 0 to 2, so -1 and 3 are the nearest values outside
    // on either side.
    const Case cases[] = {{-1, 3}, {3, 3}, {100, 3}, {0, 2}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto subpath = std::make_shared<SubpathInfo>();
        const PointInfoPtr a = MakeNode({0, 0}), b = MakeNode({1, 0}), d = MakeNode({1, 1}), e = MakeNode({0, 1});
        subpath->segments << std::make_shared<StraightLine>(a, b) << std::make_shared<StraightLine>(b, d)
                          << std::make_shared<StraightLine>(d, e);
        const LineInfoPtr any = subpath->segments[1];
        // The index decides what is removed, not the segment the call is made on: segment 1 is
        // asked here to remove 0 or 2. The local pointer keeps it alive whatever leaves the list.
        any->RemoveFromSubpath(subpath, c.index);
        EXPECT_EQ(subpath->segments.size(), c.left);
        any->RemoveFromSubpath(nullptr, 0); // no subpath: nothing
    }
}

TEST(PathSegmentModelTest, ARecordStartsEmptyWithNoTemplate)
{
    VectorTokenToolInfo info;
    EXPECT_EQ(info.templateKind, VectorTokenToolInfo::NoTemplate);
    EXPECT_TRUE(info.subpaths.isEmpty());
    EXPECT_EQ(info.intValue, 0);
    EXPECT_TRUE(info.text.isEmpty());
    // The page draws the kinds 1 to 6.
    EXPECT_EQ(int(VectorTokenToolInfo::LineTemplate), 1);
    // Pinning the first and last kind as numbers makes a shift in the numbering between them fail
    // here.
    EXPECT_EQ(int(VectorTokenToolInfo::FreePathTemplate), 6);
}

} // namespace KWBTest
} // namespace Corvanta
