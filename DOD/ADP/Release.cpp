// Letting go of a reader's finished objects: which objects may go, and the
// walk from the one let go to the objects only it held.

#include "DOD/ADP/Release.h"

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Array_Font_Encoding_Differences.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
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

// The typed references a class of the kit holds as its members (the kept
// raw entries are raw values, not typed objects).
template <typename Class> void AddFields(const Class& object, Records& parts)
{
    Class::VisitFields([&](const char*, auto member, const auto&) { AddMember(object.*member, parts); });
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
// `object` alone and is so itself.
bool OwnsItsDirectParts(const Memory::Swapable& object, Records& parts)
{
    const std::size_t first = parts.size();
    if (!ListParts(object, parts))
        return false;
    for (std::size_t i = first; i < parts.size(); ++i) {
        const Memory::SwapableRef* part = parts[i];
        if (part->objNum != 0)
            continue;
        if (part->refCount != 1 || !part->object)
            return false;
        Records inner;
        if (!OwnsItsDirectParts(*part->object, inner))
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
    std::size_t released = 0;
    try {
        Records held;
        if (!MayGo(*record, held))
            return 0;
        Drop(*record);
        ++released;
        // The objects only the ones let go held: each record stays alive
        // through the document's cache entry, so the list never dangles.
        while (!held.empty()) {
            Memory::SwapableRef* next = held.back();
            held.pop_back();
            if (!next->object || next->refCount != 1)
                continue;
            const std::size_t before = held.size();
            if (!MayGo(*next, held)) {
                held.resize(before);
                continue;
            }
            Drop(*next);
            ++released;
        }
    } catch (const std::bad_alloc&) {
        // What went is gone cleanly; the rest stays loaded.
    }
    return released;
}

std::size_t CountLoaded(const Document& document)
{
    std::size_t loaded = 0;
    for (const Memory::ObjRepPtr& entry : document.GetObjects()) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (record && record->object)
            ++loaded;
    }
    return loaded;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
