#pragma once
// The renderer's path back end: device outlines of fills and strokes (with
// dashes, thin-stroke widening and the dots of degenerate round-capped
// subpaths), their intersection with the clip polygon, the rasteriser
// set-up with its tiling-pattern route through the clip mask, and the
// clipped span rendering of images and glyphs.
//
// A clip of few points is cut as a polygon against the clip it is set
// within, and each fill under it against it. A clip of many points, and
// every clip set within one, is kept as coverage instead: drawn once over
// its box at its first paint, times the coverage of the clip it is set
// within, and multiplied into each paint under it through the clip mask
// (CoverageClipScope), each fill scan-converted within the clip's box
// only. Its polygon is worked out only for what needs one (tiling and
// shading pattern fills).
//
// Nothing reaches AGG's integer stages or Clipper out of range: device
// outlines are cut in floating point to the device box (plus a margin)
// before rasterisation and intersection, and a path whose transformed
// coordinates are not finite paints nothing. A CTM that is not finite or
// singular paints nothing and clips everything. A path whose edges cross
// each other (or the clip's) tens of thousands of times, which only
// damaged content makes, is not intersected with the clip: a fill is
// painted within the clip's box, a clip stays as it was.

#include "DOD/DAL/Rendering/RenderState.h"

#include "aggext/agg_conv_clipper.h"

#include <agg_bounding_rect.h>
#include <agg_conv_clip_polygon.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_ellipse.h>
#include <agg_scanline_boolean_algebra.h>
#include <agg_scanline_p.h>
#include <agg_scanline_storage_aa.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace Backend {

// Pixels beyond the device box that outlines keep, so that nothing cut
// there shows.
constexpr double kMargin = 4.0;
// Decimal digits of device pixels the polygon clipper keeps.
constexpr int kClipScaling = 2;
// Dashes of a shorter period (device pixels) stroke as a solid line.
constexpr double kMinDashPeriod = 0.1;
// Nor are more dashes than this made of one path.
constexpr double kMaxDashes = 1e6;

// Whether a path is one axis-aligned rectangle (four corners, each edge
// horizontal or vertical); its box in x1, y1, x2, y2 order if so. Clips are
// mostly such boxes (a form field's, a page's, a cell's), and clipping to a
// box is the rasteriser's own exact clip, far cheaper than a polygon
// intersection.
template <class VS> bool AxisAlignedBox(VS& source, double box[4])
{
    source.rewind(0);
    double xs[5], ys[5];
    int n = 0, subpaths = 0;
    double x = 0, y = 0;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (!agg::is_vertex(cmd))
            continue;
        if (agg::is_move_to(cmd) && ++subpaths > 1)
            return false;
        if (n == 5)
            return false;
        xs[n] = x;
        ys[n] = y;
        ++n;
    }
    if (n == 5) {
        if (xs[4] != xs[0] || ys[4] != ys[0])
            return false;
        n = 4;
    }
    if (n != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const bool vertical = xs[i] == xs[j] && ys[i] != ys[j];
        const bool horizontal = ys[i] == ys[j] && xs[i] != xs[j];
        if (vertical == horizontal)
            return false;
    }
    box[0] = std::min({xs[0], xs[1], xs[2], xs[3]});
    box[1] = std::min({ys[0], ys[1], ys[2], ys[3]});
    box[2] = std::max({xs[0], xs[1], xs[2], xs[3]});
    box[3] = std::max({ys[0], ys[1], ys[2], ys[3]});
    // Alternating horizontal and vertical edges over four corners leave two
    // xs and two ys; a path that doubles back along one line is no box.
    for (int i = 0; i < 4; ++i)
        if ((xs[i] != box[0] && xs[i] != box[2]) || (ys[i] != box[1] && ys[i] != box[3]))
            return false;
    return (xs[0] != xs[2]) && (ys[0] != ys[2]);
}

// How far (device pixels) a stroke in `gs` may reach beyond its path, with
// its joins and caps; a margin of this much keeps a stroked shape whole.
// Limited to kMaxReach: a wider stroke covers the device anyway.
constexpr double kMaxReach = 1e7;
inline double StrokeReach(const GraphicsStateParams& gs)
{
    const agg::trans_affine& m = gs.ctm;
    const double scale =
        std::max(std::max(std::fabs(m.sx), std::fabs(m.shy)), std::max(std::fabs(m.shx), std::fabs(m.sy)));
    const double width = gs.lineWidth == 0 ? 1.0 : std::fabs(gs.lineWidth) * scale;
    const double reach = width / 2 * std::max({1.0, 1.5, double(gs.miterLimit)});
    return std::isfinite(reach) ? std::min(reach, kMaxReach) : kMaxReach;
}

// The minimum device width of a stroke at render scale r.
double ThinStrokeMinimum(double r);
// The length of a path's edges (closing edges included).
template <class VS> double PathLength(VS& source)
{
    source.rewind(0);
    double x = 0, y = 0, px = 0, py = 0, sx = 0, sy = 0, length = 0;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_move_to(cmd)) {
            sx = px = x;
            sy = py = y;
        } else if (agg::is_vertex(cmd)) {
            length += std::hypot(x - px, y - py);
            px = x;
            py = y;
        } else if (agg::is_end_poly(cmd) && agg::is_closed(agg::get_close_flag(cmd))) {
            length += std::hypot(sx - px, sy - py);
            px = sx;
            py = sy;
        }
    }
    return length;
}

// Appends the vertices of `source` to `out`.
template <class VS> void Append(agg::path_storage& out, VS& source)
{
    source.rewind(0);
    double x = 0, y = 0;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y)))
        out.vertices().add_vertex(x, y, cmd);
}

// Stroke adjustment of a device outline to be stroked `width` pixels wide
// (a whole number): the ends of each segment that runs along a row or a
// column of pixels move across it so that the stroke covers whole pixels
// (a centre on a pixel's middle for an odd width, on its edge for an even
// one). A stroke of odd width centred on a pixel edge takes the pixel to
// the right of it and below it on the page (`rightwards`, `downwards`:
// whether device x grows to the page's right and device y towards its
// bottom), as screen readers place it. Other segments keep their places,
// but for an end they share. With `inside` (x1, y1, x2, y2: the pixels
// the clip leaves, x2 and y2 beyond the last), a stroke that reaches into
// them but whose whole pixels would fall partly outside moves inwards
// until they are all inside, as a box's own border on its edge is drawn
// within the box. False when no segment runs along a row or a column
// (nothing moved).
inline bool SnapAxisSegments(agg::path_storage& path, double width, bool rightwards, bool downwards,
                             const double* inside = nullptr)
{
    const unsigned count = path.total_vertices();
    // 1: the vertex's x moves, 2: its y.
    std::vector<unsigned char> snap(count, 0);
    const auto mark = [&](unsigned a, unsigned b) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        path.vertex(a, &ax, &ay);
        path.vertex(b, &bx, &by);
        const bool level = std::fabs(ay - by) < 1e-6, upright = std::fabs(ax - bx) < 1e-6;
        if (level && !upright) {
            snap[a] |= 2;
            snap[b] |= 2;
        } else if (upright && !level) {
            snap[a] |= 1;
            snap[b] |= 1;
        }
    };
    unsigned start = 0, last = 0;
    bool open = false;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned cmd = path.command(i);
        if (agg::is_move_to(cmd)) {
            start = last = i;
            open = true;
        } else if (agg::is_vertex(cmd) && open) {
            mark(last, i);
            last = i;
        } else if (agg::is_end_poly(cmd) && agg::is_closed(cmd) && open) {
            mark(last, start);
        }
    }
    const bool odd = std::lround(width) % 2 != 0;
    const double half = width / 2;
    const auto place = [&](double c, bool forwards, int axis) {
        double v = !odd ? std::round(c) : forwards ? std::floor(c) + 0.5 : std::ceil(c) - 0.5;
        if (!inside || !(inside[axis + 2] - inside[axis] >= width))
            return v;
        const double lo = inside[axis], hi = inside[axis + 2];
        if (v + half > hi && c - half < hi)
            v = hi - half;
        else if (v - half < lo && c + half > lo)
            v = lo + half;
        return v;
    };
    bool moved = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!snap[i])
            continue;
        double x = 0, y = 0;
        path.vertex(i, &x, &y);
        path.modify_vertex(i, snap[i] & 1 ? place(x, rightwards, 0) : x, snap[i] & 2 ? place(y, downwards, 1) : y);
        moved = true;
    }
    return moved;
}

// True when every vertex of `source` is finite.
template <class VS> bool AllFinite(VS& source)
{
    source.rewind(0);
    double x = 0, y = 0;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y)))
        if (agg::is_vertex(cmd) && (!std::isfinite(x) || !std::isfinite(y)))
            return false;
    return true;
}

// The points of the subpaths of `source` (device space) that stroke as a
// dot with round caps: closed or of two or more vertices, all at one place.
// A lone move-to is none.
template <class VS> void DegeneratePoints(VS& source, std::vector<std::pair<double, double>>& points)
{
    source.rewind(0);
    double x = 0, y = 0, fx = 0, fy = 0;
    unsigned count = 0;
    bool closed = false, same = true;
    auto finish = [&] {
        if (count > 0 && same && (count >= 2 || closed))
            points.emplace_back(fx, fy);
        count = 0;
        closed = false;
        same = true;
    };
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_move_to(cmd)) {
            finish();
            fx = x;
            fy = y;
            count = 1;
        } else if (agg::is_vertex(cmd)) {
            if (count == 0) {
                fx = x;
                fy = y;
            } else if (std::fabs(x - fx) > 1e-9 || std::fabs(y - fy) > 1e-9) {
                same = false;
            }
            ++count;
        } else if (agg::is_end_poly(cmd) && agg::is_closed(agg::get_close_flag(cmd))) {
            closed = true;
        }
    }
    finish();
}

// A clip polygon read for the polygon clipper (RenderState's clipOperand),
// read again only when another polygon is asked for; null without a clip
// polygon or for one of few vertices, which each intersection reads as fast
// as it would be looked up.
inline const agg::clipper_operand* PreparedClip(RenderState& st, const std::shared_ptr<const agg::path_storage>& clip)
{
    constexpr unsigned kPreparedFrom = 128;
    if (!clip || clip->total_vertices() < kPreparedFrom)
        return nullptr;
    if (st.clipPrepared != clip) {
        st.clipPrepared.reset();
        ConstPathSource source(*clip);
        st.clipOperand.read(source, 0, kClipScaling);
        st.clipPrepared = clip;
    }
    return &st.clipOperand;
}

// A clip of more vertices than this (its outline and the clip it is set
// within together), or set within a clip kept as coverage, is kept as
// coverage: drawn once over its box and multiplied into each paint under
// it, instead of cut against the clip and then against every fill.
constexpr unsigned kCoverageClipFrom = 64;

// The intersection of `outline` with the clip polygon `old` by the
// outline's fill rule, as closed polygons; null when the edges cross each
// other tens of thousands of times (damaged content), where the clip stays
// as it was.
inline std::shared_ptr<const agg::path_storage> IntersectClip(RenderState& st, const agg::path_storage& outline,
                                                              bool nonZero,
                                                              const std::shared_ptr<const agg::path_storage>& old)
{
    auto next = std::make_shared<agg::path_storage>();
    ConstPathSource oldSource(*old), outlineSource(outline);
    double inner[4], outer[4];
    if (AxisAlignedBox(outlineSource, inner) && AxisAlignedBox(oldSource, outer)) {
        // A box within a box: their intersection, or nothing.
        const double x1 = std::max(inner[0], outer[0]), y1 = std::max(inner[1], outer[1]);
        const double x2 = std::min(inner[2], outer[2]), y2 = std::min(inner[3], outer[3]);
        if (x1 < x2 && y1 < y2) {
            next->move_to(x1, y1);
            next->line_to(x1, y2);
            next->line_to(x2, y2);
            next->line_to(x2, y1);
            next->close_polygon();
        }
        return next;
    }
    agg::conv_clipper<ConstPathSource, ConstPathSource> clipped(outlineSource, oldSource, agg::clipper_and,
                                                                nonZero ? agg::clipper_non_zero : agg::clipper_even_odd,
                                                                agg::clipper_non_zero, kClipScaling);
    clipped.prepared(nullptr, PreparedClip(st, old));
    Append(*next, clipped);
    if (clipped.too_costly())
        return nullptr;
    return next;
}

// The polygon of a clip kept as coverage, worked out at the first asking
// and kept with it.
inline const std::shared_ptr<const agg::path_storage>& PolygonOf(RenderState& st, const CoverageClip& clip)
{
    if (clip.polygon)
        return clip.polygon;
    std::shared_ptr<const agg::path_storage> old = clip.parent          ? PolygonOf(st, *clip.parent)
                                                   : clip.parentPolygon ? clip.parentPolygon
                                                                        : WholeArea(st);
    std::shared_ptr<const agg::path_storage> next = IntersectClip(st, clip.outline, clip.nonZero, old);
    clip.polygon = next ? std::move(next) : std::move(old);
    return clip.polygon;
}

// The current clip as closed polygons (null when none was ever set).
inline const std::shared_ptr<const agg::path_storage>& ClipPolygon(RenderState& st)
{
    if (st.gs.clipCoverage)
        return PolygonOf(st, *st.gs.clipCoverage);
    return st.gs.clipPolygon;
}

// The box of the current clip (device pixels, inclusive, within the device
// box); false when no clip is set. Empty (x2 < x1) when nothing is inside.
inline bool ClipBounds(RenderState& st, int box[4])
{
    if (!st.gs.clipSet)
        return false;
    if (st.gs.clipCoverage) {
        std::copy(st.gs.clipCoverage->box, st.gs.clipCoverage->box + 4, box);
        return true;
    }
    if (!st.gs.clipPolygon)
        return false;
    agg::rect_d b;
    ConstPathSource clip(*st.gs.clipPolygon);
    if (!agg::bounding_rect_single(clip, 0, &b.x1, &b.y1, &b.x2, &b.y2)) {
        box[0] = box[1] = 0;
        box[2] = box[3] = -1;
        return true;
    }
    box[0] = int(std::max(std::floor(b.x1), std::floor(st.deviceClipBox[0])));
    box[1] = int(std::max(std::floor(b.y1), std::floor(st.deviceClipBox[1])));
    box[2] = int(std::min(std::ceil(b.x2), std::ceil(st.deviceClipBox[2]))) - 1;
    box[3] = int(std::min(std::ceil(b.y2), std::ceil(st.deviceClipBox[3]))) - 1;
    return true;
}

// The coverage of `shape` (device pixels) over `box` of `out` by its fill
// rule: `out` is 0 elsewhere in the box.
template <class VS> void DrawCoverage(VS& shape, bool nonZero, SoftMaskPixels& out)
{
    Rasterizer ras;
    ras.gamma(agg::gamma_none());
    ras.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    ras.clip_box(out.x1, out.y1, out.x2 + 1, out.y2 + 1);
    ras.add_path(shape);
    if (!ras.rewind_scanlines())
        return;
    const unsigned w = unsigned(out.x2 - out.x1 + 1);
    agg::scanline_u8 sl;
    sl.reset(ras.min_x(), ras.max_x());
    while (ras.sweep_scanline(sl)) {
        const int y = sl.y();
        if (y < out.y1 || y > out.y2)
            continue;
        std::uint8_t* row = out.values.data() + std::size_t(y - out.y1) * w;
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n > 0; --n, ++span) {
            const int from = std::max(int(span->x), out.x1), to = std::min(int(span->x) + int(span->len) - 1, out.x2);
            if (from <= to)
                std::memcpy(row + (from - out.x1), span->covers + (from - span->x), std::size_t(to - from + 1));
        }
    }
}

// The coverage of a clip kept as coverage, drawn at the first asking and
// kept with it: its outline's times the clip it was set within.
inline const SoftMaskPixels& CoverageOf(RenderState& st, const CoverageClip& clip)
{
    if (clip.coverage)
        return *clip.coverage;
    auto out = std::make_shared<SoftMaskPixels>();
    out->x1 = clip.box[0], out->y1 = clip.box[1], out->x2 = clip.box[2], out->y2 = clip.box[3];
    out->outside = 0;
    if (!clip.Empty()) {
        const unsigned w = unsigned(out->x2 - out->x1 + 1), h = unsigned(out->y2 - out->y1 + 1);
        out->values.assign(std::size_t(w) * h, 0);
        ConstPathSource outline(clip.outline);
        DrawCoverage(outline, clip.nonZero, *out);
        const SoftMaskPixels* outer = clip.parent           ? &CoverageOf(st, *clip.parent)
                                      : clip.parentCoverage ? clip.parentCoverage.get()
                                                            : nullptr;
        SoftMaskPixels drawn;
        if (!outer && clip.parentPolygon) {
            drawn.x1 = out->x1, drawn.y1 = out->y1, drawn.x2 = out->x2, drawn.y2 = out->y2;
            drawn.values.assign(out->values.size(), 0);
            ConstPathSource polygon(*clip.parentPolygon);
            DrawCoverage(polygon, true, drawn);
            outer = &drawn;
        }
        if (outer)
            for (int y = out->y1; y <= out->y2; ++y) {
                std::uint8_t* row = out->values.data() + std::size_t(y - out->y1) * w;
                for (unsigned i = 0; i < w; ++i)
                    if (row[i])
                        row[i] = std::uint8_t((row[i] * outer->At(out->x1 + int(i), y) + 255) >> 8);
            }
        // A parent that only this clip holds is never painted under again.
        if (clip.parent && clip.parent.use_count() == 1)
            clip.parent->coverage.reset();
    }
    clip.coverage = std::move(out);
    return *clip.coverage;
}

// Coverage kept for one clip covers at most this many pixels (its box):
// a larger clip is cut as a polygon.
constexpr double kMaxCoverageClipPixels = double(1 << 26);
// Clips kept as coverage set one within another (without a Q between
// them) hold their parents up to this depth; the next one takes its
// parent's coverage and polygon instead, so that a clip narrowed again
// and again keeps what one clip keeps.
constexpr unsigned kMaxCoverageClipDepth = 32;

// Sets `outline` (device pixels) within the current clip as a clip kept as
// coverage, taking the outline; false, changing nothing, for a clip whose
// box is too large.
inline bool SetCoverageClip(RenderState& st, agg::path_storage& outline, bool nonZero)
{
    auto next = std::make_shared<CoverageClip>();
    next->nonZero = nonZero;
    int box[4] = {int(std::floor(st.deviceClipBox[0])), int(std::floor(st.deviceClipBox[1])),
                  int(std::ceil(st.deviceClipBox[2])) - 1, int(std::ceil(st.deviceClipBox[3])) - 1};
    int outer[4] = {0, 0, -1, -1};
    if (ClipBounds(st, outer))
        for (int i = 0; i < 2; ++i) {
            box[i] = std::max(box[i], outer[i]);
            box[i + 2] = std::min(box[i + 2], outer[i + 2]);
        }
    agg::rect_d b;
    ConstPathSource source(outline);
    if (outline.total_vertices() > 0 && agg::bounding_rect_single(source, 0, &b.x1, &b.y1, &b.x2, &b.y2)) {
        box[0] = std::max(box[0], int(std::floor(b.x1)));
        box[1] = std::max(box[1], int(std::floor(b.y1)));
        box[2] = std::min(box[2], int(std::ceil(b.x2)) - 1);
        box[3] = std::min(box[3], int(std::ceil(b.y2)) - 1);
    } else {
        box[2] = box[0] - 1;
    }
    if (box[2] < box[0] || box[3] < box[1]) {
        box[0] = box[1] = 0;
        box[2] = box[3] = -1;
    } else if (double(box[2] - box[0] + 1) * double(box[3] - box[1] + 1) > kMaxCoverageClipPixels) {
        return false;
    } else {
        next->outline = std::move(outline);
    }
    std::copy(box, box + 4, next->box);
    if (st.gs.clipCoverage && st.gs.clipCoverage->depth >= kMaxCoverageClipDepth) {
        const CoverageClip& parent = *st.gs.clipCoverage;
        CoverageOf(st, parent);
        next->parentCoverage = parent.coverage;
        next->parentPolygon = PolygonOf(st, parent);
    } else if (st.gs.clipCoverage) {
        next->parent = st.gs.clipCoverage;
        next->depth = next->parent->depth + 1;
    } else if (st.gs.clipSet) {
        next->parentPolygon = st.gs.clipPolygon;
    }
    st.gs.clipCoverage = std::move(next);
    st.gs.clipPolygon.reset();
    st.gs.clipSet = true;
    return true;
}

// While it lives, paints pass through the coverage of the current clip
// when it is kept as coverage (and as before otherwise).
class CoverageClipScope {
public:
    explicit CoverageClipScope(RenderState& st) : m_mask(st.clipMask), m_old(st.clipMask.Clip())
    {
        if (st.gs.clipSet && st.gs.clipCoverage) {
            m_keep = st.gs.clipCoverage;
            m_mask.SetClip(&CoverageOf(st, *m_keep));
        }
    }
    ~CoverageClipScope() { m_mask.SetClip(m_old); }
    CoverageClipScope(const CoverageClipScope&) = delete;
    CoverageClipScope& operator=(const CoverageClipScope&) = delete;

private:
    ClipMask& m_mask;
    const SoftMaskPixels* m_old;
    std::shared_ptr<const CoverageClip> m_keep;
};

// Renders the rasteriser's shape within `box` (device pixels, inclusive)
// with the generator's pixels, sweeping only the box's rows: a shape much
// larger than the box costs the box.
template <class Ras, class Base, class Alloc, class Gen>
void RenderWithinBox(Ras& ras, const int box[4], Base& base, Alloc& allocator, Gen& generator)
{
    if (!ras.rewind_scanlines())
        return;
    const int x1 = std::max(box[0], ras.min_x()), x2 = std::min(box[2], ras.max_x());
    const int y1 = std::max(box[1], ras.min_y()), y2 = std::min(box[3], ras.max_y());
    if (x1 > x2 || y1 > y2)
        return;
    if (y1 > ras.min_y() && !ras.navigate_scanline(y1))
        return;
    agg::scanline_p8 in;
    agg::scanline_u8 out;
    in.reset(ras.min_x(), ras.max_x());
    out.reset(x1, x2);
    generator.prepare();
    while (ras.sweep_scanline(in)) {
        if (in.y() > y2)
            break;
        out.reset_spans();
        auto span = in.begin();
        for (unsigned n = in.num_spans(); n > 0; --n, ++span) {
            const int len = span->len < 0 ? -span->len : span->len;
            const int from = std::max(int(span->x), x1), to = std::min(int(span->x) + len - 1, x2);
            if (from > to)
                continue;
            if (span->len < 0)
                out.add_span(from, unsigned(to - from + 1), *span->covers);
            else
                out.add_cells(from, unsigned(to - from + 1), span->covers + (from - span->x));
        }
        if (out.num_spans()) {
            out.finalize(in.y());
            agg::render_scanline_aa(out, base, allocator, generator);
        }
    }
}

// agg::sbool_intersect_shapes_aa of a shape with the clip, sweeping the
// clip from the shape's first row: a rasteriser sweeps each row from that
// row's cells alone, so the rows are those a sweep from the clip's first
// row gives, and a glyph low on a page under a clip covering the page costs
// its own rows, not every row of the clip above it.
template <class Shape, class Clip, class Scanline1, class Scanline2, class Scanline, class Renderer>
void IntersectWithClip(Shape& shape, Clip& clip, Scanline1& sl1, Scanline2& sl2, Scanline& sl, Renderer& ren)
{
    if (!shape.rewind_scanlines() || !clip.rewind_scanlines())
        return;
    const agg::rect_i meet =
        agg::intersect_rectangles(agg::rect_i(shape.min_x(), shape.min_y(), shape.max_x(), shape.max_y()),
                                  agg::rect_i(clip.min_x(), clip.min_y(), clip.max_x(), clip.max_y()));
    if (!meet.is_valid())
        return;
    sl.reset(meet.x1, meet.x2);
    sl1.reset(shape.min_x(), shape.max_x());
    sl2.reset(clip.min_x(), clip.max_x());
    if (shape.min_y() > clip.min_y() && !clip.navigate_scanline(shape.min_y()))
        return;
    if (!shape.sweep_scanline(sl1) || !clip.sweep_scanline(sl2))
        return;
    ren.prepare();
    agg::sbool_intersect_spans_aa<Scanline1, Scanline2, Scanline> combine;
    for (;;) {
        while (sl1.y() < sl2.y())
            if (!shape.sweep_scanline(sl1))
                return;
        while (sl2.y() < sl1.y())
            if (!clip.sweep_scanline(sl2))
                return;
        if (sl1.y() == sl2.y()) {
            agg::sbool_intersect_scanlines(sl1, sl2, sl, combine);
            if (sl.num_spans()) {
                sl.finalize(sl1.y());
                ren.render(sl);
            }
            if (!shape.sweep_scanline(sl1) || !clip.sweep_scanline(sl2))
                return;
        }
    }
}

} // namespace Backend

template <class Dash> void Renderer::InitDashes(Dash& dash) const
{
    const GraphicsStateParams& gs = m_state->gs;
    dash.remove_all_dashes();
    if (gs.dashArray.empty()) {
        dash.add_dash(1, 0);
        dash.dash_start(0);
        return;
    }
    const std::size_t n = gs.dashArray.size();
    for (std::size_t k = 0; k < n; k += 2) {
        const double on = std::fabs(gs.dashArray[k]);
        const double off = k + 1 < n ? std::fabs(gs.dashArray[k + 1]) : on;
        if (on == 0 && off == 0)
            continue;
        dash.add_dash(on, off);
    }
    dash.dash_start(gs.dashPhase);
}

// The device outline of `path` filled or stroked, cut to the device box.
template <class Path>
void BuildOutline(RenderState& st, const Renderer& renderer, Path& path, Renderer::ClipType type,
                  agg::path_storage& out)
{
    using namespace Backend;
    if (!st.CtmUsable())
        return;
    const GraphicsStateParams& gs = st.gs;
    const double* box = st.deviceClipBox;
    agg::trans_affine ctm = gs.ctm;
    agg::conv_transform<Path> transformed(path, ctm);
    if (!AllFinite(transformed))
        return;
    if (type == Renderer::CLIP_FILL) {
        agg::conv_clip_polygon<agg::conv_transform<Path>> cut(transformed);
        cut.clip_box(box[0] - kMargin, box[1] - kMargin, box[2] + kMargin, box[3] + kMargin);
        Append(out, cut);
        return;
    }
    if (type != Renderer::CLIP_STROKE)
        return;

    // Device width.
    double width;
    if (gs.lineWidth == 0) {
        width = 1.0;
    } else {
        const double vx = 0.707106781 * (gs.ctm.sx + gs.ctm.shx);
        const double vy = 0.707106781 * (gs.ctm.shy + gs.ctm.sy);
        width = std::fabs(gs.lineWidth) * std::sqrt(vx * vx + vy * vy);
        if (st.options->ThinStrokeWidening)
            width = std::max(width, ThinStrokeMinimum(std::min(st.scaleX, st.scaleY)));
    }
    if (!std::isfinite(width))
        return;

    // Dashes: none for an array of zeros, solid when too fine or too many.
    bool dashed = !gs.dashArray.empty();
    if (dashed) {
        double period = 0;
        const std::size_t n = gs.dashArray.size();
        for (std::size_t k = 0; k < n; k += 2) {
            const double on = std::fabs(gs.dashArray[k]);
            const double off = k + 1 < n ? std::fabs(gs.dashArray[k + 1]) : on;
            if (!(on == 0 && off == 0))
                period += on + off;
        }
        if (!std::isfinite(period))
            return;
        if (period == 0)
            return;
        const double deviceScale = std::fabs(gs.ctm.scale());
        if (period * deviceScale < kMinDashPeriod)
            dashed = false;
        else if (PathLength(path) / period * double(n) > kMaxDashes)
            dashed = false;
    }

    auto stroke = [&](auto& source) {
        using Source = std::remove_reference_t<decltype(source)>;
        agg::conv_stroke<Source> stroker(source);
        stroker.width(width);
        switch (gs.lineCap) {
        case 1:
            stroker.line_cap(agg::round_cap);
            break;
        case 2:
            stroker.line_cap(agg::square_cap);
            break;
        default:
            stroker.line_cap(agg::butt_cap);
            break;
        }
        switch (gs.lineJoin) {
        case 1:
            stroker.line_join(agg::round_join);
            break;
        case 2:
            stroker.line_join(agg::bevel_join);
            break;
        default:
            stroker.line_join(agg::miter_join);
            break;
        }
        stroker.miter_limit(gs.miterLimit);
        agg::conv_clip_polygon<agg::conv_stroke<Source>> cut(stroker);
        cut.clip_box(box[0] - kMargin, box[1] - kMargin, box[2] + kMargin, box[3] + kMargin);
        Append(out, cut);
        if (gs.lineCap == 1) {
            std::vector<std::pair<double, double>> dots;
            DegeneratePoints(source, dots);
            for (const auto& p : dots) {
                if (p.first < box[0] - width || p.first > box[2] + width || p.second < box[1] - width ||
                    p.second > box[3] + width)
                    continue;
                agg::ellipse circle(p.first, p.second, width / 2, width / 2);
                Append(out, circle);
            }
        }
    };

    // Stroke adjustment: a device outline with segments along the pixel
    // rows or columns on whole pixels, a whole number of them wide; one
    // without such segments (a slanted line, a curve) as it is.
    const auto adjusted = [&](auto& source) {
        if (!st.options->StrokeAdjustment || !(width < 1e6)) {
            stroke(source);
            return;
        }
        const double whole = std::max(1.0, std::round(width));
        agg::path_storage device;
        Append(device, source);
        // The pixels the clip leaves (the device's where none is set).
        double inside[4] = {std::floor(st.deviceClipBox[0]), std::floor(st.deviceClipBox[1]),
                            std::ceil(st.deviceClipBox[2]), std::ceil(st.deviceClipBox[3])};
        int clip[4];
        if (ClipBounds(st, clip)) {
            inside[0] = clip[0], inside[1] = clip[1];
            inside[2] = clip[2] + 1.0, inside[3] = clip[3] + 1.0;
        }
        if (!SnapAxisSegments(device, whole, gs.ctm.sx >= 0, gs.ctm.sy <= 0, inside)) {
            stroke(source);
            return;
        }
        width = whole;
        stroke(device);
    };
    if (dashed) {
        agg::conv_dash<Path> dasher(path);
        renderer.InitDashes(dasher);
        agg::conv_transform<agg::conv_dash<Path>> dashedTransformed(dasher, ctm);
        adjusted(dashedTransformed);
    } else {
        adjusted(transformed);
    }
}

template <class Path, class Ras> void Renderer::ClipPath(Path& path, Ras& rasterizer, ClipType type, bool nonZero)
{
    RenderState& st = *m_state;
    if (type != CLIP_FILL && type != CLIP_STROKE)
        return;
    agg::path_storage outline;
    BuildOutline(st, *this, path, type, outline);
    st.paintRule = nonZero ? agg::fill_non_zero : agg::fill_even_odd;
    const GraphicsStateParams& gs = st.gs;
    const ADP::Stream_Pattern_Type1Ptr& pattern = type == CLIP_FILL ? gs.fillTilingPattern : gs.strokeTilingPattern;
    const ADP::ColorSpacePtr& space = type == CLIP_FILL ? gs.fillColorSpace : gs.strokeColorSpace;
    const bool patternPaint = !pattern.IsEmpty() && !space.IsEmpty() && space->type == ADP::ColorSpace::TYPE_PATTERN;
    double box[4];
    bool boxed = false;
    std::shared_ptr<const agg::path_storage> clipPolygon;
    if (gs.clipSet && gs.clipCoverage && !patternPaint) {
        // The outline within the clip's box; its coverage is applied as it
        // is painted (CoverageClipScope).
        const int* b = gs.clipCoverage->box;
        box[0] = b[0], box[1] = b[1], box[2] = b[2] + 1.0, box[3] = b[3] + 1.0;
        boxed = true;
    } else if (gs.clipSet) {
        clipPolygon = Backend::ClipPolygon(st);
        if (clipPolygon && !patternPaint) {
            ConstPathSource clip(*clipPolygon);
            boxed = Backend::AxisAlignedBox(clip, box);
        }
    }
    if (boxed) {
        // The rasteriser cuts the outline to the box itself. Setting its
        // clip box empties it: the outline is always its first path.
        const double* device = st.deviceClipBox;
        const double x1 = std::max(box[0], device[0]), y1 = std::max(box[1], device[1]);
        const double x2 = std::min(box[2], device[2]), y2 = std::min(box[3], device[3]);
        if (x1 < x2 && y1 < y2) {
            rasterizer.clip_box(x1, y1, x2, y2);
            rasterizer.add_path(outline);
        } else {
            rasterizer.reset();
        }
        return;
    }
    // Any other clip goes through the polygon intersection, on the device
    // box a box clip before may have narrowed.
    rasterizer.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    if (clipPolygon) {
        ConstPathSource clip(*clipPolygon);
        agg::conv_clipper<agg::path_storage, ConstPathSource> clipped(
            outline, clip, agg::clipper_and, nonZero ? agg::clipper_non_zero : agg::clipper_even_odd,
            agg::clipper_non_zero, Backend::kClipScaling);
        clipped.prepared(nullptr, Backend::PreparedClip(st, clipPolygon));
        SetRasterizer(rasterizer, pattern, space, clipped);
        if (clipped.too_costly()) {
            // Edges crossing each other tens of thousands of times (damaged
            // content): the outline is painted within the clip's box.
            double x1 = st.deviceClipBox[2], y1 = st.deviceClipBox[3], x2 = st.deviceClipBox[0],
                   y2 = st.deviceClipBox[1];
            const agg::path_storage& polygon = *clipPolygon;
            for (unsigned i = 0; i < polygon.total_vertices(); ++i) {
                double x = 0, y = 0;
                if (!agg::is_vertex(polygon.vertex(i, &x, &y)))
                    continue;
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
            x1 = std::max(x1, st.deviceClipBox[0]);
            y1 = std::max(y1, st.deviceClipBox[1]);
            x2 = std::min(x2, st.deviceClipBox[2]);
            y2 = std::min(y2, st.deviceClipBox[3]);
            rasterizer.reset();
            if (x1 < x2 && y1 < y2) {
                rasterizer.clip_box(x1, y1, x2, y2);
                SetRasterizer(rasterizer, pattern, space, outline);
            }
        }
    } else {
        SetRasterizer(rasterizer, pattern, space, outline);
    }
}

template <class Path> void Renderer::UpdateClippingPath(Path& path, bool nonZero)
{
    RenderState& st = *m_state;
    if (!m_options.Clipping)
        return;
    if (!st.CtmUsable()) {
        st.gs.clipPolygon = std::make_shared<agg::path_storage>();
        st.gs.clipCoverage.reset();
        st.gs.clipSet = true;
        return;
    }
    agg::path_storage outline;
    BuildOutline(st, *this, path, CLIP_FILL, outline);
    double edges[4];
    if (m_options.StrokeAdjustment && Backend::AxisAlignedBox(outline, edges)) {
        // A box clip on whole pixels, each edge on the nearest pixel edge
        // (outwards when halfway), as strokes are: a border drawn on a box's
        // edge is then wholly in or out of it, never left grey by a clip
        // through its pixels.
        const double x1 = std::ceil(edges[0] - 0.5), y1 = std::ceil(edges[1] - 0.5);
        const double x2 = std::floor(edges[2] + 0.5), y2 = std::floor(edges[3] + 0.5);
        if (x1 < x2 && y1 < y2 && std::fabs(x1) < 1e9 && std::fabs(y1) < 1e9 && std::fabs(x2) < 1e9 &&
            std::fabs(y2) < 1e9) {
            outline.remove_all();
            outline.move_to(x1, y1);
            outline.line_to(x2, y1);
            outline.line_to(x2, y2);
            outline.line_to(x1, y2);
            outline.close_polygon();
        }
    }
    bool polygon = !m_options.CoverageClips;
    if (!polygon && !st.gs.clipCoverage) {
        // Few points, or a box within a box, are cut at once.
        const std::shared_ptr<const agg::path_storage> old = st.gs.clipPolygon ? st.gs.clipPolygon : WholeArea(st);
        ConstPathSource oldSource(*old);
        double inner[4], outer[4];
        polygon = outline.total_vertices() + old->total_vertices() <= Backend::kCoverageClipFrom ||
                  (Backend::AxisAlignedBox(outline, inner) && Backend::AxisAlignedBox(oldSource, outer));
    }
    if (!polygon) {
        // Edges crossing each other tens of thousands of times (damaged
        // content): the clip stays as it was, as where it is cut as a
        // polygon.
        ConstPathSource outlineSource(outline);
        if (agg::clipper_self_crossings_exceed(outlineSource, Backend::kClipScaling))
            return;
        if (Backend::SetCoverageClip(st, outline, nonZero))
            return;
    }
    const std::shared_ptr<const agg::path_storage> old =
        st.gs.clipCoverage || st.gs.clipPolygon ? Backend::ClipPolygon(st) : WholeArea(st);
    std::shared_ptr<const agg::path_storage> next = Backend::IntersectClip(st, outline, nonZero, old);
    // Edges crossing each other tens of thousands of times (damaged
    // content): the clip stays as it was.
    if (!next)
        return;
    st.gs.clipPolygon = std::move(next);
    st.gs.clipCoverage.reset();
    st.gs.clipSet = true;
}

template <class Ras, class Source>
void Renderer::SetRasterizer(Ras& rasterizer, ADP::Stream_Pattern_Type1Ptr pattern, ADP::ColorSpacePtr colorSpace,
                             Source& source)
{
    RenderState& st = *m_state;
    if (pattern.IsEmpty() || colorSpace.IsEmpty() || colorSpace->type != ADP::ColorSpace::TYPE_PATTERN) {
        rasterizer.add_path(source);
        return;
    }
    // The pattern is read before the mask closes: one that cannot be read
    // leaves the mask open, and what follows is drawn.
    const ADP::Stream_Pattern_Type1& cell = *pattern.operator->();
    Rasterizer mask;
    mask.gamma(agg::gamma_none());
    mask.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    mask.filling_rule(st.paintRule);
    mask.add_path(source);
    // The mask closes to the shape. A paint inside a pattern cell closes
    // the outer paint's mask further, within its box and times its
    // coverage; the tiling-pattern painter opens it again to the outer
    // paint's when this paint ends.
    if (!st.insidePatternCell)
        st.clipMask.Open();
    st.clipMask.Push(mask);
    // The tiles: those meeting the box where the mask lets anything show.
    for (double& v : st.tileRange)
        v = 0;
    st.maskArea = 0;
    int x1, y1, x2, y2;
    if (st.clipMask.Box(x1, y1, x2, y2)) {
        st.maskArea = double(x2 - x1 + 1) * double(y2 - y1 + 1);
        const Matrix& pm = cell.matrix;
        agg::trans_affine toDevice(pm.a, pm.b, pm.c, pm.d, pm.e, pm.f);
        toDevice *= st.patternBaseMatrix;
        const double det = toDevice.determinant();
        if (det != 0 && std::isfinite(det)) {
            toDevice.invert();
            TransformCoords(x1, y1, x2 + 1, y2 + 1,
                            Matrix{toDevice.sx, toDevice.shy, toDevice.shx, toDevice.sy, toDevice.tx, toDevice.ty},
                            cell.xStep, cell.yStep, &cell.bBox);
        }
    }
}

template <class Ras, class Base, class Alloc, class Gen>
void Renderer::ClipAndRender(Ras& rasterizer, Base& base, Alloc& allocator, Gen& generator)
{
    RenderState& st = *m_state;
    if (st.gs.clipSet && st.gs.clipCoverage) {
        const Backend::CoverageClipScope clip(st);
        Backend::RenderWithinBox(rasterizer, st.gs.clipCoverage->box, base, allocator, generator);
        return;
    }
    if (!st.gs.clipSet || !st.gs.clipPolygon) {
        agg::scanline_u8 sl;
        agg::render_scanlines_aa(rasterizer, sl, base, allocator, generator);
        return;
    }
    // The clip is rasterised once while it stays the clip: a page of
    // glyph images under one clip does not outline it for each glyph.
    if (st.clipRasterized != st.gs.clipPolygon) {
        st.clipRasterizer.reset();
        ConstPathSource clip(*st.gs.clipPolygon);
        st.clipRasterizer.add_path(clip);
        st.clipRasterized = st.gs.clipPolygon;
    }
    // Runs of full coverage are read as one span each, so that a shape much
    // larger than the clip costs its rows, not its area.
    agg::scanline_p8 sl1, sl2;
    agg::scanline_u8 sl;
    agg::scanline_storage_aa8 storage;
    Backend::IntersectWithClip(rasterizer, st.clipRasterizer, sl1, sl2, sl, storage);
    if (!storage.rewind_scanlines())
        return;
    sl.reset(storage.min_x(), storage.max_x());
    generator.prepare();
    while (storage.sweep_scanline(sl))
        agg::render_scanline_aa(sl, base, allocator, generator);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
