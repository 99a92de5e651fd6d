/*
 * Reads, writes and draws the value of a combo box field in one of two modes. With
 * `DirectFieldValues` set, a new selection goes straight into the field and its appearances are
 * renewed. Without it, the selection waits as a pending value in `m_Core`, which `GetSelection`
 * prefers while `DocumentSelection` still reports the field's own value. The stored appearance is
 * built from the document value and `Render` shows the current selection, both through
 * `BuildContent` when content has to be made.
 */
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

// `GetFlag` and `SetFlag` both look their bit up here, so a further flag needs a row before either
// can handle it.
const FieldFlagBit kFlags[] = {
    {FormField::Sort, false, Field::FF_SORT},
    {FormField::CommitOnSelChange, false, Field::FF_COMMIT_ON_SEL_CHANGE},
    {FormField::DoNotSpellCheck, false, Field::FF_DO_NOT_SPELL_CHECK},
    {FormField::Edit, false, Field::FF_EDIT},
};

} // namespace

ComboBox::ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                   const RectangleDoubles& rect)
    : ChoiceField(TypeComboBox, std::move(core), std::move(page))
{
    // `FF_COMBO` is what tells a combo box from a list box, as PDF gives both the same choice
    // field type.
    NewChoiceField(name, rect, Field::FF_COMBO);
}

ComboBox::ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : ChoiceField(TypeComboBox, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

ComboBox::~ComboBox() = default;

// --- Options --------------------------------------------------------------------------

void ComboBox::KeepSelection(const ChoiceOptions& current, const ChoiceOptions& next)
{
    // An empty default that is no option is harmless here: the setter finds it unchanged and
    // returns.
    if (!next.HasExport(GetDefaultSelection()))
        SetDefaultSelection(Util::U16String());
    // What the user typed into an editable box was no option before and
    // stays; a chosen option that is gone leaves the selection empty.
    const Util::U16String selection = GetSelection();
    // `current` is needed to tell typed text from a chosen option. With options A, B becoming B in
    // an editable box, a selection of X stays but A is cleared; in a box that is not editable, X
    // is cleared too.
    const bool typed = GetFieldFlagInternal(Field::FF_EDIT) && !current.HasExport(selection);
    if (!typed && !next.HasExport(selection))
        SetSelection(Util::U16String());
}

void ComboBox::OptionsRemoved(const Values& values)
{
    if (m_Core->Options.DirectFieldValues)
        return;
    if (!m_Core->FindFormFieldValue(m_Field))
        return;
    Core::FormFieldValue& pending = m_Core->GetFormFieldValue(m_Field);
    // The pending entry is overwritten with one empty string, not erased, so the cleared choice is
    // itself a pending change.
    if (!pending.Values.empty() && std::find(values.begin(), values.end(), pending.Values.front()) != values.end())
        pending.Values = {Util::U16String()};
}

// --- Selection ------------------------------------------------------------------------

Util::U16String ComboBox::DocumentSelection() const
{
    // The value may come from an ancestor of the field. Pending values are ignored on purpose,
    // since callers use this for what the document itself holds.
    return InheritedText(m_Field, &Field::m_VText);
}

Util::U16String ComboBox::GetSelection() const
{
    Validate();
    if (const Core::FormFieldValue* pending = PendingValue())
        return FirstValue(*pending);
    return DocumentSelection();
}

void ComboBox::SetSelection(const Util::U16String& value)
{
    Validate();
    // Setting the current value again creates no pending entry and redraws nothing.
    if (value == GetSelection())
        return;
    if (m_Core->Options.DirectFieldValues) {
        // What the user typed into an editable box is kept as typed.
        if (!value.empty() && !GetFieldFlagInternal(Field::FF_EDIT) && !ChoiceOptions::Of(m_Field).HasExport(value))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        // The value must be written before `RefreshI`, which reads it back from the field to find
        // its index.
        WriteValueForms(false, ADP::NamePtr(), ADP::TextStringPtr(new ADP::TextString(value)), Field::A_V::Ptr());
        RefreshI();
        RenewAP();
        // The field's other widgets show the selection too.
        m_Core->RegenerateFieldAppearances(m_Field, m_Widget);
        return;
    }
    Core::FormFieldValue& pending = NewPendingValue();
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
    // Unlike in `SetSelection`, an editable box makes no exception: a default that is not empty
    // must be an exported option.
    if (!value.empty() && !ChoiceOptions::Of(m_Field).HasExport(value))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteValueForms(true, ADP::NamePtr(), ADP::TextStringPtr(new ADP::TextString(value)), Field::A_V::Ptr());
}

void ComboBox::Reset()
{
    Validate();
    // Going through `SetSelection` makes a reset follow the current mode, so it is either written
    // at once or left pending.
    SetSelection(GetDefaultSelection());
}

void ComboBox::RefreshI()
{
    Validate();
    // The index array is only kept in step where the field already has one; it is not added to a
    // field without it.
    if (m_Field->m_I.IsEmpty())
        return;
    const Util::U16String value = DocumentSelection();
    const ChoiceOptions options = ChoiceOptions::Of(m_Field);
    ADP::Array<ADP::IntegerPtr>::Ptr indices;
    // Indices count from zero and the first match wins: with exports a, b, c and the value b,
    // `m_I` becomes [1]. An empty or typed value matches nothing, so `indices` stays null and
    // `m_I` is cleared.
    for (std::size_t k = 0; k < options.exports.size(); ++k)
        if (!value.empty() && options.exports[k] == value) {
            indices = ADP::Array<ADP::IntegerPtr>::Ptr(new ADP::Array<ADP::IntegerPtr>());
            indices->push_back(ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(k))));
            break;
        }
    m_Field.MarkModified();
    m_Field->m_I = indices;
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
    // Turning `Sort` on when it is already on stops here and does not sort the options again.
    if (GetFlag(flag) == on)
        return;
    const FieldFlagBit& f = FindFieldFlag(kFlags, flag);
    // Only switching `Sort` on reorders the options. Switching it off changes the bit and keeps
    // the present order.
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

Std::String ComboBox::BuildContent(const Util::U16String& value, bool ownLook, double W, double H) const
{
    // The same rectangle serves twice: with `W n` it becomes the clipping path without being
    // painted, and `BoxLook` receives it for the box itself.
    const Std::String box = "0 0 " + Fixed3(W) + " " + Fixed3(H) + " re \n";
    Std::String out = box + "W n \n" + BoxLook(box, W, H, ownLook, ownLook ? AppearanceGray() : 0, "0 G \n");
    // `/Tx BMC` and the closing `EMC` mark the variable text of the field, so the two must stay
    // paired around the text.
    out += "/Tx BMC \n";
    Helpers::TypeSetterOptions options = TextSetterOptions(W, H, 1);
    // The chosen option shows its display text; a typed value shows itself.
    options.SetText(ChoiceOptions::OneLine(ChoiceOptions::Of(m_Field).DisplayOf(value)));
    UseFallbackFonts(options);
    options.SetTextLineWrapping(false);
    options.SetTextVerticalAlignment(Helpers::TypeSetterOptions::VertCenter);
    Helpers::TypeSetter setter(options);
    out += setter.Generate_FormXObjectString();
    out += " EMC \n";
    return out;
}

void ComboBox::RegenerateAP()
{
    // Draws the document's value, so a pending selection does not get into the stored appearance.
    RegenerateNormalAppearance(
        CORVANTA_HERE, [&](bool own, double w, double h) { return BuildContent(DocumentSelection(), own, w, h); });
}

bool ComboBox::GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const
{
    return GenerateFromBuild(CORVANTA_HERE, content, resources, [&](bool own, double w, double h) {
        return BuildContent(DocumentSelection(), own, w, h);
    });
}

void ComboBox::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                      std::int32_t rotation, Rendering::RenderingOptions options) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const bool direct = m_Core->Options.DirectFieldValues;
    if (IsMadeWithDOD()) {
        // The normal appearance must exist in both modes, although only the direct mode draws from
        // it.
        if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Std::String content;
        const FallbackScope scope(*this, false);
        ADP::Dictionary_ResourcePtr resources;
        // In direct mode the stored stream is drawn as it is. Otherwise the selection may still be
        // pending and missing from that stream, so the content is built afresh from
        // `GetSelection`.
        if (direct) {
            const ADP::Stream_XObject_FormPtr normal = m_Widget->m_AP->m_N;
            content = normal->Data;
            resources = ResourcesOf(normal);
        } else {
            if (m_Widget->m_Rect.IsEmpty())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            content = TurnedContent([&](double w, double h) { return BuildContent(GetSelection(), true, w, h); });
            resources = WithFallbackFonts(FormResources());
        }
        RenderCommon(content, resources, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // For widgets made elsewhere the content is built with `ownLook` false, which passes `BoxLook`
    // a gray of 0 in place of `AppearanceGray()`.
    RenderOthersWidget(appearance, pixels, x1, x2, y1, y2, rotation, options,
                       [&](double w, double h) { return BuildContent(GetSelection(), false, w, h); });
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(ComboBox)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
