// The resources a content's operators name: finding the dictionary, naming
// and adding resources, and the free name and object look-ups.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/Content.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Page trees and forms within forms deeper than this are damage.
constexpr int kMaxNesting = 64;

// Matches by object identity, not by content: two equal fonts held as separate objects are
// different here. An object listed under several names gives the first one in map order. The
// result points into the map, so it is good only while that entry stays; callers copy the string
// at once.
template <typename Map, typename Ref> const Std::String* KeyOf(const Map& map, const Ref& object)
{
    for (const auto& entry : map)
        if (!entry.second.IsEmpty() && entry.second.GetRef() == object.GetRef())
            return &entry.first;
    return nullptr;
}

template <typename Map> void AppendKeys(const Map& map, std::vector<Std::String>& names)
{
    for (const auto& entry : map)
        names.push_back(entry.first);
}

} // namespace

// A page takes precedence over a form. A page's own dictionary is used whole when it has one,
// without merging in an ancestor's; else the nearest ancestor's is returned, which other pages may
// share. Code that wants to add to the result goes through GiveOwnResources first. A form has no
// such fallback, and the result is empty when nothing is found.
ADP::Dictionary_ResourcePtr Content::GetResources() const
{
    if (m_page.IsEmpty())
        return m_form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : ADP::Dictionary_ResourcePtr(m_form->resources);
    ADP::Dictionary_PagePtr page = m_page;
    ADP::Memory::AutoLockPtr pin(page);
    if (!page->m_Resources.IsEmpty())
        return page->m_Resources;
    ADP::Dictionary_PageTreeNodePtr node = page->m_Parent;
    std::vector<const void*> inside;
    while (!node.IsEmpty()) {
        // Stops a tree that loops: a node that is its own parent is stored on the first pass and
        // found on the second. A chain without a loop is refused when it reaches a 65th node.
        if (std::find(inside.begin(), inside.end(), node.GetRef()) != inside.end() ||
            inside.size() >= static_cast<std::size_t>(kMaxNesting))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        inside.push_back(node.GetRef());
        ADP::Memory::AutoLockPtr nodePin(node);
        if (!node->m_Resources.IsEmpty())
            return node->m_Resources;
        // Copied out before node changes, since assigning node->m_Parent straight to node could
        // let go of the object being read.
        ADP::Dictionary_PageTreeNodePtr parent = node->m_Parent;
        node = parent;
    }
    return ADP::Dictionary_ResourcePtr();
}

// Appends to names without clearing it, and a name may appear more than once.
void Content::GetNamesList(ADP::Dictionary_ResourcePtr resources, std::vector<Std::String>& names)
{
    std::vector<const void*> inside;
    CollectNames(resources, names, inside, 0);
}

// Adds the keys of one dictionary, then calls itself for each form's own resources. The vector
// inside holds the forms on the current path, not all those seen: if forms A and B both name C, C
// is walked twice and its names are listed twice, which the set in GenerateUniqueName absorbs. If
// A names B and B names A, the second A is not entered.
void Content::CollectNames(ADP::Dictionary_ResourcePtr resources, std::vector<Std::String>& names,
                           std::vector<const void*>& inside, int depth)
{
    if (resources.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(resources);
    const ADP::Dictionary_Resource& r = *resources.operator->();
    AppendKeys(r.m_ExtGState.Entries, names);
    AppendKeys(r.m_ColorSpace.Entries, names);
    AppendKeys(r.m_Pattern.Entries1, names);
    AppendKeys(r.m_Pattern.Entries2, names);
    AppendKeys(r.m_Shading.Entries, names);
    AppendKeys(r.m_XObject.Entries1, names);
    AppendKeys(r.m_XObject.Entries2, names);
    // The forms' own names count too: a name given to the page must not
    // shadow one a form drawn on it uses. A form reached again on its own
    // path (a loop in a damaged file) or nested too deep is not followed.
    const auto forms = r.m_XObject.Entries3;
    // The loop runs on a copy of the map, so nothing done while reading a form or recursing can
    // invalidate its iterators.
    for (const auto& entry : forms) {
        // Added before the checks below, so the key of an empty, looping or unreadable form still
        // counts as taken.
        names.push_back(entry.first);
        ADP::Stream_XObject_FormPtr form = entry.second;
        if (form.IsEmpty() || depth >= kMaxNesting ||
            std::find(inside.begin(), inside.end(), form.GetRef()) != inside.end())
            continue;
        ADP::Dictionary_ResourcePtr own;
        try {
            own = form->resources;
        } catch (const Error& caught) {
            // When this returns, the error is taken as damage to this one form and the walk goes
            // on with the next.
            RethrowMachineFailure(caught);
            continue; // a form that cannot be read names nothing
        }
        inside.push_back(form.GetRef());
        CollectNames(own, names, inside, depth + 1);
        // Taken off again so that a sibling may use the same form without it looking like a loop.
        inside.pop_back();
    }
    AppendKeys(resources->m_Font.Entries, names);
    // These procedure set names are added whatever the dictionary's own ProcSet holds.
    for (const char* procSet : {"PDF", "Text", "ImageB", "ImageC", "ImageI"})
        names.push_back(procSet);
    AppendKeys(resources->m_Properties.Entries, names);
}

// On entry name is the wished prefix, on return the free name. With "F" and F0 and F2 in use the
// result is F1; an empty name starts at RES0. Nothing is reserved: until the caller stores an
// entry under it, a second call with the same prefix gives the same name.
void Content::GenerateUniqueName(ADP::Dictionary_ResourcePtr resources, Std::String& name)
{
    if (resources.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Std::String prefix = name.empty() ? Std::String("RES") : name;
    std::vector<Std::String> listed;
    GetNamesList(resources, listed);
    const std::unordered_set<Std::String> used(listed.begin(), listed.end());
    // With k names in use, one of the first k + 1 candidates must be free, so the bound is far
    // beyond what a real dictionary reaches.
    for (std::int64_t n = 0; n < INT_MAX; ++n) {
        Std::String candidate = prefix + std::to_string(n);
        if (!used.count(candidate)) {
            name = std::move(candidate);
            return;
        }
    }
    // The caller's prefix is wiped on failure, so it cannot be mistaken for a generated name.
    name.clear();
    throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
}

// Puts a fresh dictionary on the page or form even when it already had one. An inherited
// dictionary may serve other pages, and an entry added to it directly would show up in all of
// them. The copy starts with the entries found, so names the content already uses keep their
// meaning.
ADP::Dictionary_ResourcePtr Content::GiveOwnResources(ADP::Document& document)
{
    Changed();
    ADP::Dictionary_ResourcePtr found = GetResources();
    // The true passed for the copy keeps it out of the document's objects: it is held directly by
    // its owner, as the new empty one is.
    ADP::Dictionary_ResourcePtr own = found.IsEmpty() ? ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource())
                                                      : DuplicateResources(document, found, true);
    if (!m_page.IsEmpty()) {
        m_page.MarkModified();
        m_page->m_Resources = own;
    } else {
        m_form.MarkModified();
        m_form->resources = own;
    }
    return own;
}

// The whole body of an AddResourceIfNotExists overload; it expects document, object and name in
// scope. The look-up comes first, so adding a known object changes nothing: a font already listed
// as F1 turns a wished name "X" into "F1" and returns. Otherwise the content gets its own
// dictionary and the object goes in as X0 or the next free number. The name must be generated from
// the new dictionary before the entry is stored.
#define CORVANTA_ADD_RESOURCE(MAP)                                                                                     \
    if (object.IsEmpty())                                                                                              \
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);                                                                   \
    ADP::Dictionary_ResourcePtr found = GetResources();                                                                \
    if (!found.IsEmpty()) {                                                                                            \
        if (const Std::String* key = KeyOf(found->MAP, object)) {                                                      \
            name = *key;                                                                                               \
            return;                                                                                                    \
        }                                                                                                              \
    }                                                                                                                  \
    ADP::Dictionary_ResourcePtr own = GiveOwnResources(document);                                                      \
    GenerateUniqueName(own, name);                                                                                     \
    own->MAP[name] = object;

void Content::AddResourceIfNotExists(ADP::Document& document, ADP::Dictionary_FontPtr object, Std::String& name)
{
    CORVANTA_ADD_RESOURCE(m_Font.Entries)
}

// The object is sought among the images alone, but a new name also avoids the keys of the other
// resource kinds, as GenerateUniqueName collects them all.
void Content::AddResourceIfNotExists(ADP::Document& document, ADP::Stream_XObject_ImagePtr object, Std::String& name)
{
    CORVANTA_ADD_RESOURCE(m_XObject.Entries1)
}

void Content::AddResourceIfNotExists(ADP::Document& document, ADP::ColorSpacePtr object, Std::String& name)
{
    CORVANTA_ADD_RESOURCE(m_ColorSpace.Entries)
}

#undef CORVANTA_ADD_RESOURCE

// --- Free functions --------------------------------------------------------------------

namespace {

// The look-ups both ways, raising in the caller's name.
template <typename Map>
typename Map::mapped_type NameToObject(const Map& map, const Std::String& name, const char* function, unsigned line)
{
    auto it = map.find(name);
    // An unknown name and a known name without an object are told apart by their error codes.
    if (it == map.end())
        throw Error(ERR_PDF_STREAM_CORRUPTED, function, line);
    if (it->second.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, function, line);
    return it->second;
}

template <typename Map>
Std::String ObjectToName(const Map& map, const typename Map::mapped_type& object, const char* function, unsigned line)
{
    // An empty object is reported like one that is not listed.
    const Std::String* key = object.IsEmpty() ? nullptr : KeyOf(map, object);
    if (!key)
        throw Error(ERR_PDF_STREAM_CORRUPTED, function, line);
    if (key->empty())
        throw Error(ERR_PDF_SYNTAX, function, line);
    return *key;
}

// Hands the pointer back so that the check fits inside an expression. The returned copy lives
// until the end of the caller's full expression, which covers the look-up in the map reached
// through it.
ADP::Dictionary_ResourcePtr Required(const ADP::Dictionary_ResourcePtr& resources, const char* function, unsigned line)
{
    if (resources.IsEmpty())
        throw Error(ERR_WRONG_PARAM, function, line);
    return resources;
}

} // namespace

ADP::Dictionary_GraphicsStateParameterPtr MapGSNameToGS(const ADP::Dictionary_ResourcePtr resources,
                                                        const Std::String& name)
{
    return NameToObject(Required(resources, CORVANTA_HERE)->m_ExtGState.Entries, name, CORVANTA_HERE);
}

// Goes by identity through KeyOf, so a graphics state with equal settings but held as another
// object raises an error.
Std::String MapGSToGSName(const ADP::Dictionary_ResourcePtr resources, ADP::Dictionary_GraphicsStateParameterPtr gs)
{
    return ObjectToName(Required(resources, CORVANTA_HERE)->m_ExtGState.Entries, gs, CORVANTA_HERE);
}

ADP::Dictionary_FontPtr MapFontNameToFont(const ADP::Dictionary_ResourcePtr resources, const Std::String& name)
{
    return NameToObject(Required(resources, CORVANTA_HERE)->m_Font.Entries, name, CORVANTA_HERE);
}

Std::String MapFontToFontName(const ADP::Dictionary_ResourcePtr resources, ADP::Dictionary_FontPtr font)
{
    return ObjectToName(Required(resources, CORVANTA_HERE)->m_Font.Entries, font, CORVANTA_HERE);
}

// The source must not be empty; GiveOwnResources tests for that before calling. The maps are
// copied, so adding a name to the copy leaves the source alone, while a change made to a shared
// font or image shows through both.
ADP::Dictionary_ResourcePtr DuplicateResources(ADP::Document& document, ADP::Dictionary_ResourcePtr resources,
                                               bool direct)
{
    ADP::Memory::AutoLockPtr pin(resources);
    const ADP::Dictionary_Resource& source = *resources.operator->();
    ADP::Dictionary_ResourcePtr copy(new ADP::Dictionary_Resource());
    ADP::Dictionary_Resource& target = *copy.operator->();
    // Shallow: the entries share the source's objects; what the source
    // keeps unmodelled goes along.
    target.m_ExtGState.Entries = source.m_ExtGState.Entries;
    target.m_ExtGState.Unmodelled = source.m_ExtGState.Unmodelled;
    target.m_ColorSpace.Entries = source.m_ColorSpace.Entries;
    target.m_ColorSpace.Unmodelled = source.m_ColorSpace.Unmodelled;
    target.m_Pattern.Entries1 = source.m_Pattern.Entries1;
    target.m_Pattern.Entries2 = source.m_Pattern.Entries2;
    target.m_Pattern.Unmodelled = source.m_Pattern.Unmodelled;
    target.m_Shading.Entries = source.m_Shading.Entries;
    target.m_Shading.Unmodelled = source.m_Shading.Unmodelled;
    target.m_XObject.Entries1 = source.m_XObject.Entries1;
    target.m_XObject.Entries2 = source.m_XObject.Entries2;
    target.m_XObject.Entries3 = source.m_XObject.Entries3;
    target.m_XObject.Unmodelled = source.m_XObject.Unmodelled;
    target.m_Font.Entries = source.m_Font.Entries;
    target.m_Font.Unmodelled = source.m_Font.Unmodelled;
    // Members are copied one by one: a member added to the resource dictionary needs its own line
    // here, or copies lose it.
    target.m_ProcSet = source.m_ProcSet;
    target.m_Properties.Entries = source.m_Properties.Entries;
    target.m_Properties.Unmodelled = source.m_Properties.Unmodelled;
    target.Unmodelled = source.Unmodelled;
    // A copy that is not direct becomes an object of the document, so that it can be referred to.
    if (!direct)
        document.AddNewObject(copy);
    return copy;
}

// True when no annotation in the list has this name; a missing list takes no names. Entries that
// cannot be read as an annotation with a string "NM" are passed over and block nothing.
bool CheckAnnotNameAvailability(const Util::U16String& name,
                                ADP::Memory::SwapablePtr<ADP::Dictionary_Page::Annotations> annotations)
{
    if (annotations.IsEmpty())
        return true;
    ADP::Memory::AutoLockPtr pin(annotations);
    const std::size_t count = annotations->size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& item = annotations->operator[](i);
        ADP::Dictionary_AnnotationPtr annotation = item.Value2;
        if (annotation.IsEmpty() || !item.Value1.IsEmpty())
            continue;
        // Read from the annotation's written form, which carries "NM"
        // however the typed class holds it.
        const COS::ObjectPtr raw = annotation->SaveSerialize();
        if (!raw || raw->type != COS::OBJ_DICTIONARY)
            continue;
        const COS::ConstObjectPtr nm = raw->dictionary.Get("NM");
        if (!nm || nm->type != COS::OBJ_STRING)
            continue;
        Util::U16String text;
        // Decoded text is compared rather than stored bytes, as the same name can be written in
        // more than one text encoding. A string that fails to decode counts as no match.
        if (ADP::TextString::Decode(nm->value, text) && text == name)
            return false;
    }
    return true;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
