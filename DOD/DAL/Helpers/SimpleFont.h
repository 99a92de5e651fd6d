#pragma once
// Simple fonts: TrueType, Type 1 (and multiple master) and Type 3 fonts,
// whose character codes are single bytes. The constructor settles, for each
// of the 256 codes, a glyph name (from /Differences, the base encoding or
// the font's own program), the glyph index, the Unicode value and the
// advance width, and every later query is a look-up in that table.
//
// The base encoding comes from /Encoding (a name, or a dictionary's
// /BaseEncoding); a name this layer does not know counts as absent, so the
// font takes its default encoding instead of losing its text. Glyphs are
// found in the face's charmaps as each kind's rules say; a face without a
// usable charmap finds glyphs by name, then takes the code as the glyph
// index.

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/Helpers/TextEnc.h"

#include <array>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class SimpleFont : public BasicFont {
public:
    enum BaseEncoding : std::int32_t {
        ENC_BUILTIN = 0,
        ENC_STANDARD = 1,
        ENC_MACROMAN = 2,
        ENC_WINANSI = 3,
        ENC_MACEXPERT = 4,
        ENC_PDFDOC = 5,
        ENC_ZAPFDINGBATS = 6,
    };

    // 1, whatever the codes.
    std::size_t GetCharCodeSize(const Std::String& codes) const override;
    // ERR_WRONG_PARAM for empty codes.
    std::uint16_t GetUCS2Code(const Std::String& codes) const override;
    Util::U16String GetUnicodeChar(const Std::String& codes) const override;
    Util::U16String GetUnicodeText(const Std::String& codes) const override;
    // Through the ToUnicode CMap when the font has one (its failures pass
    // through), else the lowest code with the text's first unit as its
    // Unicode value (ERR_CANNOT_MAP_CHARACTER when none has).
    // ERR_WRONG_PARAM for an empty text.
    std::size_t GetCharCode(const Util::U16String& text, Std::String& code) const override;
    double GetWidth(const Std::String& codes) const override;
    bool WriteModeIsHoriz() const override;
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const Std::String& codes) const override;

    BaseEncoding GetBaseEncoding() const { return m_BaseEncoding; }

protected:
    SimpleFont(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
               Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
               StandInFaces* standIns = nullptr);

    struct CharInfo {
        FreeType::GID gid = 0;
        std::uint16_t unicode = 0;
        double width = 0; // per unit of font size
    };

    // The glyph name of a code from /Differences, the base encoding's table,
    // or "bullet" for WinAnsi codes from 33 on; empty when none gives one.
    Std::String EncodedName(unsigned code) const;
    // The base encoding's glyph-name table (null for the built-in one).
    const TextEnc* BaseTable(bool trueType) const;
    // Whether the font has an /Encoding (a name of any kind or a dictionary).
    bool HasEncodingEntry() const;
    // The /Widths width of a code, else /MissingWidth, else the face's
    // advance of the glyph (0 for glyph 0), per unit of font size.
    double Width(unsigned code, FreeType::GID gid) const;
    // The Unicode value of a code: the ToUnicode CMap, then the glyph name's
    // tables, then the name read without its variant suffix and split into
    // the parts of a ligature, each part known to the tables or spelling its
    // character ("one.prop", "f_f_i", "uni2212", "u1F600.alt": the whole
    // text is kept for the code when it is more than one unit), then (Type
    // 1) the "Cnnnn" rule, then the code itself.
    std::uint16_t Unicode(unsigned code, const Std::String& name, bool type1) const;
    // The ToUnicode CMap's text for a one-byte code: the code as one byte,
    // else as two bytes with a zero high byte, as maps written with a
    // two-byte code space give it (groff's gropdf; poppler and MuPDF read
    // them so). False when the map has no entry or there is no map.
    bool MappedText(unsigned code, Util::U16String& text) const;
    // Whether /Widths gives the width of a code, and which.
    bool ListedWidth(unsigned code, double& width) const;
    bool MissingWidth(double& width) const;

    // Fills the entries of `code` (m_Chars, m_NameTexts and what the font
    // keeps beside them) before they are read, for a font that fills them
    // on first use; nothing for one that fills them all when it is made.
    virtual void SettleCode(std::uint8_t) const {}
    void SettleAllCodes() const;

    BaseEncoding m_BaseEncoding = ENC_BUILTIN;
    mutable std::array<CharInfo, 256> m_Chars{};
    // The text of codes whose glyph name spells more than one unit (a
    // character beyond U+FFFF, "uni00410042", "f_f_i"); empty for the
    // others.
    mutable std::array<Util::U16String, 256> m_NameTexts;
    // The /Differences of the /Encoding dictionary.
    std::map<std::uint8_t, Std::String> m_Differences;
    std::vector<double> m_Widths;
    unsigned m_FirstChar = 0;
    unsigned m_LastChar = 255;
};

class FontTrueType : public SimpleFont {
public:
    FontTrueType(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                 Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
                 StandInFaces* standIns = nullptr);
};

class FontType1 : public SimpleFont {
public:
    FontType1(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
              Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
              StandInFaces* standIns = nullptr);

    // The glyph name settled for the first code. ERR_WRONG_PARAM for empty
    // codes. Does not mark the font as used.
    Std::String GetCharName(const Std::String& codes) const override;

private:
    // A code's glyph, width, Unicode value and name are settled on the
    // code's first use, in the charmap the font selected when it was made:
    // a text conversion meets a few dozen of a font's 256 codes.
    void SettleCode(std::uint8_t code) const override;

    mutable std::array<Std::String, 256> m_GlyphNames;
    mutable std::array<bool, 256> m_Settled{};
    std::int32_t m_OwnCharmap = -1;

    // The code of glyph name `name` in the charmap now selected.
    bool CodeOfName(const Std::String& name, bool unicodeCharmap, std::uint16_t& code) const;
    FreeType::GID FindGlyph(unsigned code, Std::String& name) const;
};

class FontType3 : public SimpleFont {
public:
    FontType3(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
              Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex = 0,
              StandInFaces* standIns = nullptr);

    // Not answered: ERR_OBJ_NOT_SUPPORTED_OPERATION.
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const Std::String& codes) const override;
    // The glyph procedure of the first code; ERR_OBJECT_NOT_FOUND (the code
    // as extra value) when it has none, ERR_WRONG_PARAM for empty codes.
    ADP::Content::Operators::ConstPtr GetCharProc(const Std::String& codes) const override;

private:
    std::array<ADP::Content::Operators::ConstPtr, 256> m_CharProcs;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
