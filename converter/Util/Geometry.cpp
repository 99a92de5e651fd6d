#include "converter/Util/Geometry.h"

#include "converter/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Corvanta {
namespace VUD {

bool ProjectionPointOnSegm(const PointF& p, const PointF& a, const PointF& b, PointF& foot, double tolerance)
{
    const double dx = b.x - a.x;
    const double dy = a.y - b.y;
    const double len2 = dx * dx + dy * dy;
    if (tolerance * tolerance > len2) {
        foot.x = (a.x + b.x) / 2.0;
        foot.y = (a.y + b.y) / 2.0;
        return false;
    }
    const double ca = a.x * dy + a.y * dx;
    const double e = p.x * dx - p.y * dy;
    foot.x = (dy * ca + dx * e) / len2;
    foot.y = (ca * dx - e * dy) / len2;
    return foot.x >= std::min(a.x, b.x) - tolerance && foot.x <= std::max(a.x, b.x) + tolerance &&
           foot.y >= std::min(a.y, b.y) - tolerance && foot.y <= std::max(a.y, b.y) + tolerance;
}

bool PointOnSegm(const PointF& p, const PointF& a, const PointF& b, double tolerance)
{
    PointF foot;
    if (!ProjectionPointOnSegm(p, a, b, foot, tolerance))
        return false;
    return Rdist(p, foot) < tolerance;
}

namespace {

// PointInsidePath of a closed path by crossings instead of angle sums, for
// a point that no edge nearly surrounds: -1 when it cannot answer. The
// angle sums give the winding number there (each edge turns less than 178
// degrees, far from the wrap at 180), whose parity the crossings of a ray
// give; an edge crossing the ray very near the point, or a non-finite
// value, leaves the answer to the angle sums. Vertices within the
// tolerance are reported in the order the angle sums meet them, and the
// edge test of the angle sums (an edge seen at about 180 degrees) is never
// reached before an edge that this walk leaves to them.
int InsideByCrossings(const PointF& p, const PointF* vertices, int count, double tolerance)
{
    // cos(178 degrees).
    constexpr double kNearlyStraight = -0.99939082701909576;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return -1;
    int crossings = 0;
    // The previous vertex's offset from p and its squared length.
    double px = 0, py = 0, pl = 0;
    for (int k = 0; k <= count; ++k) {
        const PointF& v = vertices[k < count ? k : 0];
        const double x = v.x - p.x, y = v.y - p.y;
        if (!std::isfinite(x) || !std::isfinite(y))
            return -1;
        if (std::max(std::fabs(x), std::fabs(y)) < tolerance)
            return 10 + k;
        const double l = x * x + y * y;
        if (k > 0) {
            const double la = pl, lb = l, lengths = la * lb;
            if (!(la > 0) || !(lb > 0) || !std::isfinite(lengths) ||
                px * x + py * y < kNearlyStraight * std::sqrt(lengths))
                return -1;
            if ((py > 0) != (y > 0)) {
                const double cross = px + (0 - py) * (x - px) / (y - py);
                if (!std::isfinite(cross) || std::fabs(cross) <= 1e-9 * (1 + std::fabs(p.x)))
                    return -1;
                if (cross > 0)
                    ++crossings;
            }
        }
        px = x;
        py = y;
        pl = l;
    }
    return crossings % 2;
}

} // namespace

int PointInsidePath(const PointF& p, const PointF* vertices, int count, double tolerance, bool closed)
{
    if (!vertices || count <= 0)
        return 0;
    if (closed) {
        const int answer = InsideByCrossings(p, vertices, count, tolerance);
        if (answer >= 0)
            return answer;
    }
    const int steps = count + (closed ? 1 : 0);
    double sum = 0.0;
    double previousAngle = 0.0;
    for (int k = 0; k < steps; ++k) {
        const PointF& v = vertices[k < count ? k : 0];
        if (std::max(std::fabs(v.x - p.x), std::fabs(v.y - p.y)) < tolerance)
            return 10 + k;
        const double angle = std::atan2(v.y - p.y, v.x - p.x) * 180.0 / 3.14159265359;
        if (k > 0) {
            double d = angle - previousAngle;
            if (std::fabs(std::fabs(d) - 180.0) < 1.0) {
                const PointF& previous = vertices[k - 1];
                PointF foot;
                if (ProjectionPointOnSegm(p, v, previous, foot, tolerance) && Rdist(p, foot) < tolerance)
                    return 2;
            }
            if (d > 180.0)
                d -= 360.0;
            else if (d < -180.0)
                d += 360.0;
            sum += d;
        }
        previousAngle = angle;
    }
    const long turns = static_cast<long>(std::fabs(sum) / 360.0 + 0.5);
    return (turns % 2) ? 1 : 0;
}

bool PointOutsideByBox(const PointF& p, const PointF* vertices, int count, double tolerance)
{
    // Offsets below this square and multiply to finite values.
    constexpr double kLarge = 1e60;
    auto ordinary = [](double v) { return std::fabs(v) <= kLarge; }; // false for NaN
    if (!vertices || count <= 0 || !ordinary(p.x) || !ordinary(p.y))
        return false;
    double x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (int k = 0; k < count; ++k) {
        const PointF& v = vertices[k];
        if (!ordinary(v.x) || !ordinary(v.y))
            return false;
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Each vertex's offset from p, as InsideByCrossings computes it, lies
    // between those of the box's sides (rounding keeps the order). With p
    // at least `gap` from the box on one side, where gap is at least the
    // tolerance and at least a fiftieth of the largest offset along that
    // side: no vertex is within the tolerance, and every offset points into
    // one half-plane at less than 89 degrees from its normal, so that each
    // edge is seen at less than 178 degrees. Above or below the box no edge
    // crosses the ray; left or right of it, `gap` is also large against the
    // rounding of the crossing and its threshold, so that every crossing
    // lies on one side of p: none counted, or one for each of an even
    // number of changes from above to below. The least gap keeps the
    // products of two squared lengths above the smallest double.
    auto clear = [tolerance](double gap, double along) {
        return gap >= 1e-70 && gap >= tolerance && along <= 50 * gap;
    };
    const double alongY = std::max(y1 - p.y, p.y - y0), alongX = std::max(x1 - p.x, p.x - x0);
    if (clear(y0 - p.y, alongX) || clear(p.y - y1, alongX))
        return true;
    const double gapLeft = x0 - p.x, gapRight = p.x - x1;
    const double span = 1 + std::fabs(p.x) + alongX;
    return (clear(gapLeft, alongY) && gapLeft >= 1e-6 * span) || (clear(gapRight, alongY) && gapRight >= 1e-6 * span);
}

int iToClockwise(int angle)
{
    if (angle == 0)
        return 0;
    // Work in 64 bits so that the negation of INT_MIN stays defined.
    const std::int64_t a = angle;
    const std::int64_t magnitude = a > 0 ? a : -a;
    const std::int64_t cw = (360 - magnitude % 360) % 360;
    return static_cast<int>(a > 0 ? cw : -cw);
}

bool IsLEPlatform()
{
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

namespace {
void MapCorner(double& x, double& y, double width, double height, unsigned r)
{
    const double ox = x;
    const double oy = y;
    switch (r) {
    case 0:
        break;
    case 90:
        x = height - oy;
        y = ox;
        break;
    case 180:
        x = width - ox;
        y = height - oy;
        break;
    case 270:
        x = oy;
        y = width - ox;
        break;
    }
}
} // namespace

void UpdateRectOnPageRotation(double& x1, double& y1, double& x2, double& y2, double width, double height,
                              unsigned rotation)
{
    const unsigned r = rotation % 360;
    if (r % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, rotation);
    MapCorner(x1, y1, width, height, r);
    MapCorner(x2, y2, width, height, r);
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
}

namespace {
int FloorToInt(double v)
{
    const double f = std::floor(v);
    if (!(f >= static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    if (f > static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int>(f);
}
} // namespace

void UpdateRectOnPageRotation(int& x1, int& y1, int& x2, int& y2, double width, double height, unsigned rotation)
{
    double a = x1, b = y1, c = x2, d = y2;
    UpdateRectOnPageRotation(a, b, c, d, width, height, rotation);
    x1 = FloorToInt(a);
    y1 = FloorToInt(b);
    x2 = FloorToInt(c);
    y2 = FloorToInt(d);
}

} // namespace VUD
} // namespace Corvanta
