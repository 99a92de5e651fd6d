#include "DOD/DAL/APStringBuilder.h"

#include "DOD/Util/Error.h"

#include <charconv>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Two decimals of the exact value, in no locale.
Std::String Number(float value)
{
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
    return Std::String(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

Std::String PointText(const APStringBuilder::Point& p)
{
    return Number(p.first) + " " + Number(p.second);
}

// The closed path through the first twelve points.
Std::String Circle(const std::vector<APStringBuilder::Point>& p)
{
    if (p.size() < 12)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Std::String out = PointText(p[0]) + " m ";
    for (std::size_t i = 1; i < 12; i += 3)
        out += PointText(p[i]) + " " + PointText(p[i + 1]) + " " + PointText(p[(i + 2) % 12]) + " c ";
    return out;
}

} // namespace

Std::String APStringBuilder::CirclePath(const std::vector<Point>& points)
{
    return Circle(points);
}

void APStringBuilder::InitCirclePoints(float r, const Point& centre, std::vector<Point>& points)
{
    if (points.capacity() < 12)
        points.reserve(12);
    const float k = 0.552f * r;
    const float cx = centre.first, cy = centre.second;
    points.insert(points.end(), {{cx - r, cy},
                                 {cx - r, cy + k},
                                 {cx - k, cy + r},
                                 {cx, cy + r},
                                 {cx + k, cy + r},
                                 {cx + r, cy + k},
                                 {cx + r, cy},
                                 {cx + r, cy - k},
                                 {cx + k, cy - r},
                                 {cx, cy - r},
                                 {cx - k, cy - r},
                                 {cx - r, cy - k}});
}

Std::String APStringBuilder::MakeOffAP() const
{
    return "0 0 " + Number(width) + " " + Number(height) + " re W n q 0 G " + Circle(outerPoints) + "S Q";
}

Std::String APStringBuilder::MakeYesAP() const
{
    const Std::String dot = Circle(innerPoints);
    return "0 0 " + Number(width) + " " + Number(height) + " re W n q 0 G " + Circle(outerPoints) + "S " + Number(red) +
           " " + Number(green) + " " + Number(blue) + " rg " + dot + "f Q";
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
