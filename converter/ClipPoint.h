#pragma once
// One record of a page's clip outlines: a point of the contour that clips an
// image, in twips from the top-left corner of the image's visible box. Each
// contour starts with a header record whose iX and iY hold the box's width
// and height in twips.

#include <cstdint>

namespace Corvanta {
namespace VUD {

struct ClipPoint {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // Shared by all records of one clipped object.
    std::int32_t iClipId = 0;
    // The contour the record belongs to.
    std::int32_t iContour = 0;
    // The number of point records of the contour, corners included.
    std::int32_t iCount = 0;
    // The z-order number of the operator that drew the object.
    std::int32_t iZOrder = 0;
};

} // namespace VUD
} // namespace Corvanta
