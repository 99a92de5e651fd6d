#pragma once
// Graphic lines of a PDF page: the horizontal and vertical pieces of painted
// paths (strokes, outlined rectangles, thin filled bars) that become the
// page's ruling lines, underlines and borders.
//
// Two lists per direction live in the conversion page: the Segments lists
// merge pieces only within one painting operator (same z-order number), the
// Lines lists merge them across operators. Both are preallocated to 1000
// records on first use and never hold more than 999; an entry is deleted by
// moving its position to -99 and compacting the list. A filled area larger
// than 3 by 3 erases or trims the recorded lines it covers.
//
// Coordinates are the interpreter's page coordinates (points, origin top
// left, y down). Extents are taken in single precision and stored as
// doubles.

#include "converter/Types.h"

#include <vector>

namespace Corvanta {
namespace VUD {

class Page;

namespace PDF {

// The current path at its painting, read for graphic lines.
struct LinePath {
    // Points in page coordinates, with their flags: 0 first point of a
    // subpath, 1 further point, 129 last point of a closed subpath.
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    // Line width times the square root of the matrix's absolute determinant.
    double scaledWidth = 0.0;
    // The painting operator's z-order number.
    int zOrder = 0;
    // 0x00BBGGRR.
    unsigned long colour = 0;
    // From a fill (the path was clipped), else from a stroke.
    bool filled = false;
};

// Records the horizontal lines of the path in the page's lists. Segments
// are trimmed to the clip rectangle (corners (left, bottom), (right,
// bottom), (right, top), (left, top)) with `accuracy` as tolerance.
void RecordHorLines(VUD::Page& page, const LinePath& path, const PointF clipRect[4], double accuracy);
// Records the vertical lines (no clipping). `useFilledRect` lets filled
// bars wider than twice their height count as vertical lines too.
void RecordVertLines(VUD::Page& page, const LinePath& path, bool useFilledRect);

// The point at distance d from p1 on the normal of p1-p2 whose x component
// is not negative, written to out; false (out unchanged) when p1 and p2 lie
// less than 1e-10 apart.
bool bPerpendAtDistance(const PointF& p1, const PointF& p2, PointF& out, double d);

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
