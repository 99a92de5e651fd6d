#include "DOD/DAL/ButtonStates.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace ButtonStates {

ADP::AppearanceStates::Ptr NormalStates(FieldPtr widget)
{
    if (widget.IsEmpty() || widget->m_AP.IsEmpty())
        return ADP::AppearanceStates::Ptr();
    return widget->m_AP->m_NStates;
}

std::vector<Std::String> StateNames(FieldPtr widget)
{
    std::vector<Std::String> names;
    ADP::AppearanceStates::Ptr states = NormalStates(widget);
    if (states.IsEmpty())
        return names;
    ADP::Memory::AutoLockPtr pin(states);
    for (const auto& entry : states->Entries)
        names.push_back(entry.first);
    // std::string orders by unsigned bytes already; kept explicit for clarity.
    std::sort(names.begin(), names.end());
    return names;
}

Std::String FirstOnName(FieldPtr widget)
{
    for (const Std::String& name : StateNames(widget))
        if (name != "Off")
            return name;
    return Std::String();
}

bool InheritedName(FieldPtr field, ADP::NamePtr Field::*entry, Std::String& value)
{
    FieldPtr holder = NameHolder(field, entry);
    if (holder.IsEmpty())
        return false;
    value = ((*holder.operator->()).*entry)->Value;
    return true;
}

FieldPtr NameHolder(FieldPtr field, ADP::NamePtr Field::*entry)
{
    FieldPtr holder;
    Field::WalkParents(field, [&](FieldPtr f) {
        if (((*f.operator->()).*entry).IsEmpty())
            return true;
        holder = f;
        return false;
    });
    return holder;
}

FieldPtr OptHolder(FieldPtr field)
{
    FieldPtr holder;
    Field::WalkParents(field, [&](FieldPtr f) {
        if (f->m_Opt.IsEmpty())
            return true;
        holder = f;
        return false;
    });
    return holder;
}

std::vector<Util::U16String> OptTexts(FieldPtr holder)
{
    std::vector<Util::U16String> texts;
    Field::Opt::Ptr opt = holder->m_Opt;
    ADP::Memory::AutoLockPtr pin(opt);
    for (const auto& item : *opt.operator->()) {
        if (item.Value1.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        texts.push_back(item.Value1->Value);
    }
    return texts;
}

void WriteOpt(FieldPtr field, const std::vector<Util::U16String>& texts)
{
    Field::Opt::Ptr opt(new Field::Opt());
    for (const Util::U16String& text : texts)
        opt->push_back(Field::Opt::value_type(ADP::TextStringPtr(new ADP::TextString(text)),
                                              ADP::Array<ADP::TextStringPtr>::Ptr()));
    field.MarkModified();
    field->m_Opt = opt;
}

void Widgets(FieldPtr field, std::vector<FieldPtr>& out)
{
    out.clear();
    for (const auto& kid : field->m_Kids)
        if (!kid.IsEmpty())
            out.push_back(kid);
    if (field->m_Kids.empty())
        out.push_back(field);
    if (out.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

std::size_t KidIndex(FieldPtr field, FieldPtr widget)
{
    for (std::size_t i = 0; i < field->m_Kids.size(); ++i)
        if (SameObject(field->m_Kids[i], widget))
            return i;
    return static_cast<std::size_t>(-1);
}

bool StatesToDraw(FieldPtr widget, bool madeHere)
{
    if (madeHere || !NormalStates(widget).IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr pin(widget);
    if (widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return true;
}

void SetAS(FieldPtr widget, const Std::String& state)
{
    if (!widget->m_AS.IsEmpty() && widget->m_AS->Value == state)
        return;
    widget.MarkModified();
    widget->m_AS = ADP::NamePtr(new ADP::Name(state));
}

namespace {

// Marks whichever object holds the /N entries as about to change.
void TouchStates(FieldPtr widget)
{
    ADP::AppearanceStates::Ptr states = widget->m_AP->m_NStates;
    if (states.IsIndirect())
        states.MarkModified();
    else if (widget->m_AP.IsIndirect())
        widget->m_AP.MarkModified();
    else
        widget.MarkModified();
}

} // namespace

bool RenameState(FieldPtr widget, const Std::String& from, const Std::String& to)
{
    ADP::AppearanceStates::Ptr states = NormalStates(widget);
    if (states.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinWidget(widget);
    ADP::Memory::AutoLockPtr pinAP(widget->m_AP);
    ADP::Memory::AutoLockPtr pinStates(states);
    const auto at = states->Entries.find(from);
    if (at == states->Entries.end() || from == to)
        return false;
    TouchStates(widget);
    ADP::Stream_XObject_FormPtr stream = at->second;
    states->Entries.erase(at);
    states->Entries[to] = stream;
    return true;
}

void AllocateStates(Core& core, FieldPtr widget, const std::vector<Std::String>& names)
{
    ADP::Memory::AutoLockPtr pinWidget(widget);
    if (widget->m_AP.IsEmpty()) {
        widget.MarkModified();
        widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
        core.TypedDocument.AddNewObject(widget->m_AP);
    }
    ADP::Memory::AutoLockPtr pinAP(widget->m_AP);
    if (widget->m_AP->m_NStates.IsEmpty()) {
        if (widget->m_AP.IsIndirect())
            widget->m_AP.MarkModified();
        else
            widget.MarkModified();
        widget->m_AP->m_N = ADP::Stream_XObject_FormPtr();
        widget->m_AP->m_NStates = ADP::AppearanceStates::Ptr(new ADP::AppearanceStates());
    }
    ADP::AppearanceStates::Ptr states = widget->m_AP->m_NStates;
    ADP::Memory::AutoLockPtr pinStates(states);
    for (const Std::String& name : names) {
        const auto at = states->Entries.find(name);
        if (at != states->Entries.end() && !at->second.IsEmpty())
            continue;
        TouchStates(widget);
        ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
        core.TypedDocument.AddNewObject(form);
        states->Entries[name] = form;
    }
}

void FollowRenames(Core& core, FieldPtr field, std::vector<FieldPtr> widgets, const std::vector<Std::String>& oldNames,
                   const std::vector<Std::String>& newNames)
{
    // The first widget that had a name decides what the name becomes.
    const auto renamed = [&](const Std::String& name, Std::String& to) {
        for (std::size_t i = 0; i < oldNames.size(); ++i)
            if (!oldNames[i].empty() && oldNames[i] == name) {
                to = newNames[i];
                return true;
            }
        return false;
    };
    for (std::size_t i = 0; i < widgets.size() && i < oldNames.size(); ++i)
        if (!oldNames[i].empty() && !widgets[i]->m_AS.IsEmpty() && widgets[i]->m_AS->Value == oldNames[i])
            SetAS(widgets[i], newNames[i]);
    for (ADP::NamePtr Field::*entry : {&Field::m_VName, &Field::m_DVName}) {
        FieldPtr holder = NameHolder(field, entry);
        Std::String to;
        if (holder.IsEmpty() || !renamed(((*holder.operator->()).*entry)->Value, to))
            continue;
        holder.MarkModified();
        (*holder.operator->()).*entry = ADP::NamePtr(new ADP::Name(to));
    }
    for (Core::FormFieldValue& pending : core.FormFieldValues) {
        Std::String to;
        if (SameObject(pending.Field, field) && renamed(pending.State, to))
            pending.State = to;
    }
}

// A new widget at `rect` whose /N has a new empty form for each state.
bool IsOn(const Core& core, FieldPtr field, FieldPtr widget, const Std::String& on)
{
    if (!core.Options.DirectFieldValues)
        if (const Core::FormFieldValue* pending = core.FindFormFieldValue(field))
            return pending->State == on;
    if (!widget->m_AS.IsEmpty() && widget->m_AS->Value == on)
        return true;
    Std::String value;
    return InheritedName(field, &Field::m_VName, value) && value == on;
}

bool IsMerged(FieldPtr field, FieldPtr widget)
{
    return SameObject(field, widget);
}

std::size_t WidgetIndex(FieldPtr field, FieldPtr widget)
{
    if (IsMerged(field, widget))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::size_t index = KidIndex(field, widget);
    if (index == static_cast<std::size_t>(-1))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return index;
}

std::size_t WidgetCount(FieldPtr field, FieldPtr widget)
{
    return IsMerged(field, widget) ? 1 : field->m_Kids.size();
}

Util::U16String OptEntry(FieldPtr field, FieldPtr widget, bool& hasOpt)
{
    const std::size_t index = IsMerged(field, widget) ? 0 : WidgetIndex(field, widget);
    FieldPtr holder = OptHolder(field);
    hasOpt = !holder.IsEmpty();
    if (!hasOpt)
        return Util::U16String();
    const std::vector<Util::U16String> texts = OptTexts(holder);
    if (texts.size() != WidgetCount(field, widget))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    return texts[index];
}

void RenameOnStates(Core& core, FieldPtr field, const std::vector<FieldPtr>& widgets,
                    const std::vector<Std::String>& newNames)
{
    std::vector<Std::String> oldNames(widgets.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        // A widget without /AP keeps the on state it is given by default.
        if (widgets[i]->m_AP.IsEmpty())
            continue;
        if (NormalStates(widgets[i]).IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        for (const Std::String& name : StateNames(widgets[i]))
            if (name != "Off" && name != newNames[i]) {
                RenameState(widgets[i], name, newNames[i]);
                oldNames[i] = name;
                break;
            }
        // A widget already so named whose /AS shows another on state.
        if (oldNames[i].empty() && !widgets[i]->m_AS.IsEmpty() && widgets[i]->m_AS->Value != "Off" &&
            widgets[i]->m_AS->Value != newNames[i])
            SetAS(widgets[i], newNames[i]);
    }
    FollowRenames(core, field, widgets, oldNames, newNames);
}

FieldPtr NewWidget(Core& core, ADP::Dictionary_PagePtr page, const RectangleDoubles& rect, const Std::String& on)
{
    FieldPtr widget(new Field());
    widget->m_IsWidget = 1;
    widget->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
    widget->m_P = page;
    widget->m_CorvAPTemplate = Field::AP_TEMPLATE_GRAY;
    widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    ADP::AppearanceStates::Ptr states(new ADP::AppearanceStates());
    for (const Std::String& name : {on, Std::String("Off")}) {
        ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
        core.TypedDocument.AddNewObject(form);
        states->Entries[name] = form;
    }
    widget->m_AP->m_NStates = states;
    widget->m_AS = ADP::NamePtr(new ADP::Name("Off"));
    return widget;
}

FieldPtr SplitMerged(Core& core, FieldPtr merged, ADP::Dictionary_PagePtr page)
{
    FieldPtr widget(new Field());
    CopyWidgetEntries(merged, widget);
    merged.MarkModified();
    EraseWidgetEntries(merged);
    widget->m_Parent = merged;
    core.TypedDocument.AddNewObject(widget);
    merged->m_Kids.push_back(widget);
    if (page.IsEmpty() || page->m_Annots.IsEmpty())
        return widget;
    ADP::Dictionary_Page::Annotations::Ptr annots = page->m_Annots;
    ADP::Memory::AutoLockPtr pin(annots);
    for (auto& item : *annots.operator->()) {
        if (!SameObject(item.Value1, merged))
            continue;
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            page.MarkModified();
        item.Value1 = widget;
        break;
    }
    return widget;
}

} // namespace ButtonStates
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
