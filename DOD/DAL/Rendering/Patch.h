#pragma once
// One patch of a Coons or tensor-product patch mesh in common form: the
// 4 x 4 control points in device space and the colours of its four corners
// in the renderer's colour model.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

struct Patch {
    // Control point (row, column) at index 4 * row + column, rows and
    // columns 0 to 3; device pixels.
    double x[16];
    double y[16];
    // Corner 0 at (0, 0), 1 at (0, 3), 2 at (3, 0), 3 at (3, 3); component k
    // of corner c at 4 * c + k, 0 to 255; only the model's first 1, 3 or 4
    // components are used. The boundary runs through the corners in the
    // order 0, 1, 3, 2.
    std::uint8_t colors[16];
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
