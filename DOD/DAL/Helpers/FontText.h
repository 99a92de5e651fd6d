#pragma once
// Text turned into the character codes of a font, as an appearance stream
// that shows it with that font writes them: each character through the
// font's own encoding (never the process's locale), a character the font
// cannot show as the font's "?" (a plain "?" when it has none). A lone
// surrogate, which damaged text holds, is the replacement character U+FFFD:
// the font's code for it, or no code at all (never a "?", which would read
// as text the file does not hold). The encoder knows nothing of lines: a
// caller that lays out text breaks it at its line feeds before encoding,
// since a composite font's codes may hold the byte 10 and no code of such a
// font can stand for a line break.

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class FontTextEncoder {
public:
    // The font must outlive the encoder.
    explicit FontTextEncoder(const BasicFont& font) : m_font(font) {}

    // Writes the code of the character at `at` (before the end of `text`)
    // into `code` (empty for a lone surrogate the font has no replacement
    // character for); returns the UTF-16 units of `text` it stands for (1,
    // or 2 for a character outside the basic plane).
    std::size_t Next(const Util::U16String& text, std::size_t at, Std::String& code);

private:
    const BasicFont& m_font;
    Std::String m_question;
    bool m_questionKnown = false;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
