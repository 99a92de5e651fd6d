/*
 * Reads and edits one item of the document's outline, a tree of linked dictionaries in which
 * /First and /Last lead to the children, /Next and /Prev join siblings and /Parent leads up.
 * Navigation wraps the linked dictionaries in further Outline objects that share the same core.
 * Setters mark the object that holds a value as modified before they change it, and a new item
 * joins the document before its neighbours point at it. The key generators build destination names
 * from the local time and test them against the names already stored.
 */
#include "DOD/DAL/Outline.h"

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/NamedDestinations.h"
#include "DOD/DAL/PageTree.h"

#include <ctime>
#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Bits of the item's /F, combined freely: 3 is bold italic.
constexpr std::uint32_t kItalic = 1;
constexpr std::uint32_t kBold = 2;

// One more child in the item's "Count": its magnitude grows, its sign stays.
void CountOneMore(ADP::Dictionary_OutlinePtr& item)
{
    // A count of 2 becomes 3 and -2 becomes -3, so an open item stays open and a closed one
    // closed. A missing or zero count becomes 1, which makes the item open. The caller marks the
    // item as modified first.
    const long long count = item->m_Count.IsEmpty() ? 0 : item->m_Count->Value;
    item->m_Count = ADP::IntegerPtr(new ADP::Integer(count < 0 ? count - 1 : count + 1));
}

// Changes one bit and keeps the others: with flags 1, switching bold on gives 3, and switching
// italic off after that gives 2. When the bit already has the wanted state, the item is not marked
// as modified.
void SetFlag(ADP::Dictionary_OutlinePtr& item, std::uint32_t flag, bool on)
{
    const std::uint32_t flags = on ? (item->m_F | flag) : (item->m_F & ~flag);
    if (flags == item->m_F)
        return;
    item.MarkModified();
    item->m_F = flags;
}

// Whether the document has a destination of that name, in the catalog's
// "Dests" or in the name tree.
bool DestinationTaken(const Core& core, const Std::String& key)
{
    // FindNamedDestination reports a missing dictionary, tree or name by throwing
    // ERR_OBJECT_NOT_FOUND, which here just means that this place does not have the key. Other
    // errors, such as a damaged name tree, go on to the caller.
    for (bool catalogDests : {true, false}) {
        try {
            if (!FindNamedDestination(core.Catalog, key, catalogDests).IsEmpty())
                return true;
        } catch (const Error& e) {
            if (e.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
        }
    }
    return false;
}

// "corv " and the local time as the C library's date form gives it
// ("Fri Dec 18 01:02:03 2026\n"), made without its shared buffer.
Std::String TimeKey()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    // %e pads a one-digit day with a space, so such a date has two spaces after the month. The
    // closing line break is part of the key; both key generators take it off before they build on
    // the text.
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
    return Std::String("corv ") + text;
}

// `key`, or it with " 2", " 3"... before `tail` while the document has it.
Std::String Unique(const Core& core, const Std::String& key, const Std::String& tail, char separator)
{
    // The time has a resolution of one second, so keys made within the same second collide once
    // the first is stored. Only stored names are seen: two calls with nothing stored between them
    // can return the same key.
    Std::String candidate = key + tail;
    for (unsigned n = 2; DestinationTaken(core, candidate); ++n)
        candidate = key + separator + std::to_string(n) + tail;
    return candidate;
}

} // namespace

Outline::Outline(ADP::Dictionary_OutlinePtr outline, Core::Ptr core)
    : m_Outline(std::move(outline)), m_Core(std::move(core))
{
    // The other methods use both members without checking them and rely on this test.
    if (m_Outline.IsEmpty() || !m_Core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Outline::~Outline() = default;

// --- The tree -------------------------------------------------------------------------------

void Outline::GetKids(Outlines& kids) const
{
    ADP::Memory::AutoLockPtr pin(m_Outline);
    ADP::Dictionary_OutlinePtr item = m_Outline->m_First;
    // A file's item with children but without "Count" still lists them,
    // as viewers do.
    if (item.IsEmpty()) {
        // A count that promises children while /First is missing is damage; a missing or zero
        // count simply means a leaf.
        if (!m_Outline->m_Count.IsEmpty() && m_Outline->m_Count->Value != 0)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        return;
    }
    Outlines result;
    std::unordered_set<const void*> listed;
    while (!item.IsEmpty()) {
        // Items are told apart by the identity of their reference. A chain that runs A, B, A fails
        // at the second A instead of looping forever, and as the list is built aside, the caller's
        // kids are untouched by the error.
        if (!listed.insert(item.GetRef()).second)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        result.push_back(std::make_shared<Outline>(item, m_Core));
        // Copied out first, because assigning to item may release the object that holds m_Next.
        ADP::Dictionary_OutlinePtr next = item->m_Next;
        item = next;
    }
    kids.swap(result);
}

// Returns null for an item without /Parent, such as the root of the outline.
Outline::Ptr Outline::GetParent() const
{
    const ADP::Dictionary_OutlinePtr parent = m_Outline->m_Parent;
    return parent.IsEmpty() ? Ptr() : std::make_shared<Outline>(parent, m_Core);
}

// --- Title, destination, action -----------------------------------------------------------------

Util::U16String Outline::GetTitle() const
{
    const ADP::TextStringPtr title = m_Outline->m_Title;
    // A title is required in an outline item, so its absence is an error, unlike a missing
    // destination or action, which gives null.
    if (title.IsEmpty())
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    return title->Value;
}

void Outline::SetTitle(const Util::U16String& text)
{
    ADP::TextStringPtr title = m_Outline->m_Title;
    // A title held by reference is an object of its own: it is edited in place and marked instead
    // of the item, so anything else that refers to it sees the new text. A direct title is
    // replaced in the item.
    if (!title.IsEmpty() && title.IsIndirect()) {
        title.MarkModified();
        title->Value = text;
        return;
    }
    m_Outline.MarkModified();
    m_Outline->m_Title = ADP::TextStringPtr(new ADP::TextString(text));
}

// The destination is stored in one of three forms: explicit, a name or a byte string. The first
// one set, in that order, is returned; null when there is none.
Destination::Ptr Outline::GetDestination() const
{
    const ADP::Dictionary_Outline& item = *m_Outline.operator->();
    if (!item.m_Dest.IsEmpty())
        return std::make_shared<Destination>(false, item.m_Dest, m_Core);
    if (!item.m_DestName.IsEmpty())
        return std::make_shared<Destination>(false, item.m_DestName, m_Core);
    if (!item.m_DestString.IsEmpty())
        return std::make_shared<Destination>(false, item.m_DestString, m_Core);
    return Destination::Ptr();
}

void Outline::SetDestination(Destination::ConstPtr destination)
{
    const ADP::Dictionary_Outline& current = *m_Outline.operator->();
    const bool has = !current.m_Dest.IsEmpty() || !current.m_DestName.IsEmpty() || !current.m_DestString.IsEmpty();
    // Clearing what is already clear leaves the item unmarked.
    if (!destination && !has)
        return;
    // What is stored is made before the item changes.
    ADP::DestinationPtr explicitForm;
    ADP::NamePtr nameForm;
    ADP::ByteString::Ptr stringForm;
    if (destination) {
        // At most one of the three forms is filled. A named destination is stored as a name when
        // GetName gives one, otherwise as a string.
        if (destination->GetType() == Destination::KIND_EXPLICIT)
            explicitForm = destination->MakeADPObjectD();
        else if (!destination->GetName().empty())
            nameForm = destination->MakeADPObjectN();
        else
            stringForm = destination->MakeADPObjectS();
    }
    m_Outline.MarkModified();
    ADP::Dictionary_Outline& item = *m_Outline.operator->();
    // All three fields are written, so whichever form was there before cannot survive beside the
    // new one.
    item.m_Dest = explicitForm;
    item.m_DestName = nameForm;
    item.m_DestString = stringForm;
    // An item may have a destination or an action, not both, so setting one drops the other.
    // Passing null only removes the destination and keeps the action.
    if (destination)
        item.m_A = ADP::Dictionary_ActionPtr();
}

Action::Ptr Outline::GetAction() const
{
    const ADP::Dictionary_ActionPtr action = m_Outline->m_A;
    return action.IsEmpty() ? Action::Ptr() : Action::Create(action, m_Core);
}

void Outline::SetAction(Action::ConstPtr action)
{
    if (!action && m_Outline->m_A.IsEmpty())
        return;
    // Made before the item is marked or changed, so a failure here leaves it as it was.
    const ADP::Dictionary_ActionPtr stored = action ? action->MakeADPObject() : ADP::Dictionary_ActionPtr();
    m_Outline.MarkModified();
    ADP::Dictionary_Outline& item = *m_Outline.operator->();
    item.m_A = stored;
    // Mirrors SetDestination: a new action removes the destination in all its forms, while null
    // removes just the action.
    if (action) {
        item.m_Dest = ADP::DestinationPtr();
        item.m_DestName = ADP::NamePtr();
        item.m_DestString = ADP::ByteString::Ptr();
    }
}

// --- Colour, style, open state ----------------------------------------------------------------

void Outline::GetRGBColor(std::vector<double>& color) const
{
    // Cleared at the start, so the result is empty both for an item without /C and after an error;
    // the values are swapped in only when all three have been read.
    color.clear();
    const ADP::Array<ADP::NumberPtr>::Ptr c = m_Outline->m_C;
    if (c.IsEmpty())
        return;
    const ADP::Array<ADP::NumberPtr>& numbers = *c.operator->();
    if (numbers.size() != 3)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    std::vector<double> values;
    for (const auto& number : numbers) {
        if (number.IsEmpty())
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        values.push_back(number->GetAsDouble());
    }
    color.swap(values);
}

void Outline::SetRGBColor(const std::vector<double>& color)
{
    if (color.size() != 3)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(color.size()));
    ADP::Array<ADP::NumberPtr>::Ptr c = m_Outline->m_C;
    // An array held by reference is the object to be written, so it is marked; a direct or new
    // array is written as part of the item, so the item is marked instead.
    if (!c.IsEmpty() && c.IsIndirect()) {
        c.MarkModified();
    } else {
        m_Outline.MarkModified();
        if (c.IsEmpty()) {
            c = ADP::Array<ADP::NumberPtr>::Ptr(new ADP::Array<ADP::NumberPtr>());
            m_Outline->m_C = c;
        }
    }
    ADP::Array<ADP::NumberPtr>& numbers = *c.operator->();
    numbers.clear();
    for (double v : color)
        numbers.push_back(ADP::NumberPtr(new ADP::Number(v)));
}

bool Outline::IsItalic() const
{
    return (m_Outline->m_F & kItalic) != 0;
}

void Outline::SetItalic(bool italic)
{
    SetFlag(m_Outline, kItalic, italic);
}

bool Outline::IsBold() const
{
    return (m_Outline->m_F & kBold) != 0;
}

void Outline::SetBold(bool bold)
{
    SetFlag(m_Outline, kBold, bold);
}

bool Outline::IsOpen() const
{
    const ADP::IntegerPtr count = m_Outline->m_Count;
    // The sign of the count carries the state: positive is open, negative closed. A missing or
    // zero count reads as not open.
    return !count.IsEmpty() && count->Value > 0;
}

void Outline::Open()
{
    const ADP::IntegerPtr count = m_Outline->m_Count;
    // Only a closed item changes, for example from -3 to 3. Without children there is no sign to
    // turn, so the call does nothing.
    if (count.IsEmpty() || count->Value >= 0)
        return;
    m_Outline.MarkModified();
    m_Outline->m_Count = ADP::IntegerPtr(new ADP::Integer(-count->Value));
}

void Outline::Close()
{
    const ADP::IntegerPtr count = m_Outline->m_Count;
    // The reverse of Open: 3 becomes -3, and an item that is closed or has no count is left alone.
    if (count.IsEmpty() || count->Value <= 0)
        return;
    m_Outline.MarkModified();
    m_Outline->m_Count = ADP::IntegerPtr(new ADP::Integer(-count->Value));
}

// --- New items ------------------------------------------------------------------------------------

ADP::Dictionary_PagePtr Outline::PageOf(std::uint32_t pageNo, const char* function, unsigned line) const
{
    // Page numbers start at 1. CORVANTA_HERE supplies both the function and the line, so the error
    // names the public method that was called, not this helper.
    if (pageNo == 0)
        throw Error(ERR_WRONG_PARAM, function, line);
    return m_Core->FindPage(pageNo);
}

ADP::Dictionary_OutlinePtr Outline::NewItem(const ADP::Dictionary_PagePtr& page, const Util::U16String& title,
                                            const char* function, unsigned line) const
{
    if (page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, function, line);
    // The destination shows the whole page fitted to the window. The item is still outside the
    // document here, with no links to other items; the callers add those.
    ADP::DestinationPtr destination(new ADP::Destination());
    destination->m_Page = page;
    destination->m_Type = ADP::Destination::TYPE_FIT;
    ADP::Dictionary_OutlinePtr item(new ADP::Dictionary_Outline());
    item->m_Title = ADP::TextStringPtr(new ADP::TextString(title));
    item->m_Dest = destination;
    return item;
}

// Puts the new item in front of the existing children: with A and B there, adding C gives C, A, B.
// The page is checked in NewItem before anything changes.
Outline::Ptr Outline::AddKid(ADP::Dictionary_PagePtr page, const Util::U16String& title)
{
    ADP::Dictionary_OutlinePtr item = NewItem(page, title, CORVANTA_HERE);
    ADP::Dictionary_OutlinePtr first = m_Outline->m_First;
    item->m_Parent = m_Outline;
    item->m_Next = first;
    // The item becomes an object of the document before the old first child and this item are
    // pointed at it.
    m_Core->TypedDocument.AddNewObject(item);
    if (!first.IsEmpty()) {
        first.MarkModified();
        first->m_Prev = item;
    }
    m_Outline.MarkModified();
    CountOneMore(m_Outline);
    // With no children before, the new item is both first and last; otherwise /Last stays as it
    // is.
    if (first.IsEmpty())
        m_Outline->m_Last = item;
    m_Outline->m_First = item;
    return std::make_shared<Outline>(item, m_Core);
}

Outline::Ptr Outline::AddKid(Page::Ptr page, const Util::U16String& title)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return AddKid(page->GetPageDictionary(), title);
}

Outline::Ptr Outline::AddKid(std::uint32_t pageNo, const Util::U16String& title)
{
    return AddKid(PageOf(pageNo, CORVANTA_HERE), title);
}

Outline::Ptr Outline::AddNext(ADP::Dictionary_PagePtr page, const Util::U16String& title)
{
    ADP::Dictionary_OutlinePtr parent = m_Outline->m_Parent;
    // An item without a parent cannot have siblings, so the root of the outline is refused.
    if (parent.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Dictionary_OutlinePtr item = NewItem(page, title, CORVANTA_HERE);
    ADP::Dictionary_OutlinePtr next = m_Outline->m_Next;
    // The item goes between this one and its old next sibling: with A and B, AddNext on A gives A,
    // C, B. The links of A and B are changed only after the item has been added.
    item->m_Parent = parent;
    item->m_Next = next;
    item->m_Prev = m_Outline;
    m_Core->TypedDocument.AddNewObject(item);
    m_Outline.MarkModified();
    m_Outline->m_Next = item;
    if (!next.IsEmpty()) {
        next.MarkModified();
        next->m_Prev = item;
    }
    parent.MarkModified();
    CountOneMore(parent);
    // Only when this item was the last child does the parent's /Last move on to the new one.
    if (parent->m_Last.GetRef() == m_Outline.GetRef())
        parent->m_Last = item;
    return std::make_shared<Outline>(item, m_Core);
}

Outline::Ptr Outline::AddNext(Page::Ptr page, const Util::U16String& title)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return AddNext(page->GetPageDictionary(), title);
}

Outline::Ptr Outline::AddNext(std::uint32_t pageNo, const Util::U16String& title)
{
    return AddNext(PageOf(pageNo, CORVANTA_HERE), title);
}

// --- Destination keys --------------------------------------------------------------------------------

Std::String Outline::GenerateNewKeyCatalogDests() const
{
    Std::String key = TimeKey();
    // Without the line break and with underscores for spaces, the key looks like
    // "corv_Fri_Dec_18_01:02:03_2026"; if that is taken, "_2" is appended, then "_3".
    key.pop_back();
    for (char& c : key)
        if (c == ' ')
            c = '_';
    return Unique(*m_Core, key, Std::String(), '_');
}

Std::String Outline::GenerateNewKeyNamesDests() const
{
    Std::String key = TimeKey();
    key.pop_back();
    // The line break comes off so that a number can go before it: "corv Fri Dec 18 01:02:03 2026"
    // plus the break is tried first, then the same text with " 2" ahead of the break.
    return Unique(*m_Core, key, "\n", ' ');
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
