#pragma once
// Glyph outline engine of the PDF page renderer over a face that a font
// object of the document owns, for AGG's glyph cache (font_cache_manager):
// glyphs are asked for by glyph index, never as embedded bitmaps, and loaded
// unhinted unless hinting is turned on (then with FreeType's auto-hinter).
//
// Its signature names the face, and pixel sizes keep their fractions.
// The renderer sets the transform to the glyph matrix without its
// translation, so that a glyph repeated at new positions is decomposed once;
// the translation is added when the cached outline is read back.

#include "aggext/agg_font_engine_freetype_outline.h"

namespace agg {

class font_engine_freetype_base_dod : public font_engine_freetype_outline {
public:
    font_engine_freetype_base_dod() : font_engine_freetype_outline(false, true, true) {}

    bool prepare_glyph(unsigned glyph_index)
    {
        return prepare_outline(glyph_index,
                               FT_LOAD_NO_BITMAP | (hinting() ? FT_LOAD_FORCE_AUTOHINT : FT_LOAD_NO_HINTING));
    }
};

} // namespace agg
