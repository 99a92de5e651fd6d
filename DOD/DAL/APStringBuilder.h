#pragma once
// The content text of a radio button's two appearance states: a circle
// outline (off), and the outline with a filled dot of the fill colour (on),
// each circle four Bezier curves through twelve points. Numbers are written
// with two decimals whatever the process locale.

#include "DOD/Util/StringTypes.h"

#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

struct APStringBuilder {
    using Point = std::pair<float, float>;

    float size = 0;
    float width = 0;
    float height = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    std::vector<Point> outerPoints;
    std::vector<Point> innerPoints;

    // Appends the twelve points of a circle of radius r around `centre`,
    // starting at its leftmost point and running clockwise.
    static void InitCirclePoints(float r, const Point& centre, std::vector<Point>& points);
    // The closed path through the first twelve points ("m" and "c"
    // operators); ERR_WRONG_PARAM for fewer.
    static Std::String CirclePath(const std::vector<Point>& points);
    // ERR_WRONG_PARAM when a point list holds fewer than twelve points.
    Std::String MakeYesAP() const;
    Std::String MakeOffAP() const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
