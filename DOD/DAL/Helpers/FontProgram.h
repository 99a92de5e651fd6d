#pragma once
// Font programs as a PDF file embeds them, made from installed font files:
//
// - a Type 1 program (PFB segments, or a clear-text font whose encrypted
//   part follows "eexec" in binary or hexadecimal) split into its clear-text,
//   encrypted (always binary) and trailer parts, whose lengths become
//   "Length1", "Length2" and "Length3";
// - one face of an sfnt file (a TrueType or OpenType font, or a face of a
//   collection) as a font file of its own, its tables copied out;
// - the "CFF " table of an OpenType font.

#include "DOD/Util/FTFace.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>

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

// The face's "CFF " table; empty when it has none.
Std::String LoadCFFTable(const FreeType::Face& face);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
