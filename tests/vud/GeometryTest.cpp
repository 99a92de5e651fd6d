#include "converter/Util/DateTime.h"
#include "converter/Util/Geometry.h"
#include "converter/Error.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Corvanta;
using namespace Corvanta::VUD;

TEST(Geometry, ClockwiseAngles)
{
    const struct {
        int in, out;
    } cases[] = {{0, 0},       {1, 359},      {90, 270},   {180, 180}, {359, 1},     {360, 0},
                 {450, 270},   {1000, 80},    {-1, -359},  {-90, -270}, {-360, 0},   {-1000, -80},
                 {INT32_MIN, -((360 - static_cast<int>((2147483648LL) % 360)) % 360)}};
    for (const auto& c : cases)
        EXPECT_EQ(iToClockwise(c.in), c.out) << c.in;
}

TEST(Geometry, RectOnPageRotation)
{
    const struct {
        unsigned rotation;
        double x1, y1, x2, y2;
    } cases[] = {{0, 10, 20, 110, 70},    {90, 730, 10, 780, 110},  {180, 490, 730, 590, 780},
                 {270, 20, 490, 70, 590}, {360, 10, 20, 110, 70},   {450, 730, 10, 780, 110}};
    for (const auto& c : cases) {
        double x1 = 10, y1 = 20, x2 = 110, y2 = 70;
        UpdateRectOnPageRotation(x1, y1, x2, y2, 600, 800, c.rotation);
        EXPECT_DOUBLE_EQ(x1, c.x1) << c.rotation;
        EXPECT_DOUBLE_EQ(y1, c.y1) << c.rotation;
        EXPECT_DOUBLE_EQ(x2, c.x2) << c.rotation;
        EXPECT_DOUBLE_EQ(y2, c.y2) << c.rotation;
    }

    double x1 = 10, y1 = 20, x2 = 110, y2 = 70;
    EXPECT_VUD_ERROR_SEC(UpdateRectOnPageRotation(x1, y1, x2, y2, 600, 800, 45), ERR_WRONG_PARAM, 45);
    EXPECT_EQ(x1, 10); // untouched after a refusal
    EXPECT_EQ(y2, 70);

    // Integer corners store the floor of each mapped value.
    int a = 0, b = 0, c = 1, d = 1;
    UpdateRectOnPageRotation(a, b, c, d, 10.7, 0.5, 180);
    EXPECT_EQ(a, 9);  // 10.7 - 1 = 9.7
    EXPECT_EQ(c, 10); // 10.7
    EXPECT_EQ(b, -1); // 0.5 - 1 = -0.5
    EXPECT_EQ(d, 0);  // 0.5
}

TEST(Geometry, PointInsideSquare)
{
    const PointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(PointInsidePath({5, 5}, square, 4, 0.1, true), 1);
    EXPECT_EQ(PointInsidePath({15, 5}, square, 4, 0.1, true), 0);
    EXPECT_EQ(PointInsidePath({10, 10}, square, 4, 0.1, true), 12);
    EXPECT_EQ(PointInsidePath({5, 0}, square, 4, 0.1, true), 2);
    // The closing edge is watched only when the path is closed.
    EXPECT_EQ(PointInsidePath({0, 5}, square, 4, 0.1, true), 2);
    EXPECT_NE(PointInsidePath({0, 5}, square, 4, 0.1, false), 2);
}

// Points near the edges and vertices, on the line of an edge, inside a
// doubly wound star (even turns count as outside) and in a hole: the
// answers of the angle sums, which the shorter walk by crossings keeps.
TEST(Geometry, PointInsidePathNearItsBoundary)
{
    const PointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A pentagram drawn in one stroke winds twice around its centre.
    const PointF star[] = {{0, 10}, {5.88, -8.09}, {-9.51, 3.09}, {9.51, 3.09}, {-5.88, -8.09}};
    // An outline and a hole in one subpath, joined by a bridge at y = 5.
    const PointF ring[] = {{0, 0}, {10, 0}, {10, 5}, {7, 5}, {7, 7}, {3, 7}, {3, 3}, {7, 3}, {7, 5},
                           {10, 5}, {10, 10}, {0, 10}};
    struct Case {
        const PointF* polygon;
        int count;
        PointF p;
        double tolerance;
        int expected;
    } cases[] = {
        {square, 4, {5, 0.01}, 0.1, 2},  // seen at about 180 degrees, within the tolerance
        {square, 4, {5, 0.09}, 0.1, 1},  // within the tolerance, but the edge turns less
        {square, 4, {5, -0.11}, 0.1, 0}, // just outside
        {square, 4, {5, 1e-12}, 0, 1},   // no tolerance, a hair inside
        {square, 4, {-1, 0}, 0.1, 0},    // on the line of the bottom edge
        {square, 4, {5, 10}, 0, 1},      // on the top edge without tolerance
        {square, 4, {0.05, 0.05}, 0.1, 10},
        {square, 4, {10, 0}, 0, 0},      // on a vertex without tolerance
        {star, 5, {0, 0}, 0.01, 0},      // wound twice
        {star, 5, {0, 8}, 0.01, 1},      // a point of the star, wound once
        {star, 5, {0, 3.09}, 0.01, 2},   // on the horizontal stroke
        {ring, 12, {5, 5}, 0.01, 0},     // in the hole
        {ring, 12, {1, 5}, 0.01, 1},     // on the bridge's line, in the outline
        {ring, 12, {8.5, 5}, 0.01, 2},   // on the bridge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        EXPECT_EQ(PointInsidePath(c.p, c.polygon, c.count, c.tolerance, true), c.expected);
    }
}

// The box pre-test answers only where the point test gives 0: a point on
// the box's side or nearer than the tolerance, one beside a long thin
// polygon (whose edges it sees at nearly 180 degrees) and polygons with
// values it cannot bound are left to the test.
TEST(Geometry, PointOutsideByBoxOnlyWhereThePointTestGivesOutside)
{
    const PointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // 1000 high, 1 wide: beside it the bottom and top points lie nearly
    // opposite.
    const PointF bar[] = {{0, -500}, {1, -500}, {1, 500}, {0, 500}};
    const double nan = std::nan("");
    const PointF broken[] = {{0, 0}, {nan, 0}, {10, 10}};
    const PointF huge[] = {{0, 0}, {1e70, 0}, {0, 1e70}};
    struct Case {
        const PointF* polygon;
        int count;
        PointF p;
        double tolerance;
        bool expected;
    } cases[] = {
        {square, 4, {-1, 5}, 0.5, true},     // left, beyond the tolerance
        {square, 4, {11, 5}, 0.5, true},     // right
        {square, 4, {5, -1}, 0.5, true},     // above
        {square, 4, {5, 11}, 0.5, true},     // below
        {square, 4, {-0.5, 5}, 0.5, true},   // exactly the tolerance away
        {square, 4, {-0.49, 5}, 0.5, false}, // nearer than the tolerance
        {square, 4, {0, 5}, 0, false},       // on the left side
        {square, 4, {10, 12}, 0, true},      // below a corner
        {square, 4, {5, 5}, 0.5, false},     // inside
        {bar, 4, {-10, 0}, 0.5, true},       // 500 along for a gap of 10: within 50 gaps
        {bar, 4, {-9, 0}, 0.5, false},       // 500 along for a gap of 9: left to the test
        {bar, 4, {-0.5, 0}, 0.5, false},     // seen at nearly 180 degrees
        {broken, 3, {-5, 5}, 0.5, false},
        {huge, 3, {-1, 1}, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        const bool outside = PointOutsideByBox(c.p, c.polygon, c.count, c.tolerance);
        EXPECT_EQ(outside, c.expected);
        if (outside) {
            EXPECT_EQ(PointInsidePath(c.p, c.polygon, c.count, c.tolerance, true), 0);
        }
    }
    // Around a thin sliver and a square, at gaps near the tolerance and
    // the limits: every point the pre-test answers for the test gives 0.
    const PointF sliver[] = {{0, 0}, {100, 0.5}, {200, 0}, {100, 0.25}};
    int answered = 0;
    for (const PointF* polygon : {square, sliver})
        for (double x = -220; x <= 440; x += 0.97)
            for (double y = -30; y <= 40; y += 0.71) {
                const PointF p{x, y};
                if (!PointOutsideByBox(p, polygon, 4, 0.5))
                    continue;
                ++answered;
                ASSERT_EQ(PointInsidePath(p, polygon, 4, 0.5, true), 0) << x << ", " << y;
            }
    EXPECT_GT(answered, 1000);
}

TEST(Geometry, ProjectionOnSegment)
{
    PointF foot;
    EXPECT_TRUE(ProjectionPointOnSegm({5, 3}, {0, 0}, {10, 0}, foot, 0.5));
    EXPECT_DOUBLE_EQ(foot.x, 5);
    EXPECT_DOUBLE_EQ(foot.y, 0);
    EXPECT_FALSE(ProjectionPointOnSegm({12, 3}, {0, 0}, {10, 0}, foot, 0.5));
    EXPECT_DOUBLE_EQ(foot.x, 12);
    EXPECT_DOUBLE_EQ(foot.y, 0);
    EXPECT_FALSE(ProjectionPointOnSegm({7, 9}, {0, 0}, {0.1, 0}, foot, 0.5));
    EXPECT_DOUBLE_EQ(foot.x, 0.05);
    EXPECT_DOUBLE_EQ(foot.y, 0);
    // A slanted segment: the foot of (0, 2) on y = x is (1, 1).
    EXPECT_TRUE(ProjectionPointOnSegm({0, 2}, {0, 0}, {4, 4}, foot, 0.1));
    EXPECT_NEAR(foot.x, 1, 1e-12);
    EXPECT_NEAR(foot.y, 1, 1e-12);

    EXPECT_TRUE(PointOnSegm({5, 0.2}, {0, 0}, {10, 0}, 0.5));
    EXPECT_FALSE(PointOnSegm({5, 3}, {0, 0}, {10, 0}, 0.5));
    EXPECT_DOUBLE_EQ(Rdist({0, 0}, {3, 4}), 5);
}

TEST(Geometry, Rectangles)
{
    EXPECT_TRUE(bRectsIntersect(0, 0, 10, 10, 10, 10, 20, 20));
    EXPECT_TRUE(bRectsIntersect(0, 10, 10, 0, 5, 2, 6, 3));
    EXPECT_FALSE(bRectsIntersect(0, 0, 10, 10, 11, 0, 20, 10));
    EXPECT_TRUE(bRectsIntersect(0, 0, 10, 10, -5, -5, 20, 20)); // second contains first
    EXPECT_TRUE(PointInRect(0, 10, 0, 0, 10, 10));
    EXPECT_FALSE(PointInRect(11, 5, 0, 0, 10, 10));
    EXPECT_TRUE(IsLEPlatform());
}

TEST(Dates, ExcelSerialDates)
{
    const struct {
        std::u16string text;
        bool dayFirst;
        int serial;
    } cases[] = {
        {u"1/1/1900", false, 1},      {u"2/28/1900", false, 59},   {u"2/29/1900", false, 60},
        {u"3/1/1900", false, 61},     {u"1/1/2000", false, 36526}, {u"12/31/2013", false, 41639},
        {u"1/2/13", false, 41276},    {u"2/1/13", true, 41276},    {u"1/1/2013   ", false, 41275},
        {u"01/02/2013", false, 41276}, {u"2/29/2013", false, -1},  {u"13/1/2013", false, -1},
        {u"1/1/1899", false, -1},     {u"1/1/2100", false, -1},    {u"1/1/20135", false, -1},
        {u"1-1-2013", false, -1},     {u"1/1/13x", false, -1},     {u"4/31/2013", false, -1},
        {u"2/29/2012", false, 40968}, {u"0/1/2013", false, -1},    {u"1/1/1", false, -1},
        {u"", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iDateExcel(static_cast<int>(c.text.size()), c.text.data(), c.dayFirst), c.serial)
            << std::string(c.text.begin(), c.text.end());
}

TEST(Dates, TextForms)
{
    std::tm t{};
    t.tm_year = 113;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(Date2String(t), "2013-03-05");
    EXPECT_EQ(Time2String(t), "07:05:09");
}

TEST(Dates, LocalTimeFollowsTheTimeZone)
{
    const char* saved = std::getenv("TZ");
    const std::string savedTZ = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    std::tm utc{};
    TimeLocal(utc);
    setenv("TZ", "XXX-5", 1); // five hours east of UTC
    std::tm east{};
    TimeLocal(east);
    if (saved)
        setenv("TZ", savedTZ.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const int minutesUTC = utc.tm_hour * 60 + utc.tm_min;
    const int minutesEast = east.tm_hour * 60 + east.tm_min;
    const int diff = ((minutesEast - minutesUTC) % 1440 + 1440) % 1440;
    EXPECT_NEAR(diff, 300, 1);
}
