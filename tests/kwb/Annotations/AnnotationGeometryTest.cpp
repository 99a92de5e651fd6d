// The geometry of annotation decorations: line endings, their bounding
// rectangles, cloudy border arcs, free-text lines and squiggly waves, with
// the figures worked out by hand for simple lines.
#include "KWB/Annotations/Model/AnnotationUtils.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::Annotations;
namespace Utils = KWB::Annotation_Utils;

// Compares two point lists in order. The tolerance suits expected figures rounded to four
// decimals, such as 9.5263. A difference in size ends this helper before it indexes the shorter
// list, but the calling test goes on.
void ExpectPoints(const QVector<QPointF>& actual, const QVector<QPointF>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-4) << what << " point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-4) << what << " point " << i;
    }
}

// The points a path visits, in order, with whether it ends closed.
QVector<QPointF> PathPoints(const QPainterPath& path)
{
    // The result holds points only. Closing a subpath makes QPainterPath draw a line back to its
    // start, so a closed outline shows here as a last point equal to the first. For curves the
    // control points would be listed too.
    QVector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

// One line ending to check. The points stand in the order the calculation returns them, and a
// closed outline is listed without the repeated first point.
struct EndingCase {
    const char* what;
    QLineF line;
    LINE_ENDING_STYLE style;
    QVector<QPointF> points;
    bool closed;
};

// Checks each ending twice, as a list of points and as a drawn path. The figures come from a
// length of 11: an arrow side at 30 degrees to the line reaches 11 cos 30 = 9.5263 along it and 11
// sin 30 = 5.5 across. The slash has half that length on either side of the point, tilted 20
// degrees: 5.5 sin 20 = 1.8811 and 5.5 cos 20 = 5.1683.
TEST(AnnotationGeometryTest, LineEndingsOfEveryStyle)
{
    const QLineF horizontal(0, 0, 100, 0);
    const QLineF vertical(20, 30, 20, 130);
    const QLineF slanted(20, 30, 90, -40);
    const QVector<QPointF> square{{5.5, 5.5}, {5.5, -5.5}, {-5.5, -5.5}, {-5.5, 5.5}};
    const QVector<QPointF> diamond{{0, 5.5}, {-5.5, 0}, {0, -5.5}, {5.5, 0}};
    // Squares and diamonds are expected to keep their orientation whatever the line's direction,
    // so shifting them to the line's start is enough. Arrows do turn: on the vertical line the
    // offset (9.5263, -5.5) becomes (5.5, 9.5263).
    const auto moved = [](QVector<QPointF> points, QPointF by) {
        for (QPointF& p : points)
            p += by;
        return points;
    };
    const EndingCase cases[] = {
        {"open arrow", horizontal, OpenArrow, {{9.5263, -5.5}, {0, 0}, {9.5263, 5.5}}, false},
        {"closed arrow", horizontal, ClosedArrow, {{9.5263, -5.5}, {0, 0}, {9.5263, 5.5}}, true},
        {"reversed open arrow", horizontal, ROpenArrow, {{-9.5263, -5.5}, {0, 0}, {-9.5263, 5.5}}, false},
        {"reversed closed arrow", horizontal, RClosedArrow, {{-9.5263, -5.5}, {0, 0}, {-9.5263, 5.5}}, true},
        {"square", horizontal, Square, square, true},
        {"diamond", horizontal, Diamond, diamond, true},
        {"butt", horizontal, Butt, {{0, 5.5}, {0, -5.5}}, false},
        {"slash", horizontal, Slash, {{1.8811, 5.1683}, {-1.8811, -5.1683}}, false},
        {"none", horizontal, None, {}, false},
        {"square on a vertical line", vertical, Square, moved(square, {20, 30}), true},
        {"square on a slanted line", slanted, Square, moved(square, {20, 30}), true},
        {"diamond on a vertical line", vertical, Diamond, moved(diamond, {20, 30}), true},
        {"diamond on a slanted line", slanted, Diamond, moved(diamond, {20, 30}), true},
        {"open arrow on a vertical line", vertical, OpenArrow,
         {{20 + 5.5, 30 + 9.5263}, {20, 30}, {20 - 5.5, 30 + 9.5263}}, false},
        {"zero-length square", QLineF(7, 8, 7, 8), Square, QVector<QPointF>(4, QPointF(7, 8)), true},
        {"zero-length diamond", QLineF(7, 8, 7, 8), Diamond, QVector<QPointF>(4, QPointF(7, 8)), true},
        {"zero-length arrow", QLineF(7, 8, 7, 8), ClosedArrow, QVector<QPointF>(3, QPointF(7, 8)), true},
        {"zero-length slash", QLineF(7, 8, 7, 8), Slash, QVector<QPointF>(2, QPointF(7, 8)), false},
        {"style outside the table", horizontal, LINE_ENDING_STYLE(10), {}, false},
    };
    const double width = 1.0, size = 9.0;
    for (const EndingCase& c : cases) {
        ExpectPoints(Utils::CalculateLineEndingPoints(c.line, c.style, width, size), c.points, c.what);
        const QPainterPath path = Utils::CalculateLineEndingPath(c.line, c.style, width, size);
        // For a zero-length line the points all fall on one spot, so the path holds fewer elements
        // than the list and the comparison further down would fail on the count.
        if (c.line.p1() == c.line.p2()) {
            // A path drops lines to where it already is.
            EXPECT_EQ(path.boundingRect(), QRectF(c.line.p1(), QSizeF(0, 0))) << c.what;
            continue;
        }
        QVector<QPointF> drawn = PathPoints(path);
        // The check for an empty list guards last() and first(), which must not be called on one.
        if (c.closed && !drawn.isEmpty()) {
            // A closed subpath ends back on its first point.
            EXPECT_EQ(drawn.last(), drawn.first()) << c.what;
            drawn.removeLast();
        }
        ExpectPoints(drawn, c.points, c.what);
    }
}

TEST(AnnotationGeometryTest, CircleEndingsHaveTwoSizes)
{
    for (const double width : {1.0, 3.0}) {
        const QLineF line(10, 20, 110, 20);
        const double side = 2 * width + 5;
        // For a circle the two entries are not both positions: the first is the centre, the second
        // holds width and height. Width 1 gives a side of 7, width 3 a side of 11.
        ExpectPoints(Utils::CalculateLineEndingPoints(line, Circle, width, 9.0), {{10, 20}, {side, side}}, "circle");
        const QRectF drawn = Utils::CalculateLineEndingPath(line, Circle, width, 9.0).boundingRect();
        EXPECT_NEAR(drawn.width(), side, 1e-6);
        EXPECT_NEAR(drawn.height(), side, 1e-6);
        EXPECT_NEAR(drawn.center().x(), 10, 1e-6);
        EXPECT_NEAR(drawn.center().y(), 20, 1e-6);
        // The size term plays no part, and a zero-length line keeps the size.
        EXPECT_EQ(Utils::CalculateLineEndingPath(line, Circle, width, 40.0).boundingRect(), drawn);
        EXPECT_NEAR(Utils::CalculateLineEndingPath(QLineF(10, 20, 10, 20), Circle, width, 9.0).boundingRect().width(),
                    side, 1e-6);
    }
}

TEST(AnnotationGeometryTest, BoundingRectanglesCoverBothEndings)
{
    struct Case {
        const char* what;
        QVector<QPointF> points;
        LINE_ENDING_STYLE begin, end;
        double width;
        QRectF expected;
    };
    // Fewer than two points give an empty rectangle. Otherwise the points and endings are enclosed
    // and the result is grown by the line width on each side. With the circle of width 2 the
    // radius is 9, so x runs from -9 - 2 = -11 to 100 + 2 = 102, a width of 113. For the polyline
    // the squares reach 5.5 + 1 = 6.5 outwards, while its middle point at y = 50 gives only 51
    // below, hence the height 57.5.
    const Case cases[] = {
        {"one point", {{5, 5}}, Circle, Circle, 1.0, QRectF(0, 0, 0, 0)},
        {"no points", {}, Square, Square, 1.0, QRectF(0, 0, 0, 0)},
        {"no endings", {{0, 0}, {100, 0}}, None, None, 1.0, QRectF(-1, -1, 102, 2)},
        // Circle end at (100, 0): radius 2w + 5 = 7 around it, grown by w.
        {"circle end", {{0, 0}, {100, 0}}, None, Circle, 1.0, QRectF(-1, -8, 109, 16)},
        {"circle begin, width 2", {{0, 0}, {100, 0}}, Circle, None, 2.0, QRectF(-11, -11, 113, 22)},
        // Squares of side 11 at both ends of a polyline.
        {"squares on a polyline", {{0, 0}, {50, 50}, {100, 0}}, Square, Square, 1.0, QRectF(-6.5, -6.5, 113, 57.5)},
    };
    for (const Case& c : cases) {
        const QRectF rect = Utils::CalculateBoundingRect(c.points, c.begin, c.end, c.width);
        EXPECT_NEAR(rect.x(), c.expected.x(), 1e-6) << c.what;
        EXPECT_NEAR(rect.y(), c.expected.y(), 1e-6) << c.what;
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-6) << c.what;
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-6) << c.what;
    }
}

TEST(AnnotationGeometryTest, CloudArcsOfASquare)
{
    const QPolygonF square(QVector<QPointF>{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Angles are in sixteenths of a degree, so 640 is 40 degrees and a full turn is 5760. Each
    // following edge is turned by a quarter, 1440 less: 640 - 1440 + 5760 = 4960, then 3520 and
    // 2080.
    const double expectedStart[] = {640, 4960, 3520, 2080};
    for (unsigned edge = 0; edge < 4; ++edge) {
        // Each list starts with a dummy entry, which shows whether the function appends or
        // overwrites.
        QVector<double> starts{-1}, spans{-1};
        QVector<QRectF> squares{QRectF(1, 2, 3, 4)};
        const unsigned next = (edge + 1) % 4;
        Utils::CreateCloudSection(square, edge, next, 0.0, true, starts, spans, squares);
        // Appended after what the lists held: the corner arc and six more.
        ASSERT_EQ(starts.size(), 8) << edge;
        ASSERT_EQ(spans.size(), 8);
        ASSERT_EQ(squares.size(), 8);
        EXPECT_EQ(starts[0], -1);
        for (int i = 1; i < 8; ++i) {
            EXPECT_NEAR(starts[i], expectedStart[edge], 1e-9) << edge;
            // With corner fitting on, the first arc is widened to 2512 (157 degrees) to go round
            // the corner; the others span 1120 (70 degrees).
            EXPECT_NEAR(spans[i], i == 1 ? 2512 : 1120, 1e-9) << edge << " arc " << i;
            // Centred 0, 15, 30 ... 90 along the edge, side 40.
            const QPointF along = square[int(edge)] + (square[int(next)] - square[int(edge)]) * ((i - 1) * 0.15);
            EXPECT_NEAR(squares[i].center().x(), along.x(), 1e-9);
            EXPECT_NEAR(squares[i].center().y(), along.y(), 1e-9);
            EXPECT_EQ(squares[i].size(), QSizeF(40, 40));
        }
    }
    QVector<double> starts, spans;
    QVector<QRectF> squares;
    Utils::CreateCloudSection(square, 0u, 1u, 0.0, false, starts, spans, squares);
    EXPECT_EQ(squares.first(), QRectF(-20, -20, 40, 40));
    EXPECT_EQ(spans.first(), 1120) << "without corner fitting";
}

TEST(AnnotationGeometryTest, CloudArcsOfShortEdgesAndBadIndexes)
{
    const QPolygonF small(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}});
    QVector<double> starts, spans;
    QVector<QRectF> squares;
    // The three lists are not cleared between these calls, so each expected size is a running
    // total and the order of the calls matters.
    Utils::CreateCloudSection(small, 0u, 1u, 0.0, false, starts, spans, squares);
    EXPECT_EQ(starts.size(), 1) << "an edge below 15 units gets its corner arc only";
    Utils::CreateCloudSection(small, 1u, 1u, 0.0, false, starts, spans, squares);
    EXPECT_EQ(starts.size(), 2) << "a zero-length edge, likewise";
    // The triangle has indexes 0 to 2, so 3 is just past the end, 7 is far outside, and the empty
    // polygon has no valid index at all.
    Utils::CreateCloudSection(small, 2u, 3u, 0.0, true, starts, spans, squares);
    Utils::CreateCloudSection(small, 7u, 0u, 0.0, true, starts, spans, squares);
    Utils::CreateCloudSection(QPolygonF(), 0u, 0u, 0.0, true, starts, spans, squares);
    EXPECT_EQ(starts.size(), 2) << "indexes outside the polygon add nothing";
    // A negative width that shrinks the radius to nothing stops after the corner.
    Utils::CreateCloudSection(small, 0u, 1u, -40.0, false, starts, spans, squares);
    EXPECT_EQ(starts.size(), 3);
    EXPECT_EQ(spans.size(), squares.size());
}

TEST(AnnotationGeometryTest, TextLinesSplitAtLineFeeds)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(12);
    // The expected boxes are measured with the same font object, so the test does not depend on
    // which font the platform puts in place of Helvetica.
    const QFontMetricsF metrics(font);
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("one\n"), {QStringLiteral("one"), QString()}},
        {QStringLiteral("a\n\nLong line Qy"), {QStringLiteral("a"), QString(), QStringLiteral("Long line Qy")}},
    };
    for (const Case& c : cases) {
        const auto lines = Utils::BrakeText(c.text, font);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text.toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].first, c.lines[i]);
            const QRectF box = metrics.boundingRect(c.lines[i]);
            // Only the first line is placed by its ascent: top() is negative above the baseline,
            // so its negation moves down. Each later offset is the height of that line's own box,
            // not a sum over the lines before it.
            EXPECT_EQ(lines[i].second, i == 0 ? QPointF(0, -box.top()) : QPointF(0, box.height()))
                << c.text.toStdString() << " line " << i;
        }
    }
    EXPECT_GT(Utils::BrakeText(QStringLiteral("Ag"), font).first().second.y(), 0) << "the baseline is below the top";
}

TEST(AnnotationGeometryTest, SquigglyWave)
{
    // The last two arguments are the spacing, 2, and the height, 1. The points lie alternately one
    // unit to either side of the line, beginning on the negative y side.
    const QPainterPath wave = Utils::CreateSquigglyPath(QPointF(0, 0), QPointF(10, 0), 2, 1);
    ExpectPoints(PathPoints(wave),
                 {{0, -1}, {1, 1}, {4, -1}, {5, 1}, {8, -1}, {9, 1}, {12, -1}, {13, 1}, {16, -1}, {17, 1}, {20, -1}},
                 "wave");
    // Downwards: the normal turns with the line.
    const QVector<QPointF> down = PathPoints(Utils::CreateSquigglyPath(QPointF(0, 0), QPointF(0, 4), 2, 1));
    // The first offset (0, -1) of the horizontal wave becomes (1, 0) here, the same quarter turn
    // that the line has made.
    ExpectPoints(down, {{1, 0}, {-1, 1}, {1, 4}, {-1, 5}, {1, 8}}, "downwards");

    // Elements are counted because isEmpty() is also true for a path with nothing but its starting
    // point.
    EXPECT_EQ(PathPoints(Utils::CreateSquigglyPath(QPointF(0, 0), QPointF(0.5, 0), 2, 1)).size(), 1)
        << "shorter than half the spacing: the start only";
    EXPECT_TRUE(Utils::CreateSquigglyPath(QPointF(3, 4), QPointF(3, 4), 2, 1).isEmpty());
    // Ends that differ by a rounding error count as the same point, so no direction is worked out
    // from a length of almost zero.
    EXPECT_TRUE(Utils::CreateSquigglyPath(QPointF(3, 4), QPointF(3 + 1e-13, 4), 2, 1).isEmpty());
    // A spacing of zero would never advance along the line, so the function has to stop after the
    // start.
    EXPECT_EQ(PathPoints(Utils::CreateSquigglyPath(QPointF(0, 0), QPointF(10, 0), 0, 1)).size(), 1)
        << "no spacing draws no wave";
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
