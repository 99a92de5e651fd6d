/*
 * Supplies glyphs in two forms: coverage bitmaps rendered by FreeType and shared through one cache
 * for the process, and outlines read from an AGG font cache and appended to a path. Select comes
 * first, since it sets the face and size that both forms draw on. The bitmap cache pairs a map of
 * entries with a list of their keys in order of use, and a byte count that must follow both. Its
 * methods here take one mutex, except Trim, which runs with it already held. Append sends very
 * large outlines through BoundedFlattening and the others through AGG's curve converter.
 */
#include "DOD/DAL/Rendering/GlyphOutlines.h"

#include <agg_conv_curve.h>
#include <algorithm>

#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// --- The bitmap cache --------------------------------------------------------------

namespace {

// What an entry costs beside its coverage bytes: the map and list nodes and
// the bitmap's own object.
constexpr std::size_t kEntryOverhead = 160;

} // namespace

std::size_t GlyphBitmapCache::KeyHash::operator()(const Key& k) const
{
    std::uint64_t size = 0;
    static_assert(sizeof size == sizeof k.size, "double is 64 bits");
    // The bits are hashed, not the value cast to an integer, so sizes such as 10.2 and 10.7 do not
    // fall together.
    std::memcpy(&size, &k.size, sizeof size);
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.face);
    // The multiplication between fields makes their order count, so swapped shifts hash
    // differently. It carries bits upwards only; the shifted term brings high bits back down.
    for (std::uint64_t v :
         {size, std::uint64_t(k.gid), std::uint64_t(std::uint32_t(k.shiftX)), std::uint64_t(std::uint32_t(k.shiftY)),
          std::uint64_t(std::uint32_t(k.stretchX)) << 32 | std::uint32_t(k.stretchY)})
        h = (h ^ v) * 0x100000001b3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

GlyphBitmapCache& GlyphBitmapCache::Instance()
{
    // Built on the first call, which the language makes safe across threads.
    static GlyphBitmapCache cache;
    return cache;
}

GlyphBitmapCache::BitmapPtr GlyphBitmapCache::Find(const Key& key, const FreeType::Face::Ptr& face)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Entries.find(key);
    if (found == m_Entries.end())
        return nullptr;
    Entry& entry = found->second;
    // The same face only when the entry watches this very object.
    const std::weak_ptr<const FreeType::Face>& watched = entry.face;
    // The key holds only the face's address, which a later face may take once the first is gone.
    // Two pointers share an owner when neither orders before the other, and this holds even for an
    // expired one.
    if (watched.owner_before(face) || face.owner_before(watched)) {
        m_Bytes -= entry.bytes;
        // The list node goes first, because its iterator is stored in the entry erased next.
        m_Uses.erase(entry.use);
        m_Entries.erase(found);
        return nullptr;
    }
    // Splicing moves the node to the front without allocating, and entry.use stays valid.
    m_Uses.splice(m_Uses.begin(), m_Uses, entry.use);
    return entry.bitmap;
}

void GlyphBitmapCache::Insert(const Key& key, const FreeType::Face::Ptr& face, BitmapPtr bitmap)
{
    if (!bitmap || !face)
        return;
    // Counts capacity, the memory really held, and must be read before the bitmap is moved into
    // the entry.
    const std::size_t bytes = bitmap->coverage.capacity() + kEntryOverhead;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Entries.find(key);
    // Two threads can miss on the same key and both render it. The earlier entry is taken out
    // whole, so its bytes and list node are not counted twice.
    if (found != m_Entries.end()) {
        m_Bytes -= found->second.bytes;
        m_Uses.erase(found->second.use);
        m_Entries.erase(found);
    }
    // The node comes first because the entry stores its iterator. If the map insertion throws, the
    // node is taken back, and the bytes are added only after success.
    m_Uses.push_front(key);
    Entry entry;
    entry.face = face;
    entry.bitmap = std::move(bitmap);
    entry.bytes = bytes;
    entry.use = m_Uses.begin();
    try {
        m_Entries.emplace(key, std::move(entry));
    } catch (...) {
        m_Uses.pop_front();
        throw;
    }
    m_Bytes += bytes;
    // Drops entries whose face no longer exists. The walk covers the whole map, so the next one
    // waits until the bytes have doubled: with 10 MB left it comes above 20 MB, or at the floor if
    // that is higher.
    if (m_Bytes > m_SweepAt) {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            if (it->second.face.expired()) {
                m_Bytes -= it->second.bytes;
                m_Uses.erase(it->second.use);
                it = m_Entries.erase(it);
            } else {
                ++it;
            }
        }
        m_SweepAt = std::max(kSweepFloor, 2 * m_Bytes);
    }
    Trim();
}

// Evicts the least recently used entries first; the caller holds m_Lock. A bitmap that alone
// exceeds the limit is evicted too, even when just inserted, but lives on for whoever shares its
// pointer.
void GlyphBitmapCache::Trim()
{
    while (m_Bytes > m_Limit && !m_Uses.empty()) {
        // The result is used unchecked: every key in the list must have its entry in the map.
        const auto found = m_Entries.find(m_Uses.back());
        m_Bytes -= found->second.bytes;
        m_Entries.erase(found);
        m_Uses.pop_back();
    }
}

std::size_t GlyphBitmapCache::Bytes() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Bytes;
}

std::size_t GlyphBitmapCache::Limit() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Limit;
}

void GlyphBitmapCache::SetLimit(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Zero restores the default limit; it does not turn the cache off.
    m_Limit = bytes ? bytes : kDefaultLimit;
    Trim();
}

std::size_t GlyphBitmapCache::Entries() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Entries.size();
}

// Leaves the limit as it was set.
void GlyphBitmapCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Entries.clear();
    m_Uses.clear();
    m_Bytes = 0;
    m_SweepAt = kSweepFloor;
}

// --- Outlines and bitmaps of one render ------------------------------------------

GlyphOutlines::GlyphOutlines() = default;

// Rebuilds the font cache before a new signature could fill it: with a maximum of 8, seven
// signatures are held and an eighth starts afresh. A rebuild destroys the old manager, so a
// reference or glyph from an earlier call must not be kept across this one.
agg::font_cache_manager<GlyphOutlines::Engine>& GlyphOutlines::Cache()
{
    const char* signature = m_Engine.font_signature();
    const std::string key = signature ? signature : "";
    if (!m_Cache || (!m_CachedSignatures.count(key) && m_CachedSignatures.size() >= kMaxCachedFonts - 1)) {
        // Frees the old manager before the new one is allocated. If that allocation throws, the
        // null pointer makes the next call try again.
        m_Cache.reset();
        m_Cache = std::make_unique<agg::font_cache_manager<Engine>>(m_Engine, kMaxCachedFonts);
        m_CachedSignatures.clear();
    }
    m_CachedSignatures.insert(key);
    return *m_Cache;
}

double GlyphOutlines::OutlineSize(double pixelsPerEm)
{
    // Zero stands for no usable size, and Select refuses it.
    if (!std::isfinite(pixelsPerEm) || !(pixelsPerEm > 0.0))
        return 0.0;
    if (pixelsPerEm < kMinPixelsPerEm)
        return kMinPixelsPerEm;
    if (pixelsPerEm > kMaxPixelsPerEm)
        return kMaxPixelsPerEm;
    return pixelsPerEm;
}

bool GlyphOutlines::Select(const FreeType::Face::Ptr& face, double size)
{
    if (!face || !face->GetHandle() || !(size > 0.0))
        return false;
    m_Faces.insert(face);
    // Cleared before the engine is changed, so a failure below leaves no face selected and Bitmap
    // returns null instead of mixing old and new settings.
    m_Face.reset();
    // Every text run selects its font: each setting that changes nothing
    // is left alone, since each one remakes the engine's font signature.
    m_Engine.load_font(face->GetHandle());
    if (m_Engine.flip_y())
        m_Engine.flip_y(false);
    if (!m_Engine.size(size, size) || m_Engine.last_error() != 0)
        return false;
    m_Face = face;
    m_Size = size;
    return true;
}

namespace {

// A stretch in 16.16 as FreeType takes it: 0 for one outside (0, 1].
std::int32_t Stretch16(double stretch)
{
    // Written as negations so that NaN also gives 0.
    if (!(stretch > 0.0) || !(stretch <= 1.0))
        return 0;
    // 0.5 becomes 32768 and 1.0 becomes 65536. A stretch below 1/131072 rounds to 0 and is refused
    // like one out of range.
    return std::int32_t(std::lround(stretch * 65536.0));
}

} // namespace

GlyphBitmapCache::BitmapPtr GlyphOutlines::Bitmap(FreeType::GID gid, double shiftX, double shiftY, double stretchX,
                                                  double stretchY)
{
    // The bound on the shifts keeps their rounded step counts within 32 bits.
    if (gid == 0 || !m_Face || !std::isfinite(shiftX) || !std::isfinite(shiftY) || std::fabs(shiftX) > 1e6 ||
        std::fabs(shiftY) > 1e6)
        return nullptr;
    const std::int32_t sx = Stretch16(stretchX), sy = Stretch16(stretchY);
    if (sx == 0 || sy == 0)
        return nullptr;
    GlyphBitmapCache::Key key;
    key.face = m_Face.get();
    key.size = m_Size;
    key.gid = gid;
    // Glyphs are placed at the quarter pixel nearest their origin: finer
    // placement is not seen at text sizes, and would render a bitmap anew
    // for almost every glyph of a page.
    key.shiftX = std::int32_t(std::lround(shiftX * GlyphBitmapCache::kPlacementSteps));
    key.shiftY = std::int32_t(std::lround(shiftY * GlyphBitmapCache::kPlacementSteps));
    // And on the stretch as far as its 16.16 matrix.
    key.stretchX = sx;
    key.stretchY = sy;
    GlyphBitmapCache& cache = GlyphBitmapCache::Instance();
    // The cache lock is not held while a glyph is rendered, so a slow one does not block other
    // threads.
    if (GlyphBitmapCache::BitmapPtr kept = cache.Find(key, m_Face))
        return kept;
    auto bitmap = std::make_shared<GlyphBitmap>();
    // Renders from the rounded values in the key, not from the arguments: a shift of 0.30 is step
    // 1, and every later caller with that key must get the same bitmap.
    if (!RenderBitmap(gid, *bitmap, key.shiftX / GlyphBitmapCache::kPlacementSteps,
                      key.shiftY / GlyphBitmapCache::kPlacementSteps, sx / 65536.0, sy / 65536.0))
        return nullptr;
    ++m_BitmapsRendered;
    // Shrunk before Insert, which charges the entry by its capacity.
    bitmap->coverage.shrink_to_fit();
    cache.Insert(key, m_Face, bitmap);
    return bitmap;
}

// False means no outline could be had. True may still append nothing: `placement` tells an outline
// outside the box or too large, while an empty glyph counts as Appended.
bool GlyphOutlines::Append(FreeType::GID gid, const agg::trans_affine& glyphMatrix, double approximationScale,
                           agg::path_storage& path, const BoundedFlattening* visible, Placement* placement)
{
    if (placement)
        *placement = Placement::Appended;
    if (gid == 0 || !m_Engine.face())
        return false;
    // The linear part keys the cache; the translation is applied on reading.
    agg::trans_affine linear = glyphMatrix;
    linear.tx = 0.0;
    linear.ty = 0.0;
    // Must precede Cache(), which reads the signature this matrix is part of.
    m_Engine.transform(linear);
    agg::font_cache_manager<Engine>& cache = Cache();
    const agg::glyph_cache* glyph = cache.glyph(gid);
    if (!glyph)
        return false;
    if (glyph->data_size == 0)
        return true;
    cache.init_embedded_adaptors(glyph, glyphMatrix.tx, glyphMatrix.ty);
    if (visible) {
        // The outline's box, in whole units of user space about its origin.
        const agg::rect_i& b = glyph->bounds;
        // The bounds already include the linear part, so only the translation is added.
        const double x1 = b.x1 + glyphMatrix.tx, x2 = b.x2 + glyphMatrix.tx;
        const double y1 = b.y1 + glyphMatrix.ty, y2 = b.y2 + glyphMatrix.ty;
        const double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
        if (visible->Misses(xs, ys, 4)) {
            if (placement)
                *placement = Placement::Outside;
            return true;
        }
        const double extent = visible->Extent(xs, ys, 4);
        // Negated so that NaN is refused as well. An outline with a point that maps to nothing
        // finite passes Misses and is stopped here by its infinite extent.
        if (!(extent <= kMaxDeviceExtent)) {
            if (placement)
                *placement = Placement::TooLarge;
            return true;
        }
        if (extent > kBoundedFrom) {
            AppendBounded(cache.path_adaptor(), *visible, path);
            return true;
        }
    }
    agg::conv_curve<Engine::path_adaptor_type> curves(cache.path_adaptor());
    curves.approximation_scale(approximationScale > 0.0 && std::isfinite(approximationScale) ? approximationScale
                                                                                             : 1.0);
    path.concat_path(curves);
    return true;
}

void GlyphOutlines::AppendBounded(Engine::path_adaptor_type& source, const BoundedFlattening& visible,
                                  agg::path_storage& path)
{
    // The curves as the curve converter reads them: a conic's control
    // point and end, a cubic's two control points and end, each vertex
    // marked with the curve's command.
    source.rewind(0);
    // (cx, cy) is the current point, which the flattening needs as the start of each curve; (sx,
    // sy) is the start of the subpath.
    double x = 0, y = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_move_to(cmd)) {
            path.move_to(x, y);
            cx = sx = x;
            cy = sy = y;
        } else if (cmd == agg::path_cmd_curve3) {
            double x2 = x, y2 = y;
            source.vertex(&x2, &y2);
            visible.Quadratic(cx, cy, x, y, x2, y2, path);
            cx = x2;
            cy = y2;
        } else if (cmd == agg::path_cmd_curve4) {
            double x2 = x, y2 = y, x3 = x, y3 = y;
            source.vertex(&x2, &y2);
            source.vertex(&x3, &y3);
            visible.Cubic(cx, cy, x, y, x2, y2, x3, y3, path);
            cx = x3;
            cy = y3;
        } else if (agg::is_vertex(cmd)) {
            path.line_to(x, y);
            cx = x;
            cy = y;
        } else {
            path.vertices().add_vertex(x, y, cmd);
            // Closing returns the current point to the subpath's start, where a curve without a
            // new move_to would begin.
            if (agg::is_end_poly(cmd) && agg::is_closed(agg::get_close_flag(cmd))) {
                cx = sx;
                cy = sy;
            }
        }
    }
}

// Works in the face's single glyph slot, which each load overwrites, so the stretch and shift do
// not carry over to the next glyph. `bitmap` is written only after the checks have passed.
bool GlyphOutlines::RenderBitmap(FreeType::GID gid, GlyphBitmap& bitmap, double shiftX, double shiftY, double stretchX,
                                 double stretchY)
{
    FT_Face face = m_Engine.face();
    const std::int32_t sx = Stretch16(stretchX), sy = Stretch16(stretchY);
    if (gid == 0 || !face || sx == 0 || sy == 0)
        return false;
    if (DOD::Util::GetLibfreetype().Load_Glyph(face, gid, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    // Stretching comes before shifting; otherwise a shift of 0.25 under a stretch of 0.5 would
    // shrink to 0.125.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && (sx != 0x10000 || sy != 0x10000)) {
        FT_Matrix stretch{sx, 0, 0, sy};
        DOD::Util::GetLibfreetype().Outline_Transform(&face->glyph->outline, &stretch);
    }
    // Outlines are in 1/64 pixel, so 0.25 moves them by 16. This has to precede rendering, which
    // turns the outline into pixels.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && (shiftX != 0.0 || shiftY != 0.0))
        DOD::Util::GetLibfreetype().Outline_Translate(&face->glyph->outline, FT_Pos(std::lround(shiftX * 64.0)),
                                                      FT_Pos(std::lround(shiftY * 64.0)));
    if (DOD::Util::GetLibfreetype().Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& source = face->glyph->bitmap;
    const bool gray = source.pixel_mode == FT_PIXEL_MODE_GRAY && source.num_grays >= 2;
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono)
        return false;
    const unsigned pitch = unsigned(std::abs(source.pitch));
    // An empty glyph, such as a space, may have no buffer and still succeeds with no coverage.
    if (source.buffer == nullptr && source.rows != 0 && source.width != 0)
        return false;
    // A mono row packs eight pixels to a byte: 10 pixels need 2 bytes.
    if (pitch < (gray ? source.width : (source.width + 7) / 8))
        return false;
    bitmap.width = int(source.width);
    bitmap.rows = int(source.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    // Rows are stored without padding, width bytes each, whatever the pitch of the source.
    bitmap.coverage.assign(std::size_t(source.width) * source.rows, 0);
    const unsigned maxGray = gray ? unsigned(source.num_grays - 1) : 1;
    for (unsigned y = 0; y < source.rows; ++y) {
        // A negative pitch stores the rows bottom up.
        const unsigned stored = source.pitch < 0 ? source.rows - 1 - y : y;
        const unsigned char* row = source.buffer + std::size_t(stored) * pitch;
        std::uint8_t* out = bitmap.coverage.data() + std::size_t(y) * source.width;
        for (unsigned x = 0; x < source.width; ++x) {
            // Mono pixels run from the highest bit down: x = 10 is bit 5 of byte 1.
            const unsigned v = gray ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
            // Scales to 0..255: with 16 grays, 5 becomes 5 * 255 / 15 = 85, and a set mono bit
            // becomes 255. Values above the maximum are held at 255, so the byte cannot wrap.
            out[x] = std::uint8_t(maxGray == 255 ? v : (v >= maxGray ? 255 : v * 255 / maxGray));
        }
    }
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
