#include "DOD/DAL/ComboBox.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ChoiceField.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;

const FieldFlagBit kFlags[] = {
    {FormField::Sort, false, Field::FF_SORT},
    {FormField::CommitOnSelChange, false, Field::FF_COMMIT_ON_SEL_CHANGE},
    {FormField::DoNotSpellCheck, false, Field::FF_DO_NOT_SPELL_CHECK},
    {FormField::Edit, false, Field::FF_EDIT},
};

// The text of the first dictionary from `field` up its parents whose entry
// is a text string; another form of the entry (a name, an array) is passed
// over. Empty when none has one.
Util::U16String InheritedText(const FormField::FieldPtr& field, ADP::TextStringPtr Field::*entry)
{
    Util::U16String value;
    Field::WalkParents(field, [&](const FormField::FieldPtr& f) {
        const ADP::TextStringPtr text = (*f.operator->()).*entry;
        if (text.IsEmpty())
            return true;
        value = text->Value;
        return false;
    });
    return value;
}

} // namespace

ComboBox::ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                   const RectangleDoubles& rect)
    : FormField(TypeComboBox, std::move(core), std::move(page))
{
    FieldPtr field = NewMergedField(Field::FT_CH, Field::FF_COMBO, name, rect);
    AllocateAP();
    RegenerateAP();
    SetDA();
    field.MarkModified();
    field->m_Q = ADP::IntegerPtr(new ADP::Integer(0));
    AllocateAP();
    RegenerateAP();
}

ComboBox::ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : FormField(TypeComboBox, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

ComboBox::~ComboBox() = default;

// --- Options --------------------------------------------------------------------------

void ComboBox::GetOptions(Values& exports, Values& displays) const
{
    Validate();
    ChoiceOptions options = ChoiceOptions::Of(m_Field);
    exports = std::move(options.exports);
    displays = std::move(options.displays);
}

void ComboBox::SetOptions(const Values& exports, const Values& displays)
{
    Validate();
    const ChoiceOptions current = ChoiceOptions::Of(m_Field);
    ChoiceOptions next{exports, displays};
    NormalizeOptions(next.exports, next.displays);
    if (next == current)
        return;
    next.WriteTo(m_Field);
    if (!next.HasExport(GetDefaultSelection()))
        SetDefaultSelection(Util::U16String());
    // What the user typed into an editable box was no option before and
    // stays; a chosen option that is gone leaves the selection empty.
    const Util::U16String selection = GetSelection();
    const bool typed = GetFieldFlagInternal(Field::FF_EDIT) && !current.HasExport(selection);
    if (!typed && !next.HasExport(selection))
        SetSelection(Util::U16String());
    RenewAP();
}

void ComboBox::AddOptions(const Values& exports, const Values& displays)
{
    Validate();
    const ChoiceOptions all = ChoiceOptions::Added(m_Field, exports, displays);
    SetOptions(all.exports, all.displays);
}

void ComboBox::RemoveOptions(const Values& values)
{
    Validate();
    const ChoiceOptions rest = ChoiceOptions::Removed(m_Field, values);
    SetOptions(rest.exports, rest.displays);
    if (m_Core->Options.DirectFieldValues)
        return;
    if (!m_Core->FindFormFieldValue(m_Field))
        return;
    Core::FormFieldValue& pending = m_Core->GetFormFieldValue(m_Field);
    if (!pending.Values.empty() && std::find(values.begin(), values.end(), pending.Values.front()) != values.end())
        pending.Values = {Util::U16String()};
}

// --- Selection ------------------------------------------------------------------------

Util::U16String ComboBox::DocumentSelection() const
{
    return InheritedText(m_Field, &Field::m_VText);
}

Util::U16String ComboBox::GetSelection() const
{
    Validate();
    if (!m_Core->Options.DirectFieldValues)
        if (const Core::FormFieldValue* pending = m_Core->FindFormFieldValue(m_Field))
            return pending->Values.empty() ? Util::U16String() : pending->Values.front();
    return DocumentSelection();
}

void ComboBox::SetSelection(const Util::U16String& value)
{
    Validate();
    if (value == GetSelection())
        return;
    if (m_Core->Options.DirectFieldValues) {
        // What the user typed into an editable box is kept as typed.
        if (!value.empty() && !GetFieldFlagInternal(Field::FF_EDIT) && !ChoiceOptions::Of(m_Field).HasExport(value))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        m_Field.MarkModified();
        m_Field->m_VText = ADP::TextStringPtr(new ADP::TextString(value));
        m_Field->m_VName = ADP::NamePtr();
        m_Field->m_VArray = Field::A_V::Ptr();
        RenewAP();
        // The field's other widgets show the selection too.
        m_Core->RegenerateFieldAppearances(m_Field, m_Widget);
        return;
    }
    Core::FormFieldValue& pending = m_Core->GetFormFieldValue(m_Field);
    pending.State.clear();
    if (pending.Values.empty())
        pending.Values.push_back(value);
    else
        pending.Values.front() = value;
}

Util::U16String ComboBox::GetDefaultSelection() const
{
    Validate();
    return InheritedText(m_Field, &Field::m_DVText);
}

void ComboBox::SetDefaultSelection(const Util::U16String& value)
{
    Validate();
    if (value == GetDefaultSelection())
        return;
    if (!value.empty() && !ChoiceOptions::Of(m_Field).HasExport(value))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Field.MarkModified();
    m_Field->m_DVText = ADP::TextStringPtr(new ADP::TextString(value));
    m_Field->m_DVName = ADP::NamePtr();
    m_Field->m_DVArray = Field::A_V::Ptr();
}

void ComboBox::Reset()
{
    Validate();
    SetSelection(GetDefaultSelection());
}

// --- Flags ----------------------------------------------------------------------------

bool ComboBox::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(FindFieldFlag(kFlags, flag));
}

void ComboBox::SetFlag(Flag flag, bool on)
{
    Validate();
    if (GetFlag(flag) == on)
        return;
    const FieldFlagBit& f = FindFieldFlag(kFlags, flag);
    if (f.widget || flag != Sort || !on) {
        SetFlagBit(f, on);
        return;
    }
    // The sorted options are checked before the bit is set, so that a list
    // that cannot be written (repeated export values) leaves both alone.
    const ChoiceOptions sorted = ChoiceOptions::Sorted(m_Field);
    SetFieldFlagInternal(Field::FF_SORT, true);
    SetOptions(sorted.exports, sorted.displays);
}

// --- Appearance -----------------------------------------------------------------------

void ComboBox::RenewAP()
{
    if (!m_Field->m_AP.IsEmpty()) {
        m_Field.MarkModified();
        m_Field->m_AP = ADP::Dictionary_AppearancePtr();
    }
    AllocateAP();
    RegenerateAP();
}

void ComboBox::AllocateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    AllocateNormalAppearance(*m_Core, m_Widget);
}

Std::String ComboBox::BuildContent(const Util::U16String& value, bool ownLook) const
{
    const RectangleDoubles r = WidgetBox();
    const double W = static_cast<float>(r.x2 - r.x1), H = static_cast<float>(r.y2 - r.y1);
    const Std::String box = "0 0 " + Fixed3(W) + " " + Fixed3(H) + " re \n";
    Std::String out = box + "W n \n";
    if (ownLook) {
        const AppearanceTemplate t = GetAppearanceTemplate();
        const double gray = t == TemplateGray ? 0.7 : t == TemplateLightGray ? 0.8 : t == TemplateDarkGray ? 0.6 : 0;
        out += Fixed3(gray) + " g \n" + box + "f \n0 G \n" + box + "1 w \nS \n";
    } else if (!m_Widget->m_MK.IsEmpty()) {
        const Std::String bg = MKColorOperator(m_Widget->m_MK->m_BG, false);
        const Std::String bc = MKColorOperator(m_Widget->m_MK->m_BC, true);
        if (!bg.empty())
            out += bg + box + "f \n";
        if (!bc.empty())
            out += bc + box + "1 w \nS \n";
    }
    out += "/Tx BMC \n";
    const Helpers::BasicFont::Ptr font = GetBasicFont();
    Helpers::TypeSetterOptions options;
    options.m_width = W;
    options.m_height = H;
    options.m_marginTop = options.m_marginBottom = options.m_marginLeft = options.m_marginRight = 2;
    options.m_font = font;
    options.m_fontName = AppearanceFontName();
    const float size = GetTextSize();
    options.m_fontSize = size > 0 ? size : 8;
    options.m_leading = options.m_fontSize;
    const Color color = GetTextColor();
    options.m_textColor[0] = color.red;
    options.m_textColor[1] = color.green;
    options.m_textColor[2] = color.blue;
    // The chosen option shows its display text; a typed value shows itself.
    options.SetText(ChoiceOptions::OneLine(ChoiceOptions::Of(m_Field).DisplayOf(value)));
    options.SetTextLineWrapping(false);
    options.SetTextVerticalAlignment(Helpers::TypeSetterOptions::VertCenter);
    Helpers::TypeSetter setter(options);
    out += setter.Generate_FormXObjectString();
    out += " EMC \n";
    return out;
}

void ComboBox::RegenerateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Field);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const Std::String content = BuildContent(DocumentSelection(), IsMadeWithDOD());
    const RectangleDoubles r = WidgetBox();
    StoreGeneratedAppearance(AppearanceNormal, Std::String(), content, static_cast<float>(r.x2 - r.x1),
                             static_cast<float>(r.y2 - r.y1));
}

void ComboBox::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                      std::int32_t rotation, Rendering::RenderingOptions options) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const bool direct = m_Core->Options.DirectFieldValues;
    if (IsMadeWithDOD()) {
        if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Std::String content;
        if (direct) {
            const ADP::Stream_XObject_FormPtr normal = m_Widget->m_AP->m_N;
            content = normal->Data;
        } else {
            if (m_Widget->m_Rect.IsEmpty())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            content = BuildContent(GetSelection(), true);
        }
        RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Another producer's widget shows its own stored appearance while that
    // shows the field's value; a pending value, or a widget without one, is
    // drawn in the look its /MK gives.
    const bool pending = !direct && m_Core->FindFormFieldValue(m_Field) != nullptr;
    if (!pending && (UsesDefaultAppearance() || m_Widget->m_Rect.IsEmpty())) {
        FormField::Render(appearance, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    Std::String content = BuildContent(GetSelection(), false);
    RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(ComboBox)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
