#pragma once
// Small value types shared across the conversion engine.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// A colour as 0xAARRGGBB: alpha in the highest byte, blue in the lowest.
using Color = std::uint32_t;

// A point of two reals, x then y.
struct PointF {
    double x = 0.0;
    double y = 0.0;
};

// A point of two 32-bit integers, x then y.
struct PointI {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A rectangle of four reals: the minimum corner (left, top) first.
struct RectF {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// A UTF-16 code unit.
using UCS2Char = std::uint16_t;

// The id of a font tracker of a document's output font table; 0 for none.
using FontID = std::uint32_t;

// A page number, counted from 1; 0 is never a page.
using PageNumber = std::uint32_t;

// The first and the last page of a range, both included.
struct PageRange {
    PageNumber first = 0;
    PageNumber last = 0;
};

// A table preview: rows of cell texts.
using Table = std::vector<std::vector<std::wstring>>;

// JPEG quality of written images, 1 to 100.
using ImageQuality = unsigned char;

} // namespace VUD
} // namespace Corvanta
