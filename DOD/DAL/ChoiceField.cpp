/*
 * Reads, edits and writes back the /Opt entries of a choice field, and redraws the field when they
 * change. ChoiceOptions holds the entries as two parallel lists, exports and displays, where one
 * index means one option. AddOptions and RemoveOptions work out the full new list without touching
 * the field and pass it to SetOptions, which writes it, lets the concrete kind adjust its
 * selection and then renews the appearance.
 */
#include "DOD/DAL/ChoiceField.h"

#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"

#include <algorithm>
#include <numeric>

namespace Corvanta {
namespace DOD {
namespace DAL {

ChoiceOptions ChoiceOptions::Of(const FormField::FieldPtr& field)
{
    ChoiceOptions options;
    if (field.IsEmpty())
        return options;
    ADP::Memory::AutoLockPtr pin(field);
    FormField::ConvertToStdVector(field->m_Opt, options.exports, options.displays);
    return options;
}

bool ChoiceOptions::HasExport(const Util::U16String& value) const
{
    return std::find(exports.begin(), exports.end(), value) != exports.end();
}

// The first option with this export decides. An unknown value or an empty display gives the value
// itself: with exports {a, b} and displays {A, ""}, a gives A, b gives b and c gives c.
Util::U16String ChoiceOptions::DisplayOf(const Util::U16String& value) const
{
    const auto it = std::find(exports.begin(), exports.end(), value);
    if (it == exports.end())
        return value;
    const std::size_t at = static_cast<std::size_t>(it - exports.begin());
    return at < displays.size() && !displays[at].empty() ? displays[at] : value;
}

// Works on a copy, so a value that is not found leaves this object unchanged and its index is
// returned; values.size() means success. Each value takes out one option: removing {a, a} from
// exports {a, b} fails on the second a and returns 1.
std::size_t ChoiceOptions::Remove(const List& values)
{
    ChoiceOptions rest = *this;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto it = std::find(rest.exports.begin(), rest.exports.end(), values[i]);
        if (it == rest.exports.end())
            return i;
        const auto at = it - rest.exports.begin();
        rest.exports.erase(it);
        // The display at the same index must go too, or the later pairs would shift; this needs
        // displays to reach that index.
        rest.displays.erase(rest.displays.begin() + at);
    }
    *this = std::move(rest);
    return values.size();
}

Util::U16String ChoiceOptions::OneLine(Util::U16String text)
{
    std::replace_if(
        text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }, u' ');
    return text;
}

void ChoiceOptions::SortByExport()
{
    // Indexes are sorted instead of the exports, so each display can follow its export: exports
    // {b, a} give the order {1, 0}. Options with equal exports keep their relative order.
    std::vector<std::size_t> order(exports.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // U16String compares code unit by code unit, a proper prefix first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return exports[a] < exports[b]; });
    ChoiceOptions sorted;
    for (std::size_t i : order) {
        sorted.exports.push_back(exports[i]);
        sorted.displays.push_back(i < displays.size() ? displays[i] : exports[i]);
    }
    *this = std::move(sorted);
}

ChoiceOptions ChoiceOptions::Added(const FormField::FieldPtr& field, const List& exports, const List& displays)
{
    if (exports.empty() || (!displays.empty() && displays.size() != exports.size()))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ChoiceOptions all = Of(field);
    ChoiceOptions added{exports, displays};
    // Normalized before the comparison below, so that the clash test sees the exports as they
    // would be stored.
    FormField::NormalizeOptions(added.exports, added.displays);
    for (const Util::U16String& value : all.exports)
        if (added.HasExport(value))
            throw Error(ERR_OBJECT_ALREADY_EXISTS, CORVANTA_HERE);
    all.exports.insert(all.exports.end(), added.exports.begin(), added.exports.end());
    all.displays.insert(all.displays.end(), added.displays.begin(), added.displays.end());
    return all;
}

ChoiceOptions ChoiceOptions::Removed(const FormField::FieldPtr& field, const List& values)
{
    if (values.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ChoiceOptions rest = Of(field);
    const std::size_t missing = rest.Remove(values);
    // An index below the size is the first value without an option; the error carries it as its
    // extra value.
    if (missing < values.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(missing));
    return rest;
}

ChoiceOptions ChoiceOptions::Sorted(const FormField::FieldPtr& field)
{
    ChoiceOptions sorted = Of(field);
    sorted.SortByExport();
    FormField::ConvertToOptVector(sorted.exports, sorted.displays);
    return sorted;
}

void ChoiceOptions::WriteTo(FormField::FieldPtr& field) const
{
    // Built before the field is marked, so an exception here leaves the field with its old /Opt.
    const ADP::Dictionary_InteractiveForm_Field::Opt::Ptr opt = FormField::ConvertToOptVector(exports, displays);
    ADP::Memory::AutoLockPtr pin(field);
    field.MarkModified();
    field->m_Opt = opt;
}

bool ChoiceOptions::Replace(FormField::FieldPtr& field, const List& exports, const List& displays,
                            ChoiceOptions& before, ChoiceOptions& after)
{
    before = Of(field);
    after = ChoiceOptions{exports, displays};
    FormField::NormalizeOptions(after.exports, after.displays);
    // Both lists are filled in even when nothing is written.
    if (after == before)
        return false;
    after.WriteTo(field);
    return true;
}

void ChoiceOptions::MoveInto(List& exports, List& displays)
{
    exports = std::move(this->exports);
    displays = std::move(this->displays);
}

template <typename Kind> void ChoiceField<Kind>::GetOptions(Values& exports, Values& displays) const
{
    Validate();
    ChoiceOptions::Of(m_Field).MoveInto(exports, displays);
}

template <typename Kind> void ChoiceField<Kind>::SetOptions(const Values& exports, const Values& displays)
{
    Validate();
    ChoiceOptions before, after;
    if (!ChoiceOptions::Replace(m_Field, exports, displays, before, after))
        return;
    // The selection is adjusted once /Opt holds the new options and before the look is drawn
    // again.
    static_cast<Kind&>(*this).KeepSelection(before, after);
    RenewAP();
}

template <typename Kind> void ChoiceField<Kind>::AddOptions(const Values& exports, const Values& displays)
{
    Validate();
    const ChoiceOptions all = ChoiceOptions::Added(m_Field, exports, displays);
    SetOptions(all.exports, all.displays);
}

template <typename Kind> void ChoiceField<Kind>::RemoveOptions(const Values& values)
{
    Validate();
    const ChoiceOptions rest = ChoiceOptions::Removed(m_Field, values);
    SetOptions(rest.exports, rest.displays);
    // By now the field holds the shortened /Opt, or SetOptions has thrown and this is not reached.
    static_cast<Kind&>(*this).OptionsRemoved(values);
}

template <typename Kind> void ChoiceField<Kind>::AllocateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    AllocateNormalStream();
}

template <typename Kind> void ChoiceField<Kind>::RenewAP()
{
    // The old /AP is dropped first, so the allocation starts without it; a field with none is not
    // marked here.
    if (!m_Field->m_AP.IsEmpty()) {
        m_Field.MarkModified();
        m_Field->m_AP = ADP::Dictionary_AppearancePtr();
    }
    AllocateAP();
    RegenerateAP();
}

template <typename Kind>
void ChoiceField<Kind>::NewChoiceField(const Util::U16String& name, const RectangleDoubles& rect, std::uint32_t flags)
{
    FieldPtr field = NewMergedField(ADP::Dictionary_InteractiveForm_Field::FT_CH, flags, name, rect);
    AllocateAP();
    RegenerateAP();
    SetDA();
    field.MarkModified();
    field->m_Q = ADP::IntegerPtr(new ADP::Integer(0));
    // Drawn a second time because SetDA and /Q came after the first look; /Q 0 is left-justified
    // text.
    AllocateAP();
    RegenerateAP();
}

// The member bodies are visible only here, so another kind needs its own line, and its full class
// definition, to link.
template class ChoiceField<ComboBox>;
template class ChoiceField<ListBox>;

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
