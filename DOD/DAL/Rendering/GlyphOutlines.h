#pragma once
// The glyphs of ordinary fonts for the page renderer: outlines through the
// glyph engine and its outline cache, appended to a path in user space, and
// anti-aliased coverage bitmaps for small upright glyphs.
//
// Outlines are cached per face, size, flags and the linear part of the
// glyph matrix; the glyph's position is added when the outline is read back,
// so a glyph repeated along a line is decomposed once. The faces whose
// outlines are cached are kept alive here, because the cache names a face by
// its handle.
//
// The device size of a glyph (pixels per em) is clamped: outlines of glyphs
// smaller than kMinPixelsPerEm are taken at that size and scaled down by the
// glyph matrix, those of larger glyphs than kMaxPixelsPerEm at that size and
// scaled up, so that no 26.6 size or outline coordinate overflows and tiny
// text still leaves its grey. A size of 0 (or not finite) draws nothing.

#include "DOD/Util/FTFace.h"
#include "aggext/agg_font_engine_freetype_base_dod.h"

#include <agg_font_cache_manager.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// An 8-bit coverage bitmap of one glyph: `rows` rows of `width` bytes, top
// row first; `left` and `top` place its top-left corner relative to the
// glyph origin in pixels (top counted upward).
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class GlyphOutlines {
public:
    static constexpr double kMinPixelsPerEm = 1.0;
    static constexpr double kMaxPixelsPerEm = 4096.0;

    GlyphOutlines();
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    // The size outlines are taken at for a glyph of `pixelsPerEm` device
    // pixels per em: clamped to the limits above; 0 for 0 or not finite.
    static double OutlineSize(double pixelsPerEm);

    // Makes `face` current (kept alive) and sizes it to `size` pixels per em
    // (from OutlineSize). False without a face or when the size is refused.
    bool Select(const FreeType::Face::Ptr& face, double size);

    // Appends the outline of glyph `gid` to `path`, flattened with
    // `approximationScale`. `glyphMatrix` maps glyph pixels at the selected
    // size to user space, translation included. False (nothing appended)
    // for glyph 0 or a glyph FreeType cannot load or decompose.
    bool Append(FreeType::GID gid, const agg::trans_affine& glyphMatrix, double approximationScale,
                agg::path_storage& path);

    // The coverage bitmap of `gid` at the selected size, read whatever the
    // layout FreeType renders it in (8-bit gray of any level count, or one
    // bit a pixel; rows down or up). False when FreeType fails or gives
    // another layout: the caller draws the outline instead. The outline is
    // moved by (shiftX, shiftY) glyph pixels first, so that a glyph whose
    // origin falls between device pixels is rendered at its place.
    bool RenderBitmap(FreeType::GID gid, GlyphBitmap& bitmap, double shiftX = 0.0, double shiftY = 0.0);

    // Glyph decompositions made so far (cache misses).
    std::size_t Decompositions() const { return m_Engine.decompositions; }

private:
    struct Engine : agg::font_engine_freetype_base_dod {
        bool prepare_glyph(unsigned index)
        {
            ++decompositions;
            return agg::font_engine_freetype_base_dod::prepare_glyph(index);
        }
        std::size_t decompositions = 0;
    };

    Engine m_Engine;
    agg::font_cache_manager<Engine> m_Cache;
    std::set<FreeType::Face::Ptr> m_Faces;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
