#pragma once
// Flattening of curves whose device extent is far larger than what the
// device shows: a glyph under a scale of 1e15, a circle of a radius of a
// billion pixels. Subdividing such a curve until its pieces are flat at
// device precision would make billions of segments; here a piece whose
// control points all lie outside the visible box (the device box widened
// by a margin that covers strokes) is replaced by its chord, which lies in
// the piece's convex hull as the piece does: the winding of every visible
// point, and so every fill and clip, stays the same, and strokes of the
// chord stay outside the box. Only the pieces that reach into the box are
// subdivided further, so the segments made grow with the logarithm of the
// extent and with the visible size, never with the extent itself.
//
// Curves and boxes are given in user space with the matrix to the device;
// the segments are appended in user space (their end points only: the
// curve's start is the path's current point).

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

class BoundedFlattening {
public:
    // Device pixels a flattened piece may stray from its curve.
    static constexpr double kTolerance = 0.25;
    // Pieces one curve is cut into at most: beyond it the rest of the curve
    // is followed by its chords (only a curve that crosses the visible box
    // thousands of times, which no real outline does, gets that far).
    static constexpr std::size_t kMaxPieces = std::size_t(1) << 16;

    // `toDevice` maps user space to the device; `box` is the visible
    // device box x1, y1, x2, y2, widened by `margin` pixels each way.
    BoundedFlattening(const agg::trans_affine& toDevice, const double box[4], double margin);

    // Appends the segments of the cubic (x0, y0) .. (x3, y3), or of the
    // quadratic (x0, y0), (x1, y1), (x2, y2), to `out`.
    void Cubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
               agg::path_storage& out) const;
    void Quadratic(double x0, double y0, double x1, double y1, double x2, double y2, agg::path_storage& out) const;

    // Whether the device box of the user-space points misses the visible box.
    bool Misses(const double* xs, const double* ys, std::size_t n) const;
    // The larger side of the device box of the user-space points; infinite
    // when one of them maps to no finite point.
    double Extent(const double* xs, const double* ys, std::size_t n) const;

private:
    // The device box x1, y1, x2, y2 of the points; false when one of them
    // maps to no finite point.
    bool DeviceBox(const double* xs, const double* ys, std::size_t n, double box[4]) const;

    agg::trans_affine m_toDevice;
    double m_box[4];
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
