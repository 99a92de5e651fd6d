#include "DOD/Util/FTFace.h"

#include "DOD/IO/File.h"
#include "DOD/Util/Path.h"

#include <limits>

namespace Corvanta {
namespace DOD {
namespace FreeType {

namespace {

// The glyph engine's failure: running out of memory is the machine's
// failure, never taken for a damaged font; every other is ERR_UNKNOWN with
// the engine's code.
ErrorCode CodeOf(FT_Error error)
{
    return error == FT_Err_Out_Of_Memory ? ERR_NOT_ENOUGH_MEMORY : ERR_UNKNOWN;
}

} // namespace

Library::Library() = default;

Library::~Library()
{
    // Started only through GetLibfreetype: the entry points are there.
    if (m_library)
        Util::GetLibfreetype().Done_FreeType(m_library);
}

FT_Library Library::GetHandle() const
{
    std::lock_guard<std::mutex> guard(m_starting);
    if (!m_library) {
        FT_Library library = nullptr;
        const FT_Error error = Util::GetLibfreetype().Init_FreeType(&library);
        if (error)
            throw Error(CodeOf(error), CORVANTA_HERE, error);
        m_library = library;
    }
    return m_library;
}

Face::Face(Library::ConstPtr library, const void* data, std::size_t size) : Face(std::move(library), data, size, 0) {}

Face::Face(Library::ConstPtr library, const Util::U8String& path) : Face(std::move(library), path, 0) {}

Face::Face(Library::ConstPtr library, const void* data, std::size_t size, FT_Long faceIndex)
    : m_library(std::move(library))
{
    if (!m_library || !data || size == 0 || faceIndex < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Open(data, size, faceIndex);
}

Face::Face(Library::ConstPtr library, const Util::U8String& path, FT_Long faceIndex) : m_library(std::move(library))
{
    if (!m_library || path.empty() || faceIndex < 0 || !FileExists(path))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    {
        IO::File file(path, false, true);
        const IO::int64 length = file.GetLength();
        // An empty file is the block read's ERR_WRONG_PARAM.
        file.GetChars(0, static_cast<std::size_t>(length), m_data);
    }
    Open(m_data.data(), m_data.size(), faceIndex);
}

void Face::Open(const void* data, std::size_t size, FT_Long faceIndex)
{
    // FreeType takes the size as a signed long.
    if (size > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FT_Error error = Util::GetLibfreetype().New_Memory_Face(
        m_library->GetHandle(), static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), faceIndex, &m_face);
    if (error) {
        m_face = nullptr;
        throw Error(CodeOf(error), CORVANTA_HERE, error);
    }
}

Face::~Face()
{
    // The face goes before the bytes it reads and the library it came from.
    if (m_face)
        Util::GetLibfreetype().Done_Face(m_face);
}

Std::String Face::GetPostScriptName() const
{
    const char* name = Util::GetLibfreetype().Get_Postscript_Name(m_face);
    return name ? Std::String(name) : Std::String();
}

std::int32_t Face::GetCharmapsNum() const
{
    return m_face->num_charmaps;
}

std::int32_t Face::GetCharmapNo() const
{
    if (!m_face->charmap)
        return -1;
    for (FT_Int i = 0; i < m_face->num_charmaps; ++i)
        if (m_face->charmaps[i] == m_face->charmap)
            return i;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

bool Face::SetCharmapNo(std::int32_t index)
{
    if (index >= m_face->num_charmaps)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, index);
    if (index < 0) {
        // FreeType has no call for this; its face record is public.
        m_face->charmap = nullptr;
        return true;
    }
    return Util::GetLibfreetype().Set_Charmap(m_face, m_face->charmaps[index]) == 0;
}

void Face::CheckEncoding(Encoding encoding)
{
    if (encoding < Any || encoding > WinUnicode)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(encoding));
}

bool Face::Matches(const FT_CharMap charmap, Encoding encoding)
{
    switch (encoding) {
    case Any:
        return true;
    case Unicode:
        return charmap->encoding == FT_ENCODING_UNICODE;
    case AdobeStandard:
        return charmap->encoding == FT_ENCODING_ADOBE_STANDARD;
    case AdobeCustom:
        return charmap->encoding == FT_ENCODING_ADOBE_CUSTOM;
    case MacRoman:
        return charmap->platform_id == 1 && charmap->encoding_id == 0;
    case WinSymbol:
        return charmap->platform_id == 3 && charmap->encoding_id == 0;
    case WinUnicode:
        return charmap->platform_id == 3 && charmap->encoding_id == 1;
    }
    return false;
}

bool Face::CharmapEncodingIs(Encoding encoding) const
{
    if (!m_face->charmap)
        return false;
    CheckEncoding(encoding);
    return Matches(m_face->charmap, encoding);
}

bool Face::SetCharmap(Encoding encoding)
{
    CheckEncoding(encoding);
    for (FT_Int i = 0; i < m_face->num_charmaps; ++i) {
        FT_CharMap charmap = m_face->charmaps[i];
        if (!Matches(charmap, encoding))
            continue;
        const bool selected = Util::GetLibfreetype().Set_Charmap(m_face, charmap) == 0;
        // Any kind will do: go on to the next charmap FreeType may accept.
        if (selected || encoding != Any)
            return selected;
    }
    return false;
}

GID Face::GetGID(const Std::String& glyphName) const
{
    // A name with a NUL byte names no glyph (FreeType would see it cut).
    if (glyphName.find('\0') != Std::String::npos)
        return 0;
    if (!m_glyphsByNameMade) {
        // A face asked once keeps no table.
        if (!m_nameLookedUp) {
            m_nameLookedUp = true;
            return Util::GetLibfreetype().Get_Name_Index(m_face, glyphName.c_str());
        }
        MakeGlyphsByName();
    }
    const auto found = m_glyphsByName.find(glyphName);
    if (found != m_glyphsByName.end())
        return found->second;
    return m_glyphsByNameComplete ? 0 : Util::GetLibfreetype().Get_Name_Index(m_face, glyphName.c_str());
}

void Face::MakeGlyphsByName() const
{
    m_glyphsByNameMade = true;
    // FreeType finds a name by reading the glyphs' names in order and
    // answers with the first that matches: the table keeps the first glyph
    // of each name. A glyph whose name cannot be read, is empty or may have
    // been cut by the buffer leaves the table incomplete, and names it lacks
    // go to FreeType.
    if (!FT_HAS_GLYPH_NAMES(m_face) || m_face->num_glyphs <= 0)
        return;
    const auto count = static_cast<FT_UInt>(m_face->num_glyphs);
    m_glyphsByName.reserve(count);
    bool complete = true;
    char buffer[1024];
    for (FT_UInt gid = 0; gid < count; ++gid) {
        buffer[0] = '\0';
        if (Util::GetLibfreetype().Get_Glyph_Name(m_face, gid, buffer, sizeof buffer) != 0) {
            complete = false;
            continue;
        }
        buffer[sizeof buffer - 1] = '\0';
        const std::size_t length = std::char_traits<char>::length(buffer);
        // An empty answer may stand for a name FreeType's own search skips.
        if (length == 0 || length >= sizeof buffer - 2) {
            complete = false;
            continue;
        }
        m_glyphsByName.emplace(Std::String(buffer, length), gid);
    }
    m_glyphsByNameComplete = complete;
}

GID Face::GetGID(unsigned long code) const
{
    return Util::GetLibfreetype().Get_Char_Index(m_face, code);
}

Std::String Face::GetGlyphName(GID gid) const
{
    if (gid == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (gid >= static_cast<FT_ULong>(m_face->num_glyphs))
        return Std::String();
    char buffer[1024];
    buffer[0] = '\0';
    if (Util::GetLibfreetype().Get_Glyph_Name(m_face, gid, buffer, sizeof buffer) != 0)
        return Std::String();
    buffer[sizeof buffer - 1] = '\0';
    return Std::String(buffer);
}

double Face::GetGlyphHorAdvance(GID gid, FT_Int32 loadFlags) const
{
    if (!m_face->glyph || m_face->units_per_EM == 0)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (gid >= static_cast<FT_ULong>(m_face->num_glyphs))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(gid));
    // A failed load leaves the slot with another glyph's metrics: never read
    // them as this glyph's advance.
    const FT_Error error = Util::GetLibfreetype().Load_Glyph(m_face, gid, loadFlags);
    if (error)
        throw Error(CodeOf(error), CORVANTA_HERE, error);
    return static_cast<double>(m_face->glyph->advance.x) / static_cast<double>(m_face->units_per_EM);
}

} // namespace FreeType
} // namespace DOD
} // namespace Corvanta
