/*
 * Fills a table of FreeType entry points from the shared library at run time. FindLibfreetype
 * keeps the one table and answers null when loading failed; GetLibfreetype turns that null into a
 * thrown error through RequireEntries.
 */
#include "DOD/Util/Libfreetype.h"

#include "DOD/Util/LoadedLibraries.h"

#include "platform/System/SharedLibrary.h"

// The header's ABI: FreeType 2 is soname 6.
#if FREETYPE_MAJOR != 2
#error "FreeType 2 is needed"
#endif

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

// The chain stops at the first name not found, so one absent function makes the whole load fail. A
// member added to Libfreetype needs a lookup here too, or its pointer is never bound and nothing
// reports it.
bool Bind(Platform::SharedLibrary& l, Libfreetype& e)
{
    return l.Bind("FT_Attach_File", e.Attach_File) && l.Bind("FT_Done_Face", e.Done_Face) &&
           l.Bind("FT_Done_FreeType", e.Done_FreeType) &&
           l.Bind("FT_Get_CID_Is_Internally_CID_Keyed", e.Get_CID_Is_Internally_CID_Keyed) &&
           l.Bind("FT_Get_Char_Index", e.Get_Char_Index) && l.Bind("FT_Get_Font_Format", e.Get_Font_Format) &&
           l.Bind("FT_Get_Glyph_Name", e.Get_Glyph_Name) && l.Bind("FT_Get_Kerning", e.Get_Kerning) &&
           l.Bind("FT_Get_Name_Index", e.Get_Name_Index) && l.Bind("FT_Get_Postscript_Name", e.Get_Postscript_Name) &&
           l.Bind("FT_Get_Sfnt_Table", e.Get_Sfnt_Table) && l.Bind("FT_Init_FreeType", e.Init_FreeType) &&
           l.Bind("FT_Load_Glyph", e.Load_Glyph) && l.Bind("FT_Load_Sfnt_Table", e.Load_Sfnt_Table) &&
           l.Bind("FT_New_Face", e.New_Face) && l.Bind("FT_New_Memory_Face", e.New_Memory_Face) &&
           l.Bind("FT_Outline_Decompose", e.Outline_Decompose) && l.Bind("FT_Outline_Transform", e.Outline_Transform) &&
           l.Bind("FT_Outline_Translate", e.Outline_Translate) && l.Bind("FT_Render_Glyph", e.Render_Glyph) &&
           l.Bind("FT_Request_Size", e.Request_Size) && l.Bind("FT_Select_Charmap", e.Select_Charmap) &&
           l.Bind("FT_Set_Char_Size", e.Set_Char_Size) && l.Bind("FT_Set_Charmap", e.Set_Charmap) &&
           l.Bind("FT_Set_Pixel_Sizes", e.Set_Pixel_Sizes) && l.Bind("FT_Sfnt_Table_Info", e.Sfnt_Table_Info);
}

} // namespace

const Libfreetype* FindLibfreetype(std::string* why)
{
    // Built by the first call, while other threads wait. The 6 belongs to the major version tested
    // above, so both change together.
    static const Platform::LoadedLibrary<Libfreetype> loaded("libfreetype.so.6", Bind);
    return loaded.Find(why);
}

const Libfreetype& GetLibfreetype()
{
    // CORVANTA_HERE fills both the function and the line parameter, so the error names this getter
    // and not the shared template.
    return RequireEntries(FindLibfreetype, CORVANTA_HERE);
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
