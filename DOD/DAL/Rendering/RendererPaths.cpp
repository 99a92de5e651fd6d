// Path construction and painting: the current path, its flags, and the
// fill and stroke of it in solid colours or patterns.

#include "DOD/DAL/Rendering/CurveFlattening.h"
#include "DOD/DAL/Rendering/RenderBackend.h"

#include <agg_curves.h>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// Ends the open subpath, closed or not, when the path's last command is a
// vertex.
void EndSubpath(agg::path_storage& path, bool close)
{
    // The last command decides. A second close in a row finds an end-of-polygon command rather
    // than a vertex and does nothing, so a subpath is not ended twice; an empty path is left
    // alone.
    const unsigned n = path.total_vertices();
    if (n == 0)
        return;
    double x, y;
    if (!agg::is_vertex(path.vertex(n - 1, &x, &y)))
        return;
    if (close)
        path.close_polygon();
    else
        path.end_poly(agg::path_flags_none);
}

// The current point: the last vertex, or the start of a closed subpath.
bool CurrentPoint(const agg::path_storage& path, double& x, double& y)
{
    // x and y stay untouched when the path is empty, which Operator_v relies on for its fallback.
    unsigned n = path.total_vertices();
    if (n == 0)
        return false;
    unsigned cmd = path.vertex(n - 1, &x, &y);
    if (agg::is_vertex(cmd))
        return true;
    // After a close: back to the subpath's move-to.
    for (unsigned i = n; i-- > 0;) {
        // The walk runs backwards so that the latest subpath's start is found. After a rectangle
        // at (10, 20), the last command is its close, and the point returned is (10, 20), not the
        // last corner.
        cmd = path.vertex(i, &x, &y);
        if (agg::is_move_to(cmd))
            return true;
    }
    return false;
}

} // namespace

// Starts a subpath, opening a new path if none is under construction. Further subpaths join the
// same path until a painting operator clears it.
void Renderer::Operator_m(const Operator* op)
{
    RenderState& st = *m_state;
    // A path held for a pending clip has pathOpen false, so without this return the block below
    // would erase the vertices that the next painting operator has to clip with.
    if (st.pendingClip)
        return;
    if (!st.pathOpen) {
        st.path.remove_all();
        st.pathOpen = true;
    }
    const auto* m = static_cast<const ADP::Content::Operator_m*>(op);
    st.path.move_to(m->x, m->y);
}

// Ignored unless a path is under construction. That also covers the time after W or W*, when
// SetClip has closed the path to further segments.
void Renderer::Operator_l(const Operator* op)
{
    RenderState& st = *m_state;
    if (!st.pathOpen)
        return;
    const auto* l = static_cast<const ADP::Content::Operator_l*>(op);
    if (st.path.total_vertices() == 0)
        st.path.move_to(l->x, l->y);
    else
        st.path.line_to(l->x, l->y);
}

namespace {

// Appends a Bézier curve from the current point as line segments in user space. Three courses:
// with no current point only a move to the end point is made; a curve reaching very far on the
// device goes to BoundedFlattening; others are subdivided by AGG at a tolerance fitted to the CTM.
void AppendCurve(RenderState& st, double x1, double y1, double x2, double y2, double x3, double y3)
{
    double x0, y0;
    if (!CurrentPoint(st.path, x0, y0)) {
        st.path.move_to(x3, y3);
        return;
    }
    // A curve reaching far beyond any device would subdivide without end.
    double xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
    // The largest absolute device coordinate among the four control points. A Bézier curve stays
    // within the hull of its control points, so this bounds the whole curve without evaluating it.
    double hi = 0;
    for (int i = 0; i < 4; ++i) {
        double dx = xs[i], dy = ys[i];
        st.gs.ctm.transform(&dx, &dy);
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        // Caught before the max below, since std::max(hi, NaN) would return the old hi and hide
        // the bad value. HUGE_VAL sends the curve to the bounded flattening.
        if (!std::isfinite(m)) {
            hi = HUGE_VAL;
            break;
        }
        hi = std::max(hi, m);
    }
    if (hi > 1e6) {
        // Flattened by what the device shows: pieces outside it become
        // their chords, those inside are followed at device precision.
        const BoundedFlattening visible(st.gs.ctm, st.deviceClipBox, Backend::kMargin + Backend::StrokeReach(st.gs));
        // The stroke's reach is part of the margin above because the path may yet be stroked: a
        // curve outside the box can still show part of its line's width inside.
        visible.Cubic(x0, y0, x1, y1, x2, y2, x3, y3, st.path);
        return;
    }
    // Flattened for the device: the CTM cannot change while the path is open.
    double scale = std::fabs(st.gs.ctm.scale());
    // The scale is held to 1e-6 to 1e6, so that the tolerance derived from it is neither zero nor
    // infinite. A non-finite scale takes the lower bound, the coarsest flattening.
    if (!std::isfinite(scale) || scale < 1e-6)
        scale = 1e-6;
    if (scale > 1e6)
        scale = 1e6;
    agg::curve4_div curve;
    // AGG's distance tolerance is 0.5 divided by this value, in the units of the points. With a
    // CTM scale of 2 it is 0.5 / 3, or 1/6 of a user unit, which is 1/3 of a device pixel; the
    // scale cancels out, so that third holds at other zooms too.
    curve.approximation_scale(1.5 * scale);
    curve.angle_tolerance(0.4363323129985824);
    curve.cusp_limit(0);
    // The subdivision happens inside init, so the tolerances have to be set before it.
    curve.init(x0, y0, x1, y1, x2, y2, x3, y3);
    // join_path turns the curve's initial move-to into a continuation of the open subpath. Adding
    // the curve with its move-to would break the outline there, and with it joins, dashes and
    // closing.
    st.path.join_path(curve);
}

} // namespace

void Renderer::Operator_c(const Operator* op)
{
    RenderState& st = *m_state;
    if (!st.pathOpen)
        return;
    const auto* c = static_cast<const ADP::Content::Operator_c*>(op);
    AppendCurve(st, c->x1, c->y1, c->x2, c->y2, c->x3, c->y3);
}

// The first control point is the current point. From (0, 0), the operands 10 0 10 10 give the
// control points (0, 0), (0, 0), (10, 0) and (10, 10).
void Renderer::Operator_v(const Operator* op)
{
    RenderState& st = *m_state;
    if (!st.pathOpen)
        return;
    const auto* v = static_cast<const ADP::Content::Operator_v*>(op);
    // A fallback for an empty path, where CurrentPoint leaves these values as they are;
    // AppendCurve then only moves to the end point.
    double x0 = v->x2, y0 = v->y2;
    CurrentPoint(st.path, x0, y0);
    AppendCurve(st, x0, y0, v->x2, v->y2, v->x3, v->y3);
}

// The end point serves as the second control point as well, so the operands 1 2 5 6 give the
// control points (1, 2), (5, 6) and (5, 6) after the current point.
void Renderer::Operator_y(const Operator* op)
{
    RenderState& st = *m_state;
    if (!st.pathOpen)
        return;
    const auto* y = static_cast<const ADP::Content::Operator_y*>(op);
    AppendCurve(st, y->x1, y->y1, y->x3, y->y3, y->x3, y->y3);
}

void Renderer::Operator_h(const Operator*)
{
    if (m_state->pathOpen)
        Operator_h();
}

void Renderer::Operator_h()
{
    EndSubpath(m_state->path, true);
}

// Adds a complete closed subpath. Operands 10 20 30 40 give the corners (10, 20), (40, 20), (40,
// 60) and (10, 60); a negative width or height is kept and reverses the direction, which matters
// to the non-zero rule.
void Renderer::Operator_re(const Operator* op)
{
    RenderState& st = *m_state;
    // As in Operator_m, a path waiting to clip must not be erased.
    if (st.pendingClip)
        return;
    if (!st.pathOpen) {
        st.path.remove_all();
        st.pathOpen = true;
    }
    const auto* r = static_cast<const ADP::Content::Operator_re*>(op);
    st.path.move_to(r->x, r->y);
    st.path.line_to(r->x + r->width, r->y);
    st.path.line_to(r->x + r->width, r->y + r->height);
    st.path.line_to(r->x, r->y + r->height);
    st.path.close_polygon();
}

namespace {

enum class Paint { Stroke, Fill, FillAndStroke, None };

} // namespace

// The common course of the painting operators: nothing without a path or
// a pending clip; paint unless skipped, then the pending clip (also when
// skipped because optional content hides it); the path and both flags
// cleared in every case.
#define CORVANTA_PAINT(close, endOpen, call)                                                                           \
    RenderState& st = *m_state;                                                                                        \
    if (st.clipBeforePath) {                                                                                           \
        st.clipBeforePath = false;                                                                                     \
        st.pendingClip = st.pathOpen;                                                                                  \
    }                                                                                                                  \
    if (!st.pathOpen && !st.pendingClip)                                                                               \
        return;                                                                                                        \
    struct Clear {                                                                                                     \
        RenderState& st;                                                                                               \
        ~Clear()                                                                                                       \
        {                                                                                                              \
            st.path.remove_all();                                                                                      \
            st.pathOpen = st.pendingClip = false;                                                                      \
        }                                                                                                              \
    } clear{st};                                                                                                       \
    if (close)                                                                                                         \
        EndSubpath(st.path, true);                                                                                     \
    else if (endOpen)                                                                                                  \
        EndSubpath(st.path, false);                                                                                    \
    if (skip) {                                                                                                        \
        /* Content hidden by optional content still clips. */                                                          \
        if (st.pendingClip && st.hidingSections > 0)                                                                   \
            UpdateClippingPath(st.path, st.pendingClipRule == agg::fill_non_zero);                                     \
        return;                                                                                                        \
    }                                                                                                                  \
    call;                                                                                                              \
    if (st.pendingClip)                                                                                                \
        UpdateClippingPath(st.path, st.pendingClipRule == agg::fill_non_zero);

// The subpath is ended open, so the stroke does not join its last point to its first. The macro
// reads the parameter by the name skip, so that name must stay in each painting operator.
void Renderer::Operator_S(const Operator*, bool skip)
{
    CORVANTA_PAINT(false, true, StrokePath())
}

void Renderer::Operator_s(const Operator*, bool skip)
{
    CORVANTA_PAINT(true, false, StrokePath())
}

void Renderer::Operator_f(const Operator*, bool skip)
{
    CORVANTA_PAINT(true, false, FillPath(true))
}

void Renderer::Operator_f_star(const Operator*, bool skip)
{
    CORVANTA_PAINT(false, true, FillPath(false))
}

// The subpath is left open for the stroke's sake; Operator_b differs in closing it first, which
// adds the closing segment to the stroke.
void Renderer::Operator_B(const Operator*, bool skip)
{
    CORVANTA_PAINT(false, true, StrokeAndFillPath(true))
}

void Renderer::Operator_B_star(const Operator*, bool skip)
{
    CORVANTA_PAINT(false, true, StrokeAndFillPath(false))
}

void Renderer::Operator_b(const Operator*, bool skip)
{
    CORVANTA_PAINT(true, false, StrokeAndFillPath(true))
}

void Renderer::Operator_b_star(const Operator*, bool skip)
{
    CORVANTA_PAINT(true, false, StrokeAndFillPath(false))
}

// Paints nothing, but still applies a pending clip and clears the path.
void Renderer::Operator_n(const Operator*, bool skip)
{
    CORVANTA_PAINT(false, false, (void)0)
}

#undef CORVANTA_PAINT

namespace {

// W and W*: after a path they end its construction and clip with it at the
// painting operator. Some producers write them before the path instead (the
// first operator of the run): the clip then waits for the path that the next
// painting operator ends, which is built as usual meanwhile.
void SetClip(RenderState& st, agg::filling_rule_e rule)
{
    // After a path, the first rule stands: W followed by W* clips by the non-zero rule.
    if (st.pendingClip)
        return;
    st.pendingClipRule = rule;
    if (!st.pathOpen) {
        st.clipBeforePath = true;
        return;
    }
    // Needed when a W came before the path and another follows it. Left set, the flag would make
    // the painting operator recompute pendingClip from pathOpen, which is false by then, and the
    // clip would be lost.
    st.clipBeforePath = false;
    // Freezes the path without clearing it: segments are ignored from here on, while the vertices
    // wait for the painting operator.
    st.pathOpen = false;
    st.pendingClip = true;
}

} // namespace

void Renderer::Operator_W(const Operator*)
{
    SetClip(*m_state, agg::fill_non_zero);
}

void Renderer::Operator_W_star(const Operator*)
{
    SetClip(*m_state, agg::fill_even_odd);
}

namespace {

bool IsPatternSpace(const ADP::ColorSpacePtr& space)
{
    // An empty colour space counts as a solid one.
    return !space.IsEmpty() && space->type == ADP::ColorSpace::TYPE_PATTERN;
}

} // namespace

void Renderer::StrokePath()
{
    // A stroke's outline overlaps itself at joins and crossings; the even-odd rule would leave
    // holes there.
    PaintPath(true, true);
}

void Renderer::FillPath(bool nonZero)
{
    PaintPath(false, nonZero);
}

// Paints the current path once, as fill or stroke. ClipPath loads the rasteriser from the path,
// then a solid colour is rendered through the pipeline, or a pattern is drawn in its place.
void Renderer::PaintPath(bool stroke, bool nonZero)
{
    RenderState& st = *m_state;
    GraphicsStateParams& gs = st.gs;
    Rasterizer& ras = stroke ? st.strokeRasterizer : st.fillRasterizer;
    // The rasteriser lives in the state and is used again by later paints, so cells left from the
    // previous one are dropped first.
    ras.reset();
    ras.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    ADP::ColorSpacePtr& space = stroke ? gs.strokeColorSpace : gs.fillColorSpace;
    const PaintScope paint(st, stroke);
    if (!IsPatternSpace(space)) {
        ClipPath(st.path, ras, stroke ? CLIP_STROKE : CLIP_FILL, nonZero);
        const Backend::CoverageClipScope clip(st);
        st.WithPipeline([&](auto& p) {
            agg::scanline_u8 sl;
            agg::render_scanlines(ras, sl, stroke ? p.stroke : p.fill);
        });
        return;
    }
    // The tiling pattern is read from the clip on (its cells set the tile
    // range there).
    const ADP::Stream_Pattern_Type1Ptr tiling = stroke ? gs.strokeTilingPattern : gs.fillTilingPattern;
    // Both patterns are held by pointers of their own, because a tiling pattern's cells overwrite
    // st.gs with a state whose pattern pointers are empty.
    const ADP::Dictionary_Pattern_Type2Ptr shading = stroke ? gs.strokeShadingPattern : gs.fillShadingPattern;
    // A Pattern space with no pattern chosen draws nothing, though ClipPath still runs.
    if (tiling.IsEmpty() && shading.IsEmpty()) {
        ClipPath(st.path, ras, stroke ? CLIP_STROKE : CLIP_FILL, nonZero);
        return;
    }
    // A tiling pattern takes precedence when both are set, here and in the drawing below.
    const std::uint32_t object = !tiling.IsEmpty() ? ObjectNumberOf(tiling) : ObjectNumberOf(shading);
    ReadResource(RenderError::RESOURCE_PATTERN, object, [&] {
        ClipPath(st.path, ras, stroke ? CLIP_STROKE : CLIP_FILL, nonZero);
        if (!tiling.IsEmpty()) {
            // The rasteriser is not passed on: the tiling paint works from the tile range, mask
            // area and clip mask in the state, whereas a shading pattern takes the rasteriser as
            // its region.
            DrawPatternType1(tiling, space);
        } else if (!shading.IsEmpty()) {
            DrawPatternType2(shading, ras);
        }
    });
}

// Fills first, so that the stroke covers the inner half of its width over the fill. Solid colours
// share one rasteriser and one coverage clip.
void Renderer::StrokeAndFillPath(bool nonZero)
{
    RenderState& st = *m_state;
    // One pattern is enough to split the work into two separate paints, since PaintPath holds the
    // pattern handling.
    if (IsPatternSpace(st.gs.fillColorSpace) || IsPatternSpace(st.gs.strokeColorSpace)) {
        FillPath(nonZero);
        StrokePath();
        return;
    }
    Rasterizer ras;
    ras.gamma(agg::gamma_none());
    ras.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    ras.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    ClipPath(st.path, ras, CLIP_FILL, nonZero);
    const Backend::CoverageClipScope clip(st);
    {
        // Confined to this block so that the fill's scope ends before the stroke's begins.
        const PaintScope paint(st, false);
        st.WithPipeline([&](auto& p) {
            agg::scanline_u8 sl;
            agg::render_scanlines(ras, sl, p.fill);
        });
    }
    // Without the reset, the fill's cells would be rendered again in the stroke colour. The rule
    // changes too, as the fill may have used even-odd.
    ras.reset();
    ras.filling_rule(agg::fill_non_zero);
    ClipPath(st.path, ras, CLIP_STROKE, true);
    const PaintScope paint(st, true);
    st.WithPipeline([&](auto& p) {
        agg::scanline_u8 sl;
        agg::render_scanlines(ras, sl, p.stroke);
    });
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
