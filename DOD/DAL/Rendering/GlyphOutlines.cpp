#include "DOD/DAL/Rendering/GlyphOutlines.h"

#include <agg_conv_curve.h>

#include <ft2build.h>
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

GlyphOutlines::GlyphOutlines() : m_Cache(m_Engine) {}

double GlyphOutlines::OutlineSize(double pixelsPerEm)
{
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
    m_Engine.load_font(face->GetHandle());
    m_Engine.flip_y(false);
    if (!m_Engine.width(size) || !m_Engine.height(size))
        return false;
    return m_Engine.last_error() == 0;
}

bool GlyphOutlines::Append(FreeType::GID gid, const agg::trans_affine& glyphMatrix, double approximationScale,
                           agg::path_storage& path)
{
    if (gid == 0 || !m_Engine.face())
        return false;
    // The linear part keys the cache; the translation is applied on reading.
    agg::trans_affine linear = glyphMatrix;
    linear.tx = 0.0;
    linear.ty = 0.0;
    m_Engine.transform(linear);
    const agg::glyph_cache* glyph = m_Cache.glyph(gid);
    if (!glyph)
        return false;
    if (glyph->data_size == 0)
        return true;
    m_Cache.init_embedded_adaptors(glyph, glyphMatrix.tx, glyphMatrix.ty);
    agg::conv_curve<Engine::path_adaptor_type> curves(m_Cache.path_adaptor());
    curves.approximation_scale(approximationScale > 0.0 && std::isfinite(approximationScale) ? approximationScale
                                                                                             : 1.0);
    path.concat_path(curves);
    return true;
}

bool GlyphOutlines::RenderBitmap(FreeType::GID gid, GlyphBitmap& bitmap, double shiftX, double shiftY)
{
    FT_Face face = m_Engine.face();
    if (gid == 0 || !face)
        return false;
    if (FT_Load_Glyph(face, gid, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && (shiftX != 0.0 || shiftY != 0.0))
        FT_Outline_Translate(&face->glyph->outline, FT_Pos(std::lround(shiftX * 64.0)),
                             FT_Pos(std::lround(shiftY * 64.0)));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& source = face->glyph->bitmap;
    const bool gray = source.pixel_mode == FT_PIXEL_MODE_GRAY && source.num_grays >= 2;
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono)
        return false;
    const unsigned pitch = unsigned(std::abs(source.pitch));
    if (source.buffer == nullptr && source.rows != 0 && source.width != 0)
        return false;
    if (pitch < (gray ? source.width : (source.width + 7) / 8))
        return false;
    bitmap.width = int(source.width);
    bitmap.rows = int(source.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.coverage.assign(std::size_t(source.width) * source.rows, 0);
    const unsigned maxGray = gray ? unsigned(source.num_grays - 1) : 1;
    for (unsigned y = 0; y < source.rows; ++y) {
        // A negative pitch stores the rows bottom up.
        const unsigned stored = source.pitch < 0 ? source.rows - 1 - y : y;
        const unsigned char* row = source.buffer + std::size_t(stored) * pitch;
        std::uint8_t* out = bitmap.coverage.data() + std::size_t(y) * source.width;
        for (unsigned x = 0; x < source.width; ++x) {
            const unsigned v = gray ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
            out[x] = std::uint8_t(maxGray == 255 ? v : (v >= maxGray ? 255 : v * 255 / maxGray));
        }
    }
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
