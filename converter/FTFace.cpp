/*
 * Opens a font face through the PDF library's FreeType wrapper and answers questions about its
 * names, charmaps and widths. The constructor hands the library's shared object and the caller's
 * bytes to the wrapped face, and later queries go through that one pointer. Calls run inside
 * Translated have the wrapper's exception rethrown as the engine's own, while the others forward
 * directly. Encodings are range-checked before they are cast for the wrapper.
 */
#include "converter/FTFace.h"

namespace Corvanta {
namespace VUD {
namespace FreeType {

namespace {

// The PDF library's failure as the engine's: the same code, the same extra
// value, raised here.
[[noreturn]] void Rethrow(const DOD::Error& error, const char* function, unsigned line)
{
    // A code with no case below reaches the caller as ERR_UNKNOWN.
    ErrorCode code = ERR_UNKNOWN;
    switch (error.Code()) {
    case DOD::ERR_WRONG_PARAM:
        code = ERR_WRONG_PARAM;
        break;
    case DOD::ERR_INCONSISTENCY:
        code = ERR_INCONSISTENCY;
        break;
    case DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION:
        code = ERR_OBJ_NOT_SUPPORTED_OPERATION;
        break;
    case DOD::ERR_NOT_ENOUGH_MEMORY:
        code = ERR_NOT_ENOUGH_MEMORY;
        break;
    case DOD::ERR_MISSING_RESOURCE: // FreeType cannot be found
        code = ERR_MISSING_RESOURCE;
        break;
    case DOD::ERR_FILE_IO: // FreeType's file cannot be read
        code = ERR_FILE_IO;
        break;
    default:
        break;
    }
    // The first entry is read only when the error has entries; otherwise the extra value is 0.
    throw Error(code, function, line, error.count ? error.entries[0].sec : 0);
}

// The result type is that of the lambda, so values and bools pass through unchanged. Rethrow does
// not return, so the catch needs no return value. Exceptions of other types, such as
// std::bad_alloc, are not caught here.
template <typename Body> auto Translated(const char* function, unsigned line, Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const DOD::Error& error) {
        Rethrow(error, function, line);
    }
}

DOD::FreeType::Face::Encoding ToDOD(Face::Encoding encoding)
{
    // The two enumerations list the same kinds in the same order.
    return static_cast<DOD::FreeType::Face::Encoding>(encoding);
}

void CheckEncoding(Face::Encoding encoding, const char* function, unsigned line)
{
    if (encoding < Face::Any || encoding > Face::MsUnicode)
        throw Error(ERR_WRONG_PARAM, function, line, static_cast<std::int64_t>(encoding));
}

} // namespace

Library::Library()
{
    m_library = Translated(CORVANTA_HERE, [] { return std::make_shared<DOD::FreeType::Library>(); });
}

Library::~Library() = default;

Face::Face(Library::Ptr library, const void* data, std::size_t size) : m_library(std::move(library))
{
    // The parameter has already been moved from, so the member is tested. The test comes before
    // GetShared, which would dereference an empty pointer.
    if (!m_library || !data || size == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_face = Translated(CORVANTA_HERE,
                        [&] { return std::make_unique<DOD::FreeType::Face>(m_library->GetShared(), data, size); });
}

Face::~Face()
{
    // The face goes before the library reference.
    m_face.reset();
}

std::string Face::GetPostScriptName() const
{
    return m_face->GetPostScriptName();
}

double Face::GetMaxCharWidth() const
{
    const FT_Face face = m_face->GetHandle();
    // Without units per em there is no scale to divide by. Otherwise 2048 units in a face of 1000
    // per em give 2.048.
    if (face->units_per_EM == 0)
        return 0.0;
    return static_cast<double>(face->max_advance_width) / static_cast<double>(face->units_per_EM);
}

int32 Face::GetCharmapsNum() const
{
    return m_face->GetCharmapsNum();
}

int32 Face::GetCharmapNo() const
{
    return Translated(CORVANTA_HERE, [&] { return m_face->GetCharmapNo(); });
}

bool Face::CharmapEncodingIs(Encoding encoding) const
{
    CheckEncoding(encoding, CORVANTA_HERE);
    return m_face->CharmapEncodingIs(ToDOD(encoding));
}

bool Face::SetCharmapNo(int32 position)
{
    return Translated(CORVANTA_HERE, [&] { return m_face->SetCharmapNo(position); });
}

bool Face::SetCharmap(Encoding encoding)
{
    CheckEncoding(encoding, CORVANTA_HERE);
    return m_face->SetCharmap(ToDOD(encoding));
}

GID Face::GetGID(const std::string& glyphName) const
{
    return m_face->GetGID(glyphName);
}

GID Face::GetGID(unsigned long code) const
{
    return m_face->GetGID(code);
}

std::string Face::GetGlyphName(GID gid) const
{
    return Translated(CORVANTA_HERE, [&] { return m_face->GetGlyphName(gid); });
}

double Face::GetGlyphHorAdvance(GID gid, FT_Int32 loadFlags) const
{
    const FT_Face face = m_face->GetHandle();
    // A lack in the face itself is reported, unlike a failure of one glyph, which the catch below
    // turns into 0.
    if (!face->glyph || face->units_per_EM == 0)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    try {
        return m_face->GetGlyphHorAdvance(gid, loadFlags);
    } catch (const DOD::Error&) {
        // A glyph the face lacks or cannot load has no advance of its own
        // (the slot would still hold the previous glyph's).
        return 0.0;
    }
}

} // namespace FreeType
} // namespace VUD
} // namespace Corvanta
