#pragma once
// How a render rounds the device box of its visible area to whole pixels.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {

enum BoxAdjustment : std::int32_t {
    BA_NONE = 0,    // as computed
    BA_INWARD = 1,  // the whole pixels inside it
    BA_OUTWARD = 2, // the whole pixels covering it
    BA_NEAREST = 3, // each edge to the nearest pixel edge (halves away from zero)
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
