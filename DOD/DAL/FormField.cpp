#include "DOD/DAL/FormField.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = FormField::FieldPtr;

bool Same(const ADP::Memory::RefPtr& a, const ADP::Memory::RefPtr& b)
{
    return !a.IsEmpty() && a.GetRef() == b.GetRef();
}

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

bool IsFieldFlag(std::uint32_t bit)
{
    if (bit == 1 || bit == 2 || bit == 4)
        return true;
    return bit >= 0x1000 && bit <= 0x4000000 && (bit & (bit - 1)) == 0;
}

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
    enum Kind { Name, Number, Operator, End } kind = End;
    Std::String text;
};

// The tokens of a /DA text: PDF numbers (sign, leading point), names and
// operators; a word runs to the next white space.
class DATokenizer {
public:
    explicit DATokenizer(const Std::String& text) : m_text(text) {}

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
    return std::isfinite(value) ? static_cast<float>(value) : 0.f;
}

// One operator of a /DA with its operands, as written.
struct DAOperation {
    std::vector<Std::String> operands;
    Std::String op;
};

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
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return COS::Object::IntegerText(static_cast<long long>(value));
    return COS::Object::RealText(value);
}

float Clamp01(float v)
{
    return v < 0 ? 0.f : v > 1 ? 1.f : v;
}

} // namespace

FormField::FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page)
    : m_Type(type), m_Core(std::move(core)), m_Page(std::move(page))
{
    if (!m_Core || m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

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
    } catch (const Error&) {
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
    Std::String fontName;
    float fontSize = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    Std::String text;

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
                fontName = stack[0].text.substr(1);
            } else if (t.text == "g") {
                if (stack.size() != 1 || stack[0].kind != DAToken::Number)
                    return false;
                red = green = blue = ToFloat(stack[0].text);
            } else if (t.text == "rg") {
                if (stack.size() != 3)
                    return false;
                float* targets[] = {&red, &green, &blue};
                for (int i = 2; i >= 0; --i) {
                    if (stack[static_cast<std::size_t>(i)].kind != DAToken::Number)
                        return false;
                    *targets[i] = ToFloat(stack[static_cast<std::size_t>(i)].text);
                }
            }
            stack.clear();
        }
        return true;
    }
};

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

void FormField::RegenerateDA()
{
    ADP::Memory::AutoLockPtr pin(m_Widget.IsEmpty() ? m_Field : m_Widget);
    if (m_Field.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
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
    } catch (const Error&) {
    }
    for (const DAOperation& op : Operations(old)) {
        if (op.op == "Tf") {
            if (!fontPlaced)
                parts.push_back(font);
            fontPlaced = true;
            continue;
        }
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

void FormField::SetFontName(const Std::String& name)
{
    m_FontName = name;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

Std::String FormField::GetFontName() const
{
    DAParser parser(GetDAStringValue());
    if (!parser.Parse())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    return parser.GetFontName();
}

void FormField::SetTextSize(float size)
{
    m_TextSize = size > 0 ? size : 0.f;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

float FormField::GetTextSize() const
{
    DAParser parser(GetDAStringValue());
    return parser.Parse() ? parser.GetFontSize() : m_TextSize;
}

void FormField::SetTextColor(const Color& color)
{
    m_TextColor = color;
    RegenerateDA();
    AllocateAP();
    RegenerateAP();
}

FormField::Color FormField::GetTextColor() const
{
    DAParser parser(GetDAStringValue());
    if (!parser.Parse())
        return m_TextColor;
    return Color{Clamp01(parser.GetRed()), Clamp01(parser.GetGreen()), Clamp01(parser.GetBlue())};
}

Helpers::BasicFont::Ptr FormField::GetBasicFont() const
{
    Validate();
    Std::String name = GetFontName();
    if (name.empty())
        name = "F1";
    const ADP::Dictionary_InteractiveFormPtr form =
        m_Core->Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : m_Core->Catalog->m_AcroForm;
    const ADP::Dictionary_ResourcePtr resources = form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : form->m_DR;
    const auto find = [&](const Std::String& key) {
        if (resources.IsEmpty())
            return ADP::Dictionary_FontPtr();
        const auto& fonts = resources->m_Font.Entries;
        const auto it = fonts.find(key);
        return it == fonts.end() ? ADP::Dictionary_FontPtr() : ADP::Dictionary_FontPtr(it->second);
    };
    ADP::Dictionary_FontPtr font = find(name);
    // A /DA font the default resources lack: the text is set in Helvetica,
    // as "F1" names it where the library writes appearances.
    if (font.IsEmpty())
        font = find("F1");
    if (font.IsEmpty()) {
        if (m_FallbackFont.IsEmpty()) {
            m_FallbackFont = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
            m_FallbackFont->subtype = ADP::Dictionary_Font::Type1;
            m_FallbackFont->baseFont = "Helvetica";
            m_FallbackFont->encodingName = "WinAnsiEncoding";
        }
        font = m_FallbackFont;
    }
    return m_Core->Fonts.CacheFont(font);
}

void FormField::InitNewField()
{
    Validate();
    m_Core->InitAcroForm();
    m_TextSize = 0;
    m_TextColor = Color();
    RegenerateDA();
}

FormField::~FormField() = default;

void FormField::Validate() const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (Same(m_Field, m_Widget)) {
        ADP::Memory::AutoLockPtr pin(m_Field);
        for (const auto& kid : m_Field->m_Kids)
            if (!kid.IsEmpty()) {
                m_Widget = kid;
                break;
            }
    }
    if (Same(m_Field, m_Widget)) {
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
    if (container.IsEmpty())
        return static_cast<Field::Ff>(0);
    return static_cast<Field::Ff>(static_cast<std::uint32_t>(container->m_Ff->Value));
}

FormField::FieldPtr FormField::GetContainerForType(FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FieldPtr found = FirstUp(field, [](const Field& f) { return f.m_FT != Field::FT_NOT_SET; });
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

ADP::Dictionary_InteractiveForm_Field::Opt::Ptr
FormField::ConvertToOptVector(const std::vector<Util::U16String>& exports, const std::vector<Util::U16String>& displays)
{
    if (!displays.empty() && displays.size() != exports.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (exports[i].empty() || std::find(exports.begin(), exports.begin() + i, exports[i]) != exports.begin() + i)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    if (exports.empty())
        return Field::Opt::Ptr();
    Field::Opt::Ptr opt(new Field::Opt());
    for (std::size_t i = 0; i < exports.size(); ++i) {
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
    if (name.empty() || name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Field.MarkModified();
    m_Field->m_T = NewText(name);
}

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
    return (GetInheritedFlags(m_Field) & bit) != 0;
}

void FormField::SetFieldFlagInternal(Field::Ff bit, bool on)
{
    if (!IsFieldFlag(bit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint32_t flags = GetInheritedFlags(m_Field);
    if (((flags & bit) != 0) == on)
        return;
    m_Field.MarkModified();
    m_Field->m_Ff = ADP::IntegerPtr(new ADP::Integer(on ? (flags | bit) : (flags & ~static_cast<std::uint32_t>(bit))));
}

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
    if (!(rect.x2 > rect.x1) || !(rect.y2 > rect.y1))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Widget.MarkModified();
    m_Widget->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
    if (IsMadeWithDOD()) {
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr();
        AllocateAP();
        RegenerateAP();
    }
}

bool FormField::IsMadeWithDOD() const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_Widget->m_CorvAPTemplate != Field::AP_TEMPLATE_NOT_SET;
}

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

void FormField::SetTextQuadding(TextQuadding quadding)
{
    Validate();
    if (quadding == GetTextQuadding())
        return;
    const long long value = quadding == QuaddingCentered ? 1 : quadding == QuaddingLeft ? 0 : 2;
    m_Field.MarkModified();
    m_Field->m_Q = ADP::IntegerPtr(new ADP::Integer(value));
}

ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate FormField::GetTemplate() const
{
    Validate();
    return m_Widget->m_CorvAPTemplate;
}

FormField::AppearanceTemplate FormField::GetAppearanceTemplate() const
{
    const Field::CorvAPTemplate t = GetTemplate();
    return t >= 1 && t <= 3 ? static_cast<AppearanceTemplate>(t) : TemplateCustom;
}

bool FormField::operator==(const FormField& other) const
{
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty() || other.m_Page.IsEmpty() ||
        other.m_Field.IsEmpty() || other.m_Widget.IsEmpty())
        return false;
    if (!Same(m_Widget, other.m_Widget))
        return false;
    if (Same(m_Page, other.m_Page) && Same(m_Field, other.m_Field))
        return true;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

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
