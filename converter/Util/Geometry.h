#pragma once
// Point, segment, path and rectangle tests of the conversion engine, the
// mapping of rectangles on rotated pages and the clockwise angle form.

#include "converter/Types.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvanta {
namespace VUD {

// v truncated toward zero into the int range: NaN gives 0, values beyond
// the range its ends. Inline: the glyph passes ask it several times a glyph.
inline int TruncToIntRange(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Euclidean distance of two points.
inline double Rdist(const PointF& a, const PointF& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Foot of the perpendicular from p on the line through a and b, written to
// foot. True when the foot lies on the segment, within the tolerance. A
// segment shorter than the tolerance gives its midpoint and false.
bool ProjectionPointOnSegm(const PointF& p, const PointF& a, const PointF& b, PointF& foot, double tolerance);

// True when p lies on the segment a-b within the tolerance.
bool PointOnSegm(const PointF& p, const PointF& a, const PointF& b, double tolerance);

// 0 outside, 1 inside, 2 on an edge, 10 + k on vertex k.
int PointInsidePath(const PointF& p, const PointF* vertices, int count, double tolerance, bool closed);

// True when PointInsidePath(p, vertices, count, tolerance, true) is 0 by
// the box of the vertices alone (p lies well away on one side of it);
// false when the box does not tell.
bool PointOutsideByBox(const PointF& p, const PointF* vertices, int count, double tolerance);

inline bool PointInRect(int x, int y, int x1, int y1, int x2, int y2)
{
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// True when the rectangles overlap or touch. The first rectangle's y values
// may come in either order.
inline bool bRectsIntersect(int x1, int y1, int x2, int y2, int X1, int Y1, int X2, int Y2)
{
    auto inRange = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    const bool xOverlap = inRange(x1, X1, X2) || inRange(x2, X1, X2) || inRange(X1, x1, x2);
    const int ylo = std::min(y1, y2);
    const int yhi = std::max(y1, y2);
    const bool yOverlap =
        inRange(ylo, Y1, Y2) || inRange(yhi, Y1, Y2) || inRange(Y1, ylo, yhi) || inRange(Y2, ylo, yhi);
    return xOverlap && yOverlap;
}

// The same direction measured clockwise; the result keeps the argument's sign.
int iToClockwise(int angle);

bool IsLEPlatform();

// Maps a rectangle of a page rotated by `rotation` (a multiple of 90) to the
// unrotated page, corners ordered afterwards. Other rotations: ERR_WRONG_PARAM.
void UpdateRectOnPageRotation(double& x1, double& y1, double& x2, double& y2, double width, double height,
                              unsigned rotation);
// The same with integer corners; each result is stored as its floor.
void UpdateRectOnPageRotation(int& x1, int& y1, int& x2, int& y2, double width, double height, unsigned rotation);

} // namespace VUD
} // namespace Corvanta
