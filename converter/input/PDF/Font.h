#pragma once
// A font of a PDF as the conversion engine sees it: the font's name, style
// flags and its two best matches among the installed fonts for the writers,
// and the per-character answers of the PDF library's font for the
// interpreter.
//
// The name is the base font name read as UTF-8 when it is valid UTF-8, else
// one character per byte (never through the locale), "Times New Roman" when
// the font has none. A Type 3 font has no face; its text is tracked at a
// fixed size unless the font's unit is its em (useTextSize), where its
// glyphs are as tall as the size. Per-character queries never throw on a
// font the library cannot read: they answer 0 code bytes, width 1.0 and
// Unicode value 0.

#include "converter/Font.h"
#include "converter/Options.h"
#include "converter/Types.h"

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/Util/StringTypes.h"

#include <memory>
#include <string>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Font : public VUD::Font {
public:
    using Ptr = std::shared_ptr<Font>;

    // ERR_WRONG_PARAM for an empty dictionary or library font.
    Font(DOD::ADP::Dictionary_FontPtr font, DOD::DAL::Helpers::BasicFont::ConstPtr libraryFont, const Options& options);
    ~Font() override = default;

    // Each refuses an empty code string with ERR_WRONG_PARAM.
    std::size_t GetCharCodeSize(const DOD::Std::String& code) const;
    double GetCharWidth_(const DOD::Std::String& code) const;
    UCS2Char GetUnicodeValue(const DOD::Std::String& code) const;
    // The character of the code whole: the surrogate pair of a character
    // beyond U+FFFF that the font maps the code to (first in the map's
    // entry), else empty (the value above serves).
    std::u16string GetSupplementaryChar(const DOD::Std::String& code) const;
    // What the font's map gives the code after its first character (one
    // unit or a surrogate pair), else empty. `marks` tells combining marks
    // only (a map entry of "n" with U+0303 gives U+0303: shown on the
    // character) from further letters (a lam-alef glyph mapped to U+0644
    // U+0627 gives U+0627: the glyph stands for both). An entry that starts
    // with a mark answers the same way (a Devanagari vowel sign e with the
    // anusvara gives the anusvara, a mark).
    std::u16string GetFurtherChars(const DOD::Std::String& code, bool& marks) const;

    const DOD::ADP::Dictionary_FontPtr& GetFontDictionary() const { return m_Font; }
    // The document's caches find the font by this.
    const DOD::ADP::Dictionary_FontPtr& GetKey() const { return m_Font; }
    const DOD::DAL::Helpers::BasicFont::ConstPtr& GetBasicFont() const { return m_BasicFont; }
    // The PDF name of the font's subtype ("Type1", "TrueType", ...).
    std::string GetTypeName() const;

    // The base font name as a wide string: UTF-8 when valid, else Latin-1.
    static std::wstring NameToWide(const std::string& name);

    // Whether the Type 3 font is measured in ems by the box of its glyphs
    // alone, its advances too short to tell (a drawing font's arrows in all
    // directions, whose advances run from their full length down to none).
    bool Type3EmByBox() const { return m_Type3EmByBox; }

private:
    DOD::ADP::Dictionary_FontPtr m_Font;
    DOD::DAL::Helpers::BasicFont::ConstPtr m_BasicFont;
    bool m_Type3EmByBox = false;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
