#pragma once
// The engine's FreeType library and faces, with which it measures the text it
// writes. They share the PDF library's implementation (DOD/Util/FTFace.h) and
// report its failures as VUD::Error with the same codes; the extra value is
// the FreeType error code or the rejected value. Neither class locks: a
// library and its faces are used by one thread at a time.

#include "DOD/Util/FTFace.h"
#include "converter/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvanta {
namespace VUD {
namespace FreeType {

using GID = std::uint32_t;
using int32 = std::int32_t;

class Library {
public:
    using Ptr = std::shared_ptr<Library>;

    // FreeType is loaded and started when the first face needs it; the face
    // then fails with ERR_MISSING_RESOURCE when it cannot be loaded, with
    // ERR_UNKNOWN when it cannot start.
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    virtual ~Library();

    const DOD::FreeType::Library::Ptr& GetShared() const { return m_library; }

private:
    DOD::FreeType::Library::Ptr m_library;
};

class Face {
public:
    using Ptr = std::shared_ptr<Face>;

    enum Encoding : std::int32_t {
        Any = 0,
        Unicode = 1,
        AdobeStandard = 2,
        AdobeCustom = 3,
        MacRoman = 4,  // platform 1, encoding 0
        MsSymbol = 5,  // platform 3, encoding 0
        MsUnicode = 6, // platform 3, encoding 1
    };

    // Face 0 of the font program in `data`, which is not copied: the caller
    // keeps it alive and unchanged while the face exists. ERR_WRONG_PARAM for
    // an empty library pointer, null data or a size of 0 (FreeType is then
    // not called); ERR_UNKNOWN (FreeType code) when FreeType refuses it.
    Face(Library::Ptr library, const void* data, std::size_t size);
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    virtual ~Face();

    // "" when the face has none.
    std::string GetPostScriptName() const;
    // The largest advance over the units per em.
    double GetMaxCharWidth() const;
    int32 GetCharmapsNum() const;
    // -1 when no charmap is selected.
    int32 GetCharmapNo() const;
    // False when none is selected; ERR_WRONG_PARAM for a value above 6.
    bool CharmapEncodingIs(Encoding encoding) const;
    // A negative position deselects; ERR_WRONG_PARAM at or above the count.
    bool SetCharmapNo(int32 position);
    // Selects the first charmap of that kind (Any: the first FreeType takes).
    // False, the selection unchanged, when there is none. ERR_WRONG_PARAM for
    // a value above 6.
    bool SetCharmap(Encoding encoding);
    // 0 when the face has no such glyph.
    GID GetGID(const std::string& glyphName) const;
    // The glyph of `code` in the selected charmap; 0 when unmapped.
    GID GetGID(unsigned long code) const;
    // ERR_WRONG_PARAM for glyph 0; "" when the face has no name for it.
    std::string GetGlyphName(GID gid) const;
    // The glyph's horizontal advance over the units per em (in ems with
    // FT_LOAD_NO_SCALE); 0 for a glyph that the face does not have or that
    // cannot be loaded. ERR_OBJ_NOT_SUPPORTED_OPERATION for a face without a
    // glyph slot or units per em.
    double GetGlyphHorAdvance(GID gid, FT_Int32 loadFlags) const;

private:
    Library::Ptr m_library;
    std::unique_ptr<DOD::FreeType::Face> m_face;
};

} // namespace FreeType
} // namespace VUD
} // namespace Corvanta
