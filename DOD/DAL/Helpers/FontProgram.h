#pragma once
// Font programs as a PDF file embeds them, made from installed font files:
//
// - a Type 1 program (PFB segments, or a clear-text font whose encrypted
//   part follows "eexec" in binary or hexadecimal) split into its clear-text,
//   encrypted (always binary) and trailer parts, whose lengths become
//   "Length1", "Length2" and "Length3";
// - one face of an sfnt file (a TrueType or OpenType font, or a face of a
//   collection) as a font file of its own, its tables copied out;
// - the "CFF " table of an OpenType font;
// - a subset of a face with TrueType outlines, for a composite font.

#include "DOD/Util/FTFace.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

struct Type1Parts {
    Std::String Program; // the three parts, one after the other
    std::size_t Length1 = 0;
    std::size_t Length2 = 0;
    std::size_t Length3 = 0;
};

// ERR_RESOURCE_DAMAGED when no "eexec" part is found.
Type1Parts SplitType1Program(const Std::String& file);

// The face's tables as a font file of one face. ERR_RESOURCE_DAMAGED when
// the face has no sfnt tables or one cannot be read.
Std::String ExtractSfntFace(const FreeType::Face& face);

// A face value in font units as thousandths of an em, rounded half away
// from zero.
long long ThousandthsOfEm(double value, double unitsPerEm);
// The unscaled metrics of a glyph; ERR_UNKNOWN (FreeType's code) when it
// cannot be loaded.
const FT_Glyph_Metrics& UnscaledMetrics(FT_Face face, FT_UInt gid);
// The glyph of a character: through the face's selected Unicode charmap,
// else by glyph name; 0 for none.
FT_UInt GlyphOfCharacter(FT_Face face, std::uint32_t unicode, const Std::String& name);

// The face's "CFF " table; empty when it has none.
Std::String LoadCFFTable(const FreeType::Face& face);

// A face with TrueType outlines cut down to some of its glyphs.
struct TrueTypeSubset {
    // A TrueType font of the tables a PDF reader uses of an embedded
    // program: head, hhea, maxp, hmtx, loca, glyf, and cvt, fpgm and prep
    // when the face has them.
    Std::String Program;
    // The face's glyph of each new glyph (0 first, .notdef).
    std::vector<FreeType::GID> Glyphs;
    // The advance width of each new glyph, in font units.
    std::vector<std::uint16_t> Advances;
    double UnitsPerEm = 1000;
};

// The glyphs of `glyphs` (the face's glyph numbers, in the order wanted; a
// glyph may be asked for more than once and is then copied) become glyphs
// 1, 2, ... of the subset, after .notdef (0); the glyphs their composite
// glyphs are built of follow them, renumbered in the composites.
// ERR_OBJ_NOT_SUPPORTED_OPERATION for a face without glyf outlines;
// ERR_RESOURCE_DAMAGED for tables that do not hold together or a glyph
// number the face does not have.
TrueTypeSubset SubsetTrueTypeFace(const FreeType::Face& face, const std::vector<FreeType::GID>& glyphs);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
