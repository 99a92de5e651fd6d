// The form fields of a page: the pairs of terminal fields and the widgets
// the page shows, the objects made for them, the name check for new fields
// and the removal of a widget with the field nodes it leaves empty.

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/FormFieldFactory.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/SameObject.h"

#include <algorithm>
#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = Page::FieldPtr;

// An empty result stands for both a missing catalog and a catalog without a form, so callers test
// one condition.
ADP::Dictionary_InteractiveFormPtr FormOf(const Core& core)
{
    return core.Catalog.IsEmpty() ? ADP::Dictionary_InteractiveFormPtr() : core.Catalog->m_AcroForm;
}

// Whether `fields`, or the kids of their unnamed nodes, have the partial
// name; the nodes walked down are kept to end a loop as damage.
bool NameAmong(const std::vector<FieldPtr>& fields, const Util::U16String& name, std::vector<const void*>& inside)
{
    for (const FieldPtr& field : fields) {
        // An entry that is empty or cannot be read as a field is passed over, so one bad entry
        // does not stop the search.
        if (field.IsEmpty() || !IsReadableField(field))
            continue;
        ADP::Memory::AutoLockPtr pin(field);
        // A named node is compared and not entered: the names below it are partial to it and
        // cannot clash at this level. With a root "a" holding a kid "b", a search from the roots
        // finds "a" but not "b".
        if (!field->m_T.IsEmpty()) {
            if (field->m_T->Value == name)
                return true;
            continue;
        }
        if (field->m_Kids.empty())
            continue;
        // `inside` holds just the path from the start down to here, since each node is popped
        // after its kids. A node reached through two branches is therefore no loop; one met again
        // below itself is, and so is a path of kMaxDepth nodes.
        if (std::find(inside.begin(), inside.end(), field.GetRef()) != inside.end() ||
            inside.size() >= Field::kMaxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        inside.push_back(field.GetRef());
        const std::vector<FieldPtr> kids(field->m_Kids.begin(), field->m_Kids.end());
        const bool found = NameAmong(kids, name, inside);
        inside.pop_back();
        if (found)
            return true;
    }
    return false;
}

} // namespace

// Without a form the answer is 0, even if the page has widget annotations.
std::uint32_t Page::GetNumberOfFormFields() const
{
    CheckPage(CORVANTA_HERE);
    if (FormOf(*m_Core).IsEmpty())
        return 0;
    std::vector<FieldPtr> widgets;
    EnumWidgets(widgets);
    return static_cast<std::uint32_t>(widgets.size());
}

void Page::EnumWidgets(std::vector<FieldPtr>& widgets) const
{
    CheckPage(CORVANTA_HERE);
    widgets.clear();
    const ADP::Dictionary_Page::Annotations::Ptr annots = m_Page->m_Annots;
    if (annots.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(annots);
    // Value1 is set for widgets; annotations of other kinds leave it empty and are skipped. The
    // order of the array is kept, and so are repeated entries.
    for (const auto& item : *annots.operator->())
        if (!item.Value1.IsEmpty())
            widgets.push_back(item.Value1);
}

// Pairs come in the order of the document's terminal fields, not in that of the page's
// annotations, and positions elsewhere in this class index this order. The result is the core's
// count of skipped fields, for the whole document rather than this page.
std::size_t Page::EnumTerminalFormFields(std::vector<FieldWidgetPair>& pairs) const
{
    CheckPage(CORVANTA_HERE);
    pairs.clear();
    if (FormOf(*m_Core).IsEmpty())
        return 0;
    TerminalFormFields terminal;
    const std::size_t skipped = m_Core->EnumTerminalFormFields(terminal);
    std::vector<FieldPtr> widgets;
    EnumWidgets(widgets);
    // The page's widgets by identity, so that each kid is looked up once.
    std::unordered_set<const void*> onPage;
    for (const FieldPtr& widget : widgets)
        onPage.insert(widget.GetRef());
    for (const auto& entry : terminal) {
        const FieldPtr& field = entry.first;
        // A merged field is its own widget, so both halves of the pair are the same object;
        // RemoveFormField relies on that to tell the two cases apart.
        if (entry.second == FFDT_MERGED) {
            if (onPage.count(field.GetRef()))
                pairs.push_back(FieldWidgetPair{field, field});
            continue;
        }
        ADP::Memory::AutoLockPtr pin(field);
        // A field gives one pair per kid shown here: with kids W1 and W2 on this page and W3 on
        // another, it gives (field, W1) and (field, W2).
        for (const auto& kid : field->m_Kids)
            if (!kid.IsEmpty() && onPage.count(kid.GetRef()))
                pairs.push_back(FieldWidgetPair{field, kid});
    }
    return skipped;
}

FormField::Ptr Page::CreateConcreteFormField(FieldPtr field, FieldPtr widget) const
{
    if (field.IsEmpty() || widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FormField::Type type = FormField::GetFieldType(field);
    const FormFieldMaker make = GetFormFieldMaker(type);
    if (!make)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(type));
    return make(type, m_Core, m_Page, field, widget);
}

// Positions count from 0. The pairs are collected anew on each call, so EnumerateFormFields is the
// cheaper way to get them all.
FormField::Ptr Page::GetFormField(std::uint32_t position) const
{
    CheckPage(CORVANTA_HERE);
    if (FormOf(*m_Core).IsEmpty() || m_Page->m_Annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    std::vector<FieldWidgetPair> pairs;
    EnumTerminalFormFields(pairs);
    // The position must lie below both sizes: with 5 annotations and 3 pairs, 2 is the last one
    // accepted.
    if (position >= m_Page->m_Annots->size() || position >= pairs.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, position);
    return CreateConcreteFormField(pairs[position].field, pairs[position].widget);
}

std::vector<FormField::Ptr> Page::EnumerateFormFields() const
{
    CheckPage(CORVANTA_HERE);
    std::vector<FieldWidgetPair> pairs;
    EnumTerminalFormFields(pairs);
    std::vector<FormField::Ptr> out;
    for (const FieldWidgetPair& pair : pairs) {
        try {
            // A skipped pair leaves no gap in the result, so an index into it can be lower than
            // the position GetFormField takes.
            out.push_back(CreateConcreteFormField(pair.field, pair.widget));
        } catch (const Error& error) {
            // Signature fields have no class; the page's other fields stay
            // listed.
            if (error.Code() != ERR_PDF_UNSUPPORTED_FEATURE)
                throw;
        }
    }
    return out;
}

// The search covers the top level of the whole document's form, not just the fields shown on this
// page.
bool Page::NameExists(const Util::U16String& name) const
{
    CheckPage(CORVANTA_HERE);
    const ADP::Dictionary_InteractiveFormPtr form = FormOf(*m_Core);
    if (form.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(form);
    const std::vector<FieldPtr> roots(form->m_Fields.begin(), form->m_Fields.end());
    std::vector<const void*> inside;
    return NameAmong(roots, name, inside);
}

bool Page::NameExists(FieldPtr field, const Util::U16String& name)
{
    if (field.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(field);
    const std::vector<FieldPtr> kids(field->m_Kids.begin(), field->m_Kids.end());
    // The path starts with the field itself, so an unnamed field met again among its own
    // descendants is caught as a loop.
    std::vector<const void*> inside{field.GetRef()};
    return NameAmong(kids, name, inside);
}

// Works in three stages: the widget leaves the page, emptied nodes leave the field tree from the
// bottom up, and the topmost emptied field leaves the form.
void Page::RemoveFormField(FieldPtr field, FieldPtr widget)
{
    CheckPage(CORVANTA_HERE);
    if (field.IsEmpty() || widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinPage(m_Page);
    ADP::Dictionary_Page::Annotations::Ptr annots = m_Page->m_Annots;
    if (annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (annots->empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const auto isWidget = [&](const ADP::Dictionary_Page::Annotations::Item& item) {
        return SameObject(item.Value1, widget);
    };
    // The widget must be listed on this page; this is checked before the first change.
    if (std::none_of(annots->begin(), annots->end(), isWidget))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);

    // The widget's items leave "Annots", and "Annots" the page when empty.
    if (annots.IsIndirect())
        annots.MarkModified();
    else
        m_Page.MarkModified();
    // Every entry for the widget goes, so one listed twice leaves nothing behind.
    annots->erase(std::remove_if(annots->begin(), annots->end(), isWidget), annots->end());
    if (annots->empty()) {
        // Needed when "Annots" is an indirect object: until here only the array was marked, and
        // now the page's own entry changes.
        m_Page.MarkModified();
        m_Page->m_Annots = ADP::Dictionary_Page::Annotations::Ptr();
    }

    // Up the field tree: the child leaves its parent's kids and the
    // document; a parent left without kids goes the same way.
    ADP::Document& document = m_Core->TypedDocument;
    // For a merged field the climb starts at its parent, with the field as child. Otherwise it
    // starts at the field, with the widget as child. A merged field without a parent skips the
    // loop and goes straight to the form's list.
    FieldPtr parent = SameObject(field, widget) ? FieldPtr(field->m_Parent) : field;
    FieldPtr child = SameObject(field, widget) ? field : widget;
    std::vector<const void*> inside;
    bool emptied = true;
    while (!parent.IsEmpty()) {
        if (std::find(inside.begin(), inside.end(), parent.GetRef()) != inside.end() ||
            inside.size() >= Field::kMaxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        inside.push_back(parent.GetRef());
        ADP::Memory::AutoLockPtr pin(parent);
        auto& kids = parent->m_Kids;
        const auto isChild = [&](const Field::Kids::Slot& kid) { return SameObject(kid, child); };
        if (std::none_of(kids.begin(), kids.end(), isChild))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        parent.MarkModified();
        kids.erase(std::remove_if(kids.begin(), kids.end(), isChild), kids.end());
        // Only an indirect child is an object of its own to delete; a direct one is gone with its
        // slot.
        if (child.IsIndirect())
            document.DeleteObject(child);
        // Empty slots do not count as kids. If W1 is removed and W2 remains, the climb ends here
        // and the form is left alone.
        if (std::any_of(kids.begin(), kids.end(), [](const Field::Kids::Slot& kid) { return !kid.IsEmpty(); })) {
            emptied = false;
            break;
        }
        // The emptied parent is deleted on the next pass, once its own parent has dropped it, or
        // after the loop if it is a top-level field.
        child = parent;
        parent = child->m_Parent;
    }

    ADP::Dictionary_InteractiveFormPtr form = FormOf(*m_Core);
    if (form.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pinForm(form);
    // A direct form is stored inside the catalog, so the catalog is what has to be marked.
    const auto prepareForm = [&] {
        if (form.IsIndirect())
            form.MarkModified();
        else
            m_Core->Catalog.MarkModified();
    };
    if (!emptied)
        return;
    auto& fields = form->m_Fields;
    const auto isChild = [&](const ADP::Dictionary_InteractiveForm::Fields::Slot& f) { return SameObject(f, child); };
    // A top-level field the form does not list stays where it is.
    if (std::none_of(fields.begin(), fields.end(), isChild))
        return;
    prepareForm();
    fields.erase(std::remove_if(fields.begin(), fields.end(), isChild), fields.end());
    if (child.IsIndirect())
        document.DeleteObject(child);
    // The form goes with its last field.
    if (fields.empty()) {
        if (form.IsIndirect())
            document.DeleteObject(form);
        // The catalog is marked here even for an indirect form, because its own entry is cleared.
        m_Core->Catalog.MarkModified();
        m_Core->Catalog->m_AcroForm = ADP::Dictionary_InteractiveFormPtr();
    }
}

// Uses the same numbering as GetFormField. Removal shifts later positions down, so a caller
// removing several should go from the highest to the lowest.
void Page::RemoveFormField(std::uint32_t position)
{
    CheckPage(CORVANTA_HERE);
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    std::vector<FieldWidgetPair> pairs;
    EnumTerminalFormFields(pairs);
    if (position >= m_Page->m_Annots->size() || position >= pairs.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, position);
    RemoveFormField(pairs[position].field, pairs[position].widget);
}

void Page::RemoveFormField(FormField::Ptr field)
{
    CheckPage(CORVANTA_HERE);
    if (!field)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (field->GetFieldDictionary().IsEmpty() || field->GetWidgetDictionary().IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    RemoveFormField(field->GetFieldDictionary(), field->GetWidgetDictionary());
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
