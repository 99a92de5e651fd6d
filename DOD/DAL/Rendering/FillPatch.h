#pragma once
// Paints one patch of a patch mesh by recursive subdivision: while the
// corner colours of a piece still differ by more than 2 levels in some
// component and the piece is still large compared with the whole patch, it
// is split into four at parameter 1/2 in both directions (de Casteljau's
// construction) with the corner colours averaged; a piece that is flat
// enough is filled in the colour of its corner 0, without anti-aliasing
// (every pixel its outline touches is painted), through the renderer base
// alone.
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

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

constexpr int kMaxPatchDepth = 12;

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

// The rasteriser and scanline every flat piece of one patch is filled
// through: made once, not once a piece (a patch of steep colours splits
// into thousands of pieces, and a rasteriser's first cells are an
// allocation of their own).
struct PieceFill {
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_bin sl;
};

template <class RendererBase>
void FillPatchAt(const Patch& patch, RendererBase& ren, int components, int colorModel, double wholeArea,
                 double percent, int depth, PieceFill& fill)
{
    if (BeyondTarget(patch, ren))
        return;
    const double area = BezierPatch(&patch).area();
    const bool small = wholeArea > 0 && area / wholeArea * 100 <= percent;
    if (depth >= kMaxPatchDepth || small || FlatInColour(patch, components)) {
        typename RendererBase::color_type color;
        PatchColor(patch, colorModel, color);
        agg::rasterizer_scanline_aa<>& ras = fill.ras;
        ras.reset();
        ras.gamma(agg::gamma_none());
        ras.filling_rule(agg::fill_non_zero);
        // A box just beyond the target's, so that a piece far outside it
        // costs nothing; what lies inside the target is not changed by it.
        ras.clip_box(ren.xmin() - 1.0, ren.ymin() - 1.0, ren.xmax() + 2.0, ren.ymax() + 2.0);
        BezierPatch outline(&patch);
        agg::conv_curve<BezierPatch> curve(outline);
        curve.rewind(0);
        double x = 0, y = 0;
        unsigned cmd = curve.vertex(&x, &y);
        if (agg::is_stop(cmd))
            return;
        ras.move_to(Subpixel(x), Subpixel(y));
        while (!agg::is_stop(cmd = curve.vertex(&x, &y)))
            ras.line_to(Subpixel(x), Subpixel(y));
        ras.close_polygon();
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
    Detail::PieceFill fill;
    Detail::FillPatchAt(*patch, ren, components, colorModel, wholeArea, percent, 0, fill);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
