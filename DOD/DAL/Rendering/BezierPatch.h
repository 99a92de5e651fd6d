#pragma once
// The outline of a patch as a vertex source in AGG's style: a move to
// corner (0, 0), then the four boundary curves as cubic Bezier segments
// (each as its two inner control points and its end point, with AGG's curve4
// command), then the stop command. Corner k of the outline (k from 0 to 4,
// 4 repeating 0) is entry 3 * k. The source points into a patch it does not
// own.

#include "DOD/DAL/Rendering/Patch.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

class BezierPatch {
public:
    // AGG's path commands, as the outline reports them.
    enum Command : unsigned { CMD_STOP = 0, CMD_MOVE_TO = 1, CMD_CURVE4 = 4 };
    static constexpr unsigned kEntries = 14;

    BezierPatch() = default;
    explicit BezierPatch(const Patch* patch) : m_patch(patch) {}

    void init(const Patch* patch)
    {
        m_patch = patch;
        m_index = 0;
    }
    void rewind(unsigned) { m_index = 0; }
    // The next outline entry's point and command; the stop command (and no
    // point) once the outline is done.
    unsigned vertex(double* x, double* y);

    // Outline corner k, 0 to 4.
    double vertexX(unsigned k) const;
    double vertexY(unsigned k) const;

    // The area of the quadrilateral of the corners (0, 0), (0, 3), (3, 3),
    // (3, 0): half the absolute shoelace sum.
    double area() const;

private:
    const Patch* m_patch = nullptr;
    unsigned m_index = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
