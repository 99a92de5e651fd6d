#pragma once
// FreeType libraries and faces owned by the PDF library. A face keeps its
// library alive, and keeps the font bytes alive when it read them itself.
// FreeType itself is loaded on first use (DOD/Util/Libfreetype.h).
// FreeType failures become DOD::Error (ERR_UNKNOWN with the FreeType error
// code as secondary code). Neither class locks: a face and its library are
// used by one thread at a time.

#include "DOD/Util/Error.h"
#include "DOD/Util/Libfreetype.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Corvanta {
namespace DOD {
namespace FreeType {

using GID = std::uint32_t;

class Library {
public:
    using Ptr = std::shared_ptr<Library>;
    using ConstPtr = std::shared_ptr<const Library>;

    // FreeType is loaded and started when a face first needs it: a document
    // without text never starts it.
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    virtual ~Library();

    // The started FreeType library. ERR_MISSING_RESOURCE (the loader's
    // reason) when FreeType cannot be loaded, ERR_UNKNOWN (FreeType code)
    // when it cannot start; a later call tries again.
    FT_Library GetHandle() const;

private:
    mutable std::mutex m_starting;
    mutable FT_Library m_library = nullptr;
};

class Face {
public:
    using Ptr = std::shared_ptr<Face>;
    using ConstPtr = std::shared_ptr<const Face>;

    // The charmap kinds a PDF font's encoding asks for.
    enum Encoding : std::int32_t {
        Any = 0,
        Unicode = 1,       // FreeType tag "unic"
        AdobeStandard = 2, // "ADOB"
        AdobeCustom = 3,   // "ADBC"
        MacRoman = 4,      // platform 1, encoding 0
        WinSymbol = 5,     // platform 3, encoding 0
        WinUnicode = 6,    // platform 3, encoding 1
    };

    // Face 0 of a font program in memory. The bytes are not copied: the
    // caller keeps them alive and unchanged for the face's lifetime.
    // ERR_WRONG_PARAM for a null library, null bytes or a count of 0.
    Face(Library::ConstPtr library, const void* data, std::size_t size);
    // Face 0 of a font file, read whole into the face's own memory.
    // ERR_WRONG_PARAM for a null library, an empty path or one where nothing
    // exists; the file stream's errors pass through.
    Face(Library::ConstPtr library, const Util::U8String& path);
    // The same for face `faceIndex` of a collection (.ttc, .otc); index 0
    // is the first or only face. FreeType's error when the file has no such
    // face.
    Face(Library::ConstPtr library, const void* data, std::size_t size, FT_Long faceIndex);
    Face(Library::ConstPtr library, const Util::U8String& path, FT_Long faceIndex);
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    virtual ~Face();

    FT_Face GetHandle() const { return m_face; }

    // "" when the face has none.
    Std::String GetPostScriptName() const;

    std::int32_t GetCharmapsNum() const;
    // Index of the current charmap in the face's list; -1 when none is
    // selected; ERR_INCONSISTENCY when the current one is not in the list.
    std::int32_t GetCharmapNo() const;
    // A negative index deselects; ERR_WRONG_PARAM at or above the count.
    // Otherwise whether FreeType accepted the charmap.
    bool SetCharmapNo(std::int32_t index);
    // False when no charmap is selected; ERR_WRONG_PARAM (value as secondary
    // code) for a value outside the enumeration.
    bool CharmapEncodingIs(Encoding encoding) const;
    // Selects the first charmap of that kind (for Any, the first FreeType
    // accepts). False, with the current charmap unchanged, when there is none
    // or FreeType refuses it. ERR_WRONG_PARAM for a value outside the
    // enumeration.
    bool SetCharmap(Encoding encoding);

    // 0 when the face has no glyph of that name.
    GID GetGID(const Std::String& glyphName) const;
    // The glyph of `code` in the current charmap; 0 when unmapped.
    GID GetGID(unsigned long code) const;
    // ERR_WRONG_PARAM for glyph 0; "" when the face has no name for it.
    // Names longer than 1,023 bytes are cut there.
    Std::String GetGlyphName(GID gid) const;
    // The glyph's horizontal advance over the face's units per em (in ems,
    // with FT_LOAD_NO_SCALE). ERR_WRONG_PARAM for a glyph the face does not
    // have, ERR_UNKNOWN (FreeType code) when the glyph cannot be loaded,
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for a face without a glyph slot or
    // without units per em (bitmap-only faces).
    double GetGlyphHorAdvance(GID gid, FT_Int32 loadFlags) const;

private:
    Library::ConstPtr m_library;
    FT_Face m_face = nullptr;
    // The font program when the face read it from a file.
    Std::String m_data;
    // Glyph names to their first glyph, made at the second lookup by name:
    // FreeType compares the names one by one on every lookup. Complete when
    // every glyph's name is in it; a name it lacks then names no glyph.
    mutable std::unordered_map<Std::String, GID> m_glyphsByName;
    mutable bool m_glyphsByNameMade = false;
    mutable bool m_glyphsByNameComplete = false;
    mutable bool m_nameLookedUp = false;

    void Open(const void* data, std::size_t size, FT_Long faceIndex);
    void MakeGlyphsByName() const;
    static void CheckEncoding(Encoding encoding);
    static bool Matches(const FT_CharMap charmap, Encoding encoding);
};

} // namespace FreeType
} // namespace DOD
} // namespace Corvanta
