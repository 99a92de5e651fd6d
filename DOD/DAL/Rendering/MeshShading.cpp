/*
 * Decodes the vertex or patch stream of a mesh shading and paints it, confined by the coverage of
 * a region, into whichever pixel format the pipeline has. Paint checks the shading, then builds
 * the region mask, which must come first because the clip boxes and the triangle culling read it.
 * Decoding moves points to device space and turns the values into output colours or, for a shading
 * with functions, into a ramp position kept in c[0]. Triangle meshes then go through
 * TrianglePainter and patches through FillPatch. Continuation flags reuse vertices of the
 * preceding triangle or patch, so the stream is walked strictly in order.
 */
#include "DOD/DAL/Rendering/MeshShading.h"

#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Helpers/ReadBits.h"
#include "DOD/DAL/Rendering/BezierPatch.h"
#include "DOD/DAL/Rendering/FillPatch.h"
#include "aggext/agg_span_gouraud_cmyka.h"

#include <agg_pixfmt_amask_adaptor.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_boolean_algebra.h>
#include <agg_scanline_p.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gouraud_gray.h>
#include <agg_span_gouraud_rgba.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace {

// Vertices decoded, evaluated and converted in one batch.
constexpr std::size_t kChunk = 4096;
// Triangles between two abort checks.
constexpr unsigned kAbortEvery = 64;
// A triangle reaching beyond this many device pixels is cut to the paint
// box first, so that no coordinate overflows the integer stages of the
// rasteriser and the Gouraud generators.
constexpr double kFar = 1 << 21;

using Vertex = MeshShading::Vertex;

// What differs between the pixel formats: the Gouraud generator, the colour
// model the patch filler checks, and the packing of a triangle colour
// (gray truncated, RGB and CMYK rounded).
template <class C> struct PixelTraits;
template <> struct PixelTraits<agg::gray8> {
    using Gouraud = agg::span_gouraud_gray<agg::gray8>;
    static constexpr int kModel = CM_GRAY;
    static agg::gray8 Pack(const double* c) { return agg::gray8(ChannelTruncated(c[0]), 255); }
    // Gray has a single packing, so for a gray target the triangle ramp and the patch ramp built
    // by BuildRamps hold equal entries.
    static agg::gray8 Truncated(const double* c) { return Pack(c); }
};
template <> struct PixelTraits<agg::rgba8> {
    using Gouraud = agg::span_gouraud_rgba<agg::rgba8>;
    static constexpr int kModel = CM_RGB;
    static agg::rgba8 Pack(const double* c)
    {
        return agg::rgba8(ChannelRounded(c[0]), ChannelRounded(c[1]), ChannelRounded(c[2]), 255);
    }
    // The packing of the patch ramp; it matches the ChannelTruncated that Patches applies to
    // corner colours, so patches with and without functions quantise alike.
    static agg::rgba8 Truncated(const double* c)
    {
        return agg::rgba8(ChannelTruncated(c[0]), ChannelTruncated(c[1]), ChannelTruncated(c[2]), 255);
    }
};
template <> struct PixelTraits<agg::cmyka8> {
    using Gouraud = agg::span_gouraud_cmyka<agg::cmyka8>;
    static constexpr int kModel = CM_CMYK;
    static agg::cmyka8 Pack(const double* c)
    {
        return agg::cmyka8(ChannelRounded(c[0]), ChannelRounded(c[1]), ChannelRounded(c[2]), ChannelRounded(c[3]), 255);
    }
    static agg::cmyka8 Truncated(const double* c)
    {
        return agg::cmyka8(ChannelTruncated(c[0]), ChannelTruncated(c[1]), ChannelTruncated(c[2]),
                           ChannelTruncated(c[3]), 255);
    }
};

// The ramp entry of u, 0 to 1 over the ramp.
template <class C> const C& RampAt(const std::vector<C>& ramp, double u)
{
    // Written as a negation so that a NaN also takes the first entry instead of reaching lround.
    // The ramp must not be empty.
    if (!(u > 0))
        return ramp.front();
    if (u >= 1)
        return ramp.back();
    // Rounds to the nearest entry: with 1024 entries, u = 0.5 gives 511.5, which lround takes to
    // entry 512.
    return ramp[std::size_t(std::lround(u * double(ramp.size() - 1)))];
}

// Triangles of a shading with functions: t is affine over the triangle
// (clamped to its vertices' range in the dilated border), and each pixel
// centre takes the ramp colour of its t.
template <class C> class ParametricSpan {
public:
    using color_type = C;

    // Keeps a reference, so the ramp must outlive the span. TrianglePainter constructs one even
    // with an empty ramp, which is fine as long as generate is not called.
    explicit ParametricSpan(const std::vector<C>& ramp) : m_ramp(ramp) {}

    // The triangle with its vertices' t in 0 to 1 over the ramp.
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c)
    {
        // Solves for the plane t = m_px * x + m_py * y + m_p0 through the three vertices; det is
        // twice the signed area, and its sign cancels in the quotients. For a = (0, 0) with t 0, b
        // = (10, 0) with t 1 and c = (0, 10) with t 0, det is 100, m_px is 0.1 and m_py is 0, so
        // pixel column 4 gets t = 0.45.
        const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const double dtb = b.c[0] - a.c[0], dtc = c.c[0] - a.c[0];
        m_px = m_py = 0;
        m_p0 = a.c[0];
        // A piece of no area (from cutting a far triangle) keeps t flat.
        if (det != 0 && std::isfinite(det)) {
            m_px = (dtb * (c.y - a.y) - dtc * (b.y - a.y)) / det;
            m_py = (dtc * (b.x - a.x) - dtb * (c.x - a.x)) / det;
            m_p0 = a.c[0] - m_px * a.x - m_py * a.y;
        }
        m_lo = std::min({a.c[0], b.c[0], c.c[0]});
        m_hi = std::max({a.c[0], b.c[0], c.c[0]});
    }

    // render_scanlines_aa calls this before the first span; triangle has already computed the
    // plane, so nothing is left to do.
    void prepare() {}

    void generate(C* span, int x, int y, unsigned len)
    {
        // The y term is constant along a span. t is computed afresh from x for each pixel rather
        // than accumulated, so rounding errors do not add up over a long span.
        const double py = m_py * (y + 0.5) + m_p0;
        for (unsigned i = 0; i < len; ++i) {
            double t = m_px * (x + i + 0.5) + py;
            // The negated test also sends a NaN to the lower bound.
            if (!(t >= m_lo))
                t = m_lo;
            else if (t > m_hi)
                t = m_hi;
            span[i] = RampAt(m_ramp, t);
        }
    }

private:
    const std::vector<C>& m_ramp;
    double m_px = 0, m_py = 0, m_p0 = 0, m_lo = 0, m_hi = 0;
};

// A renderer base of gray levels for the patch filler: level v paints the
// ramp colour of v / 255 into the base beneath, so that patches of a
// shading with functions subdivide on t.
template <class Base> class RampBase {
public:
    using color_type = agg::gray8;
    using target_color = typename Base::color_type;

    RampBase(Base& base, const std::vector<target_color>& ramp) : m_base(base), m_ramp(ramp) {}

    int xmin() const { return m_base.xmin(); }
    int ymin() const { return m_base.ymin(); }
    int xmax() const { return m_base.xmax(); }
    int ymax() const { return m_base.ymax(); }

    // Eight-bit levels reach at most 256 entries of the ramp: level 128 of a 1024-entry ramp gives
    // 128 / 255 * 1023 = 513.5 and a little, hence entry 514.
    void blend_hline(int x1, int y, int x2, const color_type& c, agg::cover_type cover)
    {
        m_base.blend_hline(x1, y, x2, RampAt(m_ramp, c.v / 255.0), cover);
    }

    void blend_color_hspan(int x, int y, int len, const color_type* colors, const agg::cover_type* covers,
                           agg::cover_type cover = agg::cover_full)
    {
        // The buffer is a member so that its capacity is reused from span to span. A negative
        // length is taken as zero before the cast, which would otherwise turn it into a huge size.
        m_span.resize(std::size_t(std::max(len, 0)));
        for (int i = 0; i < len; ++i)
            m_span[std::size_t(i)] = RampAt(m_ramp, colors[i].v / 255.0);
        m_base.blend_color_hspan(x, y, len, m_span.data(), covers, cover);
    }

private:
    Base& m_base;
    const std::vector<target_color>& m_ramp;
    std::vector<target_color> m_span;
};

// The point at fraction t from a to b, with all four channels interpolated whether or not they are
// in use. It can be marked ok because TrianglePainter turns away triangles with a bad vertex
// before any cutting.
Vertex Between(const Vertex& a, const Vertex& b, double t)
{
    Vertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    for (int k = 0; k < 4; ++k)
        v.c[k] = a.c[k] + (b.c[k] - a.c[k]) * t;
    v.ok = true;
    return v;
}

// The polygon cut to one side of an axis-parallel line (Sutherland and
// Hodgman); colours are affine over a triangle, so they are interpolated
// along the edges exactly.
void CutPolygon(std::vector<Vertex>& poly, bool alongX, double limit, bool keepBelow)
{
    std::vector<Vertex> out;
    const std::size_t n = poly.size();
    // A point exactly on the line counts as inside, so a polygon that merely touches the limit
    // keeps its vertices.
    auto inside = [&](const Vertex& v) {
        const double c = alongX ? v.x : v.y;
        return keepBelow ? c <= limit : c >= limit;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % n];
        const bool ina = inside(a), inb = inside(b);
        if (ina)
            out.push_back(a);
        // The two ends lie on different sides here, so ca and cb differ and the division is
        // defined. An edge from 0 to 10 cut at 4 yields the point at t = 0.4.
        if (ina != inb) {
            const double ca = alongX ? a.x : a.y, cb = alongX ? b.x : b.y;
            out.push_back(Between(a, b, (limit - ca) / (cb - ca)));
        }
    }
    poly.swap(out);
}

// Paints Gouraud triangles into a renderer base.
template <class Base> class TrianglePainter {
public:
    using C = typename Base::color_type;

    // With a ramp the vertices carry t (0 to 1 over the ramp) and the
    // triangles are parametric.
    TrianglePainter(Base& base, const RegionMask& mask, const std::function<void()>& checkAbort,
                    const std::vector<C>& ramp)
        : m_base(base), m_mask(mask), m_checkAbort(checkAbort), m_parametric(!ramp.empty()), m_param(ramp)
    {
        // gamma_none leaves coverage linear, so edge pixels are weighted by their plain covered
        // area.
        m_ras.gamma(agg::gamma_none());
        // The mask's X2 and Y2 are the last pixels inside, while the rasteriser clips at
        // coordinates, hence the + 1: pixels 0 to 99 span the coordinates 0 to 100.
        m_ras.clip_box(mask.X1(), mask.Y1(), mask.X2() + 1, mask.Y2() + 1);
    }

    void operator()(const Vertex& a, const Vertex& b, const Vertex& c)
    {
        // Counted ahead of the rejections below, so a long run of skipped triangles still reaches
        // the abort check. The very first triangle checks too.
        if (m_count++ % kAbortEvery == 0)
            m_checkAbort();
        // A vertex with a non-finite position or colour drops each triangle that uses it; the rest
        // of the mesh goes on.
        if (!a.ok || !b.ok || !c.ok)
            return;
        // Beyond the box, dilation included: nothing to paint.
        const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        // Pixels end at X2 + 1, so both sides leave a margin of 2 pixels, more than the dilation
        // of 1. For a box of 0 to 99, a triangle wholly left of -2 or right of 102 is skipped.
        if (maxX < m_mask.X1() - 2 || minX > m_mask.X2() + 3 || maxY < m_mask.Y1() - 2 || minY > m_mask.Y2() + 3)
            return;
        // A triangle of no area covers nothing (dilated it would paint a
        // line).
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0)
            return;
        if (minX >= -kFar && maxX <= kFar && minY >= -kFar && maxY <= kFar) {
            Draw(a, b, c);
            return;
        }
        // The cut lines lie 8 pixels outside the box, so the new edges and their dilated borders
        // stay clear of the visible pixels. Each cut adds at most one vertex to a convex polygon,
        // which makes at most 7 here.
        std::vector<Vertex> poly = {a, b, c};
        CutPolygon(poly, true, m_mask.X1() - 8.0, false);
        CutPolygon(poly, true, m_mask.X2() + 9.0, true);
        CutPolygon(poly, false, m_mask.Y1() - 8.0, false);
        CutPolygon(poly, false, m_mask.Y2() + 9.0, true);
        // The cut polygon is convex, so a fan from its first vertex fills it exactly. Fewer than
        // three vertices left means no triangle at all.
        for (std::size_t i = 2; i < poly.size(); ++i)
            Draw(poly[0], poly[i - 1], poly[i]);
    }

private:
    void Draw(const Vertex& a, const Vertex& b, const Vertex& c)
    {
        using Traits = PixelTraits<C>;
        // Both branches dilate the outline by one pixel, so neighbouring triangles overlap and the
        // background does not show through the partly covered pixels of a shared edge. The
        // generator has to be set up before render_scanlines_aa, which prepares it and then asks
        // for spans.
        if (m_parametric) {
            // AGG's Gouraud base gives the dilated outline.
            m_outline.triangle(a.x, a.y, b.x, b.y, c.x, c.y, 1.0);
            m_param.triangle(a, b, c);
            m_ras.reset();
            m_ras.add_path(m_outline);
            agg::render_scanlines_aa(m_ras, m_sl, m_base, m_allocator, m_param);
            return;
        }
        m_gen.colors(Traits::Pack(a.c), Traits::Pack(b.c), Traits::Pack(c.c));
        m_gen.triangle(a.x, a.y, b.x, b.y, c.x, c.y, 1.0);
        m_ras.reset();
        m_ras.add_path(m_gen);
        agg::render_scanlines_aa(m_ras, m_sl, m_base, m_allocator, m_gen);
    }

    // The base, the mask and the abort callback are held by reference and must outlive the
    // painter.
    Base& m_base;
    const RegionMask& m_mask;
    const std::function<void()>& m_checkAbort;
    Rasterizer m_ras;
    agg::scanline_u8 m_sl;
    agg::span_allocator<C> m_allocator;
    typename PixelTraits<C>::Gouraud m_gen;
    bool m_parametric;
    ParametricSpan<C> m_param;
    // Supplies nothing but the dilated path of a parametric triangle; its colours are never set or
    // read, since m_param generates the spans.
    agg::span_gouraud<C> m_outline;
    unsigned m_count = 0;
};

// Tests the position and the first m channels. The channels beyond m are not in use and do not
// count.
bool Finite(const Vertex& v, std::size_t m)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        return false;
    for (std::size_t k = 0; k < m; ++k)
        if (!std::isfinite(v.c[k]))
            return false;
    return true;
}

} // namespace

// --- RegionMask -------------------------------------------------------------------------

template <class Scanline> void RegionMask::Copy(const Scanline& sl)
{
    // Needs a scanline with one cover per pixel, as scanline_u8 has; a packed run stores a single
    // cover for its whole length, and the memcpy below would read past it. Rows outside the box
    // are ignored.
    const int y = sl.y();
    if (y < m_y1 || unsigned(y - m_y1) >= m_height)
        return;
    std::uint8_t* row = m_covers.data() + std::size_t(y - m_y1) * m_width;
    const int x2 = m_x1 + int(m_width);
    unsigned spans = sl.num_spans();
    for (auto span = sl.begin(); spans > 0; --spans, ++span) {
        // Trims the span to the box, and the source pointer moves by the same amount. With columns
        // 10 to 19, a span at 8 of length 5 copies 3 covers, from its third on, to the start of
        // the row.
        const int from = std::max(int(span->x), m_x1), to = std::min(int(span->x) + int(span->len), x2);
        if (from < to)
            std::memcpy(row + (from - m_x1), span->covers + (from - span->x), std::size_t(to - from));
    }
}

// Tells whether the source is exactly a rectangle of full cover and, if so, returns its inclusive
// bounds as x1, y1, x2, y2. On false the array may be partly written and must not be used. The
// sweep is used up either way, so a caller that goes on has to rewind.
template <class Source> bool RegionMask::CoversBox(Source& source, int covered[4])
{
    if (!source.rewind_scanlines())
        return false;
    agg::scanline_u8 sl;
    sl.reset(source.min_x(), source.max_x());
    bool first = true;
    while (source.sweep_scanline(sl)) {
        // One run of full cover a row, the same in every row, rows without
        // a gap.
        int x1 = 0, next = 0;
        unsigned spans = sl.num_spans();
        for (auto span = sl.begin(); spans > 0; --spans, ++span) {
            if (span == sl.begin())
                x1 = next = int(span->x);
            // Several spans may make up the run as long as each starts where the last one ended.
            if (int(span->x) != next)
                return false;
            for (int i = 0; i < span->len; ++i)
                if (span->covers[i] != cover_full)
                    return false;
            next += span->len;
        }
        if (first) {
            covered[0] = x1, covered[1] = sl.y(), covered[2] = next - 1;
            // Later rows must repeat the first row's ends and follow directly: rows 5, 6, 8 fail
            // at 8, because 6 + 1 is expected.
            first = false;
        } else if (x1 != covered[0] || next - 1 != covered[2] || sl.y() != covered[3] + 1) {
            return false;
        }
        covered[3] = sl.y();
    }
    return !first && covered[0] <= covered[2];
}

// Builds the coverage of the region, intersected with the box when one is given, and returns false
// when there is nothing to paint. For a plain rectangle m_covers stays empty and m_full is set, so
// users must look at that flag before they rely on stored covers.
bool RegionMask::Build(Rasterizer& region, Rasterizer* box)
{
    m_covers.clear();
    m_width = m_height = 0;
    m_full = false;
    agg::scanline_u8 sl;
    auto allocate = [&](int x1, int y1, int x2, int y2) {
        if (x2 < x1 || y2 < y1)
            return false;
        m_x1 = x1;
        m_y1 = y1;
        m_width = unsigned(x2 - x1 + 1);
        m_height = unsigned(y2 - y1 + 1);
        // Starts at zero cover, so pixels and rows that no span reaches stay unpainted. The
        // product is taken in size_t because width times height may exceed 32 bits.
        m_covers.assign(std::size_t(m_width) * m_height, 0);
        return true;
    };
    // The box of full cover alone, when that is all there is.
    auto whole = [&](const int covered[4]) {
        m_x1 = covered[0];
        m_y1 = covered[1];
        m_width = unsigned(covered[2] - covered[0] + 1);
        m_height = unsigned(covered[3] - covered[1] + 1);
        m_full = true;
        return true;
    };
    int covered[4];
    if (!box) {
        if (CoversBox(region, covered))
            return whole(covered);
        // CoversBox has already swept part or all of the region, so it is rewound before the
        // bounds are read and the rows are copied.
        if (!region.rewind_scanlines() || !allocate(region.min_x(), region.min_y(), region.max_x(), region.max_y()))
            return false;
        // The scanline must be sized to the x range before the first sweep, as it stores its
        // covers by column.
        sl.reset(region.min_x(), region.max_x());
        while (region.sweep_scanline(sl))
            Copy(sl);
        return true;
    }
    // Runs of full coverage as one span each: a BBox much larger than the
    // region costs its rows, not its area.
    agg::scanline_p8 sl1, sl2;
    agg::scanline_storage_aa8 storage;
    // Each pixel's cover becomes the product of both covers, so partly covered edges of region and
    // box both survive. The result is kept in storage because it is read twice, by the rectangle
    // test and by the copy.
    agg::sbool_intersect_shapes_aa(region, *box, sl1, sl2, sl, storage);
    if (CoversBox(storage, covered))
        return whole(covered);
    if (!storage.rewind_scanlines() || !allocate(storage.min_x(), storage.min_y(), storage.max_x(), storage.max_y()))
        return false;
    sl.reset(storage.min_x(), storage.max_x());
    while (storage.sweep_scanline(sl))
        Copy(sl);
    return true;
}

// --- MeshShading ------------------------------------------------------------------------

MeshShading::MeshShading(RenderState& st, const ADP::Shading& shading, std::function<void()> checkAbort)
    : m_st(st), m_shading(shading), m_checkAbort(std::move(checkAbort)),
      m_ctm(st.gs.ctm), m_entry{shading.function, shading.functionArray}
{
    // m_n counts the components of the shading's space, m_m those of the output, and m_values what
    // the stream stores per vertex or corner. A three-component shading painted to four-component
    // output has 3, 4 and 3; with functions m_values drops to 1, the parameter t.
    m_n = Colors::GetNumberOfComponents(shading.colorSpace);
    m_m = Colors::GetNumberOfComponents(st.colorModel);
    m_values = m_entry.IsEmpty() ? m_n : 1;
    m_parametric = !m_entry.IsEmpty();
}

void MeshShading::Paint(Rasterizer& region, Rasterizer* box)
{
    const ADP::Shading& s = m_shading;
    // Relies on the mesh types being consecutive in the enumeration. PaintMesh depends on this
    // check, since its default case treats whatever is left as patches.
    if (s.type < ADP::Shading::TYPE_FREE_FORM_TRIANGLE_MESH || s.type > ADP::Shading::TYPE_TENSOR_PRODUCT_PATCH_MESH)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(s.type));
    // Every value needs its range.
    if (s.decode.size() < 4 + 2 * m_values)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(s.decode.size()));
    // Functions that cannot colour the space are refused before anything
    // is painted.
    if (!m_entry.IsEmpty()) {
        std::vector<double> none, components;
        EvaluateComponents(*m_st.functions, m_entry, none, 1, m_n, components);
    }
    // The checks above come first, so a malformed shading is reported even when the region is
    // empty.
    if (!m_mask.Build(region, box))
        return;
    m_st.WithPipeline([&](auto& p) { PaintWith(p); });
}

// Samples the functions at 1024 even steps from t0 to t1, both ends included, and converts the
// results to output colours in one batch. The same samples are packed twice, rounded or gray for
// triangles and truncated for patches.
template <class C> void MeshShading::BuildRamps(std::vector<C>& ramp, std::vector<C>& patchRamp) const
{
    constexpr std::size_t kRampSize = 1024;
    const double t0 = m_shading.decode[4], t1 = m_shading.decode[5];
    std::vector<double> inputs(kRampSize), components, converted;
    for (std::size_t i = 0; i < kRampSize; ++i)
        inputs[i] = t0 + (t1 - t0) * double(i) / double(kRampSize - 1);
    EvaluateComponents(*m_st.functions, m_entry, inputs, 1, m_n, components);
    ConvertColors(m_st, m_shading.colorSpace, components, kRampSize, converted);
    ramp.resize(kRampSize);
    patchRamp.resize(kRampSize);
    for (std::size_t i = 0; i < kRampSize; ++i) {
        ramp[i] = PixelTraits<C>::Pack(&converted[i * m_m]);
        patchRamp[i] = PixelTraits<C>::Truncated(&converted[i * m_m]);
    }
}

// The inverse of the sampling in BuildRamps: the position of t in its range. A range that runs
// downwards works as well: from 1 to 0, t = 0.25 gives 0.75, and the ramp is sampled in that same
// direction. An empty range maps to the first entry, which avoids a division by zero.
double MeshShading::Unit(double t) const
{
    const double t0 = m_shading.decode[4], t1 = m_shading.decode[5];
    if (t1 == t0)
        return 0;
    return (t - t0) / (t1 - t0);
}

template <class P> void MeshShading::PaintWith(P& pipeline)
{
    using C = typename P::color_type;
    using Masked = agg::pixfmt_amask_adaptor<typename P::masked_type, RegionMask>;
    std::vector<C> ramp, patchRamp;
    // Without functions both ramps stay empty, and an empty ramp is what tells TrianglePainter
    // that the vertices carry colours.
    if (m_parametric)
        BuildRamps(ramp, patchRamp);
    if (m_mask.Full()) {
        // The region covers its box: the box confines the paint.
        agg::renderer_base<typename P::masked_type> base(pipeline.masked);
        // The renderer's clip box includes its last pixel, so X2 and Y2 go in without the + 1 that
        // the rasteriser needs.
        base.clip_box(m_mask.X1(), m_mask.Y1(), m_mask.X2(), m_mask.Y2());
        PaintMesh(base, ramp, patchRamp);
        return;
    }
    // The adaptor scales the cover of what is painted by the region's cover at each pixel, so soft
    // region edges carry over to the mesh.
    Masked masked(pipeline.masked, m_mask);
    agg::renderer_base<Masked> base(masked);
    base.clip_box(m_mask.X1(), m_mask.Y1(), m_mask.X2(), m_mask.Y2());
    PaintMesh(base, ramp, patchRamp);
}

template <class Base, class C>
void MeshShading::PaintMesh(Base& base, const std::vector<C>& ramp, const std::vector<C>& patchRamp)
{
    switch (m_shading.type) {
    case ADP::Shading::TYPE_FREE_FORM_TRIANGLE_MESH:
        FreeForm(base, ramp);
        break;
    case ADP::Shading::TYPE_LATTICE_FORM_TRIANGLE_MESH:
        Lattice(base, ramp);
        break;
    default:
        Patches(base, patchRamp);
        break;
    }
}

// Maps the raw integer linearly onto decode pair number pair: 8 bits holding 51 with a range of
// -100 to 100 give -100 + 51 * 200 / 255 = -60. The largest raw value lands on the upper end. The
// callers make sure that the bits lie within the data, through the counts and sizes they derive
// from its length.
double MeshShading::Value(std::uint64_t bit, unsigned bits, std::size_t pair) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_shading.data.data());
    const double raw = Helpers::ReadBits(data, bit, bit + bits);
    const double dmin = m_shading.decode[2 * pair], dmax = m_shading.decode[2 * pair + 1];
    // ldexp forms the power of two as a double, so 32-bit fields do not overflow an integer shift.
    return dmin + raw * (dmax - dmin) / (std::ldexp(1.0, int(bits)) - 1);
}

void MeshShading::Colours(const std::vector<double>& values, std::size_t count, std::vector<double>& out) const
{
    ConvertColors(m_st, m_shading.colorSpace, values, count, out);
}

// Decodes count vertices from index first on. Each record is padded to a whole number of bytes, so
// any vertex can be addressed directly, which lets the callers work in batches: 50 bits of fields
// take a stride of 56. first + count must not exceed the vertices in the data.
void MeshShading::DecodeVertices(std::uint64_t first, std::size_t count, bool withFlag, std::vector<Vertex>& out) const
{
    const ADP::Shading& s = m_shading;
    const unsigned bc = s.bitsPerCoordinate, bk = s.bitsPerComponent, bf = withFlag ? s.bitsPerFlag : 0;
    const std::uint64_t bits = bf + 2 * bc + m_values * bk;
    const std::uint64_t stride = (bits + 7) / 8 * 8;
    const auto* data = reinterpret_cast<const unsigned char*>(s.data.data());
    out.assign(count, Vertex());
    std::vector<double> values(count * m_values);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t bit = (first + i) * stride;
        Vertex& v = out[i];
        if (bf) {
            v.flag = Helpers::ReadBits(data, bit, bit + bf);
            bit += bf;
        }
        v.x = Value(bit, bc, 0);
        v.y = Value(bit + bc, bc, 1);
        bit += 2 * bc;
        // Needs both coordinates decoded, because the matrix may mix x and y.
        m_ctm.transform(&v.x, &v.y);
        for (std::size_t j = 0; j < m_values; ++j, bit += bk)
            values[i * m_values + j] = Value(bit, bk, 2 + j);
    }
    // With functions there is one value per vertex, so values is indexed by vertex, and the colour
    // lookup waits until the pixels are painted.
    if (m_parametric) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i].c[0] = Unit(values[i]);
            out[i].ok = Finite(out[i], 1);
        }
        return;
    }
    std::vector<double> colours;
    Colours(values, count, colours);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < m_m; ++k)
            out[i].c[k] = colours[i * m_m + k];
        // A bad vertex is marked, not removed: it still takes its place in the triangle sequence
        // or lattice row, and the painter drops the triangles that touch it.
        out[i].ok = Finite(out[i], m_m);
    }
}

template <class Base, class C> void MeshShading::FreeForm(Base& base, const std::vector<C>& ramp)
{
    const ADP::Shading& s = m_shading;
    const std::uint64_t bits = std::uint64_t(s.bitsPerFlag) + 2 * s.bitsPerCoordinate + m_values * s.bitsPerComponent;
    const std::uint64_t stride = (bits + 7) / 8;
    // Whole records only; left-over bytes at the end are ignored.
    const std::uint64_t count = s.data.size() / stride;
    TrianglePainter<Base> paint(base, m_mask, m_checkAbort, ramp);
    Vertex a, b, c;
    // Number of flag 0 vertices waiting for their triangle, 0 to 2. It lives outside the batch
    // loop, as do a, b and c, so a triangle may straddle two batches.
    int k = 0;
    // Flags 1 and 2 continue the last triangle: none before the first.
    bool started = false;
    std::vector<Vertex> chunk;
    for (std::uint64_t first = 0; first < count; first += kChunk) {
        DecodeVertices(first, std::size_t(std::min<std::uint64_t>(kChunk, count - first)), true, chunk);
        for (const Vertex& v : chunk) {
            switch (v.flag) {
            case 0:
                if (k == 0) {
                    a = v;
                    k = 1;
                } else if (k == 1) {
                    b = v;
                    k = 2;
                } else {
                    c = v;
                    k = 0;
                    started = true;
                    paint(a, b, c);
                }
                break;
            case 1:
                if (!started)
                    break;
                // Flag 1 continues from the edge b c, flag 2 below from a c, and the shifts must
                // run in this order so that no vertex is lost. After v0 v1 v2, a v3 with flag 1
                // paints v1 v2 v3, and then a v4 with flag 2 paints v1 v3 v4.
                a = b;
                b = c;
                c = v;
                paint(a, b, c);
                break;
            case 2:
                if (!started)
                    break;
                b = c;
                c = v;
                paint(a, b, c);
                break;
            default:
                // Thrown when the vertex is reached, so the triangles before it have already been
                // painted.
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(v.flag));
            }
        }
    }
}

template <class Base, class C> void MeshShading::Lattice(Base& base, const std::vector<C>& ramp)
{
    const ADP::Shading& s = m_shading;
    const std::uint64_t bits = 2 * std::uint64_t(s.bitsPerCoordinate) + m_values * s.bitsPerComponent;
    const std::uint64_t stride = (bits + 7) / 8;
    const std::uint64_t count = s.data.size() / stride;
    // Rows from the vertices present: a row count the data cannot fill is
    // never allocated or walked.
    const std::uint64_t perRow = s.verticesPerRow;
    if (perRow < 2)
        return;
    // An incomplete last row is left out.
    const std::uint64_t rows = count / perRow;
    TrianglePainter<Base> paint(base, m_mask, m_checkAbort, ramp);
    std::vector<Vertex> top, bottom;
    // Written as i + 1 < rows because rows is unsigned and may be 0, where rows - 1 would wrap.
    // Each inner row is decoded twice, as bottom and then as top, which keeps memory to two runs
    // of columns.
    for (std::uint64_t i = 0; i + 1 < rows; ++i) {
        // Columns in runs that share their last column with the next run.
        for (std::uint64_t j0 = 0; j0 + 1 < perRow; j0 += kChunk - 1) {
            // With 5000 vertices a row, the first run holds columns 0 to 4095 and the second
            // columns 4095 to 4999, which is 905. Without the shared column the cell between 4095
            // and 4096 would stay unpainted.
            const std::size_t columns = std::size_t(std::min<std::uint64_t>(kChunk, perRow - j0));
            DecodeVertices(i * perRow + j0, columns, false, top);
            DecodeVertices((i + 1) * perRow + j0, columns, false, bottom);
            for (std::size_t j = 0; j + 1 < columns; ++j) {
                // Each cell is split along the diagonal from its top right to its bottom left
                // vertex, which both triangles share.
                paint(top[j], top[j + 1], bottom[j]);
                paint(top[j + 1], bottom[j], bottom[j + 1]);
            }
        }
    }
}

template <class Base, class C> void MeshShading::Patches(Base& base, const std::vector<C>& patchRamp)
{
    const ADP::Shading& s = m_shading;
    const bool tensor = s.type == ADP::Shading::TYPE_TENSOR_PRODUCT_PATCH_MESH;
    const unsigned bc = s.bitsPerCoordinate, bk = s.bitsPerComponent, bf = s.bitsPerFlag;
    const std::uint64_t total = std::uint64_t(s.data.size()) * 8;
    // FineShadings takes precedence over the scale; without it, a scale of at most 0.1 selects the
    // coarse value.
    const double tolerance = m_st.options->FineShadings ? 0.01 : m_st.maxScale <= 0.1 ? 0.5 : 0.05;

    // The points of a patch in stream order as (row, column) of its grid:
    // the boundary from p00, then the inner points of a tensor patch.
    static const int order[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
                                     {3, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};
    // The shared edge of flags 1 to 3 (in stream order the new p00 p01 p02
    // p03), and the previous corners (0 to 3 for c1 to c4) giving c1, c2.
    static const int edges[3][4][2] = {
        {{0, 3}, {1, 3}, {2, 3}, {3, 3}}, {{3, 3}, {3, 2}, {3, 1}, {3, 0}}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}};
    // Follows from the edges above: with flag 1 the shared edge runs from p03 to p33, where c2 and
    // c3 sit, so indices 1 and 2 become the new c1 and c2.
    static const int edgeColours[3][2] = {{1, 2}, {2, 3}, {3, 0}};

    // The last patch read, in its stream orientation; the row reversal further down goes into a
    // separate Patch, so these arrays stay valid for the next flag.
    double px[4][4], py[4][4];
    Vertex colours[4];
    bool havePrevious = false;
    const auto* data = reinterpret_cast<const unsigned char*>(s.data.data());
    std::vector<double> values, converted;
    std::uint64_t pos = 0;
    // pos grows by no more than what remains, so the unsigned difference cannot wrap. A flag width
    // of zero paints nothing.
    while (total - pos >= bf && bf > 0) {
        const std::uint32_t flag = Helpers::ReadBits(data, pos, pos + bf);
        const unsigned points = (tensor ? 16 : 12) - (flag == 0 ? 0 : 4);
        const unsigned cornersRead = flag == 0 ? 4 : 2;
        // The size depends on the flag, so patches cannot be addressed by index as vertices are.
        // With an 8-bit flag, 16-bit coordinates and three 8-bit components, a new Coons patch
        // takes 8 + 384 + 96 = 488 bits and a continued one 8 + 256 + 48 = 312.
        const std::uint64_t size = (bf + 2ull * points * bc + std::uint64_t(cornersRead) * m_values * bk + 7) / 8 * 8;
        if (total - pos < size)
            break;
        m_checkAbort();
        // Checked once a whole record is known to be present, so padding at the end of the data
        // ends the loop above instead of raising an error.
        if (flag > 3)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(flag));
        std::uint64_t bit = pos + bf;
        // Advanced before the skip below, so a continuation without a predecessor is passed over
        // as a complete record.
        pos += size;
        if (flag != 0 && !havePrevious)
            continue;

        // The new grid is built apart from the old one, as copying in place would overwrite points
        // still needed: with flag 3 the new p00 replaces the old p00, which is itself the source
        // of the new p03.
        double nx[4][4] = {}, ny[4][4] = {};
        Vertex nc[4];
        const unsigned firstRead = flag == 0 ? 0 : 4;
        if (flag != 0) {
            for (int i = 0; i < 4; ++i) {
                const int* from = edges[flag - 1][i];
                nx[order[i][0]][order[i][1]] = px[from[0]][from[1]];
                ny[order[i][0]][order[i][1]] = py[from[0]][from[1]];
            }
            nc[0] = colours[edgeColours[flag - 1][0]];
            nc[1] = colours[edgeColours[flag - 1][1]];
        }
        // A continued patch starts at stream point 4, after the shared edge: a Coons patch then
        // reads points 4 to 11, a tensor patch 4 to 15.
        for (unsigned i = firstRead; i < firstRead + points; ++i) {
            double x = Value(bit, bc, 0), y = Value(bit + bc, bc, 1);
            bit += 2 * bc;
            m_ctm.transform(&x, &y);
            nx[order[i][0]][order[i][1]] = x;
            ny[order[i][0]][order[i][1]] = y;
        }
        values.assign(std::size_t(cornersRead) * m_values, 0.0);
        // The values come corner by corner, so the remainder selects the component's range: with
        // three components, i = 4 is the second component of the second corner read and uses
        // decode pair 3.
        for (std::size_t i = 0; i < values.size(); ++i, bit += bk)
            values[i] = Value(bit, bk, 2 + i % m_values);
        if (m_parametric) {
            // Corners read after a shared edge are c3 and c4, as c1 and c2 came from the previous
            // patch.
            for (unsigned i = 0; i < cornersRead; ++i)
                nc[flag == 0 ? i : 2 + i].c[0] = Unit(values[i]);
        } else {
            Colours(values, cornersRead, converted);
            for (unsigned i = 0; i < cornersRead; ++i) {
                Vertex& v = nc[flag == 0 ? i : 2 + i];
                for (std::size_t k = 0; k < m_m; ++k)
                    v.c[k] = converted[i * m_m + k];
            }
        }
        if (!tensor) {
            // The inner points of a Coons patch, as a tensor patch of the
            // same surface has them.
            for (double(*p)[4] : {nx, ny}) {
                constexpr double kNinth = 1.0 / 9;
                // The weights sum to 9, so after the division the point follows any affine map of
                // the boundary, and computing it after the transform to device space is valid. On
                // a regular grid with x equal to the column this gives (0 + 6 - 6 + 12 - 3) / 9 =
                // 1, the column of p11.
                p[1][1] = (-4 * p[0][0] + 6 * (p[0][1] + p[1][0]) - 2 * (p[0][3] + p[3][0]) + 3 * (p[3][1] + p[1][3]) -
                           p[3][3]) *
                          kNinth;
                // The remaining three points use the same weights with the columns, the rows or
                // both mirrored.
                p[1][2] = (-4 * p[0][3] + 6 * (p[0][2] + p[1][3]) - 2 * (p[0][0] + p[3][3]) + 3 * (p[3][2] + p[1][0]) -
                           p[3][0]) *
                          kNinth;
                p[2][1] = (-4 * p[3][0] + 6 * (p[3][1] + p[2][0]) - 2 * (p[3][3] + p[0][0]) + 3 * (p[0][1] + p[2][3]) -
                           p[0][3]) *
                          kNinth;
                p[2][2] = (-4 * p[3][3] + 6 * (p[3][2] + p[2][3]) - 2 * (p[3][0] + p[0][3]) + 3 * (p[2][0] + p[0][2]) -
                           p[0][0]) *
                          kNinth;
            }
        }
        // Saved before the finite test, so a patch that is not painted still serves as the
        // predecessor of the next flag.
        std::copy(&nx[0][0], &nx[0][0] + 16, &px[0][0]);
        std::copy(&ny[0][0], &ny[0][0] + 16, &py[0][0]);
        std::copy(nc, nc + 4, colours);
        havePrevious = true;

        bool finite = true;
        for (int i = 0; i < 16; ++i)
            finite = finite && std::isfinite(px[i / 4][i % 4]) && std::isfinite(py[i / 4][i % 4]);
        const std::size_t components = m_parametric ? 1 : m_m;
        for (const Vertex& v : colours)
            for (std::size_t k = 0; k < components; ++k)
                finite = finite && std::isfinite(v.c[k]);
        // Non-finite points or colours must not reach the area computation, the channel conversion
        // or the filler.
        if (!finite)
            continue;

        // Flags 1 and 3 hand the rows over in reverse order, so that the
        // pieces of the patch paint in the order the mesh continues.
        const bool reversed = flag == 1 || flag == 3;
        Patch patch;
        for (int i = 0; i < 4; ++i) {
            const int row = reversed ? 3 - i : i;
            for (int j = 0; j < 4; ++j) {
                patch.x[4 * i + j] = px[row][j];
                patch.y[4 * i + j] = py[row][j];
            }
        }
        // Corners 0 to 3 of the record at (0, 0), (0, 3), (3, 0), (3, 3);
        // c1 to c4 at p00, p03, p33, p30.
        const int cornerColour[2][4] = {{0, 1, 3, 2}, {3, 2, 0, 1}};
        // Channels beyond the components in use stay zero, so the patch holds no undefined bytes.
        std::fill(std::begin(patch.colors), std::end(patch.colors), std::uint8_t(0));
        for (int corner = 0; corner < 4; ++corner) {
            // The colours follow the row reversal: reversed, corner 0 is the old p30 and takes c4,
            // corner 1 is p33 with c3, corner 2 is p00 with c1, and corner 3 is p03 with c2.
            const Vertex& v = colours[cornerColour[reversed ? 1 : 0][corner]];
            for (std::size_t k = 0; k < components && k < 4; ++k)
                patch.colors[4 * corner + k] = ChannelTruncated(v.c[k]);
        }
        const double area = BezierPatch(&patch).area();
        if (m_parametric) {
            // To the filler this is a one-component gray patch whose level is t; the adapter turns
            // levels into colours as they are painted. Its ramp is filled only for shadings with
            // functions, hence the separate branch.
            RampBase<Base> levels(base, patchRamp);
            FillPatch(&patch, levels, 1, CM_GRAY, area, tolerance);
        } else {
            FillPatch(&patch, base, int(m_m), PixelTraits<C>::kModel, area, tolerance);
        }
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
