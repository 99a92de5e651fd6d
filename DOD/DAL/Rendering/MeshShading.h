#pragma once
// Mesh shadings: free-form and lattice-form Gouraud-shaded triangle meshes
// (shading types 4 and 5) and Coons and tensor-product patch meshes (types
// 6 and 7). The shading's stream data are read bit by bit into points in
// device space (under the CTM of the paint) and colours of the render's
// model. Triangles are dilated by one pixel so that neighbours leave no
// seams; patches are painted by the patch filler.
//
// Without a function the colours of the vertices (or patch corners) are
// converted once each and interpolated: triangles through AGG's Gouraud
// span generators. With a function, or one function per component, the
// parametric value t is what is interpolated, and each pixel takes the
// colour of its t from a ramp of 1024 colours over the Decode range of t,
// evaluated and converted once for the shading: a function that is not
// linear in t (a stitching or sampled function, say) shows all its colours
// inside a triangle or patch, not only those at its corners.
//
// The paint region (the clip for sh, the painted shape for a shading
// pattern), narrowed to the shading's BBox, confines every triangle and
// patch through one coverage mask laid over the pixel pipeline, which is
// itself drawn through the renderer's clip mask.
//
// Counts come from the data present: a lattice has the complete rows its
// vertices fill, whatever VerticesPerRow claims, and a vertex or patch cut
// off by the end of the data is not painted. Vertices are decoded and
// converted a few thousand at a time, so memory does not grow with the
// mesh. Refused with ERR_PDF_SYNTAX: a Decode array shorter than the values
// need, functions that cannot give the colour space's components, and an
// edge flag outside 0 to 2 (triangles) or 0 to 3 (patches), after what came
// before it is painted. Skipped: a free-form vertex with flag 1 or 2 before
// the first triangle, patches with a flag other than 0 before the first
// patch, and triangles or patches whose points or colours are not finite.
// The abort check runs between triangles and between patches.

#include "DOD/ADP/Shading.h"
#include "DOD/DAL/Rendering/RenderState.h"
#include "DOD/DAL/Rendering/ShadingColors.h"

#include <agg_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// The coverage of a paint region over its bounding box, as an alpha mask in
// AGG's style (the interface of agg::amask_no_clip_u8): 0 outside the box.
class RegionMask {
public:
    typedef agg::int8u cover_type;
    enum cover_scale_e { cover_shift = 8, cover_none = 0, cover_full = 255 };

    // The coverage of `region`, narrowed to `box` when given; false when
    // they leave nothing. A coverage that is full over the whole of its box
    // (a page-sized rectangle, as a shading pattern fills) keeps no covers:
    // the box alone confines the paint.
    bool Build(Rasterizer& region, Rasterizer* box);

    // True when every pixel of the box is fully covered.
    bool Full() const { return m_full; }

    // The box (inclusive) of the coverage.
    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x1 + int(m_width) - 1; }
    int Y2() const { return m_y1 + int(m_height) - 1; }

    cover_type pixel(int x, int y) const
    {
        if (x < m_x1 || y < m_y1)
            return 0;
        const unsigned dx = unsigned(x - m_x1), dy = unsigned(y - m_y1);
        if (dx >= m_width || dy >= m_height)
            return 0;
        if (m_full)
            return cover_full;
        return m_covers[std::size_t(dy) * m_width + dx];
    }
    cover_type combine_pixel(int x, int y, cover_type value) const
    {
        return cover_type((cover_full + value * pixel(x, y)) >> cover_shift);
    }
    void fill_hspan(int x, int y, cover_type* dst, int count) const
    {
        for (int i = 0; i < count; ++i)
            dst[i] = pixel(x + i, y);
    }
    void combine_hspan(int x, int y, cover_type* dst, int count) const
    {
        for (int i = 0; i < count; ++i)
            dst[i] = combine_pixel(x + i, y, dst[i]);
    }
    void fill_vspan(int x, int y, cover_type* dst, int count) const
    {
        for (int i = 0; i < count; ++i)
            dst[i] = pixel(x, y + i);
    }
    void combine_vspan(int x, int y, cover_type* dst, int count) const
    {
        for (int i = 0; i < count; ++i)
            dst[i] = combine_pixel(x, y + i, dst[i]);
    }

private:
    template <class Scanline> void Copy(const Scanline& sl);
    // Whether the scanlines of `source` cover every pixel of a box fully
    // and nothing else (its pixels x1, y1, x2, y2 in `covered`); leaves
    // `source` to be swept again.
    template <class Source> static bool CoversBox(Source& source, int covered[4]);

    int m_x1 = 0, m_y1 = 0;
    bool m_full = false;
    unsigned m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_covers;
};

class MeshShading {
public:
    // One vertex or patch corner: its device point and colour of the
    // render's model (m components, 0 to 1).
    struct Vertex {
        double x = 0, y = 0;
        // The colour, or t in c[0] when the shading has functions.
        double c[4] = {0, 0, 0, 0};
        std::uint32_t flag = 0;
        bool ok = false;
    };

    // A mesh shading (types 4 to 7) painted under the current CTM.
    // `checkAbort` is called between triangles and patches and throws to
    // stop the paint.
    MeshShading(RenderState& st, const ADP::Shading& shading, std::function<void()> checkAbort);

    // Paints the mesh into `region` (device space) narrowed to `box` when
    // given.
    void Paint(Rasterizer& region, Rasterizer* box);

private:
    template <class P> void PaintWith(P& pipeline);
    template <class Base, class C>
    void PaintMesh(Base& base, const std::vector<C>& ramp, const std::vector<C>& patchRamp);
    // The colours of t over the Decode range of t, triangle colours packed
    // by the model's rule (`ramp`) and patch colours truncated.
    template <class C> void BuildRamps(std::vector<C>& ramp, std::vector<C>& patchRamp) const;
    template <class Base, class C> void FreeForm(Base& base, const std::vector<C>& ramp);
    template <class Base, class C> void Lattice(Base& base, const std::vector<C>& ramp);
    template <class Base, class C> void Patches(Base& base, const std::vector<C>& patchRamp);
    // 0 to 1 over the Decode range of t.
    double Unit(double t) const;

    // Vertices first to first + count - 1 of a triangle mesh.
    void DecodeVertices(std::uint64_t first, std::size_t count, bool withFlag, std::vector<Vertex>& out) const;
    // One value of `bits` bits at `bit` decoded with Decode pair `pair`.
    double Value(std::uint64_t bit, unsigned bits, std::size_t pair) const;
    // The colours (m components each, in `out`) of `count` colours of the
    // shading's space.
    void Colours(const std::vector<double>& values, std::size_t count, std::vector<double>& out) const;

    RenderState& m_st;
    const ADP::Shading& m_shading;
    std::function<void()> m_checkAbort;
    agg::trans_affine m_ctm;
    FunctionEntry m_entry;
    RegionMask m_mask;
    // Components of the shading's space and of the render's model; values
    // read per vertex or corner (1 with functions, else n).
    std::size_t m_n = 1, m_m = 1, m_values = 1;
    // Colours through functions of t.
    bool m_parametric = false;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
