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
// Coverage bitmaps are kept across renders in one cache of the process,
// bounded in bytes (least recently used dropped first), per face, size,
// glyph and the quarter of a pixel the glyph is moved by: a page of text
// renders each glyph at each placement once, and the next page of the
// document mostly renders none. A face is named by its object, which an
// entry watches without keeping it alive: a face made later at the address
// of a freed one finds none of its bitmaps.
//
// The device size of a glyph (pixels per em) is clamped: outlines of glyphs
// smaller than kMinPixelsPerEm are taken at that size and scaled down by the
// glyph matrix, those of larger glyphs than kMaxPixelsPerEm at that size and
// scaled up, so that no 26.6 size or outline coordinate overflows and tiny
// text still leaves its grey. A size of 0 (or not finite) draws nothing.

#include "DOD/DAL/Rendering/CurveFlattening.h"
#include "DOD/Util/FTFace.h"
#include "aggext/agg_font_engine_freetype_base_dod.h"

#include <agg_font_cache_manager.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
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

// The process's cache of glyph bitmaps. Thread-safe; bitmaps handed out
// stay valid when their entry is dropped.
class GlyphBitmapCache {
public:
    using BitmapPtr = std::shared_ptr<const GlyphBitmap>;
    static constexpr std::size_t kDefaultLimit = std::size_t(32) << 20;
    static constexpr std::size_t kSweepFloor = std::size_t(1) << 20;
    // Bitmaps are made for moves of whole steps of this fraction of a pixel.
    static constexpr double kPlacementSteps = 4.0;

    struct Key {
        const FreeType::Face* face = nullptr;
        double size = 0;
        FreeType::GID gid = 0;
        // The move, in steps of 1/kPlacementSteps pixel.
        std::int32_t shiftX = 0;
        std::int32_t shiftY = 0;
        // The stretch of each axis, in 1/65536.
        std::int32_t stretchX = 0x10000;
        std::int32_t stretchY = 0x10000;
        bool operator==(const Key& o) const
        {
            return face == o.face && size == o.size && gid == o.gid && shiftX == o.shiftX && shiftY == o.shiftY &&
                   stretchX == o.stretchX && stretchY == o.stretchY;
        }
    };

    static GlyphBitmapCache& Instance();

    // The bitmap kept for `key` of `face`; null when none is (or only one of
    // a freed face that had the same address).
    BitmapPtr Find(const Key& key, const FreeType::Face::Ptr& face);
    // Keeps `bitmap` for `key`, dropping the entries used longest ago while
    // the cache holds more than its limit. Each time the bytes held have
    // doubled since the last look (from kSweepFloor on), the entries of
    // faces freed since go first: no key can find them again, and a long
    // document whose fonts come and go would otherwise fill the cache with
    // them.
    void Insert(const Key& key, const FreeType::Face::Ptr& face, BitmapPtr bitmap);

    // The bytes held (bitmaps and their entries) and the limit; a limit of
    // 0 restores the default. Lowering it drops entries at once.
    std::size_t Bytes() const;
    std::size_t Limit() const;
    void SetLimit(std::size_t bytes);
    std::size_t Entries() const;
    // Drops every entry.
    void Clear();

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<const FreeType::Face> face;
        BitmapPtr bitmap;
        std::size_t bytes = 0;
        std::list<Key>::iterator use;
    };

    void Trim();

    mutable std::mutex m_Lock;
    std::unordered_map<Key, Entry, KeyHash> m_Entries;
    // Most recently used first.
    std::list<Key> m_Uses;
    std::size_t m_Bytes = 0;
    std::size_t m_Limit = kDefaultLimit;
    // The bytes held at which the entries of freed faces are dropped next.
    std::size_t m_SweepAt = kSweepFloor;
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

    // Where an outline went with a visible box given to Append.
    enum class Placement {
        // Appended, or nothing to append (no glyph, an empty one).
        Appended,
        // Left out: its device box misses the visible box.
        Outside,
        // Left out: its device box is wider or higher than kMaxDeviceExtent.
        TooLarge,
    };
    // Device pixels from which an outline is flattened by its visible box
    // (BoundedFlattening) rather than at its full size.
    static constexpr double kBoundedFrom = 1e5;
    // The largest device extent of an outline that is drawn: beyond it no
    // double keeps a pixel's fraction of its coordinates, and no device
    // shows more than a vanishing part of it.
    static constexpr double kMaxDeviceExtent = 1e13;

    // Appends the outline of glyph `gid` to `path`, flattened with
    // `approximationScale`. `glyphMatrix` maps glyph pixels at the selected
    // size to user space, translation included. False (nothing appended)
    // for glyph 0 or a glyph FreeType cannot load or decompose.
    // With `visible` (user space to the device and the box the device
    // shows), an outline whose device box misses the box is left out, one
    // larger than kBoundedFrom is flattened by the box, and one larger than
    // kMaxDeviceExtent is left out; `placement`, when given, says which.
    bool Append(FreeType::GID gid, const agg::trans_affine& glyphMatrix, double approximationScale,
                agg::path_storage& path, const BoundedFlattening* visible = nullptr, Placement* placement = nullptr);

    // The coverage bitmap of `gid` at the selected size, read whatever the
    // layout FreeType renders it in (8-bit gray of any level count, or one
    // bit a pixel; rows down or up). False when FreeType fails or gives
    // another layout: the caller draws the outline instead. The outline is
    // moved by (shiftX, shiftY) glyph pixels first, so that a glyph whose
    // origin falls between device pixels is rendered at its place. A glyph
    // drawn narrower or wider than it is high (a page scaled to a size of
    // whole pixels) is stretched along each axis by (stretchX, stretchY),
    // each in (0, 1], before it is moved: the bitmap then has one pixel per
    // device pixel at the selected size times the stretch.
    bool RenderBitmap(FreeType::GID gid, GlyphBitmap& bitmap, double shiftX = 0.0, double shiftY = 0.0,
                      double stretchX = 1.0, double stretchY = 1.0);
    // The same through the process's bitmap cache, the move rounded to the
    // nearest step of 1/GlyphBitmapCache::kPlacementSteps pixel (moves
    // within one step share a bitmap); null where RenderBitmap gives false.
    GlyphBitmapCache::BitmapPtr Bitmap(FreeType::GID gid, double shiftX = 0.0, double shiftY = 0.0,
                                       double stretchX = 1.0, double stretchY = 1.0);

    // Glyph decompositions made so far (cache misses), and bitmaps rendered.
    std::size_t Decompositions() const { return m_Engine.decompositions; }
    std::size_t BitmapsRendered() const { return m_BitmapsRendered; }

private:
    struct Engine : agg::font_engine_freetype_base_dod {
        bool prepare_glyph(unsigned index)
        {
            ++decompositions;
            return agg::font_engine_freetype_base_dod::prepare_glyph(index);
        }
        std::size_t decompositions = 0;
    };

    // The outline cache, made anew before it would take a font beyond
    // kMaxCachedFonts: AGG's pool drops its oldest font with an overlapping
    // memcpy once it is full, so it is never let fill up.
    static constexpr unsigned kMaxCachedFonts = 32;
    agg::font_cache_manager<Engine>& Cache();
    // Appends the outline `source` reads, flattened by `visible`.
    static void AppendBounded(Engine::path_adaptor_type& source, const BoundedFlattening& visible,
                              agg::path_storage& path);

    Engine m_Engine;
    std::unique_ptr<agg::font_cache_manager<Engine>> m_Cache;
    // The signatures the current cache holds a font for.
    std::set<std::string> m_CachedSignatures;
    std::set<FreeType::Face::Ptr> m_Faces;
    FreeType::Face::Ptr m_Face;
    double m_Size = 0;
    std::size_t m_BitmapsRendered = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
