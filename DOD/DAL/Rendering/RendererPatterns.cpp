// Shadings and patterns: the sh operator, shading patterns and tiling
// patterns.
//
// Function-based, axial and radial shadings are painted per pixel in double
// precision: each pixel centre is mapped into the shading's space and its
// parameter t (or its function inputs) computed there, so that no shading,
// however large or far zoomed, overflows an integer stage. Axial and radial
// colours come from a ramp of 1024 colours over the shading's Domain,
// converted in one batch; function-based colours are converted a span at a
// time. A shading's BBox confines it, as the region (the clip for sh, the
// painted path for a pattern) does.
//
// A tiling pattern paint draws its cells through the clip mask that holds
// the painted shape: each cell runs like nested content, clipped to the
// pattern's BBox, in its own copy of the state at the paint (coloured
// cells starting in black, uncoloured ones in the colour given with the
// pattern), so nothing of one cell carries into the next. Steps of 0, a
// singular matrix or too many tiles skip the paint and record it; a pattern
// that paints with itself is refused by the nesting guard. Where the paint
// is opaque and shows enough cells, a cell is drawn once into a tile of
// device pixels (at each placement within a pixel its steps need) and the
// tile repeated at every step; otherwise each cell runs. Mesh shadings
// (types 4 to 7) are painted by MeshShading.

#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Shading.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Rendering/MeshShading.h"
#include "DOD/DAL/Rendering/NestedContent.h"
#include "DOD/DAL/Rendering/RenderBackend.h"
#include "DOD/DAL/Rendering/ShadingColors.h"
#include "DOD/IO/ConstStringBuffer.h"

#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// At most this many tiles in one paint, and at most this many per device
// pixel of the painted area.
constexpr double kMaxTiles = 1e6;
constexpr double kMaxTilesPerPixel = 4;
constexpr int kRampSize = 1024;

// A pattern cell's BBox as a closed path in the cell's space.
template <class Box> agg::path_storage CellBoxPath(const Box& bbox)
{
    agg::path_storage path;
    path.move_to(bbox[0], bbox[1]);
    path.line_to(bbox[2], bbox[1]);
    path.line_to(bbox[2], bbox[3]);
    path.line_to(bbox[0], bbox[3]);
    path.close_polygon();
    return path;
}

// The colour of `m` components at `index`, packed (through a buffer of the
// thread's own: a span packs a colour per pixel).
template <class C> C PackAt(const std::vector<double>& values, std::size_t index, std::size_t m)
{
    thread_local std::vector<double> one;
    one.assign(values.begin() + std::ptrdiff_t(index * m), values.begin() + std::ptrdiff_t((index + 1) * m));
    return PackColor<C>(one);
}

// The 1024 colours of an axial or radial shading: entry i for the parameter
// t0 + (t1 - t0) * i / 1023 of the Domain. Kept per shading, output and
// transfer of the render: a shading painted under many clips evaluates its
// function and converts its colours once.
template <class C>
void FillColorArray(RenderState& st, const ADP::ShadingPtr& shadingRef, const FunctionEntry& entry,
                    std::vector<C>& ramp)
{
    const ADP::Shading& shading = *shadingRef.operator->();
    const RenderState::RampKey key{shadingRef.GetRef(), st.colorModel, st.colorSpace, st.gs.undercolorRemoval.GetRef(),
                                   st.gs.blackGeneration.GetRef()};
    const std::vector<double>* converted = nullptr;
    std::vector<double> made;
    const auto kept = st.shadingRamps.find(key);
    if (kept != st.shadingRamps.end()) {
        converted = &kept->second.second;
    } else {
        double t0 = 0, t1 = 1;
        if (shading.domain.size() == 2 && std::isfinite(shading.domain[0]) && std::isfinite(shading.domain[1])) {
            t0 = shading.domain[0];
            t1 = shading.domain[1];
        }
        std::vector<double> inputs(kRampSize);
        for (int i = 0; i < kRampSize; ++i)
            inputs[std::size_t(i)] = t0 + (t1 - t0) * i / (kRampSize - 1);
        const std::size_t n = Colors::GetNumberOfComponents(shading.colorSpace);
        std::vector<double> components;
        EvaluateComponents(*st.functions, entry, inputs, 1, n, components);
        ConvertColors(st, shading.colorSpace, components, kRampSize, made);
        if (st.shadingRamps.size() < RenderState::kMaxKeptRamps) {
            auto& keptRamp = st.shadingRamps[key];
            keptRamp.first = shadingRef;
            keptRamp.second = std::move(made);
            converted = &keptRamp.second;
        } else {
            converted = &made;
        }
    }
    const std::size_t m = Colors::GetNumberOfComponents(st.colorModel);
    ramp.resize(kRampSize);
    for (int i = 0; i < kRampSize; ++i)
        ramp[std::size_t(i)] = PackAt<C>(*converted, std::size_t(i), m);
}

// Axial and radial shadings: the ramp entry of each pixel from its
// parameter in the shading's space; pixels beyond an end that is not
// extended stay unpainted.
template <class C> class GradientSpan {
public:
    using color_type = C;

    GradientSpan(const agg::trans_affine& deviceToShading, const ADP::Shading& shading, std::vector<C> ramp)
        : m_toShading(deviceToShading), m_ramp(std::move(ramp)), m_extend0(shading.extend[0]),
          m_extend1(shading.extend[1]), m_radial(shading.type == ADP::Shading::TYPE_RADIAL)
    {
        const std::vector<double>& c = shading.coords;
        if (m_radial) {
            m_x0 = c[0], m_y0 = c[1], m_r0 = c[2], m_x1 = c[3], m_y1 = c[4], m_r1 = c[5];
            m_cdx = m_x1 - m_x0, m_cdy = m_y1 - m_y0, m_dr = m_r1 - m_r0;
            m_a = m_cdx * m_cdx + m_cdy * m_cdy - m_dr * m_dr;
        } else {
            m_x0 = c[0], m_y0 = c[1], m_x1 = c[2], m_y1 = c[3];
            m_cdx = m_x1 - m_x0, m_cdy = m_y1 - m_y0;
            m_a = m_cdx * m_cdx + m_cdy * m_cdy;
            // The axial parameter is affine over the device: its steps
            // along x and y and its value at the device origin.
            if (m_a > 0) {
                const agg::trans_affine& m = m_toShading;
                m_sx = (m.sx * m_cdx + m.shy * m_cdy) / m_a;
                m_sy = (m.shx * m_cdx + m.sy * m_cdy) / m_a;
                m_s0 = ((m.tx - m_x0) * m_cdx + (m.ty - m_y0) * m_cdy) / m_a;
            }
        }
    }

    void prepare() {}

    void generate(C* span, int x, int y, unsigned len)
    {
        if (!m_radial) {
            if (!(m_a > 0)) {
                std::fill(span, span + len, C::no_color());
                return;
            }
            const double row = m_sy * (y + 0.5) + m_s0;
            for (unsigned i = 0; i < len; ++i) {
                double t;
                span[i] = Clamp(m_sx * (x + i + 0.5) + row, t) ? m_ramp[RampIndex(t)] : C::no_color();
            }
            return;
        }
        for (unsigned i = 0; i < len; ++i) {
            double u = x + i + 0.5, v = y + 0.5;
            m_toShading.transform(&u, &v);
            double t;
            span[i] = Parameter(u, v, t) ? m_ramp[RampIndex(t)] : C::no_color();
        }
    }

private:
    // The ramp parameter 0 to 1 of a point; false where nothing is painted.
    bool Parameter(double u, double v, double& t) const
    {
        double s;
        if (!m_radial) {
            if (!(m_a > 0))
                return false;
            s = ((u - m_x0) * m_cdx + (v - m_y0) * m_cdy) / m_a;
            return Clamp(s, t);
        }
        // |p - c(s)| = r(s), r(s) >= 0: the larger root that is in range.
        const double pdx = u - m_x0, pdy = v - m_y0;
        const double b = pdx * m_cdx + pdy * m_cdy + m_r0 * m_dr;
        const double c = pdx * pdx + pdy * pdy - m_r0 * m_r0;
        if (std::fabs(m_a) < 1e-12 * (1 + std::fabs(b) + std::fabs(c))) {
            if (b == 0)
                return false;
            s = c / (2 * b);
            return m_r0 + s * m_dr >= 0 && Clamp(s, t);
        }
        const double disc = b * b - m_a * c;
        if (!(disc >= 0))
            return false;
        const double root = std::sqrt(disc);
        double s1 = (b + root) / m_a, s2 = (b - root) / m_a;
        if (s1 < s2)
            std::swap(s1, s2);
        for (double candidate : {s1, s2})
            if (m_r0 + candidate * m_dr >= 0 && Clamp(candidate, t))
                return true;
        return false;
    }

    // The nearest ramp entry of t in 0 to 1.
    static std::size_t RampIndex(double t) { return std::size_t(t * (kRampSize - 1) + 0.5); }

    bool Clamp(double s, double& t) const
    {
        if (!std::isfinite(s))
            return false;
        if (s < 0) {
            if (!m_extend0)
                return false;
            s = 0;
        } else if (s > 1) {
            if (!m_extend1)
                return false;
            s = 1;
        }
        t = s;
        return true;
    }

    agg::trans_affine m_toShading;
    std::vector<C> m_ramp;
    bool m_extend0, m_extend1, m_radial;
    double m_x0 = 0, m_y0 = 0, m_r0 = 0, m_x1 = 0, m_y1 = 0, m_r1 = 0;
    double m_cdx = 0, m_cdy = 0, m_dr = 0, m_a = 0;
    double m_sx = 0, m_sy = 0, m_s0 = 0;
};

// Function-based shadings: the function evaluated in the shading's own
// space, inside its Domain. Over the part of the Domain the device shows,
// the colours are evaluated and converted once at the nodes of a grid, and
// each pixel's colour is interpolated between its four nodes, as the peers
// interpolate a mesh of the function: a PostScript calculator function
// costs its nodes, not every pixel of the page. The grid is first laid
// kGridStep * 2 device pixels apart; where every colour of the cells'
// midpoints and of their edges' midpoints is within kGridError of what the
// nodes of twice that step interpolate there (a function nearly bilinear
// at that scale), those nodes serve; otherwise the function is evaluated
// on a grid kGridStep pixels apart. Where the grid would need more than
// kMaxGrid nodes a side (a Domain shown far larger than the device), the
// function is evaluated at each pixel centre, a span converted at once.
constexpr double kGridStep = 2.0;
constexpr std::size_t kMaxGrid = 1024;
constexpr double kGridError = 0.5 / 255;

template <class C> class SpanGenerator {
public:
    using color_type = C;

    // `visible` is the device box the shading may paint (x1, y1, x2, y2).
    SpanGenerator(RenderState& st, const ADP::Shading& shading, const FunctionEntry& entry,
                  const agg::trans_affine& deviceToShading, const double visible[4])
        : m_st(st), m_shading(shading), m_entry(entry), m_toShading(deviceToShading)
    {
        m_domain[0] = 0, m_domain[1] = 1, m_domain[2] = 0, m_domain[3] = 1;
        if (shading.domain.size() == 4)
            for (int i = 0; i < 4; ++i)
                m_domain[i] = shading.domain[std::size_t(i)];
        m_n = Colors::GetNumberOfComponents(shading.colorSpace);
        m_m = Colors::GetNumberOfComponents(st.colorModel);
        m_colour.resize(m_m);
        MakeGrid(visible);
    }

    void prepare() {}

    void generate(C* span, int x, int y, unsigned len)
    {
        if (m_columns > 0) {
            GenerateFromGrid(span, x, y, len);
            return;
        }
        std::vector<double> inputs;
        std::vector<unsigned> inside;
        inputs.reserve(2 * len);
        for (unsigned i = 0; i < len; ++i) {
            double u = x + i + 0.5, v = y + 0.5;
            m_toShading.transform(&u, &v);
            span[i] = C::no_color();
            if (u >= m_domain[0] && u <= m_domain[1] && v >= m_domain[2] && v <= m_domain[3]) {
                inputs.push_back(u);
                inputs.push_back(v);
                inside.push_back(i);
            }
        }
        if (inside.empty())
            return;
        std::vector<double> components, converted;
        EvaluateComponents(*m_st.functions, m_entry, inputs, 2, m_n, components);
        ConvertColors(m_st, m_shading.colorSpace, components, inside.size(), converted);
        for (std::size_t k = 0; k < inside.size(); ++k)
            span[inside[k]] = PackAt<C>(converted, k, m_m);
    }

private:
    // The grid over the part of the Domain within `visible`, when its
    // nodes are few enough.
    void MakeGrid(const double visible[4])
    {
        double u0 = HUGE_VAL, u1 = -HUGE_VAL, v0 = HUGE_VAL, v1 = -HUGE_VAL;
        for (int k = 0; k < 4; ++k) {
            double u = visible[k % 2 ? 2 : 0], v = visible[k / 2 ? 3 : 1];
            m_toShading.transform(&u, &v);
            u0 = std::min(u0, u), u1 = std::max(u1, u);
            v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        u0 = std::max(u0, m_domain[0]), u1 = std::min(u1, m_domain[1]);
        v0 = std::max(v0, m_domain[2]), v1 = std::min(v1, m_domain[3]);
        if (!(u0 < u1 && v0 < v1) || !std::isfinite(u1 - u0) || !std::isfinite(v1 - v0))
            return;
        // Device pixels along each side of that part.
        agg::trans_affine toDevice = m_toShading;
        toDevice.invert();
        double ux = u1 - u0, uy = 0, vx = 0, vy = v1 - v0;
        toDevice.transform_2x2(&ux, &uy);
        toDevice.transform_2x2(&vx, &vy);
        const double width = std::hypot(ux, uy), height = std::hypot(vx, vy);
        const double columns = std::ceil(width / kGridStep) + 1;
        const double rows = std::ceil(height / kGridStep) + 1;
        if (!(columns <= double(kMaxGrid) && rows <= double(kMaxGrid)))
            return;
        m_grid[0] = u0, m_grid[1] = u1, m_grid[2] = v0, m_grid[3] = v1;
        // The grid of twice the step, its cells halved (an odd count of
        // nodes a side: the even ones are the coarse grid's).
        const std::size_t cu = std::size_t(std::ceil(width / (4 * kGridStep))),
                          cv = std::size_t(std::ceil(height / (4 * kGridStep)));
        if (cu > 0 && cv > 0 && 2 * cu + 1 <= kMaxGrid && 2 * cv + 1 <= kMaxGrid) {
            Evaluate(2 * cu + 1, 2 * cv + 1);
            if (NearlyBilinear())
                return;
        }
        Evaluate(std::max<std::size_t>(2, std::size_t(columns)), std::max<std::size_t>(2, std::size_t(rows)));
    }

    // The converted colours of nu x nv nodes over the grid's part of the
    // Domain.
    void Evaluate(std::size_t nu, std::size_t nv)
    {
        const double u0 = m_grid[0], u1 = m_grid[1], v0 = m_grid[2], v1 = m_grid[3];
        std::vector<double> inputs;
        inputs.reserve(2 * nu * nv);
        for (std::size_t j = 0; j < nv; ++j)
            for (std::size_t i = 0; i < nu; ++i) {
                inputs.push_back(u0 + (u1 - u0) * double(i) / double(nu - 1));
                inputs.push_back(v0 + (v1 - v0) * double(j) / double(nv - 1));
            }
        std::vector<double> components;
        EvaluateComponents(*m_st.functions, m_entry, inputs, 2, m_n, components);
        ConvertColors(m_st, m_shading.colorSpace, components, nu * nv, m_nodes);
        m_columns = nu;
        m_rows = nv;
    }

    // Whether every node with an odd index lies within kGridError of what
    // the even nodes around it interpolate.
    bool NearlyBilinear() const
    {
        const std::size_t m = m_m, nu = m_columns;
        auto at = [&](std::size_t i, std::size_t j) { return &m_nodes[(j * nu + i) * m]; };
        for (std::size_t j = 0; j < m_rows; ++j)
            for (std::size_t i = 0; i < nu; ++i) {
                if (i % 2 == 0 && j % 2 == 0)
                    continue;
                // The even nodes around (i, j): two along an edge, four
                // about a cell's middle.
                const std::size_t i0 = i - i % 2, i1 = i + i % 2, j0 = j - j % 2, j1 = j + j % 2;
                const double *a = at(i0, j0), *b = at(i1, j0), *c = at(i0, j1), *d = at(i1, j1), *v = at(i, j);
                for (std::size_t k = 0; k < m; ++k)
                    if (!(std::fabs((a[k] + b[k] + c[k] + d[k]) / 4 - v[k]) <= kGridError))
                        return false;
            }
        return true;
    }

    void GenerateFromGrid(C* span, int x, int y, unsigned len)
    {
        const double su = double(m_columns - 1) / (m_grid[1] - m_grid[0]);
        const double sv = double(m_rows - 1) / (m_grid[3] - m_grid[2]);
        for (unsigned i = 0; i < len; ++i) {
            double u = x + i + 0.5, v = y + 0.5;
            m_toShading.transform(&u, &v);
            span[i] = C::no_color();
            if (!(u >= m_domain[0] && u <= m_domain[1] && v >= m_domain[2] && v <= m_domain[3]))
                continue;
            // The pixel's place among the nodes, held to the grid (a pixel
            // centre may lie a little beyond the visible box).
            const double gu = std::min(std::max((u - m_grid[0]) * su, 0.0), double(m_columns - 1));
            const double gv = std::min(std::max((v - m_grid[2]) * sv, 0.0), double(m_rows - 1));
            const std::size_t i0 = std::min(std::size_t(gu), m_columns - 2);
            const std::size_t j0 = std::min(std::size_t(gv), m_rows - 2);
            const double fu = gu - double(i0), fv = gv - double(j0);
            const double* a = &m_nodes[(j0 * m_columns + i0) * m_m];
            const double* b = a + m_m;
            const double* c = a + m_columns * m_m;
            const double* d = c + m_m;
            for (std::size_t k = 0; k < m_m; ++k)
                m_colour[k] = (a[k] * (1 - fu) + b[k] * fu) * (1 - fv) + (c[k] * (1 - fu) + d[k] * fu) * fv;
            span[i] = PackColor<C>(m_colour);
        }
    }

    RenderState& m_st;
    const ADP::Shading& m_shading;
    FunctionEntry m_entry;
    agg::trans_affine m_toShading;
    double m_domain[4];
    std::size_t m_n = 1, m_m = 1;
    // The grid: its part of the Domain (u0, u1, v0, v1), its nodes a side,
    // and their converted colours, row after row; no grid when m_columns
    // is 0.
    double m_grid[4] = {0, 0, 0, 0};
    std::size_t m_columns = 0, m_rows = 0;
    std::vector<double> m_nodes;
    std::vector<double> m_colour;
};

// Paints the region (narrowed to the BBox rasteriser when given) with the
// generator's pixels, a scanline at a time.
template <class Base, class Gen> void PaintRegion(Rasterizer& region, Rasterizer* box, Base& base, Gen& gen)
{
    agg::span_allocator<typename Gen::color_type> allocator;
    if (!box) {
        agg::scanline_u8 sl;
        agg::render_scanlines_aa(region, sl, base, allocator, gen);
        return;
    }
    // Runs of full coverage as one span each: a BBox much larger than the
    // region costs its rows, not its area.
    agg::scanline_p8 sl1, sl2;
    agg::scanline_u8 sl;
    agg::scanline_storage_aa8 storage;
    agg::sbool_intersect_shapes_aa(region, *box, sl1, sl2, sl, storage);
    if (!storage.rewind_scanlines())
        return;
    sl.reset(storage.min_x(), storage.max_x());
    while (storage.sweep_scanline(sl))
        agg::render_scanline_aa(sl, base, allocator, gen);
}

} // namespace

template <class Ras> void Renderer::DrawShading(ADP::ShadingPtr shadingRef, Ras& region)
{
    RenderState& st = *m_state;
    if (!st.CtmUsable())
        return;
    const ADP::Shading& shading = *shadingRef.operator->();
    FunctionEntry entry{shading.function, shading.functionArray};

    // The BBox in device space.
    std::unique_ptr<Rasterizer> box;
    if (!shading.bbox.IsEmpty()) {
        const ADP::Rectangle& r = *shading.bbox.operator->();
        agg::path_storage path;
        path.move_to(r.LowerLeftX.GetAsDouble(), r.LowerLeftY.GetAsDouble());
        path.line_to(r.LowerLeftX.GetAsDouble(), r.UpperRightY.GetAsDouble());
        path.line_to(r.UpperRightX.GetAsDouble(), r.UpperRightY.GetAsDouble());
        path.line_to(r.UpperRightX.GetAsDouble(), r.LowerLeftY.GetAsDouble());
        path.close_polygon();
        agg::path_storage outline;
        BuildOutline(st, *this, path, CLIP_FILL, outline);
        box.reset(new Rasterizer);
        box->gamma(agg::gamma_none());
        box->clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
        box->add_path(outline);
    }

    switch (shading.type) {
    case ADP::Shading::TYPE_FUNCTION_BASED: {
        const Matrix& m = shading.matrix;
        agg::trans_affine toShading(m.a, m.b, m.c, m.d, m.e, m.f);
        toShading *= st.gs.ctm;
        const double det = toShading.determinant();
        if (det == 0 || !std::isfinite(det))
            return;
        toShading.invert();
        // What may be painted: the region's cells within the device box.
        double visible[4] = {st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]};
        if (region.min_x() <= region.max_x() && region.min_y() <= region.max_y()) {
            visible[0] = std::max(visible[0], double(region.min_x()));
            visible[1] = std::max(visible[1], double(region.min_y()));
            visible[2] = std::min(visible[2], double(region.max_x()) + 1);
            visible[3] = std::min(visible[3], double(region.max_y()) + 1);
        }
        st.WithPipeline([&](auto& p) {
            using C = typename std::remove_reference_t<decltype(p)>::color_type;
            SpanGenerator<C> gen(st, shading, entry, toShading, visible);
            PaintRegion(region, box.get(), p.base, gen);
        });
        return;
    }
    case ADP::Shading::TYPE_AXIAL:
    case ADP::Shading::TYPE_RADIAL: {
        const std::size_t need = shading.type == ADP::Shading::TYPE_AXIAL ? 4 : 6;
        if (shading.coords.size() != need)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        for (double v : shading.coords)
            if (!std::isfinite(v))
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        agg::trans_affine toShading = st.gs.ctm;
        toShading.invert();
        st.WithPipeline([&](auto& p) {
            using C = typename std::remove_reference_t<decltype(p)>::color_type;
            std::vector<C> ramp;
            FillColorArray(st, shadingRef, entry, ramp);
            GradientSpan<C> gen(toShading, shading, std::move(ramp));
            PaintRegion(region, box.get(), p.base, gen);
        });
        return;
    }
    default: {
        MeshShading mesh(st, shading, [this] { CheckAbort(); });
        mesh.Paint(region, box.get());
        return;
    }
    }
}

void Renderer::Operator_sh(const Operator* op, bool skip)
{
    RenderState& st = *m_state;
    if (skip)
        return;
    if (st.resources.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const std::string& name = static_cast<const ADP::Content::Operator_sh*>(op)->name;
    const auto& shadings = st.resources->m_Shading.Entries;
    const auto found = shadings.find(name);
    if (found == shadings.end() || found->second.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    // The region: the clip, or the whole device box.
    Rasterizer region;
    region.gamma(agg::gamma_none());
    region.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    if (st.gs.clipSet && st.gs.clipCoverage) {
        // The clip's box; its coverage is applied as the shading is painted.
        const int* b = st.gs.clipCoverage->box;
        if (!st.gs.clipCoverage->Empty()) {
            agg::path_storage box;
            box.move_to(b[0], b[1]);
            box.line_to(b[0], b[3] + 1);
            box.line_to(b[2] + 1, b[3] + 1);
            box.line_to(b[2] + 1, b[1]);
            box.close_polygon();
            region.add_path(box);
        }
    } else if (st.gs.clipSet && st.gs.clipPolygon) {
        ConstPathSource clip(*st.gs.clipPolygon);
        region.add_path(clip);
    } else {
        agg::path_storage whole;
        whole.move_to(st.deviceClipBox[0], st.deviceClipBox[1]);
        whole.line_to(st.deviceClipBox[0], st.deviceClipBox[3]);
        whole.line_to(st.deviceClipBox[2], st.deviceClipBox[3]);
        whole.line_to(st.deviceClipBox[2], st.deviceClipBox[1]);
        whole.close_polygon();
        region.add_path(whole);
    }
    const ADP::ShadingPtr shading = found->second;
    const PaintScope paint(st, false);
    const Backend::CoverageClipScope clip(st);
    ReadResource(RenderError::RESOURCE_SHADING, ObjectNumberOf(shading), [&] { DrawShading(shading, region); });
}

template <class Ras> void Renderer::DrawPatternType2(ADP::Dictionary_Pattern_Type2Ptr pattern, Ras& region)
{
    RenderState& st = *m_state;
    const ADP::Dictionary_Pattern_Type2& p = *pattern.operator->();
    if (p.m_Shading.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const Matrix& m = p.m_Matrix;
    agg::trans_affine placed(m.a, m.b, m.c, m.d, m.e, m.f);
    placed *= st.patternBaseMatrix;
    struct Restore {
        RenderState& st;
        agg::trans_affine ctm;
        ~Restore() { st.gs.ctm = ctm; }
    } restore{st, st.gs.ctm};
    st.gs.ctm = placed;
    DrawShading(p.m_Shading, region);
}

template void Renderer::DrawPatternType2<Rasterizer>(ADP::Dictionary_Pattern_Type2Ptr, Rasterizer&);

void Renderer::DrawPatternType1(ADP::Stream_Pattern_Type1Ptr patternRef, ADP::ColorSpacePtr& colorSpace)
{
    RenderState& st = *m_state;
    // The mask opens again however the paint ends; inside another
    // pattern's cell it becomes that paint's mask again.
    const bool nested = st.insidePatternCell;
    struct OpenMask {
        RenderState& st;
        bool nested;
        ~OpenMask()
        {
            if (nested && st.clipMask.Depth() > 1) {
                st.clipMask.Pop();
                return;
            }
            st.clipMask.Open();
            st.wholeImages.Clear();
        }
    } openMask{st, nested};
    const ADP::Stream_Pattern_Type1& pattern = *patternRef.operator->();

    const double xstep = pattern.xStep, ystep = pattern.yStep;
    if (!(xstep != 0) || !(ystep != 0) || !std::isfinite(xstep) || !std::isfinite(ystep))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const Matrix& pm = pattern.matrix;
    agg::trans_affine toDevice(pm.a, pm.b, pm.c, pm.d, pm.e, pm.f);
    toDevice *= st.patternBaseMatrix;
    const double det = toDevice.determinant();
    if (det == 0 || !std::isfinite(det))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const double range[4] = {st.tileRange[0], st.tileRange[1], st.tileRange[2], st.tileRange[3]};
    const double tiles = (range[2] - range[0] + 1) * (range[3] - range[1] + 1);
    if (!std::isfinite(tiles) || tiles > kMaxTiles || tiles > std::max(1.0, kMaxTilesPerPixel * st.maskArea))
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, std::int64_t(std::min(tiles, 9e18)));
    if (st.maskArea <= 0)
        return;

    NestingGuard::Scope guard(st.nestingGuard, &pattern);
    if (!guard.Entered())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    ADP::Content::Operators::ConstPtr cell;
    const auto kept = st.patternCells.find(patternRef.GetRef());
    if (kept != st.patternCells.end()) {
        cell = kept->second.second;
    } else {
        auto read = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
        bool whole = true;
        try {
            read->Load(std::make_shared<IO::ConstStringBuffer>(pattern.Data));
        } catch (const Error& error) {
            // What was read before the damage is drawn; the rest is the
            // pattern's loss, told at each paint.
            m_failing.resource = RenderError::RESOURCE_PATTERN;
            m_failing.object = ObjectNumberOf(patternRef);
            RecordError(error);
            whole = false;
        }
        if (whole && st.patternCellBytes + pattern.Data.size() <= RenderState::kMaxKeptCellBytes) {
            st.patternCellBytes += pattern.Data.size();
            st.patternCells.emplace(patternRef.GetRef(), std::make_pair(patternRef, read));
        }
        cell = std::move(read);
    }

    const bool uncoloured = pattern.paintType == ADP::Stream_Pattern_Type1::PAINT_UNCOLOURED;
    const bool wasInside = st.insidePatternCell, wasUncoloured = st.uncolouredPattern;
    NestedContentRun run(st);
    NestingScope where(*this, "pattern");
    struct Flags {
        RenderState& st;
        bool inside, uncoloured;
        std::uint32_t pattern;
        ~Flags()
        {
            st.insidePatternCell = inside;
            st.uncolouredPattern = uncoloured;
            st.cellPattern = pattern;
        }
    } flags{st, wasInside, wasUncoloured, st.cellPattern};
    st.insidePatternCell = true;
    st.cellPattern = ObjectNumberOf(patternRef);
    if (!pattern.resources.IsEmpty())
        st.resources = pattern.resources;

    // The state each cell starts from.
    GraphicsStateParams start = st.gs;
    start.lineWidth = 1.0;
    start.dashArray.clear();
    start.dashPhase = 0;
    start.strokeTilingPattern = start.fillTilingPattern = ADP::Stream_Pattern_Type1Ptr();
    start.strokeShadingPattern = start.fillShadingPattern = ADP::Dictionary_Pattern_Type2Ptr();
    start.clipPolygon.reset();
    start.clipCoverage.reset();
    start.clipSet = false;
    if (uncoloured) {
        st.uncolouredPattern = true;
        ADP::ColorSpacePtr base = colorSpace->pattern.base;
        start.strokeColorSpace = start.fillColorSpace = base;
        start.strokeColor = st.strokePatternColor;
        start.fillColor = st.fillPatternColor;
    } else {
        ADP::ColorSpace::Type family = st.colorModel == CM_GRAY   ? ADP::ColorSpace::TYPE_DEVICE_GRAY
                                       : st.colorModel == CM_CMYK ? ADP::ColorSpace::TYPE_DEVICE_CMYK
                                                                  : ADP::ColorSpace::TYPE_DEVICE_RGB;
        ADP::ColorSpacePtr device;
        device.Reset(new ADP::ColorSpace(family));
        start.strokeColorSpace = start.fillColorSpace = device;
        std::vector<double> black;
        Colors::GetDefaultColor(device, black);
        st.colors->ConvertColor(device, black, st.colorModel, st.colorSpace, start.fillColor, start.undercolorRemoval,
                                start.blackGeneration);
        start.strokeColor = start.fillColor;
    }
    const std::vector<double>& bbox = pattern.bBox;
    // Patterns used inside a cell are placed in the cell's space, as those
    // used inside a form are placed in the form's.
    const agg::trans_affine base = st.patternBaseMatrix;
    // Cells whose BBox is an upright box on the device are clipped to it by
    // narrowing the device box for the cell, which every paint is confined
    // to, rather than by a clipping path: no clip polygon is made for each
    // cell nor cut out of each of its fills, and cells wholly off the
    // device box are skipped.
    const bool upright = bbox.size() == 4 && toDevice.shx == 0.0 && toDevice.shy == 0.0;
    struct RestoreBox {
        RenderState& st;
        double box[4];
        ~RestoreBox() { std::copy(box, box + 4, st.deviceClipBox); }
    } restoreBox{st, {st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]}};

    // Sets up the state a cell starts from, under `cellMatrix`, and runs
    // the cell.
    const auto startCell = [&](const agg::trans_affine& cellMatrix) {
        st.gs = start;
        st.gs.ctm = cellMatrix;
        st.patternBaseMatrix = cellMatrix;
        st.LoadStrokeColor(st.gs.strokeColor);
        st.LoadFillColor(st.gs.fillColor);
        st.strokeCSName.clear();
        st.fillCSName.clear();
        st.path.remove_all();
        st.pathOpen = st.pendingClip = st.clipBeforePath = st.inTextObject = false;
    };
    const auto runCell = [&] {
        ++st.patternCellRuns;
        IterateThroughOps(*cell);
        if (st.saved.size() > st.stackFloor)
            st.saved.resize(st.stackFloor);
        st.uncountedSaves = 0;
    };

    if (bbox.size() == 4 && DrawCellsFromTiles(patternRef, toDevice, range, start, uncoloured, startCell, runCell))
        return;

    for (double row = range[1]; row <= range[3]; ++row) {
        for (double column = range[0]; column <= range[2]; ++column) {
            CheckAbort();
            agg::trans_affine cellMatrix(pm.a, pm.b, pm.c, pm.d, pm.e, pm.f);
            cellMatrix.premultiply(agg::trans_affine_translation(column * xstep, row * ystep));
            cellMatrix *= base;
            startCell(cellMatrix);
            if (upright) {
                double x1 = bbox[0], y1 = bbox[1], x2 = bbox[2], y2 = bbox[3];
                cellMatrix.transform(&x1, &y1);
                cellMatrix.transform(&x2, &y2);
                const double* outer = restoreBox.box;
                double* cellBox = st.deviceClipBox;
                cellBox[0] = std::max(outer[0], std::min(x1, x2));
                cellBox[1] = std::max(outer[1], std::min(y1, y2));
                cellBox[2] = std::min(outer[2], std::max(x1, x2));
                cellBox[3] = std::min(outer[3], std::max(y1, y2));
                if (!(cellBox[2] > cellBox[0] && cellBox[3] > cellBox[1]))
                    continue;
            } else if (bbox.size() == 4) {
                agg::path_storage cellBox = CellBoxPath(bbox);
                UpdateClippingPath(cellBox, true);
            }
            runCell();
        }
    }
}

namespace {

// A tile pixel as a colour of the output model, opaque (its coverage
// applies as the span's cover).
inline void TileColour(const std::uint8_t* v, agg::gray8& c)
{
    c = agg::gray8(v[0], 255);
}
inline void TileColour(const std::uint8_t* v, agg::rgba8& c)
{
    c = agg::rgba8(v[0], v[1], v[2], 255);
}
inline void TileColour(const std::uint8_t* v, agg::cmyka8& c)
{
    c = agg::cmyka8(v[0], v[1], v[2], v[3], 255);
}

// At most this many pixels in one tile.
constexpr double kMaxTilePixels = 1 << 20;
// Placements of a tile within a pixel, across and down, where the step is
// not whole.
constexpr double kPlacements = 8;

} // namespace

bool Renderer::DrawCellsFromTiles(const ADP::Stream_Pattern_Type1Ptr& patternRef, const agg::trans_affine& toDevice,
                                  const double range[4], const GraphicsStateParams& start, bool uncoloured,
                                  const std::function<void(const agg::trans_affine&)>& startCell,
                                  const std::function<void()>& runCell)
{
    RenderState& st = *m_state;
    const ADP::Stream_Pattern_Type1& pattern = *patternRef.operator->();
    const std::vector<double>& bbox = pattern.bBox;
    // Each tile composites as one picture through the painted shape's
    // coverage, which equals drawing its paints one by one wherever the
    // shape covers a pixel wholly (at the shape's edges within rounding):
    // for opaque paints within a device box of whole pixels only.
    const double* outer = st.deviceClipBox;
    for (int i = 0; i < 4; ++i)
        if (std::floor(outer[i]) != outer[i])
            return false;
    if (start.fillAlpha != 1.0 || start.strokeAlpha != 1.0 || start.softMask || !st.clipMask.PaintOpaque())
        return false;
    int mx1 = 0, my1 = 0, mx2 = -1, my2 = -1;
    if (!st.clipMask.Box(mx1, my1, mx2, my2))
        return true;
    const int clipX1 = std::max(int(outer[0]), mx1), clipY1 = std::max(int(outer[1]), my1);
    const int clipX2 = std::min(int(outer[2]) - 1, mx2), clipY2 = std::min(int(outer[3]) - 1, my2);
    if (clipX2 < clipX1 || clipY2 < clipY1)
        return true;

    const double sx = toDevice.sx, sy = toDevice.sy, shx = toDevice.shx, shy = toDevice.shy;
    const bool upright = shx == 0.0 && shy == 0.0;
    // The box of the cell's BBox on the device, from the cell's origin.
    double bx1 = HUGE_VAL, bx2 = -HUGE_VAL, by1 = HUGE_VAL, by2 = -HUGE_VAL;
    for (int corner = 0; corner < 4; ++corner) {
        double x = bbox[corner % 2 ? 2 : 0], y = bbox[corner / 2 ? 3 : 1];
        toDevice.transform_2x2(&x, &y);
        bx1 = std::min(bx1, x), bx2 = std::max(bx2, x);
        by1 = std::min(by1, y), by2 = std::max(by2, y);
    }
    if (!(bx2 > bx1 && by2 > by1) || !(bx2 - bx1 < 4096 && by2 - by1 < 4096))
        return false;
    // The device steps to the next column and to the next row.
    const double cx = pattern.xStep * sx, cy = pattern.xStep * shy;
    const double rx = pattern.yStep * shx, ry = pattern.yStep * sy;
    const double columns = range[2] - range[0] + 1, rows = range[3] - range[1] + 1;
    // A step of whole pixels (or so near one that the cells drift by less
    // than 1/64 pixel over the paint) repeats the first cell's placement
    // within its pixel (to 1/64 pixel, so that later paints find its
    // tile); any other places each cell at the nearest kPlacements-th of a
    // pixel, which moves no edge by more than 1/16 pixel.
    const auto drift = [](double step, double steps) { return std::fabs(step - std::round(step)) * steps; };
    const bool wholeX = drift(cx, columns) + drift(rx, rows) < 1.0 / 64;
    const bool wholeY = drift(cy, columns) + drift(ry, rows) < 1.0 / 64;
    const double firstX = toDevice.tx + cx * range[0] + rx * range[1];
    const double firstY = toDevice.ty + cy * range[0] + ry * range[1];
    double phaseX0 = std::round((firstX - std::floor(firstX)) * 64) / 64;
    double phaseY0 = std::round((firstY - std::floor(firstY)) * 64) / 64;
    if (phaseX0 >= 1)
        phaseX0 = 0;
    if (phaseY0 >= 1)
        phaseY0 = 0;
    const auto place = [](double origin, bool whole, double phase0, double& pixel, double& phase) {
        if (whole) {
            pixel = std::round(origin - phase0);
            phase = phase0;
            return;
        }
        pixel = std::floor(origin);
        double q = std::round((origin - pixel) * kPlacements);
        if (q >= kPlacements) {
            pixel += 1;
            q = 0;
        }
        phase = q / kPlacements;
    };

    // The visible cells: their whole pixels and placements.
    struct Cell {
        double x, y, phaseX, phaseY;
    };
    std::vector<Cell> cells;
    for (double row = range[1]; row <= range[3]; ++row) {
        for (double column = range[0]; column <= range[2]; ++column) {
            const double ox = toDevice.tx + cx * column + rx * row;
            const double oy = toDevice.ty + cy * column + ry * row;
            if (ox + bx2 <= clipX1 || ox + bx1 >= clipX2 + 1 || oy + by2 <= clipY1 || oy + by1 >= clipY2 + 1)
                continue;
            Cell c;
            place(ox, wholeX, phaseX0, c.x, c.phaseX);
            place(oy, wholeY, phaseY0, c.y, c.phaseY);
            cells.push_back(c);
        }
    }
    if (cells.empty())
        return true;

    // The cell ignores colours of its own in an uncoloured pattern's cell
    // as well as in its own.
    const bool colourless = uncoloured || st.uncolouredPattern;
    // The tile of each placement: kept or to draw.
    const auto keyOf = [&](double phaseX, double phaseY) {
        const GraphicsStateParams& g = start;
        std::vector<double> key = {sx,
                                   sy,
                                   shx,
                                   shy,
                                   phaseX,
                                   phaseY,
                                   double(st.colorModel),
                                   double(st.colorSpace),
                                   double(g.lineCap),
                                   double(g.lineJoin),
                                   g.miterLimit,
                                   g.flatness,
                                   double(g.renderingIntent),
                                   double(g.strokeOverprint),
                                   double(g.fillOverprint),
                                   double(g.overprintMode),
                                   g.charSpacing,
                                   g.wordSpacing,
                                   g.horizontalScaling,
                                   g.leading,
                                   g.fontSize,
                                   double(g.renderingMode),
                                   g.rise,
                                   double(g.knockout),
                                   double(reinterpret_cast<std::uintptr_t>(g.font.GetRef())),
                                   double(reinterpret_cast<std::uintptr_t>(g.blackGeneration.GetRef())),
                                   double(reinterpret_cast<std::uintptr_t>(g.undercolorRemoval.GetRef())),
                                   double(g.blackGenerationDefault),
                                   double(g.undercolorRemovalDefault)};
        key.push_back(double(colourless));
        if (colourless) {
            key.push_back(double(g.fillColor.size()));
            key.insert(key.end(), g.fillColor.begin(), g.fillColor.end());
            key.insert(key.end(), g.strokeColor.begin(), g.strokeColor.end());
        }
        return std::make_pair(static_cast<const void*>(patternRef.GetRef()), std::move(key));
    };
    std::map<std::pair<double, double>, std::shared_ptr<const RenderState::PatternTile>> tiles;
    std::size_t missing = 0;
    for (const Cell& c : cells) {
        if (tiles.count({c.phaseX, c.phaseY}))
            continue;
        auto& tile = tiles[{c.phaseX, c.phaseY}];
        const auto kept = patternRef.GetRef() ? st.patternTiles.find(keyOf(c.phaseX, c.phaseY)) : st.patternTiles.end();
        if (kept != st.patternTiles.end())
            tile = kept->second;
        else
            ++missing;
    }
    // Drawing a tile costs two runs of the cell: worth it only for more
    // cells than that.
    if (missing * 2 >= cells.size())
        return false;
    const double left = std::floor(bx1) - 1, top = std::floor(by1) - 1;
    const double width = std::ceil(bx2 + 1) + 1 - left, height = std::ceil(by2 + 1) + 1 - top;
    if (!(width * height <= kMaxTilePixels))
        return false;

    const unsigned w = unsigned(width), h = unsigned(height);
    const unsigned pixelBytes = st.colorModel == CM_RGB ? 3 : st.colorModel == CM_CMYK ? 4 : 1;
    for (auto& entry : tiles) {
        if (entry.second)
            continue;
        const double phaseX = entry.first.first, phaseY = entry.first.second;
        // The cell drawn over none and over full values of every channel:
        // over 0 a pixel becomes a * c, over 255 a * c + (1 - a) * 255.
        std::vector<std::uint8_t> over0(std::size_t(w) * h * pixelBytes, 0), over255(over0.size(), 255);
        for (std::uint8_t* buffer : {over0.data(), over255.data()}) {
            CheckAbort();
            DrawOffscreen(st.colorModel, st.colorSpace, buffer, w, h, 0, 0, true, st.monitor, [&] {
                st.insidePatternCell = true;
                st.uncolouredPattern = colourless;
                agg::trans_affine cellMatrix = toDevice;
                cellMatrix.tx = phaseX - left;
                cellMatrix.ty = phaseY - top;
                startCell(cellMatrix);
                if (upright) {
                    st.deviceClipBox[0] = std::max(0.0, phaseX - left + bx1);
                    st.deviceClipBox[1] = std::max(0.0, phaseY - top + by1);
                    st.deviceClipBox[2] = std::min(width, phaseX - left + bx2);
                    st.deviceClipBox[3] = std::min(height, phaseY - top + by2);
                } else {
                    // A turned or slanted cell is clipped to its BBox once
                    // per tile.
                    agg::path_storage cellBox = CellBoxPath(bbox);
                    UpdateClippingPath(cellBox, true);
                }
                runCell();
            });
        }
        auto tile = std::make_shared<RenderState::PatternTile>();
        tile->pattern = patternRef;
        tile->left = int(left), tile->top = int(top);
        tile->width = w, tile->height = h;
        tile->colour.resize(over0.size());
        tile->coverage.resize(std::size_t(w) * h);
        for (std::size_t i = 0; i < tile->coverage.size(); ++i) {
            const std::uint8_t* a = &over0[i * pixelBytes];
            const std::uint8_t* b = &over255[i * pixelBytes];
            int uncovered = 0;
            for (unsigned k = 0; k < pixelBytes; ++k)
                uncovered += int(b[k]) - int(a[k]);
            const int cover = std::clamp(255 - (uncovered + int(pixelBytes) / 2) / int(pixelBytes), 0, 255);
            tile->coverage[i] = std::uint8_t(cover);
            for (unsigned k = 0; k < pixelBytes; ++k)
                tile->colour[i * pixelBytes + k] =
                    cover ? std::uint8_t(std::min(255, (int(a[k]) * 255 + cover / 2) / cover)) : 0;
        }
        const std::size_t bytes = tile->colour.size() + tile->coverage.size();
        if (patternRef.GetRef() && bytes <= RenderState::kMaxKeptTileBytes) {
            if (st.patternTileBytes + bytes > RenderState::kMaxKeptTileBytes) {
                st.patternTiles.clear();
                st.patternTileBytes = 0;
            }
            st.patternTileBytes += bytes;
            st.patternTiles[keyOf(phaseX, phaseY)] = tile;
        }
        entry.second = std::move(tile);
    }

    // Every cell in turn, as the cells are drawn one by one.
    st.WithPipeline([&](auto& p) {
        using C = typename std::remove_reference_t<decltype(p)>::color_type;
        std::vector<C> colours(w);
        std::size_t done = 0;
        for (const Cell& c : cells) {
            if ((++done & 1023) == 0)
                CheckAbort();
            const RenderState::PatternTile& tile = *tiles[{c.phaseX, c.phaseY}];
            const int x0 = int(c.x) + tile.left, y0 = int(c.y) + tile.top;
            const int from = std::max(x0, clipX1), to = std::min(x0 + int(tile.width) - 1, clipX2);
            const int firstRow = std::max(y0, clipY1), lastRow = std::min(y0 + int(tile.height) - 1, clipY2);
            if (to < from)
                continue;
            const unsigned len = unsigned(to - from + 1);
            for (int y = firstRow; y <= lastRow; ++y) {
                const std::size_t at = std::size_t(y - y0) * tile.width + unsigned(from - x0);
                const std::uint8_t* cover = &tile.coverage[at];
                // Runs of covered pixels only: the cell's empty parts cost
                // nothing.
                for (unsigned i = 0; i < len;) {
                    if (!cover[i]) {
                        ++i;
                        continue;
                    }
                    unsigned end = i;
                    for (; end < len && cover[end]; ++end)
                        TileColour(&tile.colour[(at + end) * pixelBytes], colours[end - i]);
                    p.base.blend_color_hspan(from + int(i), y, end - i, colours.data(), cover + i, agg::cover_full);
                    i = end;
                }
            }
        }
    });
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
