/*
 * Implements what the kinds of form field share: inherited entries, default appearance text,
 * names, flags, and the stored or generated appearance of the widget. A field and its widget may
 * be one dictionary or two, and Validate settles which before most public operations go on.
 * Inherited entries are found by FirstUp, which climbs the parents. Setters that affect the look
 * write the dictionary first, then call AllocateAP and RegenerateAP, which read it back.
 * StoreGeneratedAppearance keeps drawn contents in objects of the widget's own, and the
 * RenderCommon overloads turn a stored stream into pixels.
 */
#include "DOD/DAL/FormField.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = FormField::FieldPtr;

// An absent entry and an empty text read the same.
Util::U16String TextOf(const ADP::TextStringPtr& text)
{
    return text.IsEmpty() ? Util::U16String() : text->Value;
}

ADP::TextStringPtr NewText(const Util::U16String& text)
{
    return ADP::TextStringPtr(new ADP::TextString(text));
}

// The first dictionary from `field` up its parents that `has` accepts;
// empty when none does.
template <typename Has> FieldPtr FirstUp(const FieldPtr& field, Has&& has)
{
    FieldPtr found;
    // Returning false ends the walk at the nearest match, so an entry on a kid hides the one of
    // its parent.
    Field::WalkParents(field, [&](const FieldPtr& f) {
        ADP::Memory::AutoLockPtr pin(f);
        if (has(*f.operator->())) {
            found = f;
            return false;
        }
        return true;
    });
    return found;
}

// Accepts exactly one bit at a time. The test bit & (bit - 1) is 0 for a single bit; for 0x3000 it
// is 0x3000 & 0x2FFF = 0x2000, so a combination is refused. Zero falls below the range and is
// refused too.
bool IsFieldFlag(std::uint32_t bit)
{
    if (bit == 1 || bit == 2 || bit == 4)
        return true;
    return bit >= 0x1000 && bit <= 0x4000000 && (bit & (bit - 1)) == 0;
}

// Takes single flags only: zero, combinations and the value 64 are refused.
bool IsWidgetFlag(std::uint32_t bit)
{
    switch (bit) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 128:
    case 256:
    case 512:
        return true;
    default:
        return false;
    }
}

// Which forms of /V a field type keeps its value in.
struct ValueForms {
    bool name = false;
    bool text = false;
    bool array = false;
};

// A type outside the list, such as a push button, has no form at all, so a search for its value
// finds nothing.
ValueForms FormsOf(FormField::Type type)
{
    switch (type) {
    case FormField::TypeCheckBox:
    case FormField::TypeRadioButton:
        return {true, true, true};
    case FormField::TypeText:
    case FormField::TypeComboBox:
        return {false, true, true};
    case FormField::TypeListBox:
        return {false, false, true};
    default:
        return {};
    }
}

// --- Default appearance strings -----------------------------------------------------

struct DAToken {
    // End is the default kind, so a token that was never filled in marks the end of the text.
    enum Kind { Name, Number, Operator, End } kind = End;
    Std::String text;
};

// The tokens of a /DA text: PDF numbers (sign, leading point), names and
// operators; a word runs to the next white space.
class DATokenizer {
public:
    // Keeps a reference, not a copy: the text must outlive the tokenizer.
    explicit DATokenizer(const Std::String& text) : m_text(text) {}

    // Tries a number first and falls back to a word. A number stops where its digits stop, so
    // "12Tf" gives the number "12" and then the operator "Tf", while "-.5" is one number. A sign
    // or a point without digits starts a word instead, because m_pos has not moved yet.
    DAToken Next()
    {
        while (m_pos < m_text.size() && COS::IsWhiteSpace(m_text[m_pos]))
            ++m_pos;
        DAToken token;
        if (m_pos >= m_text.size())
            return token;
        const std::size_t start = m_pos;
        std::size_t at = m_pos;
        if (m_text[at] == '+' || m_text[at] == '-')
            ++at;
        std::size_t digits = 0;
        while (at < m_text.size() && COS::IsDigit(m_text[at]))
            ++at, ++digits;
        if (at < m_text.size() && m_text[at] == '.') {
            ++at;
            while (at < m_text.size() && COS::IsDigit(m_text[at]))
                ++at, ++digits;
        }
        if (digits > 0) {
            m_pos = at;
            token.kind = DAToken::Number;
            token.text = m_text.substr(start, at - start);
            return token;
        }
        while (m_pos < m_text.size() && !COS::IsWhiteSpace(m_text[m_pos]))
            ++m_pos;
        token.text = m_text.substr(start, m_pos - start);
        // The word holds at least one character here, since white space was skipped and the end of
        // the text was ruled out above.
        token.kind = token.text[0] == '/' ? DAToken::Name : DAToken::Operator;
        return token;
    }

private:
    const Std::String& m_text;
    std::size_t m_pos = 0;
};

float ToFloat(const Std::String& number)
{
    // Only digits, a sign and a point reach here, so no locale can matter.
    const double value = std::strtod(number.c_str(), nullptr);
    // A run of digits too long for a double reads as infinity and becomes 0.
    return std::isfinite(value) ? static_cast<float>(value) : 0.f;
}

// One operator of a /DA with its operands, as written.
struct DAOperation {
    std::vector<Std::String> operands;
    Std::String op;
};

// "/Helv 12 Tf 0 g" gives two operations: Tf with "/Helv" and "12", then g with "0". Operands
// after the last operator belong to none and are dropped.
std::vector<DAOperation> Operations(const Std::String& text)
{
    std::vector<DAOperation> out;
    DATokenizer tokens(text);
    DAOperation current;
    for (DAToken t = tokens.Next(); t.kind != DAToken::End; t = tokens.Next()) {
        if (t.kind == DAToken::Operator) {
            current.op = t.text;
            out.push_back(current);
            current = DAOperation();
        } else {
            current.operands.push_back(t.text);
        }
    }
    return out;
}

// A number as PDF writes it: an integer when integral, else fixed notation.
Std::String NumberText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    // The bound keeps the cast to long long within its range. 12.0 is written as an integer, 0.5
    // as a real, and a value that is not finite as 0.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return COS::Object::IntegerText(static_cast<long long>(value));
    return COS::Object::RealText(value);
}

float Clamp01(float v)
{
    return v < 0 ? 0.f : v > 1 ? 1.f : v;
}

} // namespace

// Maps a font name to one of the fourteen standard names in steps: the short resource names, then
// the name itself without a subset tag, then a guess from words inside it. The last step ends in
// Helvetica, so there is a result for every name.
Std::String FormField::StandardBaseName(const Std::String& name)
{
    // The names the default resources of Acrobat's forms give the standard
    // fonts, and the library's own "F1".
    static const std::pair<const char*, const char*> kShort[] = {{"Helv", "Helvetica"},
                                                                 {"HeBo", "Helvetica-Bold"},
                                                                 {"HeOb", "Helvetica-Oblique"},
                                                                 {"HeBO", "Helvetica-BoldOblique"},
                                                                 {"TiRo", "Times-Roman"},
                                                                 {"TiBo", "Times-Bold"},
                                                                 {"TiIt", "Times-Italic"},
                                                                 {"TiBI", "Times-BoldItalic"},
                                                                 {"Cour", "Courier"},
                                                                 {"CoBo", "Courier-Bold"},
                                                                 {"CoOb", "Courier-Oblique"},
                                                                 {"CoBO", "Courier-BoldOblique"},
                                                                 {"Symb", "Symbol"},
                                                                 {"ZaDb", "ZapfDingbats"},
                                                                 {"F1", "Helvetica"}};
    static const char* const kStandard[] = {
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
        "Symbol",      "ZapfDingbats"};
    // Compared with case intact, because "HeBo" and "HeBO" differ in nothing else; the name is put
    // in lower case further down.
    for (const auto& entry : kShort)
        if (name == entry.first)
            return entry.second;
    // A subset's tag: six capital letters and "+".
    Std::String base = name;
    // "ABCDEF+Courier" becomes "Courier". The size test makes sure that something follows the tag.
    if (base.size() > 7 && base[6] == '+' &&
        std::all_of(base.begin(), base.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
        base = base.substr(7);
    for (const char* standard : kStandard)
        if (base == standard)
            return base;
    // Any other name: the standard font of its design, so that every
    // reader draws the same face (a name no reader knows would be drawn in
    // each one's own default font).
    Std::String lower(base);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto has = [&](const char* part) { return lower.find(part) != Std::String::npos; };
    if (has("dingbat"))
        return "ZapfDingbats";
    if (has("symbol"))
        return "Symbol";
    const bool bold = has("bold") || has("black") || has("heavy");
    const bool italic = has("italic") || has("oblique");
    // Tested before the serif and sans words, so "SansMono-Bold" becomes "Courier-Bold" and not a
    // Helvetica.
    if (has("courier") || has("mono"))
        return Std::String("Courier") + (bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "");
    // "sans" rules out names such as "SansSerif", which contain "serif" but belong to Helvetica;
    // "MySerif-Italic" becomes "Times-Italic".
    if (has("times") || (has("serif") && !has("sans")) || (has("roman") && !has("sans")))
        return Std::String(bold && italic ? "Times-BoldItalic"
                           : bold         ? "Times-Bold"
                           : italic       ? "Times-Italic"
                                          : "Times-Roman");
    return Std::String("Helvetica") + (bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "");
}

// Builds the font on first use and keeps it under the name as given, so "Helv" and "Helvetica"
// have an entry each. An entry counts as built once its `font` is set.
const FormField::StandardFontEntry& FormField::StandardFont(const Std::String& name) const
{
    StandardFontEntry& entry = m_StandardFonts[name];
    if (!entry.font.IsEmpty())
        return entry;
    const Std::String base = StandardBaseName(name);
    entry.font = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
    entry.font->subtype = ADP::Dictionary_Font::Type1;
    entry.font->baseFont = base;
    // The two symbol fonts have an encoding of their own, so none is named for them.
    if (base != "Symbol" && base != "ZapfDingbats")
        entry.font->encodingName = "WinAnsiEncoding";
    // The font object has to exist before the widths are filled in, as it is what measures them.
    entry.basic = m_Core->Fonts.CacheFont(entry.font);
    // The widths the text was laid out with, so that every reader places
    // the glyphs where the appearance does, whichever font stands in.
    std::vector<double> widths;
    // Codes 32 to 255 give 224 widths, in step with firstChar and lastChar below. They are in
    // thousandths of the text size: a glyph half as wide as the size is stored as 500.
    for (unsigned c = 32; c < 256; ++c)
        widths.push_back(std::round(entry.basic->GetWidth(Std::String(1, static_cast<char>(c))) * 1000));
    entry.font->firstChar = 32;
    entry.font->lastChar = 255;
    entry.font->widths = widths;
    return entry;
}

// For a field that does not exist yet: m_Field and m_Widget stay empty until AdoptNewField sets
// them.
FormField::FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page)
    : m_Type(type), m_Core(std::move(core)), m_Page(std::move(page))
{
    if (!m_Core || m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// For a field already in the document. Both dictionaries must be indirect objects, and the font,
// size and colour members start from the /DA in force, so that changing one of them later keeps
// the other two.
FormField::FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : m_Type(type), m_Core(std::move(core)), m_Page(std::move(page)), m_Field(std::move(field)),
      m_Widget(std::move(widget))
{
    if (!m_Core || m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!m_Field.IsIndirect() || !m_Widget.IsIndirect())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    // A field without any /DA, or one that does not parse, keeps black text
    // of automatic size.
    Std::String da;
    try {
        da = GetDAStringValue();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return;
    }
    DAParser parser(da);
    if (parser.Parse()) {
        m_FontName = parser.GetFontName();
        m_TextSize = parser.GetFontSize();
        m_TextColor = Color{Clamp01(parser.GetRed()), Clamp01(parser.GetGreen()), Clamp01(parser.GetBlue())};
    }
}

// --- Default appearance ------------------------------------------------------------------

struct FormField::DAParser::Impl {
    // The state behind a parser. The values start as no font, size 0 and black, and keep that
    // where the text has no operator for them.
    Std::String fontName;
    float fontSize = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    Std::String text;

    // Collects operands until an operator arrives, then checks and uses them. A wrong number or
    // kind of operands ends with false, and values read up to then stay set, which is why callers
    // read the getters only after true. Where an operator occurs twice, the later one wins.
    bool Parse()
    {
        DATokenizer tokens(text);
        std::vector<DAToken> stack;
        for (DAToken t = tokens.Next(); t.kind != DAToken::End; t = tokens.Next()) {
            if (t.kind != DAToken::Operator) {
                stack.push_back(t);
                continue;
            }
            if (t.text == "Tf") {
                if (stack.size() != 2 || stack[1].kind != DAToken::Number || stack[0].kind != DAToken::Name)
                    return false;
                fontSize = ToFloat(stack[1].text);
                // Drops the slash: "/Helv" is stored as "Helv".
                fontName = stack[0].text.substr(1);
            } else if (t.text == "g") {
                if (stack.size() != 1 || stack[0].kind != DAToken::Number)
                    return false;
                red = green = blue = ToFloat(stack[0].text);
            } else if (t.text == "rg") {
                if (stack.size() != 3)
                    return false;
                float* targets[] = {&red, &green, &blue};
                // For "0.2 0.4 0.6 rg" index 0 fills red, 1 green and 2 blue.
                for (int i = 2; i >= 0; --i) {
                    if (stack[static_cast<std::size_t>(i)].kind != DAToken::Number)
                        return false;
                    *targets[i] = ToFloat(stack[static_cast<std::size_t>(i)].text);
                }
            }
            // Other operators merely use up their operands; a CMYK colour set with "k" therefore
            // leaves red, green and blue as they were.
            stack.clear();
        }
        return true;
    }
};

// The state is held by a shared pointer, so copies of a parser share one text and one set of
// results.
FormField::DAParser::DAParser(const std::string& text) : m_Impl(std::make_shared<Impl>())
{
    m_Impl->text = text;
}

bool FormField::DAParser::Parse()
{
    return m_Impl->Parse();
}

Std::String FormField::DAParser::GetFontName() const
{
    return m_Impl->fontName;
}

float FormField::DAParser::GetFontSize() const
{
    return m_Impl->fontSize;
}

float FormField::DAParser::GetRed() const
{
    return m_Impl->red;
}

float FormField::DAParser::GetGreen() const
{
    return m_Impl->green;
}

float FormField::DAParser::GetBlue() const
{
    return m_Impl->blue;
}

// The nearest /DA wins: the field's own, then its parents', and last the one of the interactive
// form. Without any of them the call fails with ERR_OBJECT_NOT_FOUND, which several callers take
// as "use the defaults".
Std::String FormField::GetDAStringValue() const
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const FieldPtr found = FirstUp(m_Field, [](const Field& f) { return !f.m_DA.IsEmpty(); });
    if (!found.IsEmpty())
        return found->m_DA->Value;
    const ADP::Dictionary_InteractiveFormPtr form =
        m_Core->Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : m_Core->Catalog->m_AcroForm;
    if (form.IsEmpty() || form->m_DA.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return form->m_DA->Value;
}

// Gives the field a /DA of its own and leaves an existing one alone. The text is copied from the
// nearest parent that has one; failing that, it is F1 in automatic size and black, without a look
// at the form's entry.
void FormField::SetDA()
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (!m_Field->m_DA.IsEmpty())
        return;
    const FieldPtr found = FirstUp(m_Field, [](const Field& f) { return !f.m_DA.IsEmpty(); });
    const Std::String text = found.IsEmpty() ? Std::String("/F1 0 Tf 0 g") : found->m_DA->Value;
    m_Field.MarkModified();
    m_Field->m_DA = ADP::StringPtr(new ADP::String(text));
}

// Writes the font, size and colour members into the field's own /DA. With size 10 and red, "0 g
// /Helv 12 Tf 2 Tr" becomes "1 0 0 rg /Helv 10 Tf 2 Tr" when the font name is "Helv". The source
// may be a parent's or the form's text, but the result is stored in this field, so other fields
// keep theirs.
void FormField::RegenerateDA()
{
    ADP::Memory::AutoLockPtr pin(m_Widget.IsEmpty() ? m_Field : m_Widget);
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // The name is held without its slash; an empty one is written as F1.
    const Std::String font =
        "/" + (m_FontName.empty() ? Std::String("F1") : m_FontName) + " " + NumberText(m_TextSize) + " Tf";
    const Std::String color =
        NumberText(m_TextColor.red) + " " + NumberText(m_TextColor.green) + " " + NumberText(m_TextColor.blue) + " rg";
    // The old string's other operators stay, in order, with their operands;
    // the font and the colour take the places of the first of theirs.
    std::vector<Std::String> parts;
    bool fontPlaced = false, colorPlaced = false;
    Std::String old;
    try {
        old = GetDAStringValue();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // A /DA that does not read has no operators to keep: the new one holds
        // the font and the colour alone.
    }
    for (const DAOperation& op : Operations(old)) {
        // Later repeats are dropped; otherwise an old font further on would override the new one.
        if (op.op == "Tf") {
            if (!fontPlaced)
                parts.push_back(font);
            fontPlaced = true;
            continue;
        }
        // The three fill colour operators share one place and are replaced by "rg", whichever
        // colour space the old text used.
        if (op.op == "g" || op.op == "rg" || op.op == "k") {
            if (!colorPlaced)
                parts.push_back(color);
            colorPlaced = true;
            continue;
        }
        Std::String kept;
        for (const Std::String& operand : op.operands)
            kept += operand + " ";
        parts.push_back(kept + op.op);
    }
    // Reached with nothing placed when the old text is missing or empty: the result is then the
    // font followed by the colour.
    if (!fontPlaced)
        parts.push_back(font);
    if (!colorPlaced)
        parts.push_back(color);
    Std::String text;
    for (const Std::String& part : parts)
        text += (text.empty() ? "" : " ") + part;
    m_Field.MarkModified();
    m_Field->m_DA = ADP::StringPtr(new ADP::String(text));
}

// The /DA is rewritten first, because the appearance code takes the font from there and not from
// m_FontName.
void FormField::SetFontName(const Std::String& name)
{
    m_FontName = name;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

// Fails with ERR_OBJECT_NOT_FOUND when no /DA is in force and with ERR_UNKNOWN when it does not
// parse. A /DA without "Tf" parses and gives an empty name, which callers replace by F1.
Std::String FormField::GetFontName() const
{
    DAParser parser(GetDAStringValue());
    if (!parser.Parse())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    return parser.GetFontName();
}

void FormField::SetTextSize(float size)
{
    // A negative size, or one that is not a number, becomes 0, the automatic size.
    m_TextSize = size > 0 ? size : 0.f;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

namespace {

// The field's /DA; empty for a field without any (its buttons are drawn
// all the same: black, of automatic size), other failures pass.
Std::String DAOrNone(const std::function<Std::String()>& read)
{
    try {
        return read();
    } catch (const Error& error) {
        if (error.Code() != ERR_OBJECT_NOT_FOUND)
            throw;
        return Std::String();
    }
}

} // namespace

// The text in force comes before the member, which serves only when there is no /DA or it does not
// parse. A /DA such as "0 g", which sets no font, gives 0.
float FormField::GetTextSize() const
{
    const Std::String da = DAOrNone([&] { return GetDAStringValue(); });
    if (da.empty())
        return m_TextSize;
    DAParser parser(da);
    return parser.Parse() ? parser.GetFontSize() : m_TextSize;
}

void FormField::SetTextColor(const Color& color)
{
    m_TextColor = color;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

// Follows the same order as GetTextSize. A /DA whose colour is set by an operator the parser does
// not use gives black.
FormField::Color FormField::GetTextColor() const
{
    const Std::String da = DAOrNone([&] { return GetDAStringValue(); });
    if (da.empty())
        return m_TextColor;
    DAParser parser(da);
    if (!parser.Parse())
        return m_TextColor;
    return Color{Clamp01(parser.GetRed()), Clamp01(parser.GetGreen()), Clamp01(parser.GetBlue())};
}

// Looks for the font that measures and draws the text: the entry of the form's default resources
// under the /DA name, else a standard font for that name, else the fallback. An "F1" defined by
// the document itself is therefore preferred to the library's.
Helpers::BasicFont::Ptr FormField::GetBasicFont() const
{
    Validate();
    // A /DA that does not parse names no font: the text is set in Helvetica.
    Std::String name;
    try {
        name = GetFontName();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // The name stays empty: F1, below.
    }
    if (name.empty())
        name = "F1";
    const ADP::Dictionary_InteractiveFormPtr form =
        m_Core->Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : m_Core->Catalog->m_AcroForm;
    const ADP::Dictionary_ResourcePtr resources = form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : form->m_DR;
    const auto find = [&](const Std::String& key) {
        // A form without default resources is treated like one that lacks the key.
        if (resources.IsEmpty())
            return ADP::Dictionary_FontPtr();
        const auto& fonts = resources->m_Font.Entries;
        const auto it = fonts.find(key);
        return it == fonts.end() ? ADP::Dictionary_FontPtr() : ADP::Dictionary_FontPtr(it->second);
    };
    ADP::Dictionary_FontPtr font = find(name);
    // A /DA font the default resources lack is the standard font of that
    // name (AppearanceFontName, WithAppearanceFont), as other readers take
    // it; "F1", the library's own name, is Helvetica.
    if (font.IsEmpty() && name != "F1")
        return StandardFont(name).basic;
    if (font.IsEmpty())
        font = FallbackFont();
    return m_Core->Fonts.CacheFont(font);
}

ADP::Dictionary_FontPtr FormField::FallbackFont() const
{
    // Built once and kept, so repeated calls hand out the same dictionary and the font cache is
    // asked about one object, not a new one each time.
    if (m_FallbackFont.IsEmpty()) {
        m_FallbackFont = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
        m_FallbackFont->subtype = ADP::Dictionary_Font::Type1;
        m_FallbackFont->baseFont = "Helvetica";
        m_FallbackFont->encodingName = "WinAnsiEncoding";
    }
    return m_FallbackFont;
}

// Returns its argument unchanged when it lacks nothing. For a /DA naming "Helv" and a document
// without default resources, both `standard` and `f1` are true, and the copy receives "F1" and
// "Helv".
ADP::Dictionary_ResourcePtr FormField::WithAppearanceFont(ADP::Dictionary_ResourcePtr resources) const
{
    // Contents built here name the /DA font, which a form's /DR may lack
    // (the standard font of that name then), or "F1" for a /DA without a
    // font; a form without them shows its text all the same through a copy
    // of the resources (the document is left as it is).
    Std::String name;
    try {
        name = GetFontName();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
    }
    const ADP::Dictionary_ResourcePtr form = FormResources();
    // A font that the form's resources do define is not replaced here, even when `resources` lacks
    // it.
    const bool standard = !name.empty() && name != "F1" && (form.IsEmpty() || !form->m_Font.Entries.count(name)) &&
                          (resources.IsEmpty() || !resources->m_Font.Entries.count(name));
    const bool f1 = resources.IsEmpty() || !resources->m_Font.Entries.count("F1");
    if (!standard && !f1)
        return resources;
    // New entries go into the copy, so the dictionary passed in, which may be the document's own,
    // is not altered.
    resources = ADP::Dictionary_ResourcePtr(
        resources.IsEmpty() ? new ADP::Dictionary_Resource() : new ADP::Dictionary_Resource(*resources.operator->()));
    if (f1)
        resources->m_Font.Entries["F1"] = FallbackFont();
    if (standard)
        resources->m_Font.Entries[name] = StandardFont(name).font;
    return resources;
}

// The base answer: nothing was generated, and both arguments are left as they came.
bool FormField::GenerateNormalAppearance(Std::String&, ADP::Dictionary_ResourcePtr&) const
{
    return false;
}

bool FormField::IsShownByOptionalContent(bool printing) const
{
    // "OC" is an entry of the widget annotation, which is the field's own
    // dictionary when the two are merged.
    const FieldPtr& widget = m_Widget.IsEmpty() ? m_Field : m_Widget;
    // Whatever cannot be decided counts as shown, here and in the handler below: a field is hidden
    // only on a clear answer from the optional content.
    if (widget.IsEmpty() || !m_Core)
        return true;
    try {
        Rendering::OptionalContent shown(*m_Core, printing ? Rendering::OptionalContent::Usage::Print
                                                           : Rendering::OptionalContent::Usage::View);
        ADP::Memory::AutoLockPtr pin(widget);
        return shown.Shows(widget->m_OCGroup, widget->m_OCMembership);
    } catch (...) {
        return true;
    }
}

void FormField::RenderCommon(Std::String& content, ADP::Dictionary_ResourcePtr resources, Rendering::PixArray pixels,
                             double x1, double x2, double y1, double y2, std::int32_t rotation,
                             Rendering::RenderingOptions& options) const
{
    // Completes the resources before the renderer sees them, so that contents naming F1 or the /DA
    // font find it.
    resources = WithAppearanceFont(resources);
    ADP::Content::Operators operators(m_Core->TypedDocument.GetFormat().version, COS::Compression(), false);
    // A widget of optional content that the document hides (on the screen,
    // or on paper for a render for print) draws nothing.
    if (IsShownByOptionalContent(options.PrintUsage))
        operators.Load(std::make_shared<IO::StringBuffer>(content));
    // The renderer runs even when nothing was loaded; a hidden widget is an empty drawing, not an
    // error.
    Rendering::Renderer renderer(m_Core, resources, operators, options);
    renderer.Render(pixels, x1, x2, y1, y2, x1, x2, y1, y2, rotation, BA_NONE,
                    static_cast<Rendering::Monitor*>(nullptr), 1000);
}

// --- Appearance states -------------------------------------------------------------------

namespace {

using States = ADP::AppearanceStates;
using Appearances = ADP::Dictionary_Appearance;

// Yields a pointer to member, so one piece of code can serve the normal, rollover and down
// entries. It pairs with StreamEntry: an appearance is either one stream or a dictionary of named
// states, and code that sets one of the two clears the other.
States::Ptr Appearances::*StatesEntry(FormField::Appearance appearance)
{
    switch (appearance) {
    case FormField::AppearanceNormal:
        return &Appearances::m_NStates;
    case FormField::AppearanceRollover:
        return &Appearances::m_RStates;
    case FormField::AppearanceDown:
        return &Appearances::m_DStates;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(appearance));
    }
}

ADP::Stream_XObject_FormPtr Appearances::*StreamEntry(FormField::Appearance appearance)
{
    switch (appearance) {
    case FormField::AppearanceNormal:
        return &Appearances::m_N;
    case FormField::AppearanceRollover:
        return &Appearances::m_R;
    case FormField::AppearanceDown:
        return &Appearances::m_D;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(appearance));
    }
}

// Write access to whatever holds the /AP's entries.
void TouchAppearances(FieldPtr widget, ADP::Dictionary_AppearancePtr& ap)
{
    // A dictionary held directly is part of the widget's object, so the widget has to be marked in
    // its place.
    if (ap.IsIndirect())
        ap.MarkModified();
    else
        widget.MarkModified();
}

} // namespace

// True as soon as the widget has an /AP, whatever that contains.
bool FormField::UsesDefaultAppearance() const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return !m_Widget->m_AP.IsEmpty();
}

// Gives the state names in sorted order, independent of how the entries are kept. The list is
// empty when the widget has no /AP, no page entry or no states for this appearance; a single
// stream has no name to list.
std::vector<Std::String> FormField::EnumerateAppearanceObjects(Appearance appearance) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    std::vector<Std::String> names;
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_P.IsEmpty())
        return names;
    const States::Ptr states = (*m_Widget->m_AP.operator->()).*StatesEntry(appearance);
    if (states.IsEmpty())
        return names;
    for (const auto& entry : states->Entries)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

// Returns an empty pointer, not an error, when the widget, the appearance or the state has nothing
// to edit. Missing dictionaries are still an error.
ContentEditor::Ptr FormField::GetAppearanceManipulationObject(Std::String name, Appearance appearance) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_P.IsEmpty())
        return ContentEditor::Ptr();
    const States::Ptr states = (*m_Widget->m_AP.operator->()).*StatesEntry(appearance);
    if (states.IsEmpty())
        return ContentEditor::Ptr();
    const auto at = states->Entries.find(name);
    if (at == states->Entries.end() || at->second.IsEmpty())
        return ContentEditor::Ptr();
    return std::make_shared<ContentEditor>(m_Core, m_Core->GetContent(at->second));
}

ContentEditor::Ptr FormField::AddAppearanceManipulationObject(Std::String name, Appearance appearance)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_P.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // The widget is marked before it receives the new dictionary; TouchAppearances below then
    // marks whichever object holds the entries.
    if (m_Widget->m_AP.IsEmpty()) {
        m_Widget.MarkModified();
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr(new Appearances());
    }
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    ADP::Memory::AutoLockPtr pinAP(ap);
    TouchAppearances(m_Widget, ap);
    States::Ptr& states = (*ap.operator->()).*StatesEntry(appearance);
    if (states.IsEmpty()) {
        // A new state dictionary takes the place of the single stream, which is cleared because an
        // appearance has one form or the other.
        states = States::Ptr(new States());
        (*ap.operator->()).*StreamEntry(appearance) = ADP::Stream_XObject_FormPtr();
    } else if (states.IsIndirect()) {
        states.MarkModified();
    }
    return GetAppearanceManipulationObject(std::move(name), appearance);
}

// Removes one state and then tidies upwards: a state dictionary left without entries goes, and
// after it an /AP left without appearances. A name that does not exist still reaches the tidying.
void FormField::DeleteAppearanceManipulationObject(Std::String name, Appearance appearance)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_P.IsEmpty())
        return;
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    ADP::Memory::AutoLockPtr pinAP(ap);
    Appearances& entries = *ap.operator->();
    // Objects leave the document only where they are this widget's alone:
    // other producers share streams (one "Off" look for many boxes, one
    // stream under /N and /D) and appearance dictionaries among widgets.
    const bool own = IsMadeWithDOD();
    const auto drop = [&](const ADP::Memory::SwapablePtrBase& object) {
        // Objects held directly disappear with their holder, so only indirect ones are deleted
        // from the document.
        if (!own || !object.IsIndirect())
            return;
        try {
            m_Core->TypedDocument.DeleteObject(object);
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // already gone with another entry that held it
        }
    };
    States::Ptr states = entries.*StatesEntry(appearance);
    if (!states.IsEmpty()) {
        ADP::Memory::AutoLockPtr pinStates(states);
        const auto at = states->Entries.find(name);
        if (at != states->Entries.end()) {
            // The stream is dropped while the entry still exists, as `at` is the handle to it; the
            // erase follows.
            if (!at->second.IsEmpty())
                drop(at->second);
            if (states.IsIndirect())
                states.MarkModified();
            else
                TouchAppearances(m_Widget, ap);
            states->Entries.erase(at);
        }
    }
    // Looks at the three appearances and not just the one asked for, so an empty state dictionary
    // left by earlier changes goes as well.
    for (Appearance which : {AppearanceNormal, AppearanceDown, AppearanceRollover}) {
        States::Ptr& held = entries.*StatesEntry(which);
        if (held.IsEmpty() || !held->Entries.empty())
            continue;
        // The object is deleted through the handle before the handle is cleared.
        drop(held);
        TouchAppearances(m_Widget, ap);
        held = States::Ptr();
    }
    // The six entries are the two forms of each of the three appearances; a single one still in
    // use keeps the dictionary.
    const bool empty = entries.m_N.IsEmpty() && entries.m_NStates.IsEmpty() && entries.m_R.IsEmpty() &&
                       entries.m_RStates.IsEmpty() && entries.m_D.IsEmpty() && entries.m_DStates.IsEmpty();
    if (!empty)
        return;
    m_Widget.MarkModified();
    drop(ap);
    m_Widget->m_AP = ADP::Dictionary_AppearancePtr();
}

// Switches the widget to another look and has it drawn again. The old /AP is discarded with its
// streams, and just the names of the normal states carry over: states "Off" and "Yes" come back as
// two new, empty streams under these names, for AllocateAP and RegenerateAP to work on.
void FormField::SetTemplate(Field::CorvAPTemplate value)
{
    Validate();
    if (value < Field::AP_TEMPLATE_NOT_SET || value > Field::AP_TEMPLATE_DARK_GRAY)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(value));
    ADP::Memory::AutoLockPtr pin(m_Widget);
    // The state names of /N say which state is "on": they outlive the
    // streams, which are drawn anew.
    std::vector<Std::String> names;
    // Must run before /AP is replaced, as the names are not kept anywhere else here.
    if (!m_Widget->m_AP.IsEmpty() && !m_Widget->m_AP->m_NStates.IsEmpty())
        for (const auto& entry : m_Widget->m_AP->m_NStates->Entries)
            names.push_back(entry.first);
    m_Widget.MarkModified();
    m_Widget->m_CorvAPTemplate = value;
    m_Widget->m_AP = ADP::Dictionary_AppearancePtr();
    if (!names.empty()) {
        ADP::Dictionary_AppearancePtr ap(new Appearances());
        ap->m_NStates = States::Ptr(new States());
        for (const Std::String& name : names) {
            ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
            m_Core->TypedDocument.AddNewObject(form);
            ap->m_NStates->Entries[name] = form;
        }
        m_Widget->m_AP = ap;
    }
    AllocateAP();
    RegenerateAP();
}

void FormField::SetAppearanceTemplate(AppearanceTemplate value)
{
    // Values other than the three grays change nothing and raise no error.
    if (value == TemplateGray || value == TemplateLightGray || value == TemplateDarkGray)
        SetTemplate(static_cast<Field::CorvAPTemplate>(value));
}

// Tries the single stream of the asked appearance, then its stream for the state in /AS, then the
// same two for the normal appearance. A box in state "Yes" without a down look is thus drawn with
// its normal "Yes" stream. If nothing is found, the empty stream is passed on and draws nothing.
void FormField::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                       std::int32_t rotation, Rendering::RenderingOptions options) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    Std::String state;
    if (!m_Widget->m_AS.IsEmpty())
        state = m_Widget->m_AS->Value;
    ADP::Stream_XObject_FormPtr stream = StoredAppearance(appearance, Std::String());
    if (stream.IsEmpty())
        stream = StoredAppearance(appearance, state);
    if (stream.IsEmpty() && appearance != AppearanceNormal) {
        stream = StoredAppearance(AppearanceNormal, Std::String());
        if (stream.IsEmpty())
            stream = StoredAppearance(AppearanceNormal, state);
    }
    RenderCommon(stream, pixels, x1, x2, y1, y2, rotation, options);
}

// --- Generated and stored appearance streams -----------------------------------------------

Std::String FormField::Fixed3(double value)
{
    // Values that would round to zero are set to 0 first, so -0.0004 is written "0.000" and not
    // "-0.000".
    if (!std::isfinite(value) || std::fabs(value) < 0.0005)
        value = 0;
    char buffer[64];
    // Independent of the locale: the decimal sign is a point. 1.23456 gives "1.235"; a number too
    // long for the buffer gives an empty text.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return Std::String(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

// Puts the corners in order, as a /Rect may name any two opposite ones: 100 50 20 10 becomes 20 10
// 100 50. GetCoordinates, by contrast, returns them as stored.
RectangleDoubles FormField::WidgetBox() const
{
    if (m_Widget.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const ADP::RectanglePtr rect = m_Widget->m_Rect;
    const double x1 = rect->LowerLeftX.GetAsDouble(), y1 = rect->LowerLeftY.GetAsDouble();
    const double x2 = rect->UpperRightX.GetAsDouble(), y2 = rect->UpperRightY.GetAsDouble();
    return RectangleDoubles{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The number of components chooses the colour space: none gives no operator, one gray, three RGB,
// four CMYK. {1, 0, 0} with `stroke` gives "1 0 0 RG" and a line end. Other counts fail with
// ERR_UNKNOWN and the count.
Std::String FormField::MKColorOperator(const std::vector<double>& c, bool stroke)
{
    switch (c.size()) {
    case 0:
        return Std::String();
    case 1:
        return NumberText(c[0]) + (stroke ? " G\n" : " g\n");
    case 3:
        return NumberText(c[0]) + " " + NumberText(c[1]) + " " + NumberText(c[2]) + (stroke ? " RG\n" : " rg\n");
    case 4:
        return NumberText(c[0]) + " " + NumberText(c[1]) + " " + NumberText(c[2]) + " " + NumberText(c[3]) +
               (stroke ? " K\n" : " k\n");
    default:
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(c.size()));
    }
}

// Recovers the background colour from the single normal stream: the fill colour in force when a
// rectangle of at least nine tenths of both W and H is filled. For 100 by 20, "0.8 g 0 0 100 20 re
// f" passes with 100 >= 90 and 20 >= 18 and gives "0.8 g" and a line end. Nothing found, or a
// stream that cannot be read, gives an empty text.
Std::String FormField::StoredBackground(double W, double H) const
{
    ADP::Stream_XObject_FormPtr stream;
    Std::String data;
    try {
        stream = StoredAppearance(AppearanceNormal, Std::String());
        if (stream.IsEmpty())
            return Std::String();
        ADP::Memory::AutoLockPtr pin(stream);
        data = stream->Data;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return Std::String();
    }
    Std::String colour;
    std::vector<double> rect;
    for (const DAOperation& op : Operations(data)) {
        // A background lies beneath the content, so the search ends at the first text or drawn
        // object.
        if (op.op == "BT" || op.op == "Do" || op.op == "Tj")
            break;
        if ((op.op == "g" && op.operands.size() == 1) || (op.op == "rg" && op.operands.size() == 3) ||
            (op.op == "k" && op.operands.size() == 4)) {
            // Each new colour replaces the last one, just as it does when the stream is drawn.
            colour.clear();
            for (const Std::String& operand : op.operands)
                colour += operand + " ";
            colour += op.op + "\n";
        } else if (op.op == "re" && op.operands.size() == 4) {
            rect.clear();
            // A rectangle may be given with a negative width or height; its extent is what counts
            // here.
            for (const Std::String& operand : op.operands)
                rect.push_back(std::fabs(ToFloat(operand)));
        } else if ((op.op == "f" || op.op == "F" || op.op == "f*") && !colour.empty() && rect.size() == 4 &&
                   rect[2] >= 0.9 * W && rect[3] >= 0.9 * H) {
            return colour;
        }
    }
    return Std::String();
}

// The name to write into generated contents. F1 stands in for a missing name because
// WithAppearanceFont makes sure that F1 can be found.
Std::String FormField::AppearanceFontName() const
{
    Std::String name;
    try {
        name = GetFontName();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // The name stays empty: the appearance uses F1.
    }
    return name.empty() ? Std::String("F1") : name;
}

// An empty `state` asks for the single stream, any other for the entry of that name among the
// states. What is missing gives an empty pointer, so callers can try one place after another.
ADP::Stream_XObject_FormPtr FormField::StoredAppearance(Appearance appearance, const Std::String& state) const
{
    if (m_Widget.IsEmpty() || m_Widget->m_AP.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    const Appearances& entries = *m_Widget->m_AP.operator->();
    if (state.empty())
        return entries.*StreamEntry(appearance);
    const States::Ptr states = entries.*StatesEntry(appearance);
    if (states.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    const auto at = states->Entries.find(state);
    return at == states->Entries.end() ? ADP::Stream_XObject_FormPtr() : at->second;
}

// Stores drawn contents as the widget's appearance and returns the stream. It works downwards,
// from /AP to the states to the stream, and at each level uses what exists only if it belongs to
// this widget; otherwise a copy or a new object takes its place, so other widgets that share the
// old one keep their look.
ADP::Stream_XObject_FormPtr FormField::StoreGeneratedAppearance(Appearance appearance, const Std::String& state,
                                                                const Std::String& content, double width, double height)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    StreamEntry(appearance); // an appearance other than the three fails before anything changes
    // Generated contents name "F1" or "ZaDb" of the form's resources where
    // the document's own fonts fail them.
    const ADP::Dictionary_ResourcePtr dr = FormResources();
    if (dr.IsEmpty() || !dr->m_Font.Entries.count("F1") || !dr->m_Font.Entries.count("ZaDb")) {
        // The appearance is drawn here, so readers need not build it: the
        // form's NeedAppearances stays as it was (readers that rebuild would
        // also redraw the buttons' own on and off looks their own way).
        const ADP::Dictionary_InteractiveFormPtr before =
            m_Core->Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : m_Core->Catalog->m_AcroForm;
        // Remembered before InitAcroForm runs and put back after it; a document without a form
        // counts as not asking.
        const bool asked = !before.IsEmpty() && before->m_NeedAppearances;
        m_Core->InitAcroForm();
        m_Core->Catalog->m_AcroForm->m_NeedAppearances = asked;
    }
    ADP::Memory::AutoLockPtr pin(m_Widget);
    // Widgets of other producers often share streams (one blank look for
    // every empty field) and appearance dictionaries: what is written for
    // one widget goes into objects of its own.
    const bool own = IsMadeWithDOD();
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    // An /AP held directly lies inside this widget and can be used as it is; an indirect one may
    // be shared and is copied unless the widget is the library's own.
    if (ap.IsEmpty() || (!own && ap.IsIndirect())) {
        // The copy still refers to the same streams; ownStream below decides whether they may be
        // overwritten.
        ADP::Dictionary_AppearancePtr fresh(ap.IsEmpty() ? new Appearances() : new Appearances(*ap.operator->()));
        m_Widget.MarkModified();
        m_Widget->m_AP = fresh;
        ap = fresh;
    }
    ADP::Memory::AutoLockPtr pinAP(ap);
    Appearances& entries = *ap.operator->();
    ADP::Stream_XObject_FormPtr stream;
    const auto newStream = [&]() {
        ADP::Stream_XObject_FormPtr made(new ADP::Stream_XObject_Form());
        m_Core->TypedDocument.AddNewObject(made);
        // Noted after AddNewObject, which is what gives the stream the object number that is
        // recorded.
        m_Core->OwnAppearanceForms.insert({m_Widget.GetObjNum(), made.GetObjNum()});
        return made;
    };
    // A stream made for this widget before is its own.
    const auto ownStream = [&](const ADP::Stream_XObject_FormPtr& s) {
        // Through this record a second drawing of a foreign widget reuses the stream made by the
        // first, instead of adding another object each time.
        return own || m_Core->OwnAppearanceForms.count({m_Widget.GetObjNum(), s.GetObjNum()}) != 0;
    };
    if (state.empty()) {
        stream = entries.*StreamEntry(appearance);
        if (stream.IsEmpty() || !ownStream(stream)) {
            stream = newStream();
            TouchAppearances(m_Widget, ap);
            entries.*StreamEntry(appearance) = stream;
            // With a single stream in place, states of the same appearance must go; the branch for
            // states clears the stream in the same way.
            entries.*StatesEntry(appearance) = States::Ptr();
        }
    } else {
        States::Ptr states = entries.*StatesEntry(appearance);
        if (states.IsEmpty() || (!own && states.IsIndirect())) {
            // Copying keeps the widget's other states, which still refer to their old streams.
            States::Ptr fresh(states.IsEmpty() ? new States() : new States(*states.operator->()));
            TouchAppearances(m_Widget, ap);
            entries.*StatesEntry(appearance) = fresh;
            entries.*StreamEntry(appearance) = ADP::Stream_XObject_FormPtr();
            states = fresh;
        }
        ADP::Memory::AutoLockPtr pinStates(states);
        const auto at = states->Entries.find(state);
        // A stream that belongs to others is passed over, and a new one then takes its place under
        // the same state name.
        if (at != states->Entries.end() && !at->second.IsEmpty() && ownStream(at->second))
            stream = at->second;
        if (stream.IsEmpty()) {
            stream = newStream();
            if (states.IsIndirect())
                states.MarkModified();
            else
                TouchAppearances(m_Widget, ap);
            states->Entries[state] = stream;
        }
    }
    ADP::Memory::AutoLockPtr pinStream(stream);
    stream.MarkModified();
    m_Core->WroteFieldAppearances = true;
    stream->Data = content;
    // The contents are drawn with the widget's lower left corner at the origin, so the box starts
    // at 0 0 and not at the position on the page.
    stream->bBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, width, height));
    // The resources are fetched anew, because InitAcroForm above may have given the form ones that
    // `dr` does not show.
    stream->resources = WithFallbackFonts(WithAppearanceFont(FormResources()));
    return stream;
}

void FormField::RenderCommon(ADP::Stream_XObject_FormPtr stream, Rendering::PixArray pixels, double x1, double x2,
                             double y1, double y2, std::int32_t rotation, Rendering::RenderingOptions& options) const
{
    ADP::Dictionary_ResourcePtr form = FormResources();
    // No stream still goes through the renderer, with empty contents.
    if (stream.IsEmpty()) {
        Std::String nothing;
        RenderCommon(nothing, form, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    ADP::Memory::AutoLockPtr pin(stream);
    const RectangleDoubles r = WidgetBox();
    const double W = r.x2 - r.x1, H = r.y2 - r.y1;
    // ISO 32000-1 12.5.5: the form's box, transformed by its /Matrix, is
    // mapped onto the widget rectangle (here placed at the origin).
    const Matrix& m = stream->matrix;
    // Without a /BBox the box is taken to be the widget's size, which leads to a scale of 1 and no
    // shift.
    double bx1 = 0, by1 = 0, bx2 = W, by2 = H;
    if (!stream->bBox.IsEmpty()) {
        const double xs[] = {stream->bBox->LowerLeftX.GetAsDouble(), stream->bBox->UpperRightX.GetAsDouble()};
        const double ys[] = {stream->bBox->LowerLeftY.GetAsDouble(), stream->bBox->UpperRightY.GetAsDouble()};
        bool first = true;
        // All four corners are transformed, as a matrix that turns the form moves its extremes to
        // other corners. A box of 100 by 20 with the matrix 0 1 -1 0 20 0 ends up between 0 and 20
        // in x and between 0 and 100 in y.
        for (double x : xs)
            for (double y : ys) {
                const double tx = m.a * x + m.c * y + m.e, ty = m.b * x + m.d * y + m.f;
                if (first) {
                    bx1 = bx2 = tx, by1 = by2 = ty, first = false;
                } else {
                    bx1 = std::min(bx1, tx), bx2 = std::max(bx2, tx);
                    by1 = std::min(by1, ty), by2 = std::max(by2, ty);
                }
            }
    }
    // A box without width or height keeps the scale 1 instead of dividing by zero.
    const double sx = bx2 > bx1 ? W / (bx2 - bx1) : 1, sy = by2 > by1 ? H / (by2 - by1) : 1;
    // The stream is drawn through a transient resource dictionary that
    // names it; a stream without resources of its own finds the form's.
    ADP::Dictionary_ResourcePtr resources(form.IsEmpty() ? new ADP::Dictionary_Resource()
                                                         : new ADP::Dictionary_Resource(*form.operator->()));
    const auto& xobjects = resources->m_XObject;
    Std::String name = "CorvAP";
    // Counts up until no XObject table has the name: "CorvAP", "CorvAP1", "CorvAP2". An entry of
    // the form's own is thus not hidden.
    for (int i = 0; xobjects.Entries1.count(name) || xobjects.Entries2.count(name) || xobjects.Entries3.count(name);)
        name = "CorvAP" + COS::Object::IntegerText(++i);
    resources->m_XObject.Entries3[name] = stream;
    // Scales and then moves the box's corner to the origin. For a box from 10 to 110 and a width
    // of 200 the scale is 2 and the shift -20, so 10 lands on 0 and 110 on 200. The form's own
    // matrix is not repeated here, as "Do" applies it.
    Std::String content = "q " + NumberText(sx) + " 0 0 " + NumberText(sy) + " " + NumberText(-bx1 * sx) + " " +
                          NumberText(-by1 * sy) + " cm /" + name + " Do Q\n";
    RenderCommon(content, resources, pixels, x1, x2, y1, y2, rotation, options);
}

// Empty both without a form and with a form that has no default resources; callers need not tell
// the two apart.
ADP::Dictionary_ResourcePtr FormField::FormResources() const
{
    const ADP::Dictionary_InteractiveFormPtr form =
        m_Core->Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : m_Core->Catalog->m_AcroForm;
    return form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : ADP::Dictionary_ResourcePtr(form->m_DR);
}

void FormField::InitNewField()
{
    Validate();
    // The form must exist before RegenerateDA: a field without a /DA of its own starts from the
    // form's, and its other operators are kept.
    m_Core->InitAcroForm();
    m_TextSize = 0;
    m_TextColor = Color();
    RegenerateDA();
}

FormField::~FormField() = default;

// Checks that the dictionaries fit together and may correct m_Widget, although it is const. There
// are two valid shapes: one dictionary that is both field and widget, or a field that is no widget
// with a separate widget. Anything else is ERR_INCONSISTENCY.
void FormField::Validate() const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (SameObject(m_Field, m_Widget)) {
        ADP::Memory::AutoLockPtr pin(m_Field);
        // A field given as its own widget but having kids is shown by those; the first one present
        // is taken.
        for (const auto& kid : m_Field->m_Kids)
            if (!kid.IsEmpty()) {
                m_Widget = kid;
                break;
            }
    }
    // Asked again because the loop above may have changed m_Widget.
    if (SameObject(m_Field, m_Widget)) {
        if (!m_Field->m_IsWidget)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        return;
    }
    if (m_Field->m_IsWidget || !m_Widget->m_IsWidget)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// --- Over field dictionaries ---------------------------------------------------------

FormField::Type FormField::GetFieldType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Field::FT type = GetInheritedType(field);
    const std::uint32_t flags = GetInheritedFlags(field);
    switch (type) {
    case Field::FT_BTN:
        // The push button flag is tested first, so it decides when the radio flag is set as well.
        if (flags & Field::FF_PUSHBUTTON)
            return TypePushButton;
        return (flags & Field::FF_RADIO) ? TypeRadioButton : TypeCheckBox;
    case Field::FT_TX:
        return TypeText;
    case Field::FT_CH:
        return (flags & Field::FF_COMBO) ? TypeComboBox : TypeListBox;
    case Field::FT_SIG:
        throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(type));
    }
}

ADP::Dictionary_InteractiveForm_Field::FT FormField::GetInheritedType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return GetContainerForType(field)->m_FT;
}

ADP::Dictionary_InteractiveForm_Field::Ff FormField::GetInheritedFlags(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FieldPtr container = GetContainerForFlags(field);
    // No /Ff on the field or its parents means that no flag is set.
    if (container.IsEmpty())
        return static_cast<Field::Ff>(0);
    return static_cast<Field::Ff>(static_cast<std::uint32_t>(container->m_Ff->Value));
}

FormField::FieldPtr FormField::GetContainerForType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FieldPtr found = FirstUp(field, [](const Field& f) { return f.m_FT != Field::FT_NOT_SET; });
    // Every field needs a type from somewhere, so a missing one is damage; missing flags or a
    // missing value are not.
    if (found.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    return found;
}

FormField::FieldPtr FormField::GetContainerForFlags(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return FirstUp(field, [](const Field& f) { return !f.m_Ff.IsEmpty(); });
}

// Looks only for the forms of value that the field's type uses. A text field with a name as its /V
// is passed over and the search goes on at its parent. The result is empty when no value is found,
// while a field whose type cannot be told fails.
FormField::FieldPtr FormField::GetContainerForValue(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ValueForms forms = FormsOf(GetFieldType(field));
    return FirstUp(field, [&](const Field& f) {
        return (forms.name && !f.m_VName.IsEmpty()) || (forms.text && !f.m_VText.IsEmpty()) ||
               (forms.array && !f.m_VArray.IsEmpty());
    });
}

// Works like GetContainerForValue, on the default value.
FormField::FieldPtr FormField::GetContainerForDefValue(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ValueForms forms = FormsOf(GetFieldType(field));
    return FirstUp(field, [&](const Field& f) {
        return (forms.name && !f.m_DVName.IsEmpty()) || (forms.text && !f.m_DVText.IsEmpty()) ||
               (forms.array && !f.m_DVArray.IsEmpty());
    });
}

// Splits the options into two lists of equal length: a plain text "A" goes into both, a pair "b",
// "Bee" gives "b" as export and "Bee" as display. Malformed items are left out, so a position in
// the lists can be lower than the one in the dictionary.
void FormField::ConvertToStdVector(Field::Opt::Ptr opt, std::vector<Util::U16String>& exports,
                                   std::vector<Util::U16String>& displays)
{
    exports.clear();
    displays.clear();
    if (opt.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(opt);
    for (const Field::Opt::Item& item : *opt.operator->()) {
        if (!item.Value1.IsEmpty()) {
            exports.push_back(item.Value1->Value);
            displays.push_back(item.Value1->Value);
            continue;
        }
        if (item.Value2.IsEmpty())
            continue;
        const auto& pair = *item.Value2.operator->();
        if (pair.size() != 2 || pair[0].IsEmpty() || pair[1].IsEmpty())
            continue;
        exports.push_back(pair[0]->Value);
        displays.push_back(pair[1]->Value);
    }
}

// The way back from ConvertToStdVector. The lists are checked in full before anything is built,
// and no options give an empty pointer, not an empty array.
ADP::Dictionary_InteractiveForm_Field::Opt::Ptr
FormField::ConvertToOptVector(const std::vector<Util::U16String>& exports, const std::vector<Util::U16String>& displays)
{
    if (!displays.empty() && displays.size() != exports.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        // Looks for the value among the earlier ones only: in "a", "b", "a" the third entry is
        // found at the first place and refused.
        if (exports[i].empty() || std::find(exports.begin(), exports.begin() + i, exports[i]) != exports.begin() + i)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    if (exports.empty())
        return Field::Opt::Ptr();
    Field::Opt::Ptr opt(new Field::Opt());
    for (std::size_t i = 0; i < exports.size(); ++i) {
        // A pair is written just where the display text says something new. Exports "a", "b" with
        // displays "a", "Bee" give a plain "a" and a pair for "b".
        if (!displays.empty() && !displays[i].empty() && displays[i] != exports[i]) {
            ADP::Array<ADP::TextStringPtr>::Ptr pair(new ADP::Array<ADP::TextStringPtr>());
            pair->push_back(NewText(exports[i]));
            pair->push_back(NewText(displays[i]));
            opt->push_back(Field::Opt::Item(ADP::TextStringPtr(), pair));
        } else {
            opt->push_back(Field::Opt::Item(NewText(exports[i]), ADP::Array<ADP::TextStringPtr>::Ptr()));
        }
    }
    return opt;
}

// Brings both lists to the same length and fills each missing display text with its export value.
// Displays without exports are an error; duplicates are left to ConvertToOptVector to refuse.
void FormField::NormalizeOptions(std::vector<Util::U16String>& exports, std::vector<Util::U16String>& displays)
{
    if (exports.empty()) {
        if (!displays.empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        return;
    }
    if (displays.empty()) {
        displays = exports;
        return;
    }
    if (displays.size() != exports.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (exports[i].empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (displays[i].empty())
            displays[i] = exports[i];
    }
}

// --- Of this field ---------------------------------------------------------------------

Util::U16String FormField::GetPartialNameInternal() const
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return TextOf(m_Field->m_T);
}

void FormField::SetPartialNameInternal(const Util::U16String& name)
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // The period separates the parts of a full name (see GetNameInternal), so it cannot occur
    // inside one.
    if (name.empty() || name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Field.MarkModified();
    m_Field->m_T = NewText(name);
}

// Builds the full name from the bottom up. "city" under "address" under "form" becomes
// "address.city" and then "form.address.city". Levels without a name, such as a widget that is
// merely a kid, add neither a part nor a period.
Util::U16String FormField::GetNameInternal() const
{
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Util::U16String name;
    bool first = true;
    Field::WalkParents(m_Field, [&](const FieldPtr& f) {
        const Util::U16String part = TextOf(f->m_T);
        if (first) {
            name = part;
            first = false;
        } else if (!part.empty()) {
            name = name.empty() ? part : part + u"." + name;
        }
        return true;
    });
    return name;
}

bool FormField::GetFieldFlagInternal(Field::Ff bit) const
{
    if (!IsFieldFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The inherited flags count, not only those written on this field.
    return (GetInheritedFlags(m_Field) & bit) != 0;
}

// Writes the complete inherited value with one bit changed, because an /Ff on the field hides its
// parent's. With 2 inherited and bit 1 switched on, the field gets 3; writing 1 alone would lose
// the other flag.
void FormField::SetFieldFlagInternal(Field::Ff bit, bool on)
{
    if (!IsFieldFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint32_t flags = GetInheritedFlags(m_Field);
    // A flag that already has the wanted value, even through a parent, causes no write.
    if (((flags & bit) != 0) == on)
        return;
    m_Field.MarkModified();
    m_Field->m_Ff = ADP::IntegerPtr(new ADP::Integer(on ? (flags | bit) : (flags & ~static_cast<std::uint32_t>(bit))));
}

// Widget flags are read from the widget itself; unlike the field's flags they are not inherited.
bool FormField::GetWidgetFlagInternal(Field::F bit) const
{
    Validate();
    if (!IsWidgetFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return (m_Widget->m_F & bit) != 0;
}

void FormField::SetWidgetFlagInternal(Field::F bit, bool on)
{
    Validate();
    if (!IsWidgetFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (((m_Widget->m_F & bit) != 0) == on)
        return;
    m_Widget.MarkModified();
    m_Widget->m_F = on ? (m_Widget->m_F | bit) : (m_Widget->m_F & ~static_cast<std::uint32_t>(bit));
}

// Creates a field that is its own widget, places it on the page and makes it the one this object
// handles. An empty name is accepted here, one with a period is not.
FieldPtr FormField::NewMergedField(Field::FT type, std::uint32_t flags, const Util::U16String& name,
                                   const RectangleDoubles& rect, bool withDown,
                                   const std::function<void(FieldPtr&)>& entries)
{
    if (name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    FieldPtr field = NewFieldDictionary(type, flags, name);
    // The caller's own entries come before the widget's, so what is set below has the last word.
    if (entries)
        entries(field);
    // Has to be set before AdoptNewField, whose validation refuses a merged dictionary that is no
    // widget.
    field->m_IsWidget = 1;
    field->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
    field->m_P = m_Page;
    // Any template value other than "not set" also marks the widget as the library's own for
    // IsMadeWithDOD.
    field->m_CorvAPTemplate = Field::AP_TEMPLATE_GRAY;
    field->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    ADP::Stream_XObject_FormPtr normal(new ADP::Stream_XObject_Form());
    field->m_AP->m_N = normal;
    m_Core->TypedDocument.AddNewObject(normal);
    if (withDown) {
        ADP::Stream_XObject_FormPtr down(new ADP::Stream_XObject_Form());
        field->m_AP->m_D = down;
        m_Core->TypedDocument.AddNewObject(down);
    }
    m_Core->TypedDocument.AddNewObject(field);
    AdoptNewField(field, field);
    return field;
}

// Makes the dictionary only: registering it in the document and attaching it to form and page are
// up to the caller.
FieldPtr FormField::NewFieldDictionary(Field::FT type, std::uint32_t flags, const Util::U16String& name)
{
    FieldPtr field(new Field());
    field->m_FT = type;
    field->m_Ff = ADP::IntegerPtr(new ADP::Integer(flags));
    field->m_T = ADP::TextStringPtr(new ADP::TextString(name));
    return field;
}

// Order matters: the members are set first, as InitNewField validates them, and the field is in
// the form and on the page before its /DA is written.
void FormField::AdoptNewField(FieldPtr field, FieldPtr widget)
{
    m_Field = field;
    m_Widget = widget;
    m_Core->AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
    InitNewField();
}

// Gray levels run from 0, black, to 1, white, so the light template has the highest value.
// `otherwise` is returned for a widget without a template.
double FormField::GrayOfTemplate(Field::CorvAPTemplate value, double otherwise)
{
    switch (value) {
    case Field::AP_TEMPLATE_GRAY:
        return 0.7;
    case Field::AP_TEMPLATE_LIGHT_GRAY:
        return 0.8;
    case Field::AP_TEMPLATE_DARK_GRAY:
        return 0.6;
    default:
        return otherwise;
    }
}

bool FormField::GetFlagBit(const FieldFlagBit& entry) const
{
    // The table entry decides whether the bit is looked up on the widget or among the inherited
    // field flags.
    return entry.widget ? GetWidgetFlagInternal(static_cast<Field::F>(entry.bit))
                        : GetFieldFlagInternal(static_cast<Field::Ff>(entry.bit));
}

void FormField::SetFlagBit(const FieldFlagBit& entry, bool on)
{
    if (entry.widget)
        SetWidgetFlagInternal(static_cast<Field::F>(entry.bit), on);
    else
        SetFieldFlagInternal(static_cast<Field::Ff>(entry.bit), on);
}

Util::U16String FormField::GetPartialName() const
{
    Validate();
    return GetPartialNameInternal();
}

void FormField::SetPartialName(const Util::U16String& name)
{
    Validate();
    SetPartialNameInternal(name);
}

Util::U16String FormField::GetName() const
{
    Validate();
    return GetNameInternal();
}

Util::U16String FormField::GetCaption() const
{
    Validate();
    return TextOf(m_Field->m_TU);
}

void FormField::SetCaption(const Util::U16String& caption)
{
    Validate();
    m_Field.MarkModified();
    m_Field->m_TU = NewText(caption);
}

Util::U16String FormField::GetMappingName() const
{
    Validate();
    return TextOf(m_Field->m_TM);
}

void FormField::SetMappingName(const Util::U16String& name)
{
    Validate();
    m_Field.MarkModified();
    m_Field->m_TM = NewText(name);
}

// Returns the corners as they are stored, without sorting them; a widget without /Rect is
// ERR_PDF_SYNTAX.
RectangleDoubles FormField::GetCoordinates() const
{
    Validate();
    const ADP::RectanglePtr rect = m_Widget->m_Rect;
    if (rect.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return RectangleDoubles{rect->LowerLeftX.GetAsDouble(), rect->LowerLeftY.GetAsDouble(),
                            rect->UpperRightX.GetAsDouble(), rect->UpperRightY.GetAsDouble()};
}

void FormField::SetCoordinates(const RectangleDoubles& rect)
{
    Validate();
    // Written as a negated comparison so that a coordinate that is not a number is refused too.
    if (!(rect.x2 > rect.x1) || !(rect.y2 > rect.y1))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Widget.MarkModified();
    m_Widget->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
    // The library's own widget is drawn anew for its new size; another producer's keeps the
    // appearance it has.
    if (IsMadeWithDOD()) {
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr();
        AllocateAP();
        RegenerateAP();
    }
}

// The template entry serves as the mark of ownership. It decides whether shared-looking objects
// may be overwritten or deleted, and whether a change of size or alignment redraws the widget.
bool FormField::IsMadeWithDOD() const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_Widget->m_CorvAPTemplate != Field::AP_TEMPLATE_NOT_SET;
}

// Takes the nearest /Q from the field upwards, and left when there is none. A value outside 0 to 2
// fails with that value attached.
FormField::TextQuadding FormField::GetTextQuadding() const
{
    Validate();
    const FieldPtr found = FirstUp(m_Field, [](const Field& f) { return !f.m_Q.IsEmpty(); });
    if (found.IsEmpty())
        return QuaddingLeft;
    const long long q = found->m_Q->Value;
    if (q < 0 || q > 2)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, q);
    return static_cast<TextQuadding>(q);
}

// Compares with the inherited value, so a field that already follows its parent gets no entry of
// its own. As the current value is read first, an invalid /Q makes this call fail too.
void FormField::SetTextQuadding(TextQuadding quadding)
{
    Validate();
    if (quadding == GetTextQuadding())
        return;
    const long long value = quadding == QuaddingCentered ? 1 : quadding == QuaddingLeft ? 0 : 2;
    m_Field.MarkModified();
    m_Field->m_Q = ADP::IntegerPtr(new ADP::Integer(value));
    // The library's own widget shows its text where /Q now puts it.
    if (IsMadeWithDOD()) {
        AllocateAP();
        RegenerateAP();
    }
}

ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate FormField::GetTemplate() const
{
    Validate();
    return m_Widget->m_CorvAPTemplate;
}

FormField::AppearanceTemplate FormField::GetAppearanceTemplate() const
{
    const Field::CorvAPTemplate t = GetTemplate();
    // Only 1 to 3 have a named counterpart; "not set" and other values count as custom.
    return t >= 1 && t <= 3 ? static_cast<AppearanceTemplate>(t) : TemplateCustom;
}

// Handles with anything missing are unequal, even to themselves. The widget decides; two handles
// that agree on it but not on page or field contradict each other, which is an error and not
// "unequal".
bool FormField::operator==(const FormField& other) const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty() || other.m_Page.IsEmpty() ||
        other.m_Field.IsEmpty() || other.m_Widget.IsEmpty())
        return false;
    if (!SameObject(m_Widget, other.m_Widget))
        return false;
    if (SameObject(m_Page, other.m_Page) && SameObject(m_Field, other.m_Field))
        return true;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// Marks the object that really changes: the annotation array when it is indirect, else the page
// that holds it. The mark comes before the widget is appended.
void FormField::AddWidgetToAnnots(FieldPtr widget)
{
    ADP::Memory::AutoLockPtr pin(m_Page);
    if (m_Page->m_Annots.IsEmpty()) {
        m_Page.MarkModified();
        m_Page->m_Annots = ADP::Dictionary_Page::Annotations::Ptr(new ADP::Dictionary_Page::Annotations());
    } else if (m_Page->m_Annots.IsIndirect()) {
        m_Page->m_Annots.MarkModified();
    } else {
        m_Page.MarkModified();
    }
    m_Page->m_Annots->push_back(ADP::Dictionary_Page::Annotations::Item(widget, ADP::Dictionary_AnnotationPtr()));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
