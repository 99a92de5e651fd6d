#pragma once
// Glyph outline engine over an already opened FreeType face, for AGG's glyph
// cache (font_cache_manager). It produces outline glyphs only, as serialized
// 32-bit integer paths in 26.6 units, and never opens or owns a face: the
// text font does.

#include "aggext/agg_path_storage_int32.h"

#include <agg_basics.h>
#include <agg_font_cache_manager.h>
#include <agg_path_storage_integer.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_storage_bin.h>
#include <agg_trans_affine.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace agg {

class font_engine_freetype_base_tdl {
public:
    // The types AGG's glyph cache names; only outline data is ever produced.
    typedef serialized_scanlines_adaptor_aa<int8u> gray8_adaptor_type;
    typedef serialized_scanlines_adaptor_bin mono_adaptor_type;
    typedef serialized_integer_path_adaptor<int32, 6> path_adaptor_type;

    enum { signature_size = 496 };

    font_engine_freetype_base_tdl();
    ~font_engine_freetype_base_tdl();
    font_engine_freetype_base_tdl(const font_engine_freetype_base_tdl&) = delete;
    font_engine_freetype_base_tdl& operator=(const font_engine_freetype_base_tdl&) = delete;

    // Adopts `face` (not owned). Always succeeds.
    bool load_font(FT_Face face);
    void resolution(unsigned dpi);
    bool attach(const char* file_name);
    bool char_map(FT_Encoding map);
    // Sizes in pixels (or in points at the set resolution); false without a face.
    bool height(double h);
    bool width(double w);
    void hinting(bool h);
    void flip_y(bool f);
    void transform(const trans_affine& affine);

    int last_error() const { return m_last_error; }
    unsigned resolution() const { return m_resolution; }
    unsigned num_faces() const;
    FT_Encoding char_map() const { return m_char_map; }
    double height() const { return double(m_height) / 64.0; }
    double width() const { return double(m_width) / 64.0; }
    double ascender() const;
    double descender() const;
    bool hinting() const { return m_hinting; }
    bool flip_y() const { return m_flip_y; }

    const char* font_signature() const { return m_signature; }
    int change_stamp() const { return m_change_stamp; }

    // Loads and decomposes the glyph of a character code.
    bool prepare_glyph(unsigned glyph_code);
    unsigned glyph_index() const { return m_glyph_index; }
    unsigned data_size() const { return m_data_size; }
    glyph_data_type data_type() const { return glyph_data_outline; }
    const rect_i& bounds() const { return m_bounds; }
    double advance_x() const { return m_advance_x; }
    double advance_y() const { return m_advance_y; }
    void write_glyph_to(int8u* data) const;
    bool add_kerning(unsigned first, unsigned second, double* x, double* y);

private:
    void update_signature();
    void update_char_size();
    static unsigned to_26p6(double value);

    int m_change_stamp;
    int m_last_error;
    FT_Encoding m_char_map;
    char m_signature[signature_size];
    unsigned m_height;
    unsigned m_width;
    bool m_hinting;
    bool m_flip_y;
    FT_Face m_cur_face;
    int m_resolution;
    unsigned m_glyph_index;
    unsigned m_data_size;
    rect_i m_bounds;
    double m_advance_x;
    double m_advance_y;
    trans_affine m_affine;
    path_storage_int32 m_path32;
};

} // namespace agg
