#include "DOD/DAL/ChoiceField.h"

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

Util::U16String ChoiceOptions::DisplayOf(const Util::U16String& value) const
{
    const auto it = std::find(exports.begin(), exports.end(), value);
    if (it == exports.end())
        return value;
    const std::size_t at = static_cast<std::size_t>(it - exports.begin());
    return at < displays.size() && !displays[at].empty() ? displays[at] : value;
}

std::size_t ChoiceOptions::Remove(const List& values)
{
    ChoiceOptions rest = *this;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto it = std::find(rest.exports.begin(), rest.exports.end(), values[i]);
        if (it == rest.exports.end())
            return i;
        const auto at = it - rest.exports.begin();
        rest.exports.erase(it);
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
    const ADP::Dictionary_InteractiveForm_Field::Opt::Ptr opt = FormField::ConvertToOptVector(exports, displays);
    ADP::Memory::AutoLockPtr pin(field);
    field.MarkModified();
    field->m_Opt = opt;
}

void AllocateNormalAppearance(Core& core, FormField::FieldPtr widget)
{
    ADP::Memory::AutoLockPtr pin(widget);
    if (widget->m_AP.IsEmpty()) {
        widget.MarkModified();
        widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    ADP::Dictionary_AppearancePtr ap = widget->m_AP;
    if (!ap->m_N.IsEmpty())
        return;
    if (ap.IsIndirect())
        ap.MarkModified();
    else
        widget.MarkModified();
    ADP::Stream_XObject_FormPtr normal(new ADP::Stream_XObject_Form());
    core.TypedDocument.AddNewObject(normal);
    ap->m_N = normal;
    ap->m_NStates = ADP::AppearanceStates::Ptr();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
