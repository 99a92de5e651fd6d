#pragma once
// Paints one patch of a patch mesh by recursive subdivision (de Casteljau's
// construction at parameter 1/2 in both directions, the corner colours
// averaged). A piece whose corner colours differ by at most 2 levels in
// every component is filled along its curved outline in the colour of its
// corner 0. Any other piece is split until it lies within kPieceFlatness
// device pixels of the quadrilateral of its corners and the colour that
// two triangles interpolate across that quadrilateral stays within
// kPieceColourError levels of the patch's own, or until it is at most
// kPieceSize pixels across or small compared with the whole patch; its
// outline is then filled with the Gouraud-interpolated colours of its two
// triangles of corners. Pieces are filled without anti-aliasing (every
// pixel their outline touches is painted, so neighbouring pieces leave no
// seam), through the renderer base alone: a patch of steep colours costs
// pieces a few pixels across, not one fill per pixel.
//
// For the renderer's back end only: the template takes an AGG renderer base
// whose colour type is agg::gray8 (colour model 20), agg::rgba8 (30) or
// agg::cmyka8 (any other model); a colour model that does not match throws
// std::bad_any_cast. Subdivision stops at kMaxPatchDepth levels whatever the
// colours, a whole-patch area of 0 or NaN never counts a piece as small, and
// a patch whose control points are not all finite is not painted.

#include "DOD/DAL/Rendering/BezierPatch.h"
#include "DOD/DAL/Rendering/Patch.h"
#include "aggext/agg_color_cmyk.h"

#include <agg_basics.h>
#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_conv_curve.h>
#include <agg_gamma_functions.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_bin.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

constexpr int kMaxPatchDepth = 12;
// Device pixels a Gouraud-filled piece may lie off the quadrilateral of its
// corners.
constexpr double kPieceFlatness = 0.35;
// Colour levels by which the two triangles of a piece may miss the colour
// the patch interpolates between the piece's corners.
constexpr int kPieceColourError = 2;
// Pieces at most this many device pixels across are not split further.
constexpr double kPieceSize = 2.0;
// Pieces larger than this many device pixels across are filled in one
// colour: the Gouraud generators keep positions in 32-bit subpixels.
constexpr double kMaxGouraudPiece = 1 << 20;

namespace Detail {

// The fill colour of a flat piece: the components of corner 0, opaque.
inline void PatchColor(const Patch& p, int model, agg::gray8& c)
{
    if (model != 20)
        throw std::bad_any_cast();
    c = agg::gray8(p.colors[0], 255);
}
inline void PatchColor(const Patch& p, int model, agg::rgba8& c)
{
    if (model != 30)
        throw std::bad_any_cast();
    c = agg::rgba8(p.colors[0], p.colors[1], p.colors[2], 255);
}
inline void PatchColor(const Patch& p, int model, agg::cmyka8& c)
{
    if (model == 20 || model == 30)
        throw std::bad_any_cast();
    c = agg::cmyka8(p.colors[0], p.colors[1], p.colors[2], p.colors[3], 255);
}

inline bool FlatInColour(const Patch& p, int components)
{
    // Neighbouring corners along the boundary: 0-1, 1-3, 3-2, 2-0.
    static const int pairs[4][2] = {{1, 0}, {3, 1}, {2, 3}, {0, 2}};
    for (int k = 0; k < components && k < 4; ++k) {
        for (const auto& pair : pairs) {
            if (std::abs(int(p.colors[4 * pair[0] + k]) - int(p.colors[4 * pair[1] + k])) > 2)
                return false;
        }
    }
    return true;
}

// A colour of the renderer's type from channel values, opaque.
inline void MakeColor(const int* v, agg::gray8& c)
{
    c = agg::gray8(agg::int8u(v[0]), 255);
}
inline void MakeColor(const int* v, agg::rgba8& c)
{
    c = agg::rgba8(agg::int8u(v[0]), agg::int8u(v[1]), agg::int8u(v[2]), 255);
}
inline void MakeColor(const int* v, agg::cmyka8& c)
{
    c = agg::cmyka8(agg::int8u(v[0]), agg::int8u(v[1]), agg::int8u(v[2]), agg::int8u(v[3]), 255);
}

// The Gouraud colours of a piece: the planes of its triangles of corners
// 0, 1, 3 and 0, 3, 2 over the device, a pixel taking the plane of the side
// of the diagonal 0-3 its centre lies on, held to that triangle's range of
// colours. A pixel the outline only touches (painted so that neighbours
// leave no seam) so takes the colour the surface has there, not a colour
// clamped at an edge.
template <class C> class PlaneSpan {
public:
    using color_type = C;

    void piece(const Patch& p, int components)
    {
        m_components = std::min(components, 4);
        // Corners at control points 0, 3, 12 and 15.
        const double x[4] = {p.x[0], p.x[3], p.x[12], p.x[15]};
        const double y[4] = {p.y[0], p.y[3], p.y[12], p.y[15]};
        m_x0 = x[0], m_y0 = y[0];
        m_dx = x[3] - x[0], m_dy = y[3] - y[0];
        m_side1 = Side(x[1], y[1]) >= 0;
        static const int triangles[2][3] = {{0, 1, 3}, {0, 3, 2}};
        for (int t = 0; t < 2; ++t) {
            const int* c = triangles[t];
            const double det = (x[c[1]] - x[c[0]]) * (y[c[2]] - y[c[0]]) - (x[c[2]] - x[c[0]]) * (y[c[1]] - y[c[0]]);
            const bool flat = !(det != 0) || !std::isfinite(det);
            Plane& plane = m_planes[t];
            for (int k = 0; k < m_components; ++k) {
                const double v0 = p.colors[4 * c[0] + k], v1 = p.colors[4 * c[1] + k], v2 = p.colors[4 * c[2] + k];
                plane.lo[k] = std::min({v0, v1, v2});
                plane.hi[k] = std::max({v0, v1, v2});
                if (flat) {
                    plane.gx[k] = plane.gy[k] = 0;
                    plane.base[k] = (v0 + v1 + v2) / 3;
                    continue;
                }
                plane.gx[k] = ((v1 - v0) * (y[c[2]] - y[c[0]]) - (v2 - v0) * (y[c[1]] - y[c[0]])) / det;
                plane.gy[k] = ((v2 - v0) * (x[c[1]] - x[c[0]]) - (v1 - v0) * (x[c[2]] - x[c[0]])) / det;
                plane.base[k] = v0 - plane.gx[k] * x[c[0]] - plane.gy[k] * y[c[0]];
            }
        }
    }

    void prepare() {}

    void generate(C* span, int x, int y, unsigned len)
    {
        int v[4] = {0, 0, 0, 0};
        const double py = y + 0.5;
        for (unsigned i = 0; i < len; ++i) {
            const double px = x + double(i) + 0.5;
            const Plane& plane = m_planes[(Side(px, py) >= 0) == m_side1 ? 0 : 1];
            for (int k = 0; k < m_components; ++k) {
                double value = plane.base[k] + plane.gx[k] * px + plane.gy[k] * py;
                if (!(value >= plane.lo[k]))
                    value = plane.lo[k];
                else if (value > plane.hi[k])
                    value = plane.hi[k];
                v[k] = int(value + 0.5);
            }
            MakeColor(v, span[i]);
        }
    }

private:
    struct Plane {
        double base[4] = {0, 0, 0, 0}, gx[4] = {0, 0, 0, 0}, gy[4] = {0, 0, 0, 0};
        double lo[4] = {0, 0, 0, 0}, hi[4] = {0, 0, 0, 0};
    };

    // Which side of the diagonal a point lies on.
    double Side(double px, double py) const { return m_dx * (py - m_y0) - m_dy * (px - m_x0); }

    int m_components = 1;
    double m_x0 = 0, m_y0 = 0, m_dx = 0, m_dy = 0;
    bool m_side1 = true;
    Plane m_planes[2];
};

// How far (in device pixels, per axis) the piece lies off the bilinear
// surface through its corners, and how far that surface lies off the two
// triangles of its corners that the piece is drawn as.
inline double Bend(const Patch& p)
{
    double worst = 0;
    for (const double* c : {p.x, p.y}) {
        const double c00 = c[0], c03 = c[3], c30 = c[12], c33 = c[15];
        for (int i = 0; i < 4; ++i) {
            const double v = i / 3.0;
            for (int j = 0; j < 4; ++j) {
                const double u = j / 3.0;
                const double flat = (c00 * (1 - u) + c03 * u) * (1 - v) + (c30 * (1 - u) + c33 * u) * v;
                worst = std::max(worst, std::fabs(c[4 * i + j] - flat));
            }
        }
        worst = std::max(worst, std::fabs(c00 - c03 - c30 + c33) / 4);
    }
    return worst;
}

// The largest difference, in colour levels, between the bilinear colour of
// the corners and the two triangles' at the middle of the piece.
inline int ColourTwist(const Patch& p, int components)
{
    int worst = 0;
    for (int k = 0; k < components && k < 4; ++k) {
        const int twist = int(p.colors[k]) - int(p.colors[4 + k]) - int(p.colors[8 + k]) + int(p.colors[12 + k]);
        worst = std::max(worst, (std::abs(twist) + 3) / 4);
    }
    return worst;
}

// The larger side of the piece's box in device pixels.
inline double Extent(const Patch& p)
{
    const auto [x0, x1] = std::minmax_element(p.x, p.x + 16);
    const auto [y0, y1] = std::minmax_element(p.y, p.y + 16);
    return std::max(*x1 - *x0, *y1 - *y0);
}

inline bool Finite(const Patch& p)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(p.x[i]) || !std::isfinite(p.y[i]))
            return false;
    }
    return true;
}

// A coordinate in 1/256 pixel, rounded halves away from zero and held
// within the rasteriser's integer range.
inline int Subpixel(double v)
{
    v *= 256;
    const double limit = 1 << 29;
    if (v < -limit)
        v = -limit;
    if (v > limit)
        v = limit;
    return agg::iround(v);
}

// The halves of the cubic a, b, c, d (stride apart in `in`) as seven points
// in `out` (stride apart), the middle one shared.
inline void SplitCubic(const double* in, int inStride, double* out, int outStride)
{
    const double a = in[0], b = in[inStride], c = in[2 * inStride], d = in[3 * inStride];
    const double ab = (a + b) / 2, bc = (b + c) / 2, cd = (c + d) / 2;
    const double q = (ab + bc) / 2, r = (bc + cd) / 2;
    out[0] = a;
    out[outStride] = ab;
    out[2 * outStride] = q;
    out[3 * outStride] = (q + r) / 2;
    out[4 * outStride] = r;
    out[5 * outStride] = cd;
    out[6 * outStride] = d;
}

// The four pieces of `p` split at the middle of both parameters: pieces[0]
// at corner 0, [1] at corner 1 (row 0, column 3), [2] at corner 2 (row 3,
// column 0), [3] at corner 3.
inline void SplitPatch(const Patch& p, int components, Patch pieces[4])
{
    for (int axis = 0; axis < 2; ++axis) {
        const double* source = axis == 0 ? p.x : p.y;
        double rows[4 * 7];
        for (int i = 0; i < 4; ++i)
            SplitCubic(source + 4 * i, 1, rows + 7 * i, 1);
        double grid[7 * 7];
        for (int j = 0; j < 7; ++j)
            SplitCubic(rows + j, 7, grid + j, 7);
        for (int piece = 0; piece < 4; ++piece) {
            const int row0 = piece >= 2 ? 3 : 0;
            const int column0 = piece % 2 == 1 ? 3 : 0;
            double* target = axis == 0 ? pieces[piece].x : pieces[piece].y;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j)
                    target[4 * i + j] = grid[7 * (row0 + i) + column0 + j];
            }
        }
    }

    for (int piece = 0; piece < 4; ++piece) {
        for (auto& byte : pieces[piece].colors)
            byte = 0;
    }
    for (int k = 0; k < components && k < 4; ++k) {
        const int c0 = p.colors[k], c1 = p.colors[4 + k], c2 = p.colors[8 + k], c3 = p.colors[12 + k];
        const int top = (c0 + c1) >> 1, left = (c0 + c2) >> 1, right = (c1 + c3) >> 1, bottom = (c2 + c3) >> 1;
        const int centre = (((c1 + c3) >> 1) + ((c0 + c2) >> 1)) >> 1;
        const int corners[4][4] = {
            {c0, top, left, centre},
            {top, c1, centre, right},
            {left, centre, c2, bottom},
            {centre, right, bottom, c3},
        };
        for (int piece = 0; piece < 4; ++piece) {
            for (int corner = 0; corner < 4; ++corner)
                pieces[piece].colors[4 * corner + k] = static_cast<std::uint8_t>(corners[piece][corner]);
        }
    }
}

// True when the piece cannot touch a pixel of the target's box: a patch
// lies inside the hull of its control points, so a piece whose points all
// lie beyond one side of the box (with the margin of a touched pixel) paints
// nothing there, nor does any piece split from it. Patches far larger than
// the box (a mesh over the page painted under a small clip) are so split
// only where they meet the box.
template <class RendererBase> bool BeyondTarget(const Patch& p, const RendererBase& ren)
{
    double minX = p.x[0], maxX = p.x[0], minY = p.y[0], maxY = p.y[0];
    for (int i = 1; i < 16; ++i) {
        minX = std::min(minX, p.x[i]);
        maxX = std::max(maxX, p.x[i]);
        minY = std::min(minY, p.y[i]);
        maxY = std::max(maxY, p.y[i]);
    }
    return maxX < ren.xmin() - 1.0 || minX > ren.xmax() + 2.0 || maxY < ren.ymin() - 1.0 || minY > ren.ymax() + 2.0;
}

// Adds the outline of the piece, its curves flattened, to `ras`; false
// when it has none.
template <class Rasterizer> bool AddOutline(const Patch& p, Rasterizer& ras)
{
    BezierPatch outline(&p);
    agg::conv_curve<BezierPatch> curve(outline);
    curve.rewind(0);
    double x = 0, y = 0;
    unsigned cmd = curve.vertex(&x, &y);
    if (agg::is_stop(cmd))
        return false;
    ras.move_to(Subpixel(x), Subpixel(y));
    while (!agg::is_stop(cmd = curve.vertex(&x, &y)))
        ras.line_to(Subpixel(x), Subpixel(y));
    ras.close_polygon();
    return true;
}

// The rasteriser and scanline every flat piece of one patch is filled
// through: made once, not once a piece (a patch of steep colours splits
// into thousands of pieces, and a rasteriser's first cells are an
// allocation of their own).
template <class C> struct PieceFill {
    PieceFill() { gouraudRas.gamma(agg::gamma_threshold(1e-6)); }
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_bin sl;
    // Gouraud pieces: every touched pixel at full cover.
    agg::rasterizer_scanline_aa<> gouraudRas;
    agg::scanline_u8 gouraudSl;
    agg::span_allocator<C> allocator;
    PlaneSpan<C> plane;
};

// Fills the outline of the piece, the bands of the flattened curves the
// pieces of a patch share, with the piece's Gouraud colours.
template <class RendererBase>
void FillGouraudPiece(const Patch& p, RendererBase& ren, int components,
                      PieceFill<typename RendererBase::color_type>& fill)
{
    fill.plane.piece(p, components);
    agg::rasterizer_scanline_aa<>& ras = fill.gouraudRas;
    ras.reset();
    ras.filling_rule(agg::fill_non_zero);
    ras.clip_box(ren.xmin() - 1.0, ren.ymin() - 1.0, ren.xmax() + 2.0, ren.ymax() + 2.0);
    if (!AddOutline(p, ras))
        return;
    agg::render_scanlines_aa(ras, fill.gouraudSl, ren, fill.allocator, fill.plane);
}

template <class RendererBase>
void FillPatchAt(const Patch& patch, RendererBase& ren, int components, int colorModel, double wholeArea,
                 double percent, int depth, PieceFill<typename RendererBase::color_type>& fill)
{
    if (BeyondTarget(patch, ren))
        return;
    const bool flatColour = FlatInColour(patch, components);
    if (!flatColour) {
        const double area = BezierPatch(&patch).area();
        const bool small = wholeArea > 0 && area / wholeArea * 100 <= percent;
        const double extent = Extent(patch);
        const bool smooth = Bend(patch) <= kPieceFlatness &&
                            (ColourTwist(patch, components) <= kPieceColourError || extent <= kPieceSize);
        if ((depth >= kMaxPatchDepth || small || smooth || extent <= kPieceSize) && extent <= kMaxGouraudPiece) {
            typename RendererBase::color_type check;
            PatchColor(patch, colorModel, check);
            FillGouraudPiece(patch, ren, components, fill);
            return;
        }
    }
    if (flatColour || depth >= kMaxPatchDepth) {
        typename RendererBase::color_type color;
        PatchColor(patch, colorModel, color);
        agg::rasterizer_scanline_aa<>& ras = fill.ras;
        ras.reset();
        ras.gamma(agg::gamma_none());
        ras.filling_rule(agg::fill_non_zero);
        // A box just beyond the target's, so that a piece far outside it
        // costs nothing; what lies inside the target is not changed by it.
        ras.clip_box(ren.xmin() - 1.0, ren.ymin() - 1.0, ren.xmax() + 2.0, ren.ymax() + 2.0);
        if (AddOutline(patch, ras))
            agg::render_scanlines_bin_solid(ras, fill.sl, ren, color);
        return;
    }
    Patch pieces[4];
    SplitPatch(patch, components, pieces);
    for (int piece : {0, 2, 1, 3})
        FillPatchAt(pieces[piece], ren, components, colorModel, wholeArea, percent, depth + 1, fill);
}

} // namespace Detail

// Paints `patch` into `ren`; `components` (1, 3 or 4) of each corner colour
// are used, `colorModel` must match the renderer's colour type, `wholeArea`
// is BezierPatch::area of the whole patch and `percent` the size, as a
// percentage of it, below which a piece is filled without further
// splitting.
template <class RendererBase>
void FillPatch(const Patch* patch, RendererBase& ren, int components, int colorModel, double wholeArea, double percent)
{
    if (!patch || !Detail::Finite(*patch))
        return;
    Detail::PieceFill<typename RendererBase::color_type> fill;
    Detail::FillPatchAt(*patch, ren, components, colorModel, wholeArea, percent, 0, fill);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
