/*
 * Turns cubic and quadratic curves into line segments, judging flatness and visibility in device
 * space while the points it appends stay in user space. A quadratic is rewritten as a cubic, and a
 * cubic is halved over an explicit stack until each piece can be replaced by its chord. Misses and
 * Extent share one device box measurement, so a whole shape can be judged before it is flattened.
 * The matrix and the widened box are set at construction and only read afterwards.
 */
#include "DOD/DAL/Rendering/CurveFlattening.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace {

// Halvings of one curve at most: a piece of a curve 2^64 pixels long is
// below a pixel.
constexpr int kMaxDepth = 64;

struct Piece {
    double x[4];
    double y[4];
    int depth;
};

} // namespace

BoundedFlattening::BoundedFlattening(const agg::trans_affine& toDevice, const double box[4], double margin)
    : m_toDevice(toDevice)
{
    m_box[0] = box[0] - margin;
    m_box[1] = box[1] - margin;
    m_box[2] = box[2] + margin;
    m_box[3] = box[3] + margin;
}

bool BoundedFlattening::DeviceBox(const double* xs, const double* ys, std::size_t n, double box[4]) const
{
    // The box starts inverted, so the first point sets all four sides. With n == 0 it stays
    // inverted, and Misses then reports a miss for any finite visible box.
    box[0] = box[1] = HUGE_VAL;
    box[2] = box[3] = -HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i) {
        double x = xs[i], y = ys[i];
        m_toDevice.transform(&x, &y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
    return true;
}

bool BoundedFlattening::Misses(const double* xs, const double* ys, std::size_t n) const
{
    double b[4];
    // Points that cannot be measured count as not missing, so the shape is not dropped on a guess.
    if (!DeviceBox(xs, ys, n, b))
        return false;
    return b[2] < m_box[0] || b[3] < m_box[1] || b[0] > m_box[2] || b[1] > m_box[3];
}

double BoundedFlattening::Extent(const double* xs, const double* ys, std::size_t n) const
{
    double b[4];
    if (!DeviceBox(xs, ys, n, b))
        return HUGE_VAL;
    // Without the test for 0, the inverted box of no points would give an extent of minus
    // infinity.
    return n == 0 ? 0.0 : std::max(b[2] - b[0], b[3] - b[1]);
}

void BoundedFlattening::Cubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                              agg::path_storage& out) const
{
    // Pieces still to follow, the next one last: halving a piece pushes its
    // second half, then its first.
    Piece stack[kMaxDepth + 2];
    // Each ancestor of a piece leaves at most its second half waiting, so splitting at depth 63
    // fills at most 65 of the 66 slots.
    int top = 0;
    stack[top++] = Piece{{x0, x1, x2, x3}, {y0, y1, y2, y3}, 0};
    std::size_t pieces = 0;
    while (top > 0) {
        const Piece p = stack[--top];
        double dx[4], dy[4];
        bool finite = true;
        for (int i = 0; i < 4; ++i) {
            dx[i] = p.x[i];
            dy[i] = p.y[i];
            m_toDevice.transform(&dx[i], &dy[i]);
            finite = finite && std::isfinite(dx[i]) && std::isfinite(dy[i]);
        }
        // Reaching a limit stops the splitting, not the loop: the waiting pieces still add their
        // chords, so the path always arrives at the curve's end point.
        bool chord = !finite || p.depth >= kMaxDepth || pieces >= kMaxPieces;
        if (!chord) {
            const double bx1 = std::min({dx[0], dx[1], dx[2], dx[3]}), bx2 = std::max({dx[0], dx[1], dx[2], dx[3]});
            const double by1 = std::min({dy[0], dy[1], dy[2], dy[3]}), by2 = std::max({dy[0], dy[1], dy[2], dy[3]});
            // Outside the box: the chord winds about no visible point.
            chord = bx2 < m_box[0] || by2 < m_box[1] || bx1 > m_box[2] || by1 > m_box[3];
            if (!chord) {
                // Flat when both inner control points lie within the
                // tolerance of the chord (or of its start, for a chord of
                // no length).
                const double cx = dx[3] - dx[0], cy = dy[3] - dy[0];
                const double length2 = cx * cx + cy * cy;
                double far2 = 0.0;
                for (int i = 1; i <= 2; ++i) {
                    const double px = dx[i] - dx[0], py = dy[i] - dy[0];
                    double d2;
                    // A closed loop has its start and end together; dividing by its chord length
                    // would then be meaningless.
                    if (length2 > 1e-12) {
                        const double cross = px * cy - py * cx;
                        // For a chord from (0, 0) to (10, 0) and a control point at (5, 0.2),
                        // cross is -2 and d2 is 4 / 100 = 0.04, within 0.25 squared = 0.0625. At
                        // (5, 0.3) d2 is 0.09 and the piece is split.
                        d2 = cross * cross / length2;
                    } else {
                        d2 = px * px + py * py;
                    }
                    far2 = std::max(far2, d2);
                }
                chord = far2 <= kTolerance * kTolerance;
            }
        }
        if (chord) {
            out.line_to(p.x[3], p.y[3]);
            ++pieces;
            continue;
        }
        // De Casteljau at the middle.
        const double x01 = (p.x[0] + p.x[1]) / 2, y01 = (p.y[0] + p.y[1]) / 2;
        const double x12 = (p.x[1] + p.x[2]) / 2, y12 = (p.y[1] + p.y[2]) / 2;
        const double x23 = (p.x[2] + p.x[3]) / 2, y23 = (p.y[2] + p.y[3]) / 2;
        const double xa = (x01 + x12) / 2, ya = (y01 + y12) / 2;
        const double xb = (x12 + x23) / 2, yb = (y12 + y23) / 2;
        const double xm = (xa + xb) / 2, ym = (ya + yb) / 2;
        const int depth = p.depth + 1;
        // Both halves carry the same middle point, so no gap opens between them.
        stack[top++] = Piece{{xm, xb, x23, p.x[3]}, {ym, yb, y23, p.y[3]}, depth};
        stack[top++] = Piece{{p.x[0], x01, xa, xm}, {p.y[0], y01, ya, ym}, depth};
    }
}

void BoundedFlattening::Quadratic(double x0, double y0, double x1, double y1, double x2, double y2,
                                  agg::path_storage& out) const
{
    // Each inner control point lies two thirds of the way from an end to the quadratic's control
    // point, which gives the same curve: 0, 3, 6 becomes 0, 2, 4, 6.
    Cubic(x0, y0, x0 + 2.0 / 3.0 * (x1 - x0), y0 + 2.0 / 3.0 * (y1 - y0), x2 + 2.0 / 3.0 * (x1 - x2),
          y2 + 2.0 / 3.0 * (y1 - y2), x2, y2, out);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
