#pragma once
// The common part of the glyph outline engines that feed AGG's glyph cache
// (font_cache_manager) from an already opened FreeType face: the text layer's
// engine, which takes character codes, and the PDF renderer's, which takes
// glyph indices. An engine never opens or owns a face; it produces outline
// glyphs only, as serialized 32-bit integer paths in 26.6 units of the
// output space (the transform maps glyph pixels at the set size into it).
//
// An engine may have its signature (the key of the glyph cache) name the
// face besides the size, flags and transform, so that two faces drawn alike
// never share outlines. The face is named by its handle: the caller keeps
// every face whose outlines may still be looked up alive (a freed face's
// handle could be reused).
//
// Sizes are kept in 26.6 and clamped to what 26.6 holds; a size below 1/64
// pixel counts as 0. At resolution 0 (sizes in pixels) an engine requests
// either whole pixels per em or, with fractional sizes, the 26.6 size itself
// (12.5 pixels per em then gives outlines of 12.5 pixels per em).

#include "aggext/agg_decompose_ft_outline.h"
#include "aggext/agg_path_storage_int32.h"

#include <agg_basics.h>
#include <agg_font_cache_manager.h>
#include <agg_path_storage_integer.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_storage_bin.h>
#include <agg_trans_affine.h>

#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace agg {

class font_engine_freetype_outline {
public:
    // The types AGG's glyph cache names; only outline data is ever produced.
    typedef serialized_scanlines_adaptor_aa<int8u> gray8_adaptor_type;
    typedef serialized_scanlines_adaptor_bin mono_adaptor_type;
    typedef serialized_integer_path_adaptor<int32, 6> path_adaptor_type;

    enum { signature_size = 496 };

    font_engine_freetype_outline(const font_engine_freetype_outline&) = delete;
    font_engine_freetype_outline& operator=(const font_engine_freetype_outline&) = delete;

    // Adopts `face` (not owned). Always succeeds.
    bool load_font(FT_Face face)
    {
        if (face != m_cur_face) {
            m_cur_face = face;
            update_signature();
        }
        return true;
    }
    FT_Face face() const { return m_cur_face; }

    // Dots per inch of the sizes; 0 (the default) means sizes in pixels.
    void resolution(unsigned dpi)
    {
        m_resolution = dpi;
        update_char_size();
    }
    bool attach(const char* file_name)
    {
        if (!m_cur_face)
            return false;
        m_last_error = ::Corvanta::DOD::Util::GetLibfreetype().Attach_File(m_cur_face, file_name);
        return m_last_error == 0;
    }
    bool char_map(FT_Encoding map)
    {
        if (!m_cur_face)
            return false;
        m_last_error = ::Corvanta::DOD::Util::GetLibfreetype().Select_Charmap(m_cur_face, map);
        if (m_last_error != 0)
            return false;
        m_char_map = map;
        update_signature();
        return true;
    }
    // Pixels per em (or points at the set resolution); false without a face.
    bool height(double h)
    {
        m_height = to_26p6(h);
        if (!m_cur_face)
            return false;
        update_char_size();
        return true;
    }
    bool width(double w)
    {
        m_width = to_26p6(w);
        if (!m_cur_face)
            return false;
        update_char_size();
        return true;
    }
    // Width and height at once: the face sized (and the signature made)
    // once, as width(w) then height(h) leave them.
    bool size(double w, double h)
    {
        m_width = to_26p6(w);
        m_height = to_26p6(h);
        if (!m_cur_face)
            return false;
        update_char_size();
        return true;
    }
    void hinting(bool h)
    {
        m_hinting = h;
        update_signature();
    }
    void flip_y(bool f)
    {
        m_flip_y = f;
        update_signature();
    }
    void transform(const trans_affine& affine)
    {
        // The same matrix again (each glyph of a run sets it) keeps the
        // signature, so the glyph cache keeps its font without a new lookup.
        if (affine.sx == m_affine.sx && affine.shy == m_affine.shy && affine.shx == m_affine.shx &&
            affine.sy == m_affine.sy && affine.tx == m_affine.tx && affine.ty == m_affine.ty)
            return;
        m_affine = affine;
        update_signature();
    }
    // Sizes the face from the stored width, height and resolution.
    void update_char_size()
    {
        if (!m_cur_face)
            return;
        if (m_resolution != 0) {
            m_last_error = ::Corvanta::DOD::Util::GetLibfreetype().Set_Char_Size(
                m_cur_face, FT_F26Dot6(m_width), FT_F26Dot6(m_height), FT_UInt(m_resolution), FT_UInt(m_resolution));
        } else if (!m_fractional_sizes) {
            m_last_error =
                ::Corvanta::DOD::Util::GetLibfreetype().Set_Pixel_Sizes(m_cur_face, m_width >> 6, m_height >> 6);
        } else {
            // Nominal size request in 26.6 pixels, keeping fractions of a pixel.
            FT_Size_RequestRec request;
            request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
            request.width = FT_Long(m_width);
            request.height = FT_Long(m_height);
            request.horiResolution = 0;
            request.vertResolution = 0;
            m_last_error = ::Corvanta::DOD::Util::GetLibfreetype().Request_Size(m_cur_face, &request);
        }
        update_signature();
    }

    int last_error() const { return m_last_error; }
    unsigned resolution() const { return m_resolution; }
    unsigned num_faces() const { return m_cur_face ? unsigned(m_cur_face->num_faces) : 0; }
    FT_Encoding char_map() const { return m_char_map; }
    double height() const { return double(m_height) / 64.0; }
    double width() const { return double(m_width) / 64.0; }
    double ascender() const
    {
        if (!m_cur_face || m_cur_face->height == 0)
            return 0.0;
        return m_cur_face->ascender * height() / m_cur_face->height;
    }
    double descender() const
    {
        if (!m_cur_face || m_cur_face->height == 0)
            return 0.0;
        return m_cur_face->descender * height() / m_cur_face->height;
    }
    bool hinting() const { return m_hinting; }
    bool flip_y() const { return m_flip_y; }
    const trans_affine& transform() const { return m_affine; }

    const char* font_signature() const { return m_signature; }
    int change_stamp() const { return m_change_stamp; }

    unsigned glyph_index() const { return m_glyph_index; }
    unsigned data_size() const { return m_data_size; }
    glyph_data_type data_type() const { return glyph_data_outline; }
    const rect_i& bounds() const { return m_bounds; }
    double advance_x() const { return m_advance_x; }
    double advance_y() const { return m_advance_y; }
    void write_glyph_to(int8u* data) const
    {
        if (data && m_data_size)
            m_path32.serialize(data);
    }
    bool add_kerning(unsigned first, unsigned second, double* x, double* y)
    {
        if (!m_cur_face || first == 0 || second == 0 || !FT_HAS_KERNING(m_cur_face))
            return false;
        FT_Vector delta;
        if (::Corvanta::DOD::Util::GetLibfreetype().Get_Kerning(m_cur_face, first, second, FT_KERNING_DEFAULT,
                                                                &delta) != 0)
            return false;
        double dx = double(delta.x) / 64.0;
        double dy = double(delta.y) / 64.0;
        m_affine.transform_2x2(&dx, &dy);
        *x += dx;
        *y += dy;
        return true;
    }

    // int(value * 64) as a 26.6 size: 0 for values below 1/64 or not finite,
    // the largest 26.6 value FreeType takes for huge ones.
    static unsigned to_26p6(double value)
    {
        const double scaled = value * 64.0;
        if (!(scaled >= 1.0))
            return 0;
        if (scaled >= 2147483647.0)
            return 2147483647u;
        return unsigned(scaled);
    }

protected:
    // `face_in_signature`: outlines of different faces are told apart;
    // `fractional_sizes`: pixel sizes keep their fractions.
    font_engine_freetype_outline(bool hinting_default, bool face_in_signature, bool fractional_sizes)
        : m_face_in_signature(face_in_signature), m_fractional_sizes(fractional_sizes), m_change_stamp(0),
          m_last_error(0), m_char_map(FT_ENCODING_NONE), m_height(0), m_width(0), m_hinting(hinting_default),
          m_flip_y(false), m_cur_face(nullptr), m_resolution(0), m_glyph_index(0), m_data_size(0), m_bounds(1, 1, 0, 0),
          m_advance_x(0.0), m_advance_y(0.0)
    {
        m_signature[0] = 0;
    }
    ~font_engine_freetype_outline() = default;

    // Loads glyph `index` with `load_flags` and decomposes its outline at the
    // transform; false (nothing kept) when FreeType fails or the glyph has
    // no outline that fits the path's coordinates.
    bool prepare_outline(unsigned index, FT_Int32 load_flags)
    {
        m_glyph_index = index;
        m_data_size = 0;
        if (!m_cur_face)
            return false;
        m_last_error = ::Corvanta::DOD::Util::GetLibfreetype().Load_Glyph(m_cur_face, index, load_flags);
        if (m_last_error != 0)
            return false;
        FT_GlyphSlot slot = m_cur_face->glyph;
        if (slot == nullptr || slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;
        m_path32.remove_all();
        if (!decompose_ft_outline(slot->outline, m_flip_y, m_affine, m_path32)) {
            m_path32.remove_all();
            return false;
        }
        m_data_size = m_path32.byte_size();

        const unsigned n = m_path32.size();
        if (n == 0) {
            m_bounds = rect_i(0, 0, 0, 0);
        } else {
            int32 x1 = m_path32.x26p6(0), x2 = x1, y1 = m_path32.y26p6(0), y2 = y1;
            for (unsigned i = 1; i < n; ++i) {
                const int32 x = m_path32.x26p6(i), y = m_path32.y26p6(i);
                x1 = x < x1 ? x : x1;
                x2 = x > x2 ? x : x2;
                y1 = y < y1 ? y : y1;
                y2 = y > y2 ? y : y2;
            }
            m_bounds = rect_i(int(std::floor(x1 / 64.0)), int(std::floor(y1 / 64.0)), int(std::ceil(x2 / 64.0)),
                              int(std::ceil(y2 / 64.0)));
        }

        m_advance_x = double(slot->advance.x) / 64.0;
        m_advance_y = double(slot->advance.y) / 64.0;
        m_affine.transform(&m_advance_x, &m_advance_y);
        return true;
    }

private:
    // int(term * 65536) as 32 bits, without undefined overflow for large terms.
    static unsigned fixed_16_16(double term)
    {
        const double scaled = term * 65536.0;
        if (!std::isfinite(scaled))
            return 0;
        const double limit = 9.0e18;
        const double clamped = scaled > limit ? limit : (scaled < -limit ? -limit : scaled);
        return unsigned(std::uint64_t(std::int64_t(clamped)) & 0xFFFFFFFFu);
    }

    void update_signature()
    {
        if (!m_cur_face)
            return;
        double terms[6];
        m_affine.store_to(terms); // sx, shy, shx, sy, tx, ty
        const int n =
            std::snprintf(m_signature, sizeof(m_signature), "%u,%u:%dx%d,%d,%d,%08X,%08X%08X%08X%08X%08X%08X",
                          unsigned(m_char_map), m_resolution, int(m_height), int(m_width), m_hinting ? 1 : 0,
                          m_flip_y ? 1 : 0, 0u, fixed_16_16(terms[0]), fixed_16_16(terms[1]), fixed_16_16(terms[2]),
                          fixed_16_16(terms[3]), fixed_16_16(terms[4]), fixed_16_16(terms[5]));
        if (m_face_in_signature && n > 0 && unsigned(n) < sizeof(m_signature))
            std::snprintf(m_signature + n, sizeof(m_signature) - unsigned(n), ",%p",
                          static_cast<const void*>(m_cur_face));
        ++m_change_stamp;
    }

    bool m_face_in_signature;
    bool m_fractional_sizes;
    int m_change_stamp;
    int m_last_error;
    FT_Encoding m_char_map;
    char m_signature[signature_size];
    unsigned m_height;
    unsigned m_width;
    bool m_hinting;
    bool m_flip_y;
    FT_Face m_cur_face;
    unsigned m_resolution;
    unsigned m_glyph_index;
    unsigned m_data_size;
    rect_i m_bounds;
    double m_advance_x;
    double m_advance_y;
    trans_affine m_affine;
    path_storage_int32 m_path32;
};

} // namespace agg
