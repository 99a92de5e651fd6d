#include "converter/input/PDF/Font.h"

#include "converter/CharRemap.h"

#include "converter/FontEnum.h"
#include "converter/FontNames.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;

namespace {

// `text` decoded as UTF-8 into `out`; false when it is no valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeUtf8(const std::string& text, std::wstring& out)
{
    out.clear();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        std::uint32_t code = c;
        std::uint32_t least = 0;
        if (c >= 0x80) {
            if (c >= 0xC2 && c <= 0xDF) {
                more = 1;
                code = c & 0x1F;
                least = 0x80;
            } else if (c >= 0xE0 && c <= 0xEF) {
                more = 2;
                code = c & 0x0F;
                least = 0x800;
            } else if (c >= 0xF0 && c <= 0xF4) {
                more = 3;
                code = c & 0x07;
                least = 0x10000;
            } else {
                return false;
            }
        }
        if (more >= n - i)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (t & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        out += static_cast<wchar_t>(code);
        i += more + 1;
    }
    return true;
}

// The descriptor's /ItalicAngle, 0 when it has none.
double ItalicAngleOf(const ADP::Dictionary_FontDescriptorPtr& descriptor)
{
    const ADP::NumberPtr& angle = descriptor->italicAngle;
    return angle.IsEmpty() ? 0.0 : angle->GetAsDouble();
}

// Whether no glyph of the Type 3 font `basic` has an advance: the font of a
// plot's markers, whose glyphs are each placed on their own.
bool Type3WithoutAdvances(const DOD::DAL::Helpers::BasicFont& basic)
{
    for (int c = 0; c < 256; ++c) {
        try {
            const double width = basic.GetWidth(std::string(1, static_cast<char>(c)));
            if (width != 0 && std::isfinite(width))
                return false;
        } catch (const DOD::Error& caught) {
            DOD::RethrowMachineFailure(caught);
            // A width that does not read is no advance.
        }
    }
    return true;
}

// Whether the glyphs of the Type 3 font `font` (`basic` its library font)
// are measured in text space units, so that one unit is the font's em and
// its glyphs are as tall as the size, as every other font's are: twice its
// mean advance, or the height of the box of its glyphs (its bounding box
// through its matrix, else the box that the glyph procedures' d1 operators
// declare, all glyphs together), is 0.6 to 2 units, the box only where the
// advances are no longer than two units (`byBox` then set). A font measured
// in other units (the pixels of a bitmap font, shown at a size below a point)
// has no em this way. The box with the glyphs' descenders and accents is no height
// for them: it would make them taller than another font's glyphs of the
// same size.
bool Type3UnitIsEm(const ADP::Dictionary_FontPtr& font, const DOD::DAL::Helpers::BasicFont& basic, bool& byBox)
{
    byBox = false;
    const auto anEm = [](double height) { return std::isfinite(height) && height >= 0.6 && height <= 2.0; };
    double sum = 0.0;
    int widths = 0;
    for (int c = 0; c < 256; ++c) {
        double width = 0.0;
        try {
            width = basic.GetWidth(std::string(1, static_cast<char>(c)));
        } catch (const DOD::Error& caught) {
            DOD::RethrowMachineFailure(caught);
            continue;
        }
        if (width > 0 && std::isfinite(width)) {
            sum += width;
            ++widths;
        }
    }
    if (widths > 0 && anEm(2.0 * sum / widths))
        return true;
    // Advances of more than two units are of other units (the pixels of a
    // bitmap font): a box of one unit, as such fonts often declare, is
    // then no em.
    if (widths > 0 && sum / widths > 2.0)
        return false;
    byBox = true;
    const std::array<double, 4> box = font->fontBBox;
    const std::array<double, 6> matrix = font->fontMatrix;
    // A font without a matrix of its own has the usual thousandths.
    const double scale = matrix == std::array<double, 6>{} ? 0.001 : std::fabs(matrix[3]);
    if (anEm(std::fabs(box[3] - box[1]) * scale))
        return true;
    double low = 0.0, high = 0.0;
    bool any = false;
    for (int c = 0; c < 256; ++c) {
        ADP::Content::Operators::ConstPtr procedure;
        try {
            procedure = basic.GetCharProc(std::string(1, static_cast<char>(c)));
        } catch (const DOD::Error& caught) {
            DOD::RethrowMachineFailure(caught);
            continue;
        }
        if (!procedure)
            continue;
        // The glyph metrics open the procedure.
        for (const ADP::Content::Operator* op : procedure->GetOperators()) {
            if (!op || !op->IsType3FontOperator())
                continue;
            if (const auto* d1 = dynamic_cast<const ADP::Content::Operator_d1*>(op)) {
                low = any ? std::min({low, d1->lly, d1->ury}) : std::min(d1->lly, d1->ury);
                high = any ? std::max({high, d1->lly, d1->ury}) : std::max(d1->lly, d1->ury);
                any = true;
            }
            break;
        }
    }
    return any && anEm((high - low) * scale);
}

// Whether the glyphs' widths (in thousandths of the em) are those of a
// fixed-pitch face: at least `least` glyphs of a width above 0, all within
// a unit of the first (producers round some, 514 beside 514.6), and
// narrower than 0.8 em. Fewer glyphs than a
// dozen could be the digits of a proportional face alone; a face the name
// already calls typewriter needs only not to contradict it. Glyphs that all
// fill the em are the ideographs of a CJK face split into simple fonts (as
// xeCJK's do), no typewriter.
bool OneWidth(const std::vector<double>& widths, int least)
{
    int count = 0;
    double first = 0.0;
    for (const double w : widths) {
        if (!(w > 0) || !std::isfinite(w))
            continue;
        if (count == 0)
            first = w;
        else if (std::fabs(w - first) > 1.0)
            return false;
        ++count;
    }
    return count >= least && first < 800;
}

// The widths a font gives its glyphs: a simple font's /Widths, a composite
// font's /W entries (one width per glyph, at most a dozen of a range).
std::vector<double> GlyphWidths(const ADP::Dictionary_FontPtr& font)
{
    if (font->subtype != ADP::Dictionary_Font::Type0)
        return font->widths;
    std::vector<double> widths;
    if (font->descendantFonts.empty() || font->descendantFonts.front().IsEmpty())
        return widths;
    for (const ADP::Dictionary_CID_Font::W& range : font->descendantFonts.front()->w)
        widths.insert(widths.end(),
                      range.last > range.first ? std::min<std::uint32_t>(range.last - range.first, 11) + 1 : 1,
                      range.width);
    return widths;
}

} // namespace

std::wstring Font::NameToWide(const std::string& name)
{
    std::wstring out;
    if (DecodeUtf8(name, out))
        return out;
    // Not UTF-8 (a Shift-JIS or GBK name, say): one character per byte.
    out.clear();
    for (unsigned char c : name)
        out += static_cast<wchar_t>(c);
    return out;
}

Font::Font(ADP::Dictionary_FontPtr font, DOD::DAL::Helpers::BasicFont::ConstPtr libraryFont, const Options& options)
    : m_Font(std::move(font)), m_BasicFont(std::move(libraryFont))
{
    if (m_Font.IsEmpty() || !m_BasicFont)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Font);

    ADP::Dictionary_FontDescriptorPtr descriptor = m_Font->fontDescriptor;
    if (m_Font->subtype == ADP::Dictionary_Font::Type0) {
        descriptor = ADP::Dictionary_FontDescriptorPtr();
        if (!m_Font->descendantFonts.empty() && !m_Font->descendantFonts.front().IsEmpty())
            descriptor = m_Font->descendantFonts.front()->fontDescriptor;
    }
    // Text in a Type 3 font is tracked at its size only where the font's
    // unit is its em: elsewhere its glyphs' heights are no size. A plot's
    // markers are as tall as their size, and are tracked at it.
    if (m_Font->subtype == ADP::Dictionary_Font::Type3) {
        noAdvances = Type3WithoutAdvances(*m_BasicFont);
        try {
            useTextSize = noAdvances || Type3UnitIsEm(m_Font, *m_BasicFont, m_Type3EmByBox);
        } catch (const DOD::Error& caught) {
            DOD::RethrowMachineFailure(caught);
            useTextSize = noAdvances;
            m_Type3EmByBox = false;
        }
        m_Type3EmByBox = m_Type3EmByBox && useTextSize && !noAdvances;
    }

    name = NameToWide(m_BasicFont->GetBaseFontName());
    if (name.empty())
        name = L"Times New Roman";

    if (!descriptor.IsEmpty()) {
        const std::uint32_t flags = descriptor->flags;
        isFixedPitch = (flags & ADP::Dictionary_FontDescriptor::FixedPitch) != 0;
        isSerif = (flags & ADP::Dictionary_FontDescriptor::Serif) != 0;
        isScript = (flags & ADP::Dictionary_FontDescriptor::Script) != 0;
        isItalic = (flags & ADP::Dictionary_FontDescriptor::Italic) != 0 || ItalicAngleOf(descriptor) != 0;
        isSymbolic = (flags & ADP::Dictionary_FontDescriptor::Nonsymbolic) == 0;
    }

    // TeX's italic and slanted faces have neither the flag nor, in some
    // files, a descriptor: their names tell (the rule the layout's spacing
    // uses too).
    isItalic = isItalic || IsItalicFontName(name);
    // Nor do its descriptors say serif (they say symbolic) or fixed pitch:
    // a serif family is known by its name, a typewriter face by glyphs that
    // all share one width (its name, where it is one of TeX's, asking only
    // that no two widths differ, for a subset of a few glyphs).
    isSerif = isSerif || IsSerifFontName(name);
    if (!isFixedPitch && m_Font->subtype != ADP::Dictionary_Font::Type3) {
        isFixedPitch = OneWidth(GlyphWidths(m_Font), IsTypewriterFontName(name) ? 1 : 12);
        isFixedPitchByWidths = isFixedPitch;
    }

    std::wstring path;
    if (!FontEnum_GetBestMatch(name, options.GetKeepOrigFontNames(), faceName, secondName, path))
        FontEnum_GetBestMatch(this, false, faceName, secondName, path);
    fontPath = path;
    FontEnum_GetBestMatch(this, true, unicodeFaceName, unicodeSecondName, unicodeFontPath);

    if (name.find(L"ZapfDingbats") != std::wstring::npos)
        isSymbolic = true;
    if (name.find(L"Bold") != std::wstring::npos)
        isBold = faceName.find(L"Bold") == std::wstring::npos;
    else if (name.find(L"Semibold") != std::wstring::npos)
        isBold = faceName.find(L"Bold") == std::wstring::npos;
    else if (name.find(L"Black") != std::wstring::npos)
        isBold = faceName.find(L"Black") == std::wstring::npos;
    else if (IsBoldFontName(name))
        isBold = faceName.find(L"Bold") == std::wstring::npos;
}

std::string Font::GetTypeName() const
{
    switch (m_BasicFont->GetFontType()) {
    case ADP::Dictionary_Font::Type1:
        return "Type1";
    case ADP::Dictionary_Font::MMType1:
        return "MMType1";
    case ADP::Dictionary_Font::TrueType:
        return "TrueType";
    case ADP::Dictionary_Font::Type3:
        return "Type3";
    case ADP::Dictionary_Font::Type0:
        return "Type0";
    }
    return "";
}

std::size_t Font::GetCharCodeSize(const DOD::Std::String& code) const
{
    if (code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        return m_BasicFont->GetCharCodeSize(code);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return 0;
    }
}

double Font::GetCharWidth_(const DOD::Std::String& code) const
{
    if (code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        return m_BasicFont->GetWidth(code);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return 1.0;
    }
}

UCS2Char Font::GetUnicodeValue(const DOD::Std::String& code) const
{
    if (code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    UCS2Char value = 0;
    try {
        value = m_BasicFont->GetUCS2Code(code);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return 0;
    }
    const ADP::Dictionary_Font::Subtype type = m_BasicFont->GetFontType();
    if (type != ADP::Dictionary_Font::Type1 && type != ADP::Dictionary_Font::MMType1)
        return value;
    DOD::Std::String glyph;
    try {
        glyph = m_BasicFont->GetCharName(code);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        // No glyph name: the font's own value stands.
        return value;
    }
    if (name == L"DENBOP+Calibri" && glyph == "g882")
        return 45;
    if (name.find(L"MathematicalPi-One") != std::wstring::npos && glyph == "H11004")
        return 247;
    return value;
}

std::u16string Font::GetSupplementaryChar(const DOD::Std::String& code) const
{
    if (code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        // The map's whole entry: a pair may be followed by marks or letters
        // (U+1D49C U+0301), which GetFurtherChars gives; the font's single
        // character answers only for an entry of the pair alone.
        const DOD::Util::U16String text = m_BasicFont->GetUnicodeText(code);
        if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
            return std::u16string(text.begin(), text.begin() + 2);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        // No text for the code: no pair.
    }
    return std::u16string();
}

std::u16string Font::GetFurtherChars(const DOD::Std::String& code, bool& marks) const
{
    if (code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    marks = false;
    DOD::Util::U16String text;
    try {
        text = m_BasicFont->GetUnicodeText(code);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return std::u16string();
    }
    std::size_t first = 1;
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        first = 2;
    if (text.size() <= first)
        return std::u16string();
    marks = true;
    for (std::size_t k = first; k < text.size() && marks; ++k)
        marks = IsCombiningMark(static_cast<unsigned short>(text[k]));
    // Letters that the code's value already stands for (an entry "f" "i"
    // is the ligature U+FB01, whose letters the glyph list gives) are not
    // given again.
    if (!marks && GetUnicodeValue(code) != text[0])
        return std::u16string();
    return std::u16string(text.begin() + static_cast<std::ptrdiff_t>(first), text.end());
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
