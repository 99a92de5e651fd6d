/*
 * Reads and writes a text field's value, default value, length limit and flags, and builds and
 * draws the content its widget shows. By Options.DirectFieldValues a new value goes into the
 * field, followed by new appearances, or into the core's pending values. BuildContent turns a
 * value into content operators for the stored appearance and for Render, but from different
 * sources: RegenerateAP and GenerateNormalAppearance pass the field's inherited value, Render
 * passes GetText, which prefers a pending one. The setters call AllocateAP before RegenerateAP, an
 * order to keep.
 */
#include "DOD/DAL/Text.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/COS/Object.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/ValueLooks.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;

// One asterisk per character, line breaks kept.
Util::U16String Masked(const Util::U16String& text)
{
    Util::U16String out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A low surrogate that follows a high one adds nothing, since the high one already gave
        // the asterisk: an emoji of two units masks to a single *. A lone surrogate still gives
        // one.
        if (text[i] >= 0xDC00 && text[i] < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00)
            continue;
        out += text[i] == u'\n' || text[i] == u'\r' ? text[i] : u'*';
    }
    return out;
}

// The first `n` characters, never half a surrogate pair.
Util::U16String Cut(const Util::U16String& text, std::uint32_t n)
{
    std::size_t at = 0;
    // `n` counts characters while `at` counts units, so the two drift apart at a pair: for A, a
    // pair and B with n = 2, `at` goes 0, 1, 3 and the result holds three units. A text shorter
    // than n comes back whole.
    for (std::uint32_t i = 0; i < n && at < text.size(); ++i)
        at += (text[at] >= 0xD800 && text[at] < 0xDC00 && at + 1 < text.size()) ? 2 : 1;
    return text.substr(0, at);
}

} // namespace

// Builds the field and its widget as one merged dictionary. /DA is set before RegenerateAP because
// the appearance is written in its font. Value and default value start as empty strings, not as
// absent entries.
Text::Text(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect)
    : FormField(TypeText, std::move(core), std::move(page))
{
    FieldPtr field = NewMergedField(Field::FT_TX, 0, name, rect, false, [](FieldPtr& f) {
        f->m_VText = ADP::TextStringPtr(new ADP::TextString());
        f->m_DVText = ADP::TextStringPtr(new ADP::TextString());
    });
    SetDA();
    field.MarkModified();
    field->m_Q = ADP::IntegerPtr(new ADP::Integer(0));
    field->m_H = ADP::NamePtr();
    field->m_F = Field::F_PRINT;
    AllocateAP();
    RegenerateAP();
}

Text::Text(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : FormField(TypeText, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

Text::~Text() = default;

Util::U16String Text::GetText() const
{
    Validate();
    if (const Core::FormFieldValue* pending = PendingValue())
        return FirstValue(*pending);
    return InheritedText(m_Field, &Field::m_VText);
}

void Text::SetText(const Util::U16String& text)
{
    Validate();
    if (text == GetText())
        return;
    const std::uint32_t n = GetMaxLength();
    const Util::U16String value = n ? Cut(text, n) : text;
    if (m_Core->Options.DirectFieldValues) {
        WriteValueForms(false, ADP::NamePtr(), ADP::TextStringPtr(new ADP::TextString(value)), Field::A_V::Ptr());
        AllocateAP();
        RegenerateAP();
        // The field's other widgets show the value too.
        m_Core->RegenerateFieldAppearances(m_Field, m_Widget);
        return;
    }
    NewPendingValue().Values = {value};
}

std::uint32_t Text::MaxLengthOf() const
{
    std::uint32_t length = 0;
    // The callback returns true to go on to the parent and false to stop. The nearest /MaxLen
    // decides even when it is out of range: -1 or 0 on the widget means no limit, though a parent
    // may hold 20.
    Field::WalkParents(m_Widget, [&](const FieldPtr& f) {
        if (f->m_MaxLen.IsEmpty())
            return true;
        const long long v = f->m_MaxLen->Value;
        length = v > 0 && v <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(v) : 0;
        return false;
    });
    return length;
}

std::uint32_t Text::GetMaxLength() const
{
    Validate();
    return MaxLengthOf();
}

// The limit goes into the widget's own dictionary, where MaxLengthOf looks first, so it overrides
// one inherited from a parent, and 0 lifts such a limit. The current value is neither cut nor
// redrawn here.
void Text::SetMaxLength(std::uint32_t length)
{
    Validate();
    m_Widget.MarkModified();
    m_Widget->m_MaxLen = ADP::IntegerPtr(new ADP::Integer(length));
}

Util::U16String Text::GetDefaultText() const
{
    Validate();
    return InheritedText(m_Field, &Field::m_DVText);
}

void Text::SetDefaultText(const Util::U16String& text)
{
    Validate();
    if (text == GetDefaultText())
        return;
    m_Field.MarkModified();
    m_Field->m_DVText = ADP::TextStringPtr(new ADP::TextString(text));
}

void Text::Reset()
{
    // Going through SetText means that the default is cut to /MaxLen and lands in the pending
    // values or in the field, as the options say.
    SetText(GetDefaultText());
}

namespace {

using FlagBit = FieldFlagBit;

const FlagBit kFlags[] = {
    {FormField::DoNotSpellCheck, false, Field::FF_DO_NOT_SPELL_CHECK},
    {FormField::Multiline, false, Field::FF_MULTILINE},
    {FormField::Password, false, Field::FF_PASSWORD},
    {FormField::FileSelect, false, Field::FF_FILE_SELECT},
    {FormField::DoNotScroll, false, Field::FF_DO_NOT_SCROLL},
};

const FlagBit& BitOf(FormField::Flag flag)
{
    return FindFieldFlag(kFlags, flag);
}

} // namespace

bool Text::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(BitOf(flag));
}

void Text::SetFlag(Flag flag, bool on)
{
    if (GetFlag(flag) == on)
        return;
    SetFlagBit(BitOf(flag), on);
    // These two change what BuildContent draws, by wrapping lines or masking characters, so the
    // stored appearance would be out of date without a new one.
    if (flag == Multiline || flag == Password) {
        AllocateAP();
        RegenerateAP();
    }
}

void Text::AllocateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    AllocateNormalStream();
}

std::uint32_t Text::CombCells() const
{
    if (!GetFieldFlagInternal(Field::FF_COMB) || GetFieldFlagInternal(Field::FF_MULTILINE) ||
        GetFieldFlagInternal(Field::FF_PASSWORD) || GetFieldFlagInternal(Field::FF_FILE_SELECT))
        return 0;
    // Without a /MaxLen the comb flag has no effect: 0 cells sends BuildContent down the ordinary
    // path, which also keeps CombBlock from dividing by 0.
    return MaxLengthOf();
}

Std::String Text::CombBlock(const Util::U16String& value, std::uint32_t cells, double W, double H) const
{
    // The characters, a surrogate pair being one.
    std::vector<Util::U16String> characters;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool pair = value[i] >= 0xD800 && value[i] < 0xDC00 && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
                          value[i + 1] < 0xE000;
        characters.push_back(value.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    // The cells span the box inside a frame line of 1; a value shorter
    // than the cells starts where /Q puts it.
    const double cell = (W - 2) / cells;
    const std::size_t n = characters.size();
    const TextQuadding q = GetTextQuadding();
    // With W = 102 and 10 cells a cell is 10 wide. Three characters leave 7 cells free: centred,
    // they start 3.5 cells in, so the first is placed at x = 1 + 3.5 * 10 = 36; right-aligned, it
    // is placed at 71. A value longer than the cells has none free and starts at the first cell.
    const double free = n < cells ? static_cast<double>(cells - n) : 0;
    const double first = q == QuaddingCentered ? free / 2 : q == QuaddingRight ? free : 0;
    {
        // The cells share the fallback fonts of the whole value.
        Helpers::TypeSetterOptions all = TextSetterOptions(cell > 0 ? cell : 1, H, 1.2);
        all.SetText(value);
        UseFallbackFonts(all);
    }
    Std::String out;
    for (std::size_t i = 0; i < n; ++i) {
        Helpers::TypeSetterOptions options = TextSetterOptions(cell, H, 1.2);
        options.m_marginLeft = options.m_marginRight = 0;
        options.SetText(characters[i]);
        UseFallbackFonts(options);
        options.SetTextLineWrapping(false);
        options.SetTextHorizontalAlignment(Helpers::TypeSetterOptions::HorzCenter);
        Helpers::TypeSetter setter(options);
        out += "q 1 0 0 1 " + Fixed3(1 + (first + static_cast<double>(i)) * cell) + " 0 cm \n" +
               setter.Generate_FormXObjectString() + " Q \n";
    }
    return out;
}

Std::String Text::CombDividers(std::uint32_t cells, double W, double H) const
{
    if (m_Widget->m_MK.IsEmpty())
        return Std::String();
    const Std::String colour = MKColorOperator(m_Widget->m_MK->m_BC, true);
    const double width = BorderWidth();
    if (colour.empty() || width <= 0 || cells < 2)
        return Std::String();
    const double cell = (W - 2) / cells;
    Std::String out = colour;
    // Starts at 1 and stops before `cells`, so the outer edges stay with the frame: 10 cells in a
    // box of width 102 give nine lines, at x = 11, 21 and so on to 91.
    for (std::uint32_t i = 1; i < cells; ++i) {
        const Std::String x = Fixed3(1 + static_cast<double>(i) * cell);
        out += x + " 0 m " + x + " " + Fixed3(H) + " l \n";
    }
    return out + Fixed3(width) + " w \nS \n";
}

// The box path first clips with W n; the text then stands between /Tx BMC and EMC, the marks by
// which viewers find the variable text of a field. ownLook picks the library's template look over
// the widget's /MK colours.
Std::String Text::BuildContent(const Util::U16String& value, bool ownLook, double W, double H) const
{
    const Std::String box = "0 0 " + Fixed3(W) + " " + Fixed3(H) + " re \n";
    // The frame's colour operator is written without the blank the other
    // kinds put before its line feed, as text fields always wrote it.
    Std::String out =
        box + "W n \n" + BoxLook(box, W, H, ownLook, GrayOfTemplate(m_Widget->m_CorvAPTemplate, 1), "0 G\n");
    out += "/Tx BMC \n";
    if (const std::uint32_t cells = CombCells()) {
        // A comb field shows one character per cell, as readers draw it.
        if (!ownLook)
            out += CombDividers(cells, W, H);
        out += CombBlock(value, cells, W, H);
        out += " EMC \n";
        return out;
    }
    Helpers::TypeSetterOptions options = TextSetterOptions(W, H, 1.2);
    const bool password = GetFieldFlagInternal(Field::FF_PASSWORD);
    // Masking comes before the choice of fallback fonts, so those are picked for the asterisks,
    // and the password's own characters do not reach the content.
    options.SetText(password ? Masked(value) : value);
    UseFallbackFonts(options);
    options.SetTextLineWrapping(GetFieldFlagInternal(Field::FF_MULTILINE));
    const TextQuadding q = GetTextQuadding();
    options.SetTextHorizontalAlignment(q == QuaddingCentered ? Helpers::TypeSetterOptions::HorzCenter
                                       : q == QuaddingRight  ? Helpers::TypeSetterOptions::HorzRight
                                                             : Helpers::TypeSetterOptions::HorzLeft);
    Helpers::TypeSetter setter(options);
    out += setter.Generate_FormXObjectString();
    out += " EMC \n";
    return out;
}

void Text::RegenerateAP()
{
    RegenerateNormalAppearance(CORVANTA_HERE, [&](bool own, double w, double h) {
        return BuildContent(InheritedText(m_Field, &Field::m_VText), own, w, h);
    });
}

bool Text::GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const
{
    return GenerateFromBuild(CORVANTA_HERE, content, resources, [&](bool own, double w, double h) {
        return BuildContent(InheritedText(m_Field, &Field::m_VText), own, w, h);
    });
}

// Chooses between stored and freshly built content. For a widget made here, direct mode plays the
// stored stream and the other mode builds from GetText. For another producer's widget the stored
// stream serves when no value is pending and none has to be drawn anew; a pending value is newer
// than the stream and so rules it out.
void Text::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                  std::int32_t rotation, Rendering::RenderingOptions options) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    Std::String content;
    const bool pending = !m_Core->Options.DirectFieldValues && m_Core->FindFormFieldValue(m_Field) != nullptr;
    if (IsMadeWithDOD()) {
        if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        const FallbackScope scope(*this, false);
        ADP::Dictionary_ResourcePtr resources;
        if (m_Core->Options.DirectFieldValues) {
            ADP::Stream_XObject_FormPtr normal = m_Widget->m_AP->m_N;
            content = normal->Data;
            resources = ResourcesOf(normal);
        } else {
            content = TurnedContent([&](double w, double h) { return BuildContent(GetText(), true, w, h); });
            resources = WithFallbackFonts(FormResources());
        }
        RenderCommon(content, resources, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Another producer's widget shows its own stored appearance while that
    // shows the field's value.
    ADP::Stream_XObject_FormPtr stored;
    if (!pending)
        stored = StoredStateAppearance(appearance, Std::String(), false);
    if (!stored.IsEmpty() && !m_Widget->m_Rect.IsEmpty() && !ValueLookAsked(*m_Core, stored)) {
        // One whose value block is empty shows the value in it.
        if (ValueBlockAsked(*m_Core, stored, HoldsTextValue()))
            RenderValueInStoredBlock(stored, pixels, x1, x2, y1, y2, rotation, options,
                                     [&](double w, double h) { return BuildContent(GetText(), false, w, h); });
        else
            RenderCommon(stored, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Characters the /DA font lacks are drawn in fallback fonts, as the
    // appearance the value will be saved with shows them.
    const FallbackScope scope(*this, false);
    content = TurnedContent([&](double w, double h) { return BuildContent(GetText(), false, w, h); });
    RenderCommon(content, WithFallbackFonts(FormResources()), pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(Text)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
