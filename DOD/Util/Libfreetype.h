#pragma once
// FreeType, loaded on first use. The PDF library's fonts and renderer, the
// engine's text measuring and the text layer call it through these entry
// points; a program that meets no text neither maps FreeType nor the
// libraries it brings along (libpng, brotli), which would cost every start.
//
// The entry points are looked up once, under a lock, by the first caller;
// when the library or an entry point cannot be found that answer stays for
// the process. A face or library handle exists only once FreeType is
// loaded, so code holding one may call GetLibfreetype without a failure
// path of its own.

#include "DOD/Util/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

// Each member is the FreeType function of that name with "FT_" before it.
struct Libfreetype {
    decltype(&::FT_Attach_File) Attach_File;
    decltype(&::FT_Done_Face) Done_Face;
    decltype(&::FT_Done_FreeType) Done_FreeType;
    decltype(&::FT_Get_CID_Is_Internally_CID_Keyed) Get_CID_Is_Internally_CID_Keyed;
    decltype(&::FT_Get_Char_Index) Get_Char_Index;
    decltype(&::FT_Get_Font_Format) Get_Font_Format;
    decltype(&::FT_Get_Glyph_Name) Get_Glyph_Name;
    decltype(&::FT_Get_Kerning) Get_Kerning;
    decltype(&::FT_Get_Name_Index) Get_Name_Index;
    decltype(&::FT_Get_Postscript_Name) Get_Postscript_Name;
    decltype(&::FT_Get_Sfnt_Table) Get_Sfnt_Table;
    decltype(&::FT_Init_FreeType) Init_FreeType;
    decltype(&::FT_Load_Glyph) Load_Glyph;
    decltype(&::FT_Load_Sfnt_Table) Load_Sfnt_Table;
    decltype(&::FT_New_Face) New_Face;
    decltype(&::FT_New_Memory_Face) New_Memory_Face;
    decltype(&::FT_Outline_Decompose) Outline_Decompose;
    decltype(&::FT_Outline_Transform) Outline_Transform;
    decltype(&::FT_Outline_Translate) Outline_Translate;
    decltype(&::FT_Render_Glyph) Render_Glyph;
    decltype(&::FT_Request_Size) Request_Size;
    decltype(&::FT_Select_Charmap) Select_Charmap;
    decltype(&::FT_Set_Char_Size) Set_Char_Size;
    decltype(&::FT_Set_Charmap) Set_Charmap;
    decltype(&::FT_Set_Pixel_Sizes) Set_Pixel_Sizes;
    decltype(&::FT_Sfnt_Table_Info) Sfnt_Table_Info;
};

// The entry points; null when FreeType cannot be loaded, with the loader's
// reason in `why` (when given).
const Libfreetype* FindLibfreetype(std::string* why = nullptr);

// As FindLibfreetype; ERR_MISSING_RESOURCE with the reason when it cannot be
// loaded.
const Libfreetype& GetLibfreetype();

} // namespace Util
} // namespace DOD
} // namespace Corvanta
