#pragma once
// Hand-built shape records for the shape ordering and shape writer tests.

#include "converter/output/ShapeOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ShapeTest {

using Corvanta::VUD::Shape;

// A segment; width in EMU.
inline Shape Seg(int x1, int y1, int x2, int y2, int zord = 1, std::uint32_t color = 0, int width = 20)
{
    return Shape{x1, x2, y1, y2, width, Corvanta::VUD::SK_LINE, color, zord};
}

// A polygon head with its box and vertex count, then its vertex records in
// drawing order.
inline std::vector<Shape> Poly(int zord, const std::vector<std::pair<int, int>>& points, std::uint32_t color = 0)
{
    int minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& p : points) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    std::vector<Shape> out{Shape{minX, maxX, minY, maxY, 0, Corvanta::VUD::SK_POLY,
                                 static_cast<std::uint32_t>(points.size()), zord}};
    for (std::size_t i = 0; i < points.size(); ++i)
        out.push_back(Shape{points[i].first, 0, points[i].second, 0, 0,
                            i + 1 == points.size() ? Corvanta::VUD::SK_POLY_END : Corvanta::VUD::SK_VERTEX, color,
                            zord});
    return out;
}

} // namespace ShapeTest
