#pragma once
// One record of a page's shape lists. An outline is stored as a header
// record followed by its point records:
//
//   field    header (iType 1)            point (iType 2, 3 for the last)
//   iX1      left (smallest x)           x
//   iX2      right (largest x)           0
//   iY1      top (smallest y)            y
//   iY2      bottom (largest y)          0
//   iWidth   line width in EMU           line width in EMU
//   iType    1                           2 or 3
//   uColor   number of point records     colour as 0x00BBGGRR
//   iZOrder  z-order number              z-order number
//
// Type 0 records are single line segments or block boxes (a bounding box in
// iX1, iX2, iY1, iY2). Positions are twips, except in the page's z-order
// blocks, which hold whole points.

#include "DOD/Util/ChunkAllocator.h"

#include <cstdint>
#include <list>

namespace Corvanta {
namespace VUD {

struct Shape {
    std::int32_t iX1 = 0;
    std::int32_t iX2 = 0;
    std::int32_t iY1 = 0;
    std::int32_t iY2 = 0;
    std::int32_t iWidth = 0;
    std::int32_t iType = 0;
    std::uint32_t uColor = 0;
    std::int32_t iZOrder = 0;
};

// A shape list: a page holds one record per point of its outlines, all
// made during its drawing and given back together, from chunks of the list.
using ShapeRecords = std::list<Shape, DOD::Util::ChunkAllocator<Shape>>;

} // namespace VUD
} // namespace Corvanta
