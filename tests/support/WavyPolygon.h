#pragma once
// A closed polygon of many vertices as content operators, for the tests of
// clips whose vertices are too many to be read anew for every fill.

#include <cmath>
#include <cstdio>
#include <string>

namespace Corvanta {
namespace TestSupport {

// `n` vertices around (cx, cy) ("m", then "l", then "h"), their distance
// from it waving `waves` times between r and (1 - depth) r.
inline std::string WavyPolygon(double cx, double cy, double r, int n, int waves = 7, double depth = 0.1)
{
    std::string out;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979 * k / n;
        const double radius = r * (1 - depth / 2 + depth / 2 * std::sin(a * waves));
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f %.3f %s ", cx + radius * std::cos(a), cy + radius * std::sin(a),
                      k == 0 ? "m" : "l");
        out += buffer;
    }
    return out + "h ";
}

} // namespace TestSupport
} // namespace Corvanta
