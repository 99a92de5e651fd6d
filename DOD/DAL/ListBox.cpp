#include "DOD/DAL/ListBox.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ChoiceField.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using Values = ListBox::Values;

const FieldFlagBit kFlags[] = {
    {FormField::Sort, false, Field::FF_SORT},
    {FormField::CommitOnSelChange, false, Field::FF_COMMIT_ON_SEL_CHANGE},
    {FormField::DoNotSpellCheck, false, Field::FF_DO_NOT_SPELL_CHECK},
    {FormField::MultiSelect, false, Field::FF_MULTI_SELECT},
};

// ERR_OBJ_NOT_SUPPORTED_OPERATION (as `function`) for several values
// without MultiSelect, ERR_WRONG_PARAM for an empty value.
void RefuseShape(const Values& values, bool multiSelect, const char* function, unsigned line)
{
    if (values.size() > 1 && !multiSelect)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    if (std::any_of(values.begin(), values.end(), [](const Util::U16String& v) { return v.empty(); }))
        throw Error(ERR_WRONG_PARAM, function, line);
}

// ERR_WRONG_PARAM (as `function`) for a value no option exports.
void RefuseUnlisted(const Values& values, const ChoiceOptions& options, const char* function, unsigned line)
{
    for (const Util::U16String& value : values)
        if (!options.HasExport(value))
            throw Error(ERR_WRONG_PARAM, function, line);
}

// The light blue behind a selected option's line.
const char kHighlight[] = "0.6 0.85 0.91 rg \n";

// The values of `values` that `options` exports, in order.
Values Kept(const Values& values, const ChoiceOptions& options)
{
    Values kept;
    for (const Util::U16String& value : values)
        if (options.HasExport(value))
            kept.push_back(value);
    return kept;
}

} // namespace

ListBox::ListBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                 const RectangleDoubles& rect)
    : ChoiceField(TypeListBox, std::move(core), std::move(page))
{
    NewChoiceField(name, rect, Field::FF_MULTI_SELECT);
    RefreshI();
}

ListBox::ListBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : ChoiceField(TypeListBox, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

ListBox::~ListBox() = default;

// --- Arrays of values -----------------------------------------------------------------

void ListBox::ADPArrayToStdArray(const Field::A_V::Ptr& array, Values& values)
{
    values.clear();
    if (array.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(array);
    values.reserve(array->size());
    for (const ADP::TextStringPtr& text : *array.operator->())
        if (!text.IsEmpty())
            values.push_back(text->Value);
}

Field::A_V::Ptr ListBox::StdArrayToADPArray(const Values& values)
{
    Field::A_V::Ptr array(new Field::A_V());
    for (const Util::U16String& value : values) {
        if (value.empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        array->push_back(ADP::TextStringPtr(new ADP::TextString(value)));
    }
    return array;
}

// --- Options --------------------------------------------------------------------------

void ListBox::KeepSelection(const ChoiceOptions&, const ChoiceOptions& next)
{
    // Values that are no longer options leave the default and the
    // selection, whatever form /V has (a single text string too) and
    // wherever the selection is kept.
    Values values;
    GetDefaultSelection(values);
    Values kept = Kept(values, next);
    if (kept.size() != values.size())
        SetDefaultSelection(kept);
    GetSelection(values);
    kept = Kept(values, next);
    if (kept.size() != values.size())
        SetSelection(kept);
    RefreshI();
}

// --- Selection ------------------------------------------------------------------------

Values ListBox::DocumentValues(bool defaults) const
{
    const auto array = defaults ? &Field::m_DVArray : &Field::m_VArray;
    const auto text = defaults ? &Field::m_DVText : &Field::m_VText;
    // The first array up the chain (an empty one ends the search too);
    // without values from it, the first single text string, which is what
    // some producers write for one selected option.
    Values values;
    Field::WalkParents(m_Field, [&](const FieldPtr& f) {
        const Field::A_V::Ptr a = (*f.operator->()).*array;
        if (a.IsEmpty())
            return true;
        ADPArrayToStdArray(a, values);
        return false;
    });
    if (!values.empty())
        return values;
    Field::WalkParents(m_Field, [&](const FieldPtr& f) {
        const ADP::TextStringPtr t = (*f.operator->()).*text;
        if (t.IsEmpty())
            return true;
        values = {t->Value};
        return false;
    });
    return values;
}

void ListBox::GetSelection(Values& values) const
{
    Validate();
    if (const Core::FormFieldValue* pending = PendingValue()) {
        values = pending->Values;
        return;
    }
    values = DocumentValues(false);
}

void ListBox::SetSelection(const Values& values)
{
    Validate();
    RefuseShape(values, GetFieldFlagInternal(Field::FF_MULTI_SELECT), CORVANTA_HERE);
    Values current;
    GetSelection(current);
    if (values == current)
        return;
    if (m_Core->Options.DirectFieldValues) {
        RefuseUnlisted(values, ChoiceOptions::Of(m_Field), CORVANTA_HERE);
        WriteValueForms(false, ADP::NamePtr(), ADP::TextStringPtr(), StdArrayToADPArray(values));
        RefreshI();
        RenewAP();
        // The field's other widgets show the selection too.
        m_Core->RegenerateFieldAppearances(m_Field, m_Widget);
        return;
    }
    NewPendingValue().Values = values;
}

void ListBox::GetDefaultSelection(Values& values) const
{
    Validate();
    values = DocumentValues(true);
}

void ListBox::SetDefaultSelection(const Values& values)
{
    Validate();
    RefuseShape(values, GetFieldFlagInternal(Field::FF_MULTI_SELECT), CORVANTA_HERE);
    Values current;
    GetDefaultSelection(current);
    if (values == current)
        return;
    RefuseUnlisted(values, ChoiceOptions::Of(m_Field), CORVANTA_HERE);
    WriteValueForms(true, ADP::NamePtr(), ADP::TextStringPtr(), StdArrayToADPArray(values));
}

void ListBox::Reset()
{
    Validate();
    Values values;
    GetDefaultSelection(values);
    SetSelection(values);
}

void ListBox::RefreshI()
{
    Validate();
    // /I mirrors the document's /V; a pending selection is not in the
    // document yet.
    const Values selection = DocumentValues(false);
    if (selection.empty()) {
        if (!m_Field->m_I.IsEmpty()) {
            m_Field.MarkModified();
            m_Field->m_I = ADP::Array<ADP::IntegerPtr>::Ptr();
        }
        return;
    }
    const ChoiceOptions options = ChoiceOptions::Of(m_Field);
    ADP::Array<ADP::IntegerPtr>::Ptr indices(new ADP::Array<ADP::IntegerPtr>());
    for (const Util::U16String& value : selection)
        for (std::size_t k = 0; k < options.exports.size(); ++k)
            if (options.exports[k] == value)
                indices->push_back(ADP::IntegerPtr(new ADP::Integer(static_cast<long long>(k))));
    m_Field.MarkModified();
    m_Field->m_I = indices;
}

// --- Flags ----------------------------------------------------------------------------

bool ListBox::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(FindFieldFlag(kFlags, flag));
}

void ListBox::SetFlag(Flag flag, bool on)
{
    Validate();
    if (GetFlag(flag) == on)
        return;
    const FieldFlagBit& f = FindFieldFlag(kFlags, flag);
    if (f.widget) {
        SetFlagBit(f, on);
        return;
    }
    if (flag == Sort && on) {
        // The sorted options are checked before the bit is set, so that a
        // list that cannot be written (repeated export values) leaves both
        // alone.
        const ChoiceOptions sorted = ChoiceOptions::Sorted(m_Field);
        SetFieldFlagInternal(Field::FF_SORT, true);
        SetOptions(sorted.exports, sorted.displays);
        return;
    }
    SetFieldFlagInternal(static_cast<Field::Ff>(f.bit), on);
    if (flag != MultiSelect || on)
        return;
    Values values;
    GetSelection(values);
    if (values.size() > 1) {
        SetSelection(Values());
        RenewAP();
    }
    GetDefaultSelection(values);
    if (values.size() > 1)
        SetDefaultSelection(Values());
}

// --- Appearance -----------------------------------------------------------------------

Std::String ListBox::BuildContent(const Values& selection, bool ownLook, double W, double H) const
{
    const Std::String box = "0 0 " + Fixed3(W) + " " + Fixed3(H) + " re \n";
    Std::String out = "0 G \n" + box + "W n \n" + BoxLook(box, W, H, ownLook, ownLook ? AppearanceGray() : 0, "0 G \n");

    const ChoiceOptions choices = ChoiceOptions::Of(m_Field);
    Helpers::TypeSetterOptions options = TextSetterOptions(W, H, 1.2);
    const double s = options.m_fontSize;
    // One line per option, showing its display text; only as many lines as
    // the box can show are set (a list of many options would otherwise be
    // set whole, far below the box).
    const double fit = (H - options.m_marginTop - options.m_marginBottom) / options.m_leading;
    const std::size_t shown = std::isfinite(fit) && fit < double(choices.displays.size())
                                  ? std::size_t(std::max(0.0, fit)) + 2
                                  : choices.displays.size();
    Util::U16String text;
    for (std::size_t i = 0; i < choices.displays.size() && i < shown; ++i)
        text += ChoiceOptions::OneLine(choices.displays[i]) + u"\n";
    options.SetText(text);
    UseFallbackFonts(options);
    options.SetTextLineWrapping(false);
    Helpers::TypeSetter setter(options);

    // A bar behind the line of every selected option, the line's box
    // reaching down past the descenders.
    const std::vector<RectangleDoubles> lines = setter.GetLineBoxes();
    const double d = 0.16667 * s;
    for (std::size_t i = 0; i < choices.exports.size() && i < lines.size(); ++i) {
        if (std::find(selection.begin(), selection.end(), choices.exports[i]) == selection.end())
            continue;
        const RectangleDoubles& l = lines[i];
        out += kHighlight + Fixed3(l.x1) + " " + Fixed3(l.y1 - d) + " " + Fixed3(l.x2 - l.x1) + " " +
               Fixed3(l.y2 + d - l.y1) + " re \nf \n";
    }
    out += "/Tx BMC \n";
    out += setter.Generate_FormXObjectString();
    out += " EMC \n";
    return out;
}

void ListBox::RegenerateAP()
{
    RegenerateNormalAppearance(CORVANTA_HERE, [&](bool own, double w, double h) {
        return BuildContent(DocumentValues(false), own, w, h);
    });
}

bool ListBox::GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const
{
    return GenerateFromBuild(CORVANTA_HERE, content, resources,
                             [&](bool own, double w, double h) { return BuildContent(DocumentValues(false), own, w, h); });
}

void ListBox::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                     std::int32_t rotation, Rendering::RenderingOptions options) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    Values selection;
    if (IsMadeWithDOD()) {
        if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty() || m_Widget->m_Rect.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        GetSelection(selection);
        const FallbackScope scope(*this, false);
        Std::String content =
            TurnedContent([&](double w, double h) { return BuildContent(selection, true, w, h); });
        RenderCommon(content, WithFallbackFonts(FormResources()), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    RenderOthersWidget(appearance, pixels, x1, x2, y1, y2, rotation, options, [&](double w, double h) {
        GetSelection(selection);
        return BuildContent(selection, false, w, h);
    });
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(ListBox)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
