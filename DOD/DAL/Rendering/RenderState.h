#pragma once
// The renderer's internals, for its handler files and back end only: the
// graphics state, the pixel pipelines of the three output models, the
// current path and its flags, the clip mask, the colour cache and the abort
// state. AGG types stay behind this header (Renderer.h holds none).

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Memory/SwapableRef.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Rendering/ClipMask.h"
#include "DOD/DAL/Rendering/GlyphOutlines.h"
#include "DOD/DAL/Rendering/ImageCache.h"
#include "DOD/DAL/Rendering/NestingGuard.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/DAL/Rendering/Renderer.h"

#include "aggext/agg_conv_clipper.h"
#include "aggext/agg_pixfmt_cmyk.h"

#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_amask_adaptor.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_trans_affine.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// AGG's rasteriser takes coordinates as ints of 1/256 pixel: a content
// coordinate near 2^31, or a box 2^128 high, would overflow them (and the
// int arithmetic of its clipping). The rasteriser here cuts edges to its
// clip box in doubles, so that what is inside the box is exact, and only
// then turns them into ints, saturated at AGG's own limit (about 4 million
// pixels each way; not-a-number as 0) for a rasteriser without a box.
struct SaturatedRasterCoords {
    typedef double coord_type;
    static AGG_INLINE double mul_div(double a, double b, double c) { return a * b / c; }
    static int xi(double v) { return Saturated(v); }
    static int yi(double v) { return Saturated(v); }
    static double upscale(double v) { return v; }
    static double downscale(int v) { return v / double(agg::poly_subpixel_scale); }
    static int Saturated(double v)
    {
        const double scaled = v * agg::poly_subpixel_scale;
        return scaled == scaled ? agg::saturation<agg::poly_max_coord>::iround(scaled) : 0;
    }
};
using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip<SaturatedRasterCoords>>;

// A clip kept as coverage instead of a polygon (RenderBackend.h makes and
// reads it): the clip in force when it was set (`parent`, or
// `parentPolygon` when that was a polygon, null for the whole device)
// narrowed to `outline` (device pixels) by its fill rule. A clip set
// within `depth` - 1 others holds its parent's coverage and polygon
// (`parentCoverage`, `parentPolygon`) instead of its parent once the
// chain of parents would grow too long. Nothing outside
// `box` (device pixels, inclusive; empty when x2 < x1) is inside it. Its
// coverage over the box, the outline's times the parent's, is drawn at
// its first paint and kept while the clip stands; its polygon is worked
// out only for what must have the clip as a polygon. Shared between saved
// states, never changed but for what it keeps.
struct CoverageClip {
    std::shared_ptr<const CoverageClip> parent;
    std::shared_ptr<const agg::path_storage> parentPolygon;
    std::shared_ptr<const SoftMaskPixels> parentCoverage;
    unsigned depth = 1;
    agg::path_storage outline;
    bool nonZero = true;
    int box[4] = {0, 0, -1, -1};
    mutable std::shared_ptr<const SoftMaskPixels> coverage;
    mutable std::shared_ptr<const agg::path_storage> polygon;

    bool Empty() const { return box[2] < box[0] || box[3] < box[1]; }
};

// Everything q saves and Q restores.
class GraphicsStateParams {
public:
    agg::trans_affine ctm;
    // The clip in device pixels as closed polygons (holes opposite to their
    // outers); shared between saved states, replaced, never changed. Null
    // while the clip is kept as coverage (clipCoverage), which only
    // Backend::ClipPolygon turns into a polygon.
    std::shared_ptr<const agg::path_storage> clipPolygon;
    std::shared_ptr<const CoverageClip> clipCoverage;
    bool clipSet = false;
    ADP::ColorSpacePtr strokeColorSpace;
    ADP::ColorSpacePtr fillColorSpace;
    // Converted into the render's model, 0 to 1.
    std::vector<double> strokeColor;
    ADP::Stream_Pattern_Type1Ptr strokeTilingPattern;
    ADP::Dictionary_Pattern_Type2Ptr strokeShadingPattern;
    std::vector<double> fillColor;
    ADP::Stream_Pattern_Type1Ptr fillTilingPattern;
    ADP::Dictionary_Pattern_Type2Ptr fillShadingPattern;
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScaling = 1.0;
    double leading = 0;
    ADP::Dictionary_FontPtr font;
    // The object the last Tf's name stood for when the resources no longer
    // name it (a font cut off with the file's end); 0 otherwise.
    std::uint32_t missingFont = 0;
    double fontSize = 0;
    std::int32_t renderingMode = 0;
    double rise = 0;
    bool knockout = true;
    double lineWidth = 1.0;
    std::int32_t lineCap = 0;
    std::int32_t lineJoin = 0;
    double miterLimit = 10.0;
    std::vector<double> dashArray;
    double dashPhase = 0;
    std::int32_t renderingIntent = 1;
    bool strokeOverprint = false;
    bool fillOverprint = false;
    std::uint8_t overprintMode = 0;
    ADP::FunctionPtr blackGeneration;
    bool blackGenerationDefault = true;
    ADP::FunctionPtr undercolorRemoval;
    bool undercolorRemovalDefault = true;
    double flatness = 1.0;
    // Constant opacity of strokes (CA) and of everything else (ca), 0 to 1.
    double strokeAlpha = 1.0;
    double fillAlpha = 1.0;
    // The soft mask in force, in the device pixels of the render; none when
    // null.
    std::shared_ptr<const SoftMaskPixels> softMask;

    void Reset() { *this = GraphicsStateParams(); }
};

// The object number of a typed object; 0 for a direct one.
template <class Ptr> std::uint32_t ObjectNumberOf(const Ptr& object)
{
    const ADP::Memory::SwapableRef* ref = object.GetRef();
    return ref ? static_cast<std::uint32_t>(ref->objNum) : 0;
}

// The 8-bit channels of a colour of the render's model: gray truncated,
// RGB and CMYK rounded; values outside 0 to 1 clamped, NaN as 0.
std::uint8_t ChannelTruncated(double v);
std::uint8_t ChannelRounded(double v);
template <class C> C PackColor(const std::vector<double>& v);
template <> inline agg::gray8 PackColor<agg::gray8>(const std::vector<double>& v)
{
    return agg::gray8(v.empty() ? 0 : ChannelTruncated(v[0]), 255);
}
template <> inline agg::rgba8 PackColor<agg::rgba8>(const std::vector<double>& v)
{
    if (v.size() < 3)
        return agg::rgba8(0, 0, 0, 255);
    return agg::rgba8(ChannelRounded(v[0]), ChannelRounded(v[1]), ChannelRounded(v[2]), 255);
}
template <> inline agg::cmyka8 PackColor<agg::cmyka8>(const std::vector<double>& v)
{
    if (v.size() < 4)
        return agg::cmyka8(0, 0, 0, 255, 255);
    return agg::cmyka8(ChannelRounded(v[0]), ChannelRounded(v[1]), ChannelRounded(v[2]), ChannelRounded(v[3]), 255);
}

// One output model's pixel format drawn through the clip mask, its base
// renderer and the two solid renderers.
template <class PixFmt> struct Pipeline {
    using pixfmt_type = PixFmt;
    using color_type = typename PixFmt::color_type;
    using mask_type = ClipMask;
    using masked_type = agg::pixfmt_amask_adaptor<PixFmt, mask_type>;
    using base_type = agg::renderer_base<masked_type>;
    using solid_type = agg::renderer_scanline_aa_solid<base_type>;

    PixFmt pixf;
    masked_type masked;
    base_type base;
    solid_type stroke;
    solid_type fill;

    Pipeline(agg::rendering_buffer& target, ClipMask& clipMask)
        : pixf(target), masked(pixf, clipMask), base(masked), stroke(base), fill(base)
    {
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
};

using GrayPipeline = Pipeline<agg::pixfmt_gray8>;
using RGBPipeline = Pipeline<agg::pixfmt_rgb24>;
using CMYKPipeline = Pipeline<agg::pixfmt_cmyk32>;

struct RenderState {
    Core::Ptr core;
    Functions* functions = nullptr;
    DAL::Colors* colors = nullptr;
    const RenderingOptions* options = nullptr;

    ADP::Dictionary_ResourcePtr resources;
    ColorModel colorModel = CM_RGB;
    DAL::ColorSpace colorSpace = CS_SRGB;

    std::vector<GraphicsStateParams> saved;
    // q beyond the bound: counted, their Q uncount.
    std::size_t uncountedSaves = 0;
    std::size_t stackFloor = 0;
    GraphicsStateParams gs;

    bool pathOpen = false;
    bool pendingClip = false;
    // W or W* came before any path: the next painting operator clips with
    // the path it ends.
    bool clipBeforePath = false;
    bool inTextObject = false;
    bool uncolouredGlyph = false;
    agg::filling_rule_e pendingClipRule = agg::fill_non_zero;
    // The fill rule of the paint being set up (for the pattern mask).
    agg::filling_rule_e paintRule = agg::fill_non_zero;
    agg::trans_affine textMatrix;
    agg::trans_affine textLineMatrix;

    // The current path in user space, curves flattened; and the text clip.
    agg::path_storage path;
    agg::path_storage textClipPath;

    unsigned width = 0;
    unsigned height = 0;
    // WholeArea(st) of the last size asked.
    std::shared_ptr<const agg::path_storage> wholeArea;
    unsigned wholeAreaSize[2] = {0, 0};
    agg::rendering_buffer target;
    // Open, or closed to the shapes of the tiling-pattern paints running.
    ClipMask clipMask;
    std::unique_ptr<GrayPipeline> gray;
    std::unique_ptr<RGBPipeline> rgb;
    std::unique_ptr<CMYKPipeline> cmyk;
    Rasterizer strokeRasterizer;
    Rasterizer fillRasterizer;
    Rasterizer clipRasterizer;
    // The clip polygon clipRasterizer holds, swept as often as shapes are
    // drawn under it (its cells stay sorted); none when it holds another.
    std::shared_ptr<const agg::path_storage> clipRasterized;
    // The clip polygon read into the polygon clipper's integers once, for
    // every fill and clip intersected with it while it stands (a clip of
    // many points under many fills), and the polygon it was read from
    // (held, so that its address names no other polygon while kept).
    std::shared_ptr<const agg::path_storage> clipPrepared;
    agg::clipper_operand clipOperand;

    Event::Ptr abortEvent;
    std::size_t checkInterval = 0;
    Monitor* monitor = nullptr;

    agg::trans_affine patternBaseMatrix;
    double maxScale = 1.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // x1, y1, x2, y2 in device pixels.
    double deviceClipBox[4] = {0, 0, 0, 0};
    // First column, first row, last column, last row of the tiles to draw.
    double tileRange[4] = {0, 0, 0, 0};
    // Device pixels of the box of the shape in the clip mask.
    double maskArea = 0;
    bool insidePatternCell = false;
    // The object of the tiling pattern whose cell is drawn (the innermost).
    std::uint32_t cellPattern = 0;
    bool uncolouredPattern = false;
    // The cells of the tiling patterns painted so far, read once each (up
    // to kMaxKeptCellBytes of their content in all): a pattern painted under
    // many clips is not parsed again at each paint. Each is held with its
    // pattern, so that its reference names no other pattern while kept.
    static constexpr std::size_t kMaxKeptCellBytes = std::size_t(1) << 20;
    std::map<const void*, std::pair<ADP::Stream_Pattern_Type1Ptr, ADP::Content::Operators::ConstPtr>> patternCells;
    std::size_t patternCellBytes = 0;
    // The same for form XObjects run more than once (a form in a pattern's
    // cell runs for each tile drawn and each cell), each held with its form.
    std::map<const void*, std::pair<ADP::Stream_XObject_FormPtr, ADP::Content::Operators::ConstPtr>> formContents;
    std::size_t formContentBytes = 0;
    // Cells of upright tiling patterns drawn once into a tile of device
    // pixels (the colour of each pixel in the render's model and its
    // coverage) and repeated at every step, by pattern, cell matrix and
    // placement within a pixel, output model and whatever of the state the
    // cell starts from; up to kMaxKeptTileBytes in all, each held with its
    // pattern.
    struct PatternTile {
        ADP::Stream_Pattern_Type1Ptr pattern;
        // Tile pixel (0, 0) relative to the whole pixel of the cell's origin.
        int left = 0, top = 0;
        unsigned width = 0, height = 0;
        std::vector<std::uint8_t> colour, coverage;
    };
    static constexpr std::size_t kMaxKeptTileBytes = std::size_t(16) << 20;
    std::map<std::pair<const void*, std::vector<double>>, std::shared_ptr<const PatternTile>> patternTiles;
    std::size_t patternTileBytes = 0;
    // Runs of pattern cells' content in this render.
    std::uint64_t patternCellRuns = 0;
    // The converted ramps of the axial and radial shadings painted so far
    // (up to kMaxKeptRamps), by shading, output model and space, and the
    // undercolour removal and black generation in force; each held with its
    // shading, so that its reference names no other shading while kept.
    static constexpr std::size_t kMaxKeptRamps = 128;
    using RampKey = std::tuple<const void*, ColorModel, DAL::ColorSpace, const void*, const void*>;
    std::map<RampKey, std::pair<ADP::ShadingPtr, std::vector<double>>> shadingRamps;
    std::unique_ptr<std::uint8_t[]> sharedImageBuffer;
    std::vector<double> strokePatternColor;
    std::vector<double> fillPatternColor;

    // Converted colours by (components, colour-space name); valid for the
    // model and space they were converted into.
    std::map<std::pair<std::vector<double>, std::string>, std::vector<double>> colorCache;
    ColorModel cacheModel = CM_RGB;
    DAL::ColorSpace cacheSpace = CS_SRGB;
    std::string strokeCSName;
    std::string fillCSName;

    // Where errors are recorded: "page", then the nested parts.
    std::vector<std::string> nesting;

    // Glyph outlines and bitmaps of ordinary fonts, with their cache.
    GlyphOutlines glyphs;
    // Uncoloured Type 3 glyphs (d1) drawn once each into coverage, by
    // procedure, device matrix, quarter-pixel placement and the stroke
    // state they inherit, and painted in the fill colour at every use.
    struct KeptType3Glyph {
        ADP::Content::Operators::ConstPtr procedure;
        double matrix[4] = {0, 0, 0, 0};
        int phaseX = 0, phaseY = 0;
        double lineWidth = 0, miterLimit = 0, dashPhase = 0, flatness = 0;
        std::int32_t lineCap = 0, lineJoin = 0;
        std::vector<double> dashArray;

        bool operator<(const KeptType3Glyph& o) const
        {
            return std::tie(procedure, matrix[0], matrix[1], matrix[2], matrix[3], phaseX, phaseY, lineWidth,
                            miterLimit, dashPhase, flatness, lineCap, lineJoin, dashArray) <
                   std::tie(o.procedure, o.matrix[0], o.matrix[1], o.matrix[2], o.matrix[3], o.phaseX, o.phaseY,
                            o.lineWidth, o.miterLimit, o.dashPhase, o.flatness, o.lineCap, o.lineJoin, o.dashArray);
        }
    };
    // The coverage, its left and top relative to the whole pixel the
    // glyph's origin falls in.
    std::map<KeptType3Glyph, std::shared_ptr<const GlyphBitmap>> type3Glyphs;
    std::size_t type3GlyphBytes = 0;
    // The fonts of this render whose embedded program was replaced, each
    // recorded among the render's errors once.
    std::vector<std::shared_ptr<const void>> replacedFonts;
    // A string of the open text object was shown in a clipping mode.
    bool textClipUsed = false;
    // The forms, Type 3 fonts and pattern cells being run.
    NestingGuard nestingGuard;
    // What the document's optional-content configuration shows (read at
    // the start of each render).
    OptionalContent optionalContent;
    // The open marked-content sections, each true when it hides what it
    // holds; how many of them do; and the entries that the content being
    // run may close (those of the content that runs it stay open).
    std::vector<bool> markedSections;
    std::size_t hidingSections = 0;
    std::size_t markedFloor = 0;
    // Converted images of the running pattern fill, one per image.
    WholeImageBuffers wholeImages;
    // The soft masks made last (each for one mask dictionary under one
    // CTM on a device of one size), so that a state set again and again is
    // not drawn each time.
    struct KeptSoftMask {
        const void* dictionary = nullptr;
        agg::trans_affine ctm;
        unsigned width = 0, height = 0;
        std::shared_ptr<const SoftMaskPixels> pixels;
    };
    std::vector<KeptSoftMask> softMasks;

    // Calls f with the pipeline of the render's model; nothing before the
    // first render made one.
    template <class F> void WithPipeline(F&& f)
    {
        switch (colorModel) {
        case CM_GRAY:
            if (gray)
                f(*gray);
            break;
        case CM_CMYK:
            if (cmyk)
                f(*cmyk);
            break;
        default:
            if (rgb)
                f(*rgb);
            break;
        }
    }

    // Loads the graphics state's colours into the solid renderers.
    void LoadStrokeColor(const std::vector<double>& color);
    void LoadFillColor(const std::vector<double>& color);

    // The CTM can map something onto an area: finite and not singular.
    bool CtmUsable() const;
};

// The clip polygon of a whole device of width x height pixels.
inline std::shared_ptr<const agg::path_storage> WholeArea(unsigned width, unsigned height)
{
    auto whole = std::make_shared<agg::path_storage>();
    whole->move_to(0, 0);
    whole->line_to(0, height);
    whole->line_to(width, height);
    whole->line_to(width, 0);
    whole->close_polygon();
    return whole;
}

// The whole device's clip polygon, made once while the device's size stays
// (every cell of a tiling pattern starts without a clip).
inline std::shared_ptr<const agg::path_storage> WholeArea(RenderState& st)
{
    if (!st.wholeArea || st.wholeAreaSize[0] != st.width || st.wholeAreaSize[1] != st.height) {
        st.wholeArea = WholeArea(st.width, st.height);
        st.wholeAreaSize[0] = st.width, st.wholeAreaSize[1] = st.height;
    }
    return st.wholeArea;
}

// The opacity byte of an alpha of 0 to 1 (rounded; outside clamped, NaN
// opaque).
inline std::uint8_t AlphaByte(double alpha)
{
    if (!(alpha >= 0.0))
        return alpha < 0.0 ? 0 : 255;
    return alpha >= 1.0 ? 255 : std::uint8_t(alpha * 255.0 + 0.5);
}

// One paint's opacity and soft mask: while it lives, what is painted passes
// through the clip mask at the graphics state's alpha of the side (CA for a
// stroke, ca for everything else) and under its soft mask; when it ends,
// the mask is as it was (a paint nested in a pattern cell returns to the
// pattern paint's).
class PaintScope {
public:
    PaintScope(RenderState& st, bool stroke)
        : m_mask(st.clipMask), m_alpha(m_mask.PaintAlpha()), m_soft(m_mask.PaintSoftMask()), m_keep(st.gs.softMask)
    {
        m_mask.SetPaint(AlphaByte(stroke ? st.gs.strokeAlpha : st.gs.fillAlpha), m_keep.get());
    }
    ~PaintScope() { m_mask.SetPaint(m_alpha, m_soft); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    ClipMask& m_mask;
    ClipMask::cover_type m_alpha;
    const SoftMaskPixels* m_soft;
    std::shared_ptr<const SoftMaskPixels> m_keep;
};

// Reads an agg::path_storage held const, as a vertex source.
class ConstPathSource {
public:
    explicit ConstPathSource(const agg::path_storage& path) : m_path(path) {}
    void rewind(unsigned) { m_index = 0; }
    unsigned vertex(double* x, double* y)
    {
        if (m_index >= m_path.total_vertices())
            return agg::path_cmd_stop;
        return m_path.vertex(m_index++, x, y);
    }

private:
    const agg::path_storage& m_path;
    unsigned m_index = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
