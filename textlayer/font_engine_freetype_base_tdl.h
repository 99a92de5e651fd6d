#pragma once
// Glyph outline engine of the text layer over an already opened FreeType
// face, for AGG's glyph cache (font_cache_manager): glyphs are asked for by
// character code and loaded hinted unless hinting is turned off.

#include "DOD/Util/Libfreetype.h"
#include "aggext/agg_font_engine_freetype_outline.h"

namespace agg {

class font_engine_freetype_base_tdl : public font_engine_freetype_outline {
public:
    font_engine_freetype_base_tdl() : font_engine_freetype_outline(true, false, false) {}

    // Loads and decomposes the glyph of a character code.
    bool prepare_glyph(unsigned glyph_code)
    {
        const unsigned index =
            face() ? ::Corvanta::DOD::Util::GetLibfreetype().Get_Char_Index(face(), FT_ULong(glyph_code)) : 0;
        return prepare_outline(index, hinting() ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
    }
};

} // namespace agg
