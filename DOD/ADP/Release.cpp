// Letting go of a reader's finished objects: which objects may go, and the
// walk from the one let go to the objects only it held.

#include "DOD/ADP/Release.h"

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Array_Font_Encoding_Differences.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/ADP/Memory/SwapableRef.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/StringBase.h"

#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

using Records = std::vector<Memory::SwapableRef*>;

void Add(const Memory::RefPtr& reference, Records& parts)
{
    if (!reference.IsEmpty())
        parts.push_back(reference.GetRef());
}

template <typename Map> void AddValues(const Map& map, Records& parts)
{
    for (const auto& entry : map)
        Add(entry.second, parts);
}

template <typename T> void AddMember(const T& member, Records& parts)
{
    if constexpr (std::is_base_of<Memory::RefPtr, T>::value)
        Add(member, parts);
}
template <typename T> void AddMember(const Dictionary<T>& member, Records& parts)
{
    AddValues(member.Entries, parts);
}
template <typename T1, typename T2> void AddMember(const Dictionary2<T1, T2>& member, Records& parts)
{
    AddValues(member.Entries1, parts);
    AddValues(member.Entries2, parts);
}
template <typename T1, typename T2, typename T3> void AddMember(const Dictionary3<T1, T2, T3>& member, Records& parts)
{
    AddValues(member.Entries1, parts);
    AddValues(member.Entries2, parts);
    AddValues(member.Entries3, parts);
}

template <typename T> void AddMember(const Array<T>& member, Records& parts)
{
    for (const auto& slot : member)
        AddMember(static_cast<const T&>(slot), parts);
}
template <typename T1, typename T2> void AddMember(const Array2<T1, T2>& member, Records& parts)
{
    for (const auto& item : member) {
        AddMember(item.Value1, parts);
        AddMember(item.Value2, parts);
    }
}

// The typed references a class of the kit holds as its members (the kept
// raw entries are raw values, not typed objects).
template <typename Class> void AddFields(const Class& object, Records& parts)
{
    Class::VisitFields([&](const char*, auto member, const auto&) { AddMember(object.*member, parts); });
}

// The members of one part of a kit class (a subtype's entries).
template <typename Part> void AddPart(const Part& part, Records& parts)
{
    Part::VisitFields([&](const char*, auto member, const auto&) { AddMember(part.*member, parts); });
}

// The members of a list written as F(type, member, key, spec) entries.
#define CORVANTA_RELEASE_ADD(Type, member, ...) AddMember(object.member, parts);

// An annotation holds the common entries, one part per subtype (only the
// selected one read, the others empty) and the members of the subtypes it
// holds itself.
void AddAnnotationParts(const Dictionary_Annotation& object, Records& parts)
{
    using A = Dictionary_Annotation;
    AddFields(object, parts);
    const A::Markup* markups[] = {
        &object.m_Text,      &object.m_FreeText, &object.m_Line,      &object.m_Square,
        &object.m_Circle,    &object.m_Polygon,  &object.m_PolyLine,  &object.m_Highlight,
        &object.m_Underline, &object.m_Squiggly, &object.m_StrikeOut, &object.m_Stamp,
        &object.m_Caret,     &object.m_Ink,      &object.m_Sound,     &object.m_FileAttachment};
    for (const A::Markup* markup : markups)
        AddPart(*markup, parts);
    AddPart(object.m_Text, parts);
    AddPart(object.m_FreeText, parts);
    AddPart(object.m_Line, parts);
    AddPart(object.m_Square, parts);
    AddPart(object.m_Circle, parts);
    AddPart(object.m_Polygon, parts);
    AddPart(object.m_PolyLine, parts);
    AddPart(object.m_Highlight, parts);
    AddPart(object.m_Underline, parts);
    AddPart(object.m_Squiggly, parts);
    AddPart(object.m_StrikeOut, parts);
    AddPart(object.m_Stamp, parts);
    AddPart(object.m_Caret, parts);
    AddPart(object.m_Ink, parts);
    AddPart(object.m_FileAttachment, parts);
    AddPart(object.m_Sound, parts);
    AddPart(object.m_Link, parts);
    AddPart(object.m_ThreeD, parts);
    CORVANTA_FIELDS_Annotation_Popup(CORVANTA_RELEASE_ADD);
    CORVANTA_FIELDS_Annotation_Movie(CORVANTA_RELEASE_ADD);
    CORVANTA_FIELDS_Annotation_Screen(CORVANTA_RELEASE_ADD);
    CORVANTA_FIELDS_Annotation_PrinterMark(CORVANTA_RELEASE_ADD);
    CORVANTA_FIELDS_Annotation_TrapNet(CORVANTA_RELEASE_ADD);
    CORVANTA_FIELDS_Annotation_Watermark(CORVANTA_RELEASE_ADD);
}

// An action holds its common entries and the members of every kind (those
// of the other kinds empty).
void AddActionParts(const Dictionary_Action& object, Records& parts)
{
    AddFields(object, parts);
#define CORVANTA_RELEASE_KIND(S, LIST) LIST(CORVANTA_RELEASE_ADD)
    CORVANTA_ACTION_KINDS(CORVANTA_RELEASE_KIND)
#undef CORVANTA_RELEASE_KIND
}

void AddFieldParts(const Dictionary_InteractiveForm_Field& object, Records& parts)
{
    AddFields(object, parts);
    CORVANTA_WIDGET_FIELDS_Dictionary_InteractiveForm_Field(CORVANTA_RELEASE_ADD);
}

#undef CORVANTA_RELEASE_ADD

// `object` as a `Class` whose members are all its kit fields: its parts
// added, true; false when it is no `Class`.
template <typename Class> bool ListFields(const Memory::Swapable& object, Records& parts)
{
    const auto* typed = dynamic_cast<const Class*>(&object);
    if (!typed)
        return false;
    AddFields(*typed, parts);
    return true;
}

// `object` as a container of references of type `Container`.
template <typename Container> bool ListElements(const Memory::Swapable& object, Records& parts)
{
    const auto* typed = dynamic_cast<const Container*>(&object);
    if (!typed)
        return false;
    AddMember(*typed, parts);
    return true;
}

// The records of the typed references `object` holds itself; false for a
// class whose parts are not known here.
bool ListParts(const Memory::Swapable& object, Records& parts)
{
    if (const auto* page = dynamic_cast<const Dictionary_Page*>(&object)) {
        AddFields(*page, parts);
        return true;
    }
    if (const auto* resources = dynamic_cast<const Dictionary_Resource*>(&object)) {
        AddFields(*resources, parts);
        return true;
    }
    if (const auto* group = dynamic_cast<const Dictionary_GroupAttributes*>(&object)) {
        AddFields(*group, parts);
        return true;
    }
    if (const auto* space = dynamic_cast<const ColorSpace*>(&object)) {
        Add(space->iccBased.profile, parts);
        Add(space->indexed.base, parts);
        Add(space->indexed.lookupStream, parts);
        Add(space->pattern.base, parts);
        Add(space->separation.alternate, parts);
        Add(space->separation.tintTransform, parts);
        Add(space->deviceN.alternate, parts);
        Add(space->deviceN.tintTransform, parts);
        Add(space->deviceN.attributes, parts);
        return true;
    }
    if (const auto* annotations = dynamic_cast<const Dictionary_Page::Annotations*>(&object)) {
        for (const auto& item : *annotations) {
            Add(item.Value1, parts);
            Add(item.Value2, parts);
        }
        return true;
    }
    // A font and what it is read from besides its programs and maps
    // (streams, left to the swapping).
    if (const auto* font = dynamic_cast<const Dictionary_Font*>(&object)) {
        AddFields(*font, parts);
        for (const auto& descendant : font->descendantFonts)
            Add(descendant, parts);
        return true;
    }
    if (const auto* font = dynamic_cast<const Dictionary_CID_Font*>(&object)) {
        AddFields(*font, parts);
        Add(font->cidToGIDMapStream, parts);
        Add(font->cidToGIDMapName, parts);
        return true;
    }
    if (const auto* descriptor = dynamic_cast<const Dictionary_FontDescriptor*>(&object)) {
        AddFields(*descriptor, parts);
        return true;
    }
    if (const auto* encoding = dynamic_cast<const Dictionary_Encoding*>(&object)) {
        AddFields(*encoding, parts);
        return true;
    }
    if (const auto* info = dynamic_cast<const Dictionary_CID_SystemInfo*>(&object)) {
        AddFields(*info, parts);
        return true;
    }
    if (const auto* procs = dynamic_cast<const Dictionary<StreamPtr>*>(&object)) {
        AddValues(procs->Entries, parts);
        return true;
    }
    if (dynamic_cast<const Array_Font_Encoding_Differences*>(&object))
        return true;
    // A page's annotations and widgets, and what they hold of their own:
    // actions, destinations, border styles, appearances.
    if (const auto* annotation = dynamic_cast<const Dictionary_Annotation*>(&object)) {
        AddAnnotationParts(*annotation, parts);
        return true;
    }
    if (const auto* field = dynamic_cast<const Dictionary_InteractiveForm_Field*>(&object)) {
        AddFieldParts(*field, parts);
        return true;
    }
    if (const auto* action = dynamic_cast<const Dictionary_Action*>(&object)) {
        AddActionParts(*action, parts);
        return true;
    }
    if (const auto* destination = dynamic_cast<const Destination*>(&object)) {
        Add(destination->m_Page, parts);
        return true;
    }
    if (ListFields<Dictionary_BorderStyle>(object, parts) || ListFields<Dictionary_Appearance>(object, parts) ||
        ListFields<Dictionary_AppearanceCharacteristics>(object, parts) ||
        ListFields<Dictionary_AdditionalActions>(object, parts) ||
        ListElements<Dictionary<Stream_XObject_FormPtr>>(object, parts) || ListElements<ActionArray>(object, parts) ||
        ListElements<Array<TextStringPtr>>(object, parts) || ListElements<Array<IntegerPtr>>(object, parts) ||
        ListElements<Dictionary_InteractiveForm_Field::Opt>(object, parts))
        return true;
    if (const auto* contents = dynamic_cast<const Array<StreamPtr>*>(&object)) {
        for (const auto& slot : *contents)
            Add(slot, parts);
        return true;
    }
    // Values that hold no typed reference.
    return dynamic_cast<const Rectangle*>(&object) || dynamic_cast<const Number*>(&object) ||
           dynamic_cast<const Integer*>(&object) || dynamic_cast<const Name*>(&object) ||
           dynamic_cast<const Boolean*>(&object) || dynamic_cast<const Date*>(&object) ||
           dynamic_cast<const StringBase*>(&object);
}

// Whether every part of `object` is known, and each direct one is held by
// `object` alone and is so itself. `parts` gets the records of every part,
// those of the direct parts' own parts too: the indirect objects a direct
// part holds (the annotations of a page's direct "Annots") are the object's.
bool OwnsItsDirectParts(const Memory::Swapable& object, Records& parts)
{
    const std::size_t first = parts.size();
    if (!ListParts(object, parts))
        return false;
    // A direct part held once has one holder: the walk meets it once.
    for (std::size_t i = first; i < parts.size(); ++i) {
        const Memory::SwapableRef* part = parts[i];
        if (part->objNum != 0)
            continue;
        if (part->refCount != 1 || !part->object)
            return false;
        if (!ListParts(*part->object, parts))
            return false;
    }
    return true;
}

// Whether the object of an indirect record may go, whoever holds the
// record; the indirect objects it holds are added to `held`.
bool MayGo(const Memory::SwapableRef& record, Records& held)
{
    if (record.objNum == 0 || !record.document || !record.object)
        return false;
    if (record.modified || record.lockCount != 0 || record.hasRetired)
        return false;
    if (record.object->GetSwappingPriority() == Memory::Swapable::PRIORITY_LARGE)
        return false;
    Records parts;
    if (!OwnsItsDirectParts(*record.object, parts))
        return false;
    for (Memory::SwapableRef* part : parts)
        if (part->objNum != 0)
            held.push_back(part);
    return true;
}

// Destroys the record's object; the record stays (the document's cache
// holds it), unloaded, as after a swap of an unchanged object.
void Drop(Memory::SwapableRef& record) noexcept
{
    Memory::Swapable* object = record.object;
    record.object = nullptr;
    delete object;
}

} // namespace

std::size_t ReleaseUnchanged(const Memory::SwapablePtrBase& reference)
{
    Memory::SwapableRef* record = reference.GetRef();
    if (!record)
        return 0;
    try {
        Records rootParts;
        if (!MayGo(*record, rootParts))
            return 0;
        // The objects that may go with it: those it leads to that may go
        // and that nothing holds but the cache and other such objects. Two
        // objects that hold each other (a markup and its popup, a field and
        // its kids) go together. Other pages are not followed: the page
        // tree holds them.
        struct Candidate {
            Records parts;
            bool going = true;
        };
        std::unordered_map<Memory::SwapableRef*, Candidate> candidates;
        // References to each record from the candidates.
        std::unordered_map<Memory::SwapableRef*, std::int32_t> held;
        candidates[record].parts = rootParts;
        Records queue = rootParts;
        for (Memory::SwapableRef* part : rootParts)
            ++held[part];
        while (!queue.empty()) {
            Memory::SwapableRef* next = queue.back();
            queue.pop_back();
            if (next == record || !next->object || candidates.count(next))
                continue;
            // Held by more than the cache, the candidates seen so far and
            // one more (which a later candidate may be): it stays. A later
            // reference to it looks again.
            if (next->refCount - 1 > held[next] + 1 || dynamic_cast<const Dictionary_Page*>(next->object))
                continue;
            Records parts;
            if (!MayGo(*next, parts))
                continue;
            for (Memory::SwapableRef* part : parts) {
                ++held[part];
                queue.push_back(part);
            }
            candidates[next].parts = std::move(parts);
        }
        // A candidate held from outside stays, and so then may the ones it
        // holds.
        Records check;
        for (const auto& entry : candidates)
            if (entry.first != record)
                check.push_back(entry.first);
        while (!check.empty()) {
            Memory::SwapableRef* next = check.back();
            check.pop_back();
            Candidate& candidate = candidates.at(next);
            if (!candidate.going || next->refCount - 1 <= held[next])
                continue;
            candidate.going = false;
            for (Memory::SwapableRef* part : candidate.parts) {
                --held[part];
                if (part != record && candidates.count(part))
                    check.push_back(part);
            }
        }
        std::size_t released = 0;
        for (auto& entry : candidates)
            if (entry.second.going) {
                Drop(*entry.first);
                ++released;
            }
        return released;
    } catch (const std::bad_alloc&) {
        // Nothing went: the walk drops only once it is complete.
        return 0;
    }
}

namespace {

// The loaded objects of the document's cache for which `counts` holds.
template <typename Counts> std::size_t CountLoadedWhere(const Document& document, Counts&& counts)
{
    std::size_t loaded = 0;
    for (const Memory::ObjRepPtr& entry : document.GetObjects()) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (record && record->object && counts(*record->object))
            ++loaded;
    }
    return loaded;
}

} // namespace

std::size_t CountLoaded(const Document& document)
{
    return CountLoadedWhere(document, [](const Memory::Swapable&) { return true; });
}

std::size_t CountLoadedAnnotations(const Document& document)
{
    return CountLoadedWhere(document, [](const Memory::Swapable& object) {
        return dynamic_cast<const Dictionary_Annotation*>(&object) ||
               dynamic_cast<const Dictionary_InteractiveForm_Field*>(&object);
    });
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
