#pragma once
// One rectangle of a page's images (whole points of the page as displayed,
// y growing downwards, left <= right, top <= bottom): the background picture
// is split along these rectangles, each piece with its own encoded picture.

#include "converter/Image/BufferPtr.h"

#include <cstdint>

namespace Corvanta {
namespace VUD {

struct ImageRect {
    std::int32_t iLeft = 0;
    std::int32_t iTop = 0;
    std::int32_t iRight = 0;
    std::int32_t iBottom = 0;
    // The drawing-order number of what was drawn there.
    std::int32_t iId = 0;
    // The encoded piece; empty until a writer encodes it.
    BufferPtr data;
    // A writer has placed the piece.
    bool bPlaced = false;
    // The piece belongs to the header or the footer.
    bool bInHeadFootZone = false;
    // Kept for the writers; 0 when made.
    std::int32_t iReserved = 0;
};

} // namespace VUD
} // namespace Corvanta
