// The annotations of a page: look-ups by subtype, name and position, new
// annotations, removals with what hangs on them, and the searches for
// pop-ups, replies and groups.

#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/AnnotationFactory.h"
#include "DOD/DAL/Caret.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Line.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/DAL/Polygon.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/DAL/Square.h"
#include "DOD/DAL/Stamp.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/DAL/TextMarkup.h"
#include "DOD/DAL/Watermark.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;
using AnnotsPtr = ADP::Dictionary_Page::Annotations::Ptr;

// Deeper than any real chain of replies.
constexpr std::size_t kMaxReplyDepth = 256;

// The annotation dictionaries of "Annots" with their entry positions.
std::vector<std::pair<std::size_t, ADP::Dictionary_AnnotationPtr>> AnnotationItems(const AnnotsPtr& annots)
{
    // Works on a snapshot: the positions count the entries of "Annots" as they stand now, so a
    // caller that adds or erases an entry must not go on using them.
    std::vector<std::pair<std::size_t, ADP::Dictionary_AnnotationPtr>> out;
    if (annots.IsEmpty())
        return out;
    // `items` refers into the array for the whole loop, so the array is pinned before the
    // reference is taken.
    ADP::Memory::AutoLockPtr pin(annots);
    const auto& items = *annots.operator->();
    // Widgets and empty entries are skipped but still counted: [widget, Text, Highlight, Text]
    // gives positions 1, 2 and 3, never 0.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Value1.IsEmpty() && !items[i].Value2.IsEmpty())
            out.emplace_back(i, items[i].Value2);
    return out;
}

// The loaded annotation, or null when its dictionary is damaged (an ink
// list with a number where a stroke belongs, a subtype that is no name) or
// missing: such an entry is no annotation of any subtype, so that one bad
// entry does not hide the others of the page. The entry itself stays.
const A* Loaded(const ADP::Dictionary_AnnotationPtr& annotation)
{
    return ADP::Kit::LoadedOrNull(annotation);
}

// Reads a field of the dictionary, so the caller first makes sure with Loaded that it can be read.
// An annotation without "NM" matches no name, not even an empty one.
bool HasName(const ADP::Dictionary_AnnotationPtr& annotation, const Util::U16String& name)
{
    const ADP::TextStringPtr nm = annotation->m_NM;
    return !nm.IsEmpty() && nm->Value == name;
}

// The entry position of the index-th annotation of the subtype, or of the
// first of the subtype named `name`.
std::size_t FindEntry(const AnnotsPtr& annots, A::Subtype subtype, std::uint32_t index)
{
    // `seen` goes up only for a readable entry of the right subtype, as the tests before it
    // short-circuit. With [widget, Text, Highlight, Text] and index 1 for Text, entry 1 is met
    // with `seen` 0 and passed, entry 3 with `seen` 1 and returned.
    std::uint32_t seen = 0;
    for (const auto& item : AnnotationItems(annots))
        if (Loaded(item.second) && item.second->m_Subtype == subtype && seen++ == index)
            return item.first;
    throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, index);
}

// Where two annotations of the subtype share a name, the first in array order is taken. The same
// name on another subtype does not count as a match.
std::size_t FindEntry(const AnnotsPtr& annots, A::Subtype subtype, const Util::U16String& name)
{
    for (const auto& item : AnnotationItems(annots))
        if (Loaded(item.second) && item.second->m_Subtype == subtype && HasName(item.second, name))
            return item.first;
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

} // namespace

// --- Objects of the layer ---------------------------------------------------------

Annotation::Ptr Page::CreateAnnotationObject(ADP::Dictionary_AnnotationPtr annotation) const
{
    if (annotation.IsEmpty() || !annotation.IsIndirect())
        return Annotation::Ptr();
    const AnnotationMaker make = GetAnnotationMaker(annotation->m_Subtype);
    return make ? make(annotation, m_Page, m_Core) : Annotation::Ptr();
}

// Stands here rather than with its class because it goes through the page's
// CreateAnnotationObject. A Page made for this one call is enough, since the handle holds only the
// core and the page reference. The result is also empty when the target's subtype has no class.
Annotation::Ptr MarkupAnnotation::GetRelatedTo() const
{
    CheckDictionary(CORVANTA_HERE);
    const ADP::Dictionary_AnnotationPtr irt = ReadPart().m_IRT;
    // An annotation removed, or missing from a damaged file, is none.
    if (!IsObjectOfDocument(m_Core->TypedDocument, irt))
        return Annotation::Ptr();
    return Page(m_Core, OwnerPage()).CreateAnnotationObject(irt);
}

Annotation::Ptr Popup::GetParentAnnotation() const
{
    CheckDictionary(CORVANTA_HERE);
    const ADP::Dictionary_AnnotationPtr parent = m_Annotation->m_PopupParent;
    if (!IsObjectOfDocument(m_Core->TypedDocument, parent))
        return Annotation::Ptr();
    return Page(m_Core, OwnerPage()).CreateAnnotationObject(parent);
}

// --- By subtype --------------------------------------------------------------------

ADP::Dictionary_AnnotationPtr Page::GetAnnotation(Subtype subtype, std::uint32_t index) const
{
    CheckPage(CORVANTA_HERE);
    const AnnotsPtr annots = m_Page->m_Annots;
    if (annots.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(annots);
    // FindEntry turns the position within the subtype into a position in "Annots", and only the
    // latter may be given to `at`. The pin spans both steps.
    return annots->at(FindEntry(annots, subtype, index)).Value2;
}

ADP::Dictionary_AnnotationPtr Page::GetAnnotation(Subtype subtype, const Util::U16String& name) const
{
    CheckPage(CORVANTA_HERE);
    const AnnotsPtr annots = m_Page->m_Annots;
    // An empty name is refused before the search, since HasName would match it with an annotation
    // whose "NM" is present but empty.
    if (annots.IsEmpty() || name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(annots);
    return annots->at(FindEntry(annots, subtype, name)).Value2;
}

ADP::Dictionary_AnnotationPtr Page::AddAnnotation(Subtype subtype, const Util::U16String& name)
{
    CheckPage(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinPage(m_Page);
    // The name is checked before anything is created, so a refused call leaves document and page
    // as they were. The whole of "Annots" is handed over, not just the entries of this subtype.
    if (!name.empty() && !CheckAnnotNameAvailability(name, m_Page->m_Annots))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Dictionary_AnnotationPtr annotation(new A());
    annotation->m_Subtype = subtype;
    if (!name.empty())
        annotation->m_NM = ADP::TextStringPtr(new ADP::TextString(name));
    annotation->m_P = m_Page;
    // Relies on the order of the enumerators: a value placed between free text and ink would get a
    // creation date too, provided it has a markup part. Pop-ups, file attachments and sounds lie
    // outside this range and get none here.
    if (subtype == A::SUBTYPE_TEXT || (subtype >= A::SUBTYPE_FREE_TEXT && subtype <= A::SUBTYPE_INK))
        if (A::Markup* markup = annotation->MarkupPart())
            markup->m_CreationDate = Date::GetCurrent();
    if (subtype == A::SUBTYPE_FREE_TEXT)
        // What the appearance writer uses (FreeText::SaveAppearanceStream),
        // so that a reader regenerating from /DA shows the same text.
        annotation->m_FreeText.m_DA = ADP::StringPtr(new ADP::String("0 0 0 rg /Helv 12 Tf"));
    // The dictionary becomes an object of the document before it enters the array:
    // CreateAnnotationObject and ListOf pass over direct dictionaries, so a direct one would never
    // be listed as an object.
    m_Core->TypedDocument.AddNewObject(annotation);

    // The mark goes to the object that holds the array: the array itself when it is indirect, else
    // the page dictionary, in which a direct or new array lies. Each branch marks before the
    // content changes.
    AnnotsPtr annots = m_Page->m_Annots;
    if (annots.IsEmpty()) {
        m_Page.MarkModified();
        m_Page->m_Annots = AnnotsPtr(new ADP::Dictionary_Page::Annotations());
        // Fetched again because the handle read above was empty; the push below needs the array
        // just stored in the page.
        annots = m_Page->m_Annots;
    } else if (annots.IsIndirect()) {
        annots.MarkModified();
    } else {
        m_Page.MarkModified();
    }
    // The empty first value is what tells an annotation from a widget; AnnotationItems skips any
    // entry whose first value is set.
    annots->push_back(ADP::Dictionary_Page::Annotations::Item(ADP::Dictionary_InteractiveForm_FieldPtr(), annotation));
    return annotation;
}

// `index` is a position in the whole array, widgets included, not one within a subtype, and it is
// not checked here. An array that becomes empty stays in the page. All later entries move down by
// one, so positions found earlier are stale.
void Page::EraseAnnotsItem(std::size_t index)
{
    AnnotsPtr annots = m_Page->m_Annots;
    if (annots.IsIndirect())
        annots.MarkModified();
    else
        m_Page.MarkModified();
    annots->erase(annots->begin() + static_cast<std::ptrdiff_t>(index));
}

void Page::RemoveAnnotation(Subtype subtype, std::uint32_t index)
{
    // Goes first because it also checks the page and "Annots" and throws for a position that does
    // not exist, before the lines below use the array.
    const ADP::Dictionary_AnnotationPtr annotation = GetAnnotation(subtype, index);
    ADP::Memory::AutoLockPtr pin(m_Page->m_Annots);
    // Looked up before the object is deleted: the search reads each dictionary's subtype, and with
    // the target gone it would count differently. For two Text annotations, index 0 could then
    // lead to the second.
    const std::size_t entry = FindEntry(m_Page->m_Annots, subtype, index);
    // A dictionary standing directly in "Annots" goes with its item.
    if (annotation.IsIndirect())
        m_Core->TypedDocument.DeleteObject(annotation);
    EraseAnnotsItem(entry);
}

void Page::RemoveAnnotation(Subtype subtype, const Util::U16String& name)
{
    const ADP::Dictionary_AnnotationPtr annotation = GetAnnotation(subtype, name);
    ADP::Memory::AutoLockPtr pin(m_Page->m_Annots);
    // As in the removal by position, the entry is found while the dictionary can still be read,
    // since the search compares both subtype and name.
    const std::size_t entry = FindEntry(m_Page->m_Annots, subtype, name);
    if (annotation.IsIndirect())
        m_Core->TypedDocument.DeleteObject(annotation);
    EraseAnnotsItem(entry);
}

std::vector<ADP::Dictionary_AnnotationPtr> Page::EnumerateAnnotations(Subtype subtype) const
{
    CheckPage(CORVANTA_HERE);
    std::vector<ADP::Dictionary_AnnotationPtr> out;
    // Applies the same tests as FindEntry, so the i-th element here is the one
    // GetAnnotation(subtype, i) returns. Direct dictionaries are included, which ListOf leaves
    // out: where one occurs, a place in a list of objects can be lower than the index the
    // by-position members expect.
    for (const auto& item : AnnotationItems(m_Page->m_Annots))
        if (Loaded(item.second) && item.second->m_Subtype == subtype)
            out.push_back(item.second);
    return out;
}

std::vector<ADP::Dictionary_AnnotationPtr> Page::EnumerateMarkupAnnotations() const
{
    CheckPage(CORVANTA_HERE);
    std::vector<ADP::Dictionary_AnnotationPtr> out;
    for (const auto& item : AnnotationItems(m_Page->m_Annots)) {
        if (!Loaded(item.second))
            continue;
        const A::Subtype s = item.second->m_Subtype;
        // A range over the enumerator order, with the link taken out because it lies inside. A
        // subtype added between text and sound would be listed as markup without further change.
        if (s >= A::SUBTYPE_TEXT && s <= A::SUBTYPE_SOUND && s != A::SUBTYPE_LINK)
            out.push_back(item.second);
    }
    return out;
}

bool Page::ContainsADPAnnot(std::vector<ADP::Dictionary_AnnotationPtr>& list,
                            ADP::Dictionary_AnnotationPtr annotation) const
{
    // A linear search that compares objects by SameObject, not names or positions. An empty list
    // gives false.
    return std::any_of(list.begin(), list.end(),
                       [&](const ADP::Dictionary_AnnotationPtr& a) { return SameObject(a, annotation); });
}

// --- Related annotations -------------------------------------------------------------

Popup::Ptr Page::FindPopUp(AnnotationPtr annotation) const
{
    CheckPage(CORVANTA_HERE);
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // An empty pointer is answered only after the check for "Annots", so on a page without that
    // array it throws as well.
    if (!annotation)
        return Popup::Ptr();
    const ADP::Dictionary_AnnotationPtr target = annotation->GetAnnotationDictionary();
    for (const auto& item : AnnotationItems(m_Page->m_Annots)) {
        // The link is followed from the pop-up to its parent, not from the annotation to its
        // pop-up: a pop-up that names no parent is not found, even if the annotation refers to it.
        if (!Loaded(item.second) || item.second->m_Subtype != A::SUBTYPE_POPUP ||
            !SameObject(item.second->m_PopupParent, target))
            continue;
        // When no pop-up object can be made, for instance for a direct dictionary, the search goes
        // on to the next candidate.
        if (Popup::Ptr popup = std::dynamic_pointer_cast<Popup>(CreateAnnotationObject(item.second)))
            return popup;
    }
    return Popup::Ptr();
}

namespace {

// Finds one level only: if B replies to A and C to B, asking for A gives B, and C takes a second
// call with B. The type must match exactly, so replies and group members never mix. An empty
// annotation gives an empty list.
Page::Annotations Related(const Page& page, const AnnotsPtr& annots, const Annotation::Ptr& annotation,
                          A::Markup::RT type)
{
    Page::Annotations out;
    if (!annotation)
        return out;
    const ADP::Dictionary_AnnotationPtr target = annotation->GetAnnotationDictionary();
    for (const auto& item : AnnotationItems(annots)) {
        const A* loaded = Loaded(item.second);
        // Null for a damaged entry and for a subtype without a markup part; both are passed by
        // below.
        const A::Markup* markup = loaded ? item.second->MarkupPart() : nullptr;
        if (!markup || !SameObject(markup->m_IRT, target) || markup->m_RT != type)
            continue;
        Annotation::Ptr object = page.CreateAnnotationObject(item.second);
        // The cast serves only as a filter: entries for which no object is made, and objects of a
        // class that is not markup, are left out.
        if (std::dynamic_pointer_cast<MarkupAnnotation>(object))
            out.push_back(object);
    }
    return out;
}

} // namespace

Page::Annotations Page::FindReplays(AnnotationPtr annotation) const
{
    CheckPage(CORVANTA_HERE);
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Related(*this, m_Page->m_Annots, annotation, A::Markup::RT_R);
}

Page::Annotations Page::FindGroup(AnnotationPtr annotation) const
{
    CheckPage(CORVANTA_HERE);
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Related(*this, m_Page->m_Annots, annotation, A::Markup::RT_GROUP);
}

bool Page::HasGroupedAnnotations() const
{
    CheckPage(CORVANTA_HERE);
    // A page without "Annots" is answered with false, where FindGroup throws, so this can be asked
    // first on any page.
    if (m_Page->m_Annots.IsEmpty())
        return false;
    for (const auto& item : AnnotationItems(m_Page->m_Annots)) {
        const A* loaded = Loaded(item.second);
        const A::Markup* markup = loaded ? item.second->MarkupPart() : nullptr;
        // Only the presence of the "IRT" reference is tested, not whether its target still exists
        // or lies on this page. True therefore means a group search may find something, not that
        // it will.
        if (markup && !markup->m_IRT.IsEmpty() && markup->m_RT == A::Markup::RT_GROUP)
            return true;
    }
    return false;
}

// --- The whole list --------------------------------------------------------------------

Page::Annotations Page::EnumerateAnnotations() const
{
    CheckPage(CORVANTA_HERE);
    Annotations out;
    ADP::Memory::AutoLockPtr pin(m_Page);
    for (const auto& item : AnnotationItems(m_Page->m_Annots)) {
        if (!Loaded(item.second))
            continue;
        const Annotation::Ptr object = CreateAnnotationObject(item.second);
        if (!object || item.second->m_Subtype == A::SUBTYPE_POPUP)
            continue;
        // GetRelatedTo resolves the reference instead of testing that it is present, so a reply
        // whose target was removed is listed as an annotation of its own. "RT" is not looked at:
        // members of a group are left out just as replies are.
        if (const auto markup = std::dynamic_pointer_cast<MarkupAnnotation>(object))
            if (markup->GetRelatedTo())
                continue;
        out.push_back(object);
    }
    return out;
}

Annotation::Ptr Page::GetAnnotation(std::uint32_t index) const
{
    CheckPage(CORVANTA_HERE);
    const AnnotsPtr annots = m_Page->m_Annots;
    if (annots.IsEmpty() || index >= annots->size())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, index);
    const auto& item = annots->at(index);
    // With [widget, Text], index 0 gives an empty pointer and index 1 the text annotation, so
    // callers walking the entries must expect empty results in between.
    return item.Value1.IsEmpty() ? CreateAnnotationObject(item.Value2) : Annotation::Ptr();
}

std::uint32_t Page::GetAnnotationIndex(AnnotationPtr annotation) const
{
    CheckPage(CORVANTA_HERE);
    if (!annotation)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::Dictionary_AnnotationPtr target = annotation->GetAnnotationDictionary();
    // Compares references without asking whether an entry loads, and needs no subtype. The result
    // fits GetAnnotation(index) and RemoveAnnotation(index), but not the members that count within
    // a subtype. Without "Annots" the list is empty and the call ends in the error below.
    for (const auto& item : AnnotationItems(m_Page->m_Annots))
        if (SameObject(item.second, target))
            return static_cast<std::uint32_t>(item.first);
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

namespace {

// Takes the first drawing of the watermark's image out of the page content.
// Tokens whose image cannot be read (masks, names the resources lack) are
// not that drawing and are passed by.
void EraseWatermarkDrawing(const Page& page, const Watermark& watermark)
{
    const ADP::Stream_XObject_ImagePtr image = watermark.FindImage();
    if (image.IsEmpty())
        return;
    const std::shared_ptr<ContentEditor> editor = page.GetContentEditor();
    // Reading the count once is enough, since the loop ends with the first deletion and never uses
    // a shifted token position.
    const std::uint32_t count = editor->GetNumberOfImageTokens();
    for (std::uint32_t i = 0; i < count; ++i) {
        Image::Ptr drawn;
        try {
            drawn = editor->GetImageToken(i)->GetImage();
        } catch (const Error& caught) {
            // Only errors about the token itself may be skipped; a failure of the machine is
            // passed on to the caller instead of being taken for an unreadable image.
            RethrowMachineFailure(caught);
            continue;
        }
        if (drawn && SameObject(drawn->GetStream(), image)) {
            editor->DeleteImageToken(i);
            return;
        }
    }
}

} // namespace

// Works depth first: replies and pop-up go before the annotation itself, because finding them
// compares their references with its dictionary. `inside` holds the dictionaries on the path from
// the first annotation down to this one, not all those visited.
void Page::RemoveWithReplies(const AnnotationPtr& annotation, bool withPopup, std::vector<const void*>& inside)
{
    const ADP::Dictionary_AnnotationPtr dictionary = annotation->GetAnnotationDictionary();
    // If A replies to B and B to A, removing A reaches B and then A again, which is already on the
    // path, and throws instead of recursing without end. The depth limit stops a loop-free chain:
    // with 256 dictionaries on the path, the next one is refused.
    if (std::find(inside.begin(), inside.end(), dictionary.GetRef()) != inside.end() || inside.size() >= kMaxReplyDepth)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    inside.push_back(dictionary.GetRef());
    // Must come before DeleteObject, since the image is found through the watermark annotation.
    if (const auto watermark = std::dynamic_pointer_cast<Watermark>(annotation))
        EraseWatermarkDrawing(*this, *watermark);
    // FindReplays returns a finished list of objects, so the recursion may erase entries of
    // "Annots" during this loop. Replies lose their pop-ups even when `withPopup` is false, which
    // concerns the outermost annotation only. Group members are not searched for and stay.
    for (const AnnotationPtr& reply : FindReplays(annotation))
        RemoveWithReplies(reply, true, inside);
    if (withPopup)
        if (const Popup::Ptr popup = FindPopUp(annotation))
            if (!SameObject(popup->GetAnnotationDictionary(), dictionary))
                RemoveWithReplies(popup, true, inside);
    inside.pop_back();
    m_Core->TypedDocument.DeleteObject(dictionary);
    // The position is looked up last because the removals above shift the array: with [reply,
    // note], the note starts at 1 and is at 0 once the reply has gone.
    EraseAnnotsItem(GetAnnotationIndex(annotation));
}

void Page::RemoveAnnotation(AnnotationPtr annotation)
{
    CheckPage(CORVANTA_HERE);
    // Tested before the pointer, so on a page without "Annots" an empty pointer also gives
    // ERR_ABORTED.
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinPage(m_Page);
    ADP::Memory::AutoLockPtr pinAnnots(m_Page->m_Annots);
    if (!annotation)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Called for its error alone: an annotation of another page is refused here, before any reply,
    // pop-up or watermark drawing has been touched.
    GetAnnotationIndex(annotation);
    std::vector<const void*> inside;
    RemoveWithReplies(annotation, true, inside);
}

void Page::RemoveAnnotation(std::uint32_t index)
{
    CheckPage(CORVANTA_HERE);
    const AnnotsPtr annots = m_Page->m_Annots;
    if (annots.IsEmpty())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinPage(m_Page);
    ADP::Memory::AutoLockPtr pinAnnots(annots);
    if (index >= annots->size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, index);
    // A copy, not a reference, because the removals below erase entries of the array it comes
    // from.
    const auto item = annots->at(index);
    if (!item.Value1.IsEmpty() || item.Value2.IsEmpty())
        return;
    // A dictionary standing directly in "Annots" is nobody's reply or
    // parent: its item is all there is to remove.
    if (!item.Value2.IsIndirect()) {
        EraseAnnotsItem(index);
        return;
    }
    const AnnotationPtr object = CreateAnnotationObject(item.Value2);
    if (!object)
        return;
    std::vector<const void*> inside;
    // False keeps the pop-up of this annotation; the pop-ups of its replies are still removed with
    // them.
    RemoveWithReplies(object, false, inside);
}

// Each line supplies the bodies for the seven members Page.h declares under the same class and
// list names. The subtype code alone decides which entries a family sees. The bodies wrap the
// dictionary in the class directly, without asking the annotation factory, so a family does not
// depend on a maker being registered.
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(StickyNote, EnumerateStickyNotes, A::SUBTYPE_TEXT)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Highlight, EnumerateHighlight, A::SUBTYPE_HIGHLIGHT)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Underline, EnumerateUnderline, A::SUBTYPE_UNDERLINE)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Squiggly, EnumerateSquiggly, A::SUBTYPE_SQUIGGLY)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(StrikeOut, EnumerateStrikeOut, A::SUBTYPE_STRIKE_OUT)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Caret, EnumerateCaret, A::SUBTYPE_CARET)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Popup, EnumeratePopup, A::SUBTYPE_POPUP)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Link, EnumerateLinks, A::SUBTYPE_LINK)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(FreeText, EnumerateFreeText, A::SUBTYPE_FREE_TEXT)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Line, EnumerateLine, A::SUBTYPE_LINE)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Polygon, EnumeratePolygon, A::SUBTYPE_POLYGON)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(PolyLine, EnumeratePolyLine, A::SUBTYPE_POLY_LINE)

std::shared_ptr<FreeText> Page::AddFreeText(const Util::U16String& name, Std::String appearance)
{
    if (appearance.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The one-argument member does the name check and runs the AnnotationAdded step; the default
    // appearance set by AddAnnotation is then replaced by the caller's.
    std::shared_ptr<FreeText> added = AddFreeText(name);
    added->SetDefaultAppearance(appearance);
    return added;
}
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(FileAttachment, EnumerateFileAttachments, A::SUBTYPE_FILE_ATTACHMENT)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Square, EnumerateSquare, A::SUBTYPE_SQUARE)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Circle, EnumerateCircle, A::SUBTYPE_CIRCLE)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Ink, EnumerateInk, A::SUBTYPE_INK)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Screen, EnumerateScreens, A::SUBTYPE_SCREEN)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Movie, EnumerateMovies, A::SUBTYPE_MOVIE)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Sound, EnumerateSounds, A::SUBTYPE_SOUND)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Stamp, EnumerateStamp, A::SUBTYPE_STAMP)
CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(Watermark, EnumerateWatermark, A::SUBTYPE_WATERMARK)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
