#pragma once
// Which UTF-16 code unit a glyph contributes to the converted text.

#include "converter/Options.h"

#include <cstddef>

namespace Corvanta {
namespace VUD {

// The unit to output for `c`, 0 for none. Control characters (TAB, LF and CR
// among them), U+007F, U+0081, U+008D, U+008F, U+0090, U+009D and U+FFFD are
// invalid: U+00A4 when the option ShowInvalidUnicodeChars is on, else 0.
// Typographic spaces become U+0020, non-breaking hyphens U+002D, private
// registered signs U+00AE; everything else is itself.
unsigned short RemapChar(unsigned short c, const Options& options);

// Merges two glyphs drawn over each other: a space gives way to the other
// glyph; a base letter and a mark drawn over or under it (in either order)
// give the precomposed letter with the base letter's font id. False, the
// out-parameters untouched, when they do not merge.
bool RemapOverlappedChars(unsigned short c1, unsigned int font1, unsigned short c2, unsigned int font2,
                          unsigned short& c, unsigned int& font);

// The combining mark of a spacing accent glyph (grave, acute, circumflex,
// tilde, macron, breve, dot, dieresis, ring, double acute, caron, cedilla,
// ogonek, in their spacing and modifier-letter forms); 0 for other units.
unsigned short CombiningFormOfAccent(unsigned short c);

// Whether `c` is a letter an accent can stand on: a Latin, Greek or
// Cyrillic letter (the dotless i and j included).
bool IsAccentBase(unsigned short c);

// Whether `c` needs a Unicode-capable output face: U+076E to U+1CFF, U+2322
// to U+24FF, U+2670 to U+F71D and U+F900 to U+FB00. Inline: asked for every
// glyph.
inline bool IsCharInRichCharSet(unsigned short c)
{
    return (c >= 0x076E && c <= 0x1CFF) || (c >= 0x2322 && c <= 0x24FF) || (c >= 0x2670 && c <= 0xF71D) ||
           (c >= 0xF900 && c <= 0xFB00);
}

// Whether `c` is a combining mark (a nonspacing, spacing or enclosing mark,
// which a text shows after its base character: accents, Hebrew and Arabic
// points, the vowel signs of the Indic scripts and of Thai).
bool IsCombiningMark(unsigned short c);

// The table RemapOverlappedChars merges by: (base, mark, result).
struct OverlappedChars {
    unsigned short first;
    unsigned short second;
    unsigned short result;
};
const OverlappedChars* GetOverlappedCharsMaps(std::size_t& count);

} // namespace VUD
} // namespace Corvanta
