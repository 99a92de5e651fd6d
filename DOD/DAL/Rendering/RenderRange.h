#pragma once
// The page sizes that are rendered. A page box may come from a damaged file
// with sides of 2^31 or 2^128 units; no raster of such a page can be made,
// and coordinates that large would overflow the rasteriser. Every caller
// that turns a page box into a raster (the page view, the conversions' page
// pictures, the render tools) clips the box to kMaxRenderedPageSide units a
// side first, as Acrobat does: 14,400 units (200 inches) is the largest page
// side ISO 32000 asks a reader to handle (Annex C). The side that is kept of
// a longer one is the window of that length nearest the origin of user
// space, moved inside the box: content is drawn from the origin, and a box
// whose far edge ran away keeps the part that holds it.

#include "DOD/DAL/Types.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

constexpr double kMaxRenderedPageSide = 14400.0;

// [lo, hi] (lo <= hi) cut to kMaxRenderedPageSide as above; true when cut.
inline bool ClipSideToRenderRange(double& lo, double& hi)
{
    if (!(hi - lo > kMaxRenderedPageSide))
        return false;
    const double start = std::min(std::max(0.0, lo), hi - kMaxRenderedPageSide);
    lo = start;
    hi = start + kMaxRenderedPageSide;
    return true;
}

// `box` (corners in either order; they come back ordered when it is cut)
// with each side cut to the rendered range; true when a side was cut.
inline bool ClipToRenderRange(RectangleDoubles& box)
{
    double x1 = std::min(box.x1, box.x2), x2 = std::max(box.x1, box.x2);
    double y1 = std::min(box.y1, box.y2), y2 = std::max(box.y1, box.y2);
    const bool cutX = ClipSideToRenderRange(x1, x2);
    const bool cutY = ClipSideToRenderRange(y1, y2);
    if (!cutX && !cutY)
        return false;
    box = RectangleDoubles{x1, y1, x2, y2};
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
