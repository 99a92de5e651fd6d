#include "DOD/DAL/Helpers/SimpleFont.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/COS/Compression.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/Numbers.h"

#include <cmath>
#include <map>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

using Flags = ADP::Dictionary_FontDescriptor;

bool Contains(const Std::String& text, const char* part)
{
    return text.find(part) != Std::String::npos;
}

// The value of `count` hexadecimal digits of `text` from `at`; false when
// one is no digit.
bool HexValue(const Std::String& text, std::size_t at, std::size_t count, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

void AppendCodePoint(std::uint32_t value, Util::U16String& text)
{
    if (value < 0x10000) {
        text += static_cast<char16_t>(value);
        return;
    }
    value -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (value >> 10));
    text += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
}

// What a glyph name of the "uniXXXX" form (one or more groups of four
// upper-case digits, each a character of the basic plane) or the "uXXXX"
// to "uXXXXXX" form (one character, beyond U+FFFF too) stands for, as
// subset and Type 3 fonts name their glyphs ("uni2212", "u1F600"). Empty
// for every other name.
Util::U16String TextOfSpelledName(const Std::String& name)
{
    Util::U16String text;
    std::uint32_t value = 0;
    if (name.size() >= 7 && name.compare(0, 3, "uni") == 0 && (name.size() - 3) % 4 == 0) {
        for (std::size_t at = 3; at < name.size(); at += 4) {
            if (!HexValue(name, at, 4, value) || (value >= 0xD800 && value <= 0xDFFF))
                return Util::U16String();
            text += static_cast<char16_t>(value);
        }
        return text;
    }
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u' && HexValue(name, 1, name.size() - 1, value) &&
        value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
        AppendCodePoint(value, text);
    return text;
}

// The Unicode value of a whole glyph name in the glyph lists (the Zapf
// Dingbats list first for that font); 0 when none knows it.
std::uint16_t ListedUnicode(const Std::String& name, bool zapfDingbats)
{
    std::uint16_t unicode = 0;
    if (zapfDingbats && g_UniEncZapfDingbats.GetCode(name, unicode))
        return unicode;
    if (g_UniEncAdobe.GetCode(name, unicode) || g_UniEncLucidaMath.GetCode(name, unicode) ||
        g_UniEncAdditional.GetCode(name, unicode))
        return unicode;
    return 0;
}

// The text of a glyph name that the glyph lists do not know whole, as
// poppler reads such names: everything from the first period on is a
// variant's suffix and not part of it ("one.prop", "a.sc",
// "uni00E9.alt"); the rest, split at underscores, names one character per
// part, each known to the glyph lists or spelling its character ("f_f_i"
// is "ffi", "uni0044_e" is "De"). A part that names nothing gives nothing;
// the others are kept. Empty when no part names a character.
Util::U16String TextOfGlyphName(const Std::String& name, bool zapfDingbats)
{
    const Std::String base = name.substr(0, name.find('.'));
    Util::U16String text;
    for (std::size_t at = 0; at < base.size();) {
        std::size_t end = base.find('_', at);
        if (end == Std::String::npos)
            end = base.size();
        const Std::String part = base.substr(at, end - at);
        if (!part.empty()) {
            const std::uint16_t unicode = ListedUnicode(part, zapfDingbats);
            if (unicode != 0)
                text += static_cast<char16_t>(unicode);
            else
                text += TextOfSpelledName(part);
        }
        at = end + 1;
    }
    return text;
}

// The kind of a base-encoding name; false for a name this layer does not
// know.
bool KindOfName(const Std::String& name, bool asBase, SimpleFont::BaseEncoding& kind)
{
    if (name == "MacRomanEncoding")
        kind = SimpleFont::ENC_MACROMAN;
    else if (name == "WinAnsiEncoding")
        kind = SimpleFont::ENC_WINANSI;
    else if (name == "MacExpertEncoding")
        kind = SimpleFont::ENC_MACEXPERT;
    else if (!asBase && name == "PDFDocEncoding")
        kind = SimpleFont::ENC_PDFDOC;
    else if (!asBase && (name == "StandardEncoding" || name == "SymbolSetEncoding"))
        kind = SimpleFont::ENC_STANDARD;
    else
        return false;
    return true;
}

} // namespace

// --- SimpleFont ------------------------------------------------------------------

SimpleFont::SimpleFont(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                       Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                       StandInFaces* standIns)
    : BasicFont(std::move(clock), cmaps, std::move(font), std::move(library), std::move(systemFontName),
                std::move(systemFontPath), systemFaceIndex, standIns)
{
    ADP::Memory::AutoLockPtr lock(m_Font);
    m_Widths = m_Font->widths;
    m_FirstChar = m_Font->firstChar;
    m_LastChar = m_Font->lastChar;

    bool settled = false;
    const Std::String name = m_Font->encodingName;
    if (!name.empty() && name != "NULL" && name != "null") {
        // A name that is no known encoding counts as absent.
        settled = KindOfName(name, false, m_BaseEncoding);
    } else if (!m_Font->encodingDictionary.IsEmpty()) {
        // An encoding dictionary that cannot be read counts as absent.
        try {
            ADP::Dictionary_EncodingPtr encoding = m_Font->encodingDictionary;
            ADP::Memory::AutoLockPtr encodingLock(encoding);
            if (!encoding->differences.IsEmpty()) {
                ADP::Array_Font_Encoding_DifferencesPtr differences = encoding->differences;
                m_Differences = differences->Differences;
            }
            if (!encoding->baseEncoding.IsEmpty()) {
                ADP::NamePtr base = encoding->baseEncoding;
                if (!base->Value.empty() && base->Value != "StandardEncoding")
                    settled = KindOfName(base->Value, true, m_BaseEncoding);
            }
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            m_Differences.clear();
        }
    }
    if (!settled) {
        if (Contains(m_BaseFontName, "ZapfDingbats"))
            m_BaseEncoding = ENC_ZAPFDINGBATS;
        else if (!m_Embedded && !IsFlagSet(Flags::Symbolic))
            m_BaseEncoding = ENC_STANDARD;
        else
            m_BaseEncoding = ENC_BUILTIN;
    }
}

bool SimpleFont::HasEncodingEntry() const
{
    ADP::Dictionary_FontPtr font = m_Font;
    return !font->encodingName.empty() || !font->encodingDictionary.IsEmpty();
}

const TextEnc* SimpleFont::BaseTable(bool trueType) const
{
    switch (m_BaseEncoding) {
    case ENC_STANDARD:
        return &g_IntEncStandard;
    case ENC_MACROMAN:
        return &g_IntEncMacRoman;
    case ENC_WINANSI:
        return &g_IntEncWinAnsi;
    case ENC_MACEXPERT:
        return &g_IntEncMacExpert;
    case ENC_PDFDOC:
        return trueType ? &g_IntEncPDF : nullptr;
    case ENC_ZAPFDINGBATS:
        return &g_IntEncZapfDingbats;
    default:
        return nullptr;
    }
}

void SimpleFont::SettleAllCodes() const
{
    for (unsigned c = 0; c < 256; ++c)
        SettleCode(static_cast<std::uint8_t>(c));
}

Std::String SimpleFont::EncodedName(unsigned code) const
{
    const auto difference = m_Differences.find(static_cast<std::uint8_t>(code));
    if (difference != m_Differences.end() && !difference->second.empty())
        return difference->second;
    Std::String name;
    const TextEnc* table = BaseTable(m_Subtype == ADP::Dictionary_Font::TrueType);
    if (table && table->GetName(static_cast<std::uint16_t>(code), name) && !name.empty())
        return name;
    if (code >= 33 && m_BaseEncoding == ENC_WINANSI)
        return "bullet";
    return Std::String();
}

bool SimpleFont::ListedWidth(unsigned code, double& width) const
{
    if (m_Widths.empty() || code < m_FirstChar || code > m_LastChar || m_FirstChar > m_LastChar ||
        code - m_FirstChar >= m_Widths.size())
        return false;
    width = m_Widths[code - m_FirstChar];
    return true;
}

bool SimpleFont::MissingWidth(double& width) const
{
    if (m_FontDescriptor.IsEmpty())
        return false;
    ADP::Dictionary_FontDescriptorPtr descriptor = m_FontDescriptor;
    if (descriptor->missingWidth.IsEmpty())
        return false;
    try {
        ADP::NumberPtr missing = descriptor->missingWidth;
        width = missing->GetAsDouble();
        return true;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false; // a /MissingWidth that is no number
    }
}

double SimpleFont::Width(unsigned code, FreeType::GID gid) const
{
    double width = 0;
    if (ListedWidth(code, width) || MissingWidth(width))
        return width * 0.001;
    if (gid == 0 || !m_Face)
        return 0;
    try {
        return m_Face->GetGlyphHorAdvance(gid, FT_LOAD_NO_SCALE);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return 0; // a glyph the program lacks or cannot load
    }
}

std::uint16_t SimpleFont::Unicode(unsigned code, const Std::String& name, bool type1) const
{
    std::uint16_t unicode = 0;
    {
        Util::U16String text;
        // A code the map does not answer, or maps to nothing, stays unmapped.
        if (MappedText(code, text) && !text.empty())
            unicode = UnicodeOf(text);
    }
    if (unicode == 0 && !name.empty() && name != ".notdef") {
        const bool zapfDingbats = Contains(m_BaseFontName, "ZapfDingbats");
        unicode = ListedUnicode(name, zapfDingbats);
        if (unicode == 0) {
            // A variant, a ligature of named parts or a name that spells its
            // character: its first unit is the value, the whole text is what
            // GetUnicodeChar and GetUnicodeText give.
            Util::U16String text = TextOfGlyphName(name, zapfDingbats);
            if (!text.empty()) {
                unicode = static_cast<std::uint16_t>(text[0]);
                if (code < m_NameTexts.size() && text.size() > 1)
                    m_NameTexts[code] = std::move(text);
            }
        }
    }
    // "Cnnnn": a character named by its decimal code.
    if (type1 && unicode == 0 && name.size() == 5 && name[0] == 'C') {
        bool digits = true;
        for (std::size_t i = 1; i < 5; ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        if (digits)
            unicode = static_cast<std::uint16_t>(Str2Int(name.substr(1), 10));
    }
    if (unicode == 0 && name != ".notdef")
        unicode = static_cast<std::uint16_t>(code);
    return unicode;
}

bool SimpleFont::MappedText(unsigned code, Util::U16String& text) const
{
    text.clear();
    if (!m_ToUnicodeCMap)
        return false;
    std::size_t length = 1;
    if (m_ToUnicodeCMap->FindCharCode2Unicode(Std::String(1, static_cast<char>(code)), length, text))
        return true;
    length = 2;
    Std::String wide(2, '\0');
    wide[1] = static_cast<char>(code);
    // Only a two-byte entry answers: a one-byte range that holds the zero
    // byte is no entry of this code.
    if (m_ToUnicodeCMap->FindCharCode2Unicode(wide, length, text) && length == 2)
        return true;
    text.clear();
    return false;
}

std::size_t SimpleFont::GetCharCodeSize(const Std::String&) const
{
    UpdateTimeStamp();
    return 1;
}

std::uint16_t SimpleFont::GetUCS2Code(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    SettleCode(static_cast<std::uint8_t>(codes[0]));
    return m_Chars[static_cast<std::uint8_t>(codes[0])].unicode;
}

Util::U16String SimpleFont::GetUnicodeChar(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    try {
        Util::U16String text;
        if (MappedText(static_cast<std::uint8_t>(codes[0]), text)) {
            Util::U16String pair = SupplementaryOf(text);
            if (!pair.empty())
                return pair;
        } else {
            SettleCode(static_cast<std::uint8_t>(codes[0]));
            const Util::U16String& named = m_NameTexts[static_cast<std::uint8_t>(codes[0])];
            if (named.size() >= 2 && named[0] >= 0xD800 && named[0] <= 0xDBFF)
                return named.substr(0, 2);
        }
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // The map cannot answer: the base font's reading of the code stands.
    }
    return BasicFont::GetUnicodeChar(codes);
}

Util::U16String SimpleFont::GetUnicodeText(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    try {
        Util::U16String text;
        if (MappedText(static_cast<std::uint8_t>(codes[0]), text)) {
            if (!text.empty())
                return text;
        } else {
            SettleCode(static_cast<std::uint8_t>(codes[0]));
            if (!m_NameTexts[static_cast<std::uint8_t>(codes[0])].empty())
                return m_NameTexts[static_cast<std::uint8_t>(codes[0])];
        }
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // The map cannot answer: the base font's reading of the code stands.
    }
    return BasicFont::GetUnicodeChar(codes);
}

std::size_t SimpleFont::GetCharCode(const Util::U16String& text, Std::String& code) const
{
    if (text.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    UpdateTimeStamp();
    code.clear();
    if (m_ToUnicodeCMap) {
        std::size_t used = 0;
        m_ToUnicodeCMap->Unicode2CharCode(text, used, code);
        return used;
    }
    SettleAllCodes();
    for (unsigned c = 0; c < 256; ++c) {
        if (m_Chars[c].unicode == static_cast<std::uint16_t>(text[0])) {
            code.assign(1, static_cast<char>(c));
            return 1;
        }
    }
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

double SimpleFont::GetWidth(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    SettleCode(static_cast<std::uint8_t>(codes[0]));
    return m_Chars[static_cast<std::uint8_t>(codes[0])].width;
}

bool SimpleFont::WriteModeIsHoriz() const
{
    UpdateTimeStamp();
    return true;
}

FreeType::Face::Ptr SimpleFont::GetFace() const
{
    UpdateTimeStamp();
    return m_Face;
}

FreeType::GID SimpleFont::GetGID(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    SettleCode(static_cast<std::uint8_t>(codes[0]));
    return m_Chars[static_cast<std::uint8_t>(codes[0])].gid;
}

// --- FontTrueType ------------------------------------------------------------------

FontTrueType::FontTrueType(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                           Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                           StandInFaces* standIns)
    : SimpleFont(std::move(clock), cmaps, std::move(font), std::move(library), std::move(systemFontName),
                 std::move(systemFontPath), systemFaceIndex, standIns)
{
    ADP::Memory::AutoLockPtr lock(m_Font);
    FreeType::Face& face = *m_Face;
    const bool hasEncoding = HasEncodingEntry();
    // The installed font that stands in for a font without a program of its
    // own knows nothing of the codes of the missing program: with an
    // encoding, its glyphs are found by the encoding's glyph names whatever
    // the flags say, as other readers do (a /Flags 4 ArialMT with
    // WinAnsiEncoding, common in filled forms, would show its accented
    // letters as the Mac Roman ones of their codes). A stand-in that has
    // neither a Unicode nor a Mac Roman charmap (a symbol font) still takes
    // its codes directly.
    const bool symbolic = IsFlagSet(Flags::Symbolic) &&
                          (m_Embedded || !hasEncoding ||
                           !(face.SetCharmap(FreeType::Face::WinUnicode) || face.SetCharmap(FreeType::Face::MacRoman)));

    bool selected = false;
    if (symbolic || !hasEncoding)
        selected = face.SetCharmap(FreeType::Face::WinSymbol) || face.SetCharmap(FreeType::Face::MacRoman);
    else if (m_BaseEncoding == ENC_MACROMAN || m_BaseEncoding == ENC_WINANSI || !m_Embedded)
        selected = face.SetCharmap(FreeType::Face::WinUnicode) || face.SetCharmap(FreeType::Face::MacRoman);
    if (!selected && face.GetCharmapsNum() > 0)
        selected = face.SetCharmap(FreeType::Face::Any);
    enum { None, MacRoman, WinSymbol, WinUnicode, Other } charmap = None;
    if (selected) {
        charmap = face.CharmapEncodingIs(FreeType::Face::MacRoman)     ? MacRoman
                  : face.CharmapEncodingIs(FreeType::Face::WinSymbol)  ? WinSymbol
                  : face.CharmapEncodingIs(FreeType::Face::WinUnicode) ? WinUnicode
                                                                       : Other;
    }

    const auto cmap = [&](unsigned long code) { return face.GetGID(code); };
    const auto direct = [&](unsigned c) {
        FreeType::GID gid = cmap(c);
        if (charmap == WinSymbol)
            for (unsigned long high : {0xF000ul, 0xF100ul, 0xF200ul})
                if (!gid)
                    gid = cmap(high + c);
        return gid;
    };
    const auto bullet = [&] {
        FreeType::GID gid = 0;
        for (unsigned long code : {0xB7ul, 0xF0B7ul, 0xF1B7ul, 0xF2B7ul})
            if (!gid)
                gid = cmap(code);
        return gid;
    };

    for (unsigned c = 0; c < 256; ++c) {
        Std::String name = EncodedName(c);
        if (name.empty() && hasEncoding)
            g_IntEncStandard.GetName(static_cast<std::uint16_t>(c), name);
        FreeType::GID gid = 0;
        if (charmap == None) {
            // No charmap to go through: the program's glyph names, then the
            // code as the glyph index.
            gid = name.empty() ? 0 : face.GetGID(name);
            if (!gid)
                gid = c;
        } else if (symbolic && hasEncoding) {
            gid = direct(c);
            if (!gid)
                gid = bullet();
        } else if (symbolic) {
            gid = direct(c);
            if (gid) {
                if (name.empty() && m_BaseEncoding != ENC_ZAPFDINGBATS && !Contains(m_BaseFontName, "Wingdings"))
                    g_IntEncMacRoman.GetName(static_cast<std::uint16_t>(c), name);
            } else {
                gid = bullet();
            }
        } else if (!hasEncoding) {
            gid = cmap(c);
        } else if (charmap == WinUnicode || charmap == MacRoman) {
            if (!name.empty()) {
                std::uint16_t code = 0;
                const TextEnc& table = charmap == WinUnicode        ? g_UniEncAdobe
                                       : m_BaseFontName == "Symbol" ? g_IntEncSymbol
                                                                    : g_IntEncMacOS;
                gid = table.GetCode(name, code) ? cmap(code) : face.GetGID(name);
            }
        } else {
            gid = cmap(c);
        }
        m_Chars[c].gid = gid;
        m_Chars[c].width = Width(c, gid);
        m_Chars[c].unicode = Unicode(c, name, false);
    }
}

// --- FontType1 -------------------------------------------------------------------

FontType1::FontType1(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                     Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                     StandInFaces* standIns)
    : SimpleFont(std::move(clock), cmaps, std::move(font), std::move(library), std::move(systemFontName),
                 std::move(systemFontPath), systemFaceIndex, standIns)
{
    ADP::Memory::AutoLockPtr lock(m_Font);
    FreeType::Face& face = *m_Face;
    const bool symbolic = IsFlagSet(Flags::Symbolic);
    bool selected = false;
    if (m_BaseEncoding == ENC_BUILTIN && symbolic) {
        if (m_Embedded)
            selected = face.SetCharmap(FreeType::Face::AdobeCustom);
    } else if (m_BaseEncoding == ENC_ZAPFDINGBATS) {
        selected = face.SetCharmap(m_Embedded ? FreeType::Face::AdobeCustom : FreeType::Face::Unicode);
    }
    if (!selected && !symbolic && !(m_BaseEncoding == ENC_BUILTIN && symbolic))
        selected = face.SetCharmap(FreeType::Face::AdobeStandard);
    if (!selected)
        selected = face.SetCharmap(FreeType::Face::Unicode);
    // Charmaps of which none can be selected: glyphs by name, then by code.
    if (!selected && face.GetCharmapsNum() > 0)
        face.SetCharmap(FreeType::Face::Any);
    m_OwnCharmap = face.GetCharmapNo();
}

void FontType1::SettleCode(std::uint8_t code) const
{
    if (m_Settled[code])
        return;
    // The face may be an installed one that other fonts share, each with a
    // charmap of its own: the code is looked up in this font's, and the
    // face is left in the charmap it was found in.
    FreeType::Face& face = *m_Face;
    const std::int32_t before = face.GetCharmapNo();
    const bool switched = before != m_OwnCharmap;
    if (switched)
        face.SetCharmapNo(m_OwnCharmap);
    try {
        ADP::Memory::AutoLockPtr lock(m_Font);
        Std::String name = EncodedName(code);
        const FreeType::GID gid = FindGlyph(code, name);
        m_Chars[code].gid = gid;
        m_Chars[code].width = Width(code, gid);
        m_Chars[code].unicode = Unicode(code, name, true);
        m_GlyphNames[code] = std::move(name);
    } catch (...) {
        if (switched)
            face.SetCharmapNo(before);
        throw;
    }
    if (switched)
        face.SetCharmapNo(before);
    m_Settled[code] = true;
}

bool FontType1::CodeOfName(const Std::String& name, bool unicodeCharmap, std::uint16_t& code) const
{
    const TextEnc* own = nullptr;
    switch (m_BaseEncoding) {
    case ENC_BUILTIN:
        own = unicodeCharmap ? &g_UniEncAdobe : nullptr;
        break;
    case ENC_STANDARD:
        own = unicodeCharmap ? &g_UniEncAdobe : &g_IntEncStandard;
        break;
    case ENC_MACROMAN:
        own = unicodeCharmap ? &g_UniEncAdobe : &g_IntEncMacRoman;
        break;
    case ENC_WINANSI:
        own = unicodeCharmap ? &g_UniEncAdobe : &g_IntEncWinAnsi;
        break;
    case ENC_MACEXPERT:
        own = unicodeCharmap ? &g_UniEncAdobe : &g_IntEncMacExpert;
        break;
    case ENC_PDFDOC:
        break;
    case ENC_ZAPFDINGBATS:
        if (m_Embedded)
            own = unicodeCharmap ? &g_UniEncZapfDingbats : &g_IntEncZapfDingbats;
        else
            own = unicodeCharmap ? &g_ExtEncZapfDingbats : nullptr;
        break;
    }
    if (own && own->GetCode(name, code))
        return true;
    const TextEnc* const unicodeChain[] = {&g_ExtEncSymbol, m_Embedded ? &g_UniEncZapfDingbats : nullptr,
                                           &g_UniEncAdobe, &g_UniEncLucidaMath, &g_UniEncAdditional};
    const TextEnc* const otherChain[] = {&g_IntEncSymbol,   m_Embedded ? &g_IntEncZapfDingbats : nullptr,
                                         &g_IntEncWinAnsi,  &g_IntEncStandard,
                                         &g_IntEncMacRoman, &g_IntEncMacExpert};
    if (unicodeCharmap) {
        for (const TextEnc* table : unicodeChain)
            if (table && table->GetCode(name, code))
                return true;
    } else {
        for (const TextEnc* table : otherChain)
            if (table && table->GetCode(name, code))
                return true;
    }
    return false;
}

FreeType::GID FontType1::FindGlyph(unsigned code, Std::String& name) const
{
    if (name == ".notdef")
        return 0;
    FreeType::Face& face = *m_Face;
    // Tries every charmap of the face in turn, selecting again the one
    // selected before.
    const auto walk = [&](const std::function<FreeType::GID()>& inCharmap) {
        const std::int32_t before = face.GetCharmapNo();
        FreeType::GID gid = 0;
        for (std::int32_t i = 0; i < face.GetCharmapsNum() && !gid; ++i)
            if (face.SetCharmapNo(i))
                gid = inCharmap();
        face.SetCharmapNo(before);
        return gid;
    };
    FreeType::GID gid = 0;
    if (!name.empty()) {
        gid = face.GetGID(name);
        if (!gid) {
            gid = walk([&]() -> FreeType::GID {
                std::uint16_t mapped = 0;
                return CodeOfName(name, face.CharmapEncodingIs(FreeType::Face::Unicode), mapped) ? face.GetGID(mapped)
                                                                                                 : 0;
            });
        }
    }
    if (!gid) {
        gid = face.GetGID(static_cast<unsigned long>(code));
        if (!gid)
            gid = walk([&] { return face.GetGID(static_cast<unsigned long>(code)); });
    }
    if (gid && name.empty())
        name = face.GetGlyphName(gid);
    if (!gid)
        gid = code;
    return gid;
}

Std::String FontType1::GetCharName(const Std::String& codes) const
{
    RequireCodes(codes);
    SettleCode(static_cast<std::uint8_t>(codes[0]));
    return m_GlyphNames[static_cast<std::uint8_t>(codes[0])];
}

// --- FontType3 -------------------------------------------------------------------

FontType3::FontType3(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                     Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                     StandInFaces* standIns)
    : SimpleFont(std::move(clock), cmaps, std::move(font), std::move(library), std::move(systemFontName),
                 std::move(systemFontPath), systemFaceIndex, standIns)
{
    ADP::Memory::AutoLockPtr lock(m_Font);
    std::map<Std::String, ADP::StreamPtr> procedures;
    if (!m_Font->charProcs.IsEmpty()) {
        try {
            auto charProcs = m_Font->charProcs;
            procedures = charProcs->Entries;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            procedures.clear(); // a /CharProcs that cannot be read holds no procedure
        }
    }
    // A font without /FontMatrix has none of its own: the usual 1/1000.
    const std::array<double, 6> matrix = m_Font->fontMatrix;
    const double scale = matrix == std::array<double, 6>{} ? 0.001 : std::fabs(matrix[0]);

    std::map<Std::String, ADP::Content::Operators::ConstPtr> parsed;
    for (unsigned c = 0; c < 256; ++c) {
        const Std::String name = EncodedName(c);
        double width = 0;
        if (!ListedWidth(c, width) && !MissingWidth(width))
            width = 0;
        m_Chars[c].width = width * scale;
        m_Chars[c].unicode = Unicode(c, name, false);
        const auto procedure = name.empty() ? procedures.end() : procedures.find(name);
        if (procedure == procedures.end() || procedure->second.IsEmpty())
            continue;
        const auto done = parsed.find(name);
        if (done != parsed.end()) {
            m_CharProcs[c] = done->second;
            continue;
        }
        // A procedure that cannot be read at all is left out; the other
        // codes keep theirs.
        ADP::Content::Operators::Ptr operators;
        try {
            ADP::StreamPtr stream = procedure->second;
            ADP::Memory::AutoLockPtr streamLock(stream);
            const Std::String data = stream->Data;
            auto buffer = std::make_shared<IO::ConstStringBuffer>(data);
            operators = std::make_shared<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
            operators->Load(buffer);
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            operators.reset();
        }
        parsed[name] = operators;
        m_CharProcs[c] = operators;
    }
}

FreeType::Face::Ptr FontType3::GetFace() const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

FreeType::GID FontType3::GetGID(const Std::String&) const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

ADP::Content::Operators::ConstPtr FontType3::GetCharProc(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    const std::uint8_t code = static_cast<std::uint8_t>(codes[0]);
    if (!m_CharProcs[code])
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, code);
    return m_CharProcs[code];
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
