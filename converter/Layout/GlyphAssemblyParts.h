#pragma once
// What the steps of the glyph-to-token assembly share: the entry of a
// glyph (TokenizerAssembly.cpp), the decision whether it joins the current
// token (TokenizerGlyphJoining.cpp) and the storing of it in a token
// (TokenizerGlyphStoring.cpp) read characters and token texts through
// these tests and limits. Inside the layout analysis only.

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <string>

namespace Corvanta {
namespace VUD {
namespace GlyphAssembly {

// Walks along pPrevInStream stop here, so that a loop of links cannot hang.
constexpr std::size_t kMaxWalk = 1000000;

// No token grows past this many characters through the extra spaces of
// wide gaps (a word gap still gets its one space beyond it).
constexpr std::size_t kMaxTokenChars = 999;

inline bool IsDigit(UCS2Char c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsLetter(UCS2Char c)
{
    if (c < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return CIsAlpha(static_cast<wint_t>(c)) != 0;
}

inline bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// The tracker size of a character as a whole number; false without tracker.
inline bool TrackerSize(const Document& document, FontID id, int& size)
{
    const FontTracker* tracker = document.OutputFonts.TrackerAt(id);
    if (!tracker)
        return false;
    size = static_cast<int>(tracker->size);
    return true;
}

// IsAnyKindOfNumber for the text of a token that is built: a text longer
// than a token is ever examined is no number (the test reads it whole, and
// it is asked for every glyph). A text with a unit outside the number
// alphabet is no number whatever else it holds: `notNumberAt` remembers
// where the last such unit stood, so that the growing token of a word is
// answered by one unit instead of a new reading of the whole text.
inline bool NumberText(const std::u16string& text, bool trailMinus, bool decimalComma, std::size_t& notNumberAt)
{
    const std::size_t n = text.size();
    if (n > kMaxTokenChars)
        return false;
    if (notNumberAt < n && !IsNumberAlphabet(text[notNumberAt]))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!IsNumberAlphabet(text[i])) {
            notNumberAt = i;
            return false;
        }
    return IsAnyKindOfNumber(text, trailMinus, 0, decimalComma);
}

inline bool LastRangeEndsAt(const Token& t, std::int64_t index)
{
    return !t.vSubSupScripts.empty() && t.vSubSupScripts.back().iLast == index;
}

inline bool IsHighSurrogate(UCS2Char c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool IsLowSurrogate(UCS2Char c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether the glyph of unit `c`, followed by `next`, is a letter: a pair's
// first half stands for the whole character.
inline bool IsLetterGlyph(UCS2Char c, UCS2Char next)
{
    if (!IsHighSurrogate(c))
        return IsLetter(c);
    if (!IsLowSurrogate(next))
        return false;
    const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(next) - 0xDC00);
    return IsMathLetter(cp) || CIsAlpha(static_cast<wint_t>(cp)) != 0;
}

// The advance of the character that a glyph of unit `c`, followed by
// `next`, starts: the first half of a surrogate pair carries half of its
// character's advance `w` (the second half the rest), and the tests that
// place a character by its width take the whole.
inline float CharAdvance(UCS2Char c, UCS2Char next, float w)
{
    return IsHighSurrogate(c) && IsLowSurrogate(next) ? 2.0f * w : w;
}

// Whether the character that ends at unit n - 1 of `text` is a letter.
inline bool LastCharIsLetter(const std::u16string& text, std::size_t n)
{
    if (n == 0 || n > text.size())
        return false;
    if (IsPairSecondHalf(text, n - 1))
        return IsLetterGlyph(text[n - 2], text[n - 1]);
    return IsLetter(text[n - 1]);
}

// Whether a glyph of `c` drawn without advance shows anything: blanks and
// the invisible format characters (soft hyphen, zero-width spaces and
// joiners, direction marks, the byte order mark) take no place.
inline bool HasInk(UCS2Char c)
{
    if (IsSpace(c) || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x00AD || c == 0xFEFF)
        return false;
    return !((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F));
}

} // namespace GlyphAssembly
} // namespace VUD
} // namespace Corvanta
