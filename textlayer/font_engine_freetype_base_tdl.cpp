/*
 * Turns character codes of an opened FreeType face into transformed outlines, with the bounds,
 * advances and kerning that AGG's glyph cache asks for. A face must be loaded before glyphs can be
 * prepared. Changed settings rebuild a signature text and raise a change stamp, which tell the
 * cache that earlier glyphs may no longer fit. prepare_glyph leaves its result in members and
 * write_glyph_to serializes it, so each glyph must be written before the next is prepared.
 */
#include "textlayer/font_engine_freetype_base_tdl.h"

#include "aggext/agg_decompose_ft_outline.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace agg {

namespace {

// int(term * 65536) as 32 bits, without undefined overflow for large terms.
unsigned fixed_16_16(double term)
{
    const double scaled = term * 65536.0;
    if (!std::isfinite(scaled))
        return 0;
    // Just below 2^63, about 9.22e18, since casting a larger double to a 64-bit integer is
    // undefined.
    const double limit = 9.0e18;
    const double clamped = scaled > limit ? limit : (scaled < -limit ? -limit : scaled);
    // Keeps the low 32 bits in two's complement: 1.0 gives 00010000 and -1.0 gives FFFF0000.
    return unsigned(std::uint64_t(std::int64_t(clamped)) & 0xFFFFFFFFu);
}

} // namespace

font_engine_freetype_base_tdl::font_engine_freetype_base_tdl()
    : m_change_stamp(0), m_last_error(0), m_char_map(FT_ENCODING_NONE), m_height(0), m_width(0), m_hinting(true),
      m_flip_y(false), m_cur_face(nullptr), m_resolution(0), m_glyph_index(0), m_data_size(0), m_bounds(1, 1, 0, 0),
      m_advance_x(0.0), m_advance_y(0.0)
{
    m_signature[0] = 0;
}

font_engine_freetype_base_tdl::~font_engine_freetype_base_tdl() = default;

// Loading the same face again leaves signature and stamp alone, so cached glyphs stay usable. The
// face is borrowed: the destructor does not release it.
bool font_engine_freetype_base_tdl::load_font(FT_Face face)
{
    if (face != m_cur_face) {
        m_cur_face = face;
        update_signature();
    }
    return true;
}

void font_engine_freetype_base_tdl::resolution(unsigned dpi)
{
    m_resolution = int(dpi);
    update_char_size();
}

bool font_engine_freetype_base_tdl::attach(const char* file_name)
{
    if (!m_cur_face)
        return false;
    m_last_error = FT_Attach_File(m_cur_face, file_name);
    return m_last_error == 0;
}

bool font_engine_freetype_base_tdl::char_map(FT_Encoding map)
{
    if (!m_cur_face)
        return false;
    m_last_error = FT_Select_Charmap(m_cur_face, map);
    if (m_last_error != 0)
        return false;
    m_char_map = map;
    update_signature();
    return true;
}

// Counts in 1/64 units, cutting the rest: 12.5 becomes 800. The negated test also sends NaN to 0,
// and the cap keeps the int cast in range.
unsigned font_engine_freetype_base_tdl::to_26p6(double value)
{
    const double scaled = value * 64.0;
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 2147483647.0)
        return 2147483647u;
    return unsigned(int(scaled));
}

// False means that no face is loaded; the value is still kept for a later size update.
bool font_engine_freetype_base_tdl::height(double h)
{
    m_height = to_26p6(h);
    if (!m_cur_face)
        return false;
    update_char_size();
    return true;
}

bool font_engine_freetype_base_tdl::width(double w)
{
    m_width = to_26p6(w);
    if (!m_cur_face)
        return false;
    update_char_size();
    return true;
}

void font_engine_freetype_base_tdl::hinting(bool h)
{
    m_hinting = h;
    if (m_cur_face)
        update_signature();
}

void font_engine_freetype_base_tdl::flip_y(bool f)
{
    m_flip_y = f;
    if (m_cur_face)
        update_signature();
}

void font_engine_freetype_base_tdl::transform(const trans_affine& affine)
{
    m_affine = affine;
    if (m_cur_face)
        update_signature();
}

unsigned font_engine_freetype_base_tdl::num_faces() const
{
    return m_cur_face ? unsigned(m_cur_face->num_faces) : 0;
}

// Scales by the face's own line height: with 900 of 1200 font units and a height of 12, the result
// is 9.
double font_engine_freetype_base_tdl::ascender() const
{
    if (!m_cur_face || m_cur_face->height == 0)
        return 0.0;
    return m_cur_face->ascender * height() / m_cur_face->height;
}

double font_engine_freetype_base_tdl::descender() const
{
    if (!m_cur_face || m_cur_face->height == 0)
        return 0.0;
    return m_cur_face->descender * height() / m_cur_face->height;
}

// With a resolution the size is in points: 12 at 96 dpi gives 16 pixels. Without one it is in
// pixels, and the shift drops the fraction, so 12.5 becomes 12.
void font_engine_freetype_base_tdl::update_char_size()
{
    if (!m_cur_face)
        return;
    if (m_resolution != 0)
        FT_Set_Char_Size(m_cur_face, FT_F26Dot6(m_width), FT_F26Dot6(m_height), FT_UInt(m_resolution),
                         FT_UInt(m_resolution));
    else
        FT_Set_Pixel_Sizes(m_cur_face, m_width >> 6, m_height >> 6);
    update_signature();
}

// A setting that alters glyph shapes has to appear in this text, or the cache could take glyphs
// made under another value for current ones.
void font_engine_freetype_base_tdl::update_signature()
{
    if (!m_cur_face)
        return;
    double terms[6];
    m_affine.store_to(terms); // sx, shy, shx, sy, tx, ty
    std::snprintf(m_signature, sizeof(m_signature), "%u,%d:%dx%d,%d,%d,%08X,%08X%08X%08X%08X%08X%08X",
                  unsigned(m_char_map), m_resolution, int(m_height), int(m_width), m_hinting ? 1 : 0, m_flip_y ? 1 : 0,
                  0u, fixed_16_16(terms[0]), fixed_16_16(terms[1]), fixed_16_16(terms[2]), fixed_16_16(terms[3]),
                  fixed_16_16(terms[4]), fixed_16_16(terms[5]));
    ++m_change_stamp;
}

bool font_engine_freetype_base_tdl::prepare_glyph(unsigned glyph_code)
{
    if (!m_cur_face)
        return false;
    // A code that the character map lacks gives index 0, the face's missing-glyph shape, which is
    // loaded like any other.
    m_glyph_index = FT_Get_Char_Index(m_cur_face, FT_ULong(glyph_code));
    m_last_error = FT_Load_Glyph(m_cur_face, m_glyph_index, m_hinting ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
    if (m_last_error != 0)
        return false;
    FT_GlyphSlot slot = m_cur_face->glyph;
    if (slot == nullptr || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    m_path32.remove_all();
    if (!decompose_ft_outline(slot->outline, m_flip_y, m_affine, m_path32))
        return false;
    m_data_size = m_path32.byte_size();

    const unsigned n = m_path32.size();
    // A space has no outline, yet it succeeds with an empty box because its advance is still
    // needed.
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
        // Rounds outward so that the box covers the whole outline: x from -10 to 70 in 1/64 pixels
        // becomes -1 to 2.
        m_bounds = rect_i(int(std::floor(x1 / 64.0)), int(std::floor(y1 / 64.0)), int(std::ceil(x2 / 64.0)),
                          int(std::ceil(y2 / 64.0)));
    }

    m_advance_x = double(slot->advance.x) / 64.0;
    m_advance_y = double(slot->advance.y) / 64.0;
    m_affine.transform(&m_advance_x, &m_advance_y);
    return true;
}

void font_engine_freetype_base_tdl::write_glyph_to(int8u* data) const
{
    // The caller's buffer must have room for m_data_size bytes, as set by the last successful
    // prepare_glyph.
    if (data && m_data_size)
        m_path32.serialize(data);
}

// Takes glyph indices, not character codes, and adds to *x and *y; when it returns false both are
// untouched.
bool font_engine_freetype_base_tdl::add_kerning(unsigned first, unsigned second, double* x, double* y)
{
    if (!m_cur_face || first == 0 || second == 0 || !FT_HAS_KERNING(m_cur_face))
        return false;
    FT_Vector delta;
    if (FT_Get_Kerning(m_cur_face, first, second, FT_KERNING_DEFAULT, &delta) != 0)
        return false;
    double dx = double(delta.x) / 64.0;
    double dy = double(delta.y) / 64.0;
    // Kerning is a displacement, so the matrix's translation is left out.
    m_affine.transform_2x2(&dx, &dy);
    *x += dx;
    *y += dy;
    return true;
}

} // namespace agg
