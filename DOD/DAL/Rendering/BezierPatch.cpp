/*
 * Walks the rim of a patch's 4 by 4 control points, stored row by row, through a fixed table of
 * positions. Only vertex() moves the cursor; the corner and area queries leave it alone but need a
 * patch set.
 */
#include "DOD/DAL/Rendering/BezierPatch.h"

#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace {

struct Entry {
    unsigned char row;
    unsigned char column;
    unsigned char command;
};

const Entry kOutline[BezierPatch::kEntries] = {
    {0, 0, BezierPatch::CMD_MOVE_TO}, {0, 1, BezierPatch::CMD_CURVE4}, {0, 2, BezierPatch::CMD_CURVE4},
    {0, 3, BezierPatch::CMD_CURVE4},  {1, 3, BezierPatch::CMD_CURVE4}, {2, 3, BezierPatch::CMD_CURVE4},
    {3, 3, BezierPatch::CMD_CURVE4},  {3, 2, BezierPatch::CMD_CURVE4}, {3, 1, BezierPatch::CMD_CURVE4},
    {3, 0, BezierPatch::CMD_CURVE4},  {2, 0, BezierPatch::CMD_CURVE4}, {1, 0, BezierPatch::CMD_CURVE4},
    {0, 0, BezierPatch::CMD_CURVE4},  {0, 0, BezierPatch::CMD_STOP},
};

unsigned CornerIndex(unsigned k)
{
    // Every third entry is a corner: k = 2 reads entry 6, (3, 3), giving index 15.
    const Entry& e = kOutline[3 * (k % 5)];
    return 4u * e.row + e.column;
}

} // namespace

unsigned BezierPatch::vertex(double* x, double* y)
{
    // Once past the last entry, calls keep returning stop until rewind() or init().
    if (!m_patch || m_index >= kEntries)
        return CMD_STOP;
    const Entry& e = kOutline[m_index++];
    const unsigned i = 4u * e.row + e.column;
    *x = m_patch->x[i];
    *y = m_patch->y[i];
    return e.command;
}

double BezierPatch::vertexX(unsigned k) const
{
    return m_patch->x[CornerIndex(k)];
}

double BezierPatch::vertexY(unsigned k) const
{
    return m_patch->y[CornerIndex(k)];
}

double BezierPatch::area() const
{
    // Corners in rim order, as the shoelace sum needs neighbours.
    static const unsigned corners[4] = {0, 3, 15, 12};
    double sum = 0;
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned a = corners[i];
        const unsigned b = corners[(i + 1) % 4];
        sum += m_patch->x[a] * m_patch->y[b] - m_patch->x[b] * m_patch->y[a];
    }
    // Winding sets the sign: a unit square sums to 2 or -2, area 1.
    return std::fabs(sum) / 2;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
