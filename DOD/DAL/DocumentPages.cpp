// The page tree of the document handle.

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream.h"
#include "DOD/DAL/Document.h"

#include <algorithm>
#include <new>
#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Kids = ADP::Dictionary_PageTreeNode::Kids;

// The root, or ERR_INCONSISTENCY without catalog and `noPages` without
// "Pages".
ADP::Dictionary_PageTreeNodePtr RootOf(Core& core, ErrorCode noPages, const char* function, unsigned line)
{
    if (core.Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    ADP::Dictionary_PageTreeNodePtr root = core.Catalog->m_Pages;
    if (root.IsEmpty())
        throw Error(noPages, function, line);
    return root;
}

// The index, walked again unless each of `pages` (0: none) is still where
// it has it.
const PageIndex& CurrentIndex(Core& core, std::initializer_list<std::uint32_t> pages)
{
    const PageIndex* index = &core.GetPageIndex();
    for (std::uint32_t n : pages)
        if (n != 0 && n <= index->GetPageCount() && !index->IsCurrent(n)) {
            core.DropPageIndex();
            return core.GetPageIndex();
        }
    return *index;
}

// The node of entry `node` and every node above it, nearest first.
std::vector<ADP::Dictionary_PageTreeNodePtr> PathUp(const PageIndex& index, std::size_t node)
{
    std::vector<ADP::Dictionary_PageTreeNodePtr> path;
    for (; node != PageIndex::kNone; node = index.Nodes[node].Parent)
        path.push_back(index.Nodes[node].Node);
    return path;
}

// The node entries a page's removal from entry `holder` empties, nearest
// first: the holder when the page is its only kid, then each parent left
// with nothing else. The root is never among them, nor a node the tree
// lists in another place too (it stays, empty, for that place).
// ERR_PDF_STRUCTURE when a node is no longer where the index has it (the
// tree changed under it).
std::vector<std::size_t> Emptied(const PageIndex& index, std::size_t holder, const char* function, unsigned line)
{
    std::vector<std::size_t> emptied;
    for (std::size_t node = holder; node != 0; node = index.Nodes[node].Parent) {
        const ADP::Dictionary_PageTreeNodePtr entry = index.Nodes[node].Node;
        if (entry->m_Kids.size() != 1 || index.GetNodePlaces(entry) != 1)
            break;
        const std::size_t parent = index.Nodes[node].Parent;
        const Kids& siblings = index.Nodes[parent].Node->m_Kids;
        const std::size_t kid = index.Nodes[node].Kid;
        if (kid >= siblings.size() || siblings[kid].Value1.GetRef() != entry.GetRef())
            throw Error(ERR_PDF_STRUCTURE, function, line);
        emptied.push_back(node);
    }
    return emptied;
}

// Takes the node out of its parent's "Kids" and deletes it.
void RemoveNode(ADP::Document& document, ADP::Dictionary_PageTreeNodePtr parent,
                const ADP::Dictionary_PageTreeNodePtr& node)
{
    parent.MarkModified();
    Kids& kids = parent->m_Kids;
    const auto it = std::find_if(kids.begin(), kids.end(),
                                 [&](const Kids::Item& item) { return item.Value1.GetRef() == node.GetRef(); });
    if (it != kids.end())
        kids.erase(it);
    if (node.IsIndirect())
        document.DeleteObject(node);
}

// Walks the changed tree again and sets "Count" on each of `nodes` still in
// it where the stored value differs from the walked one.
void SettleCounts(Core& core, const std::vector<ADP::Dictionary_PageTreeNodePtr>& nodes)
{
    core.DropPageIndex();
    const PageIndex& index = core.GetPageIndex();
    for (ADP::Dictionary_PageTreeNodePtr node : nodes) {
        const std::size_t entry = index.FindNode(node);
        if (entry == PageIndex::kNone || node->m_Count == index.Nodes[entry].Count)
            continue;
        node.MarkModified();
        node->m_Count = index.Nodes[entry].Count;
    }
}

// The first of the node and the nodes up its "Parent" chain whose member is
// set; a loop ends the climb.
template <typename T, typename Member> T InheritedUp(ADP::Dictionary_PageTreeNodePtr node, Member member)
{
    std::unordered_set<const void*> seen;
    while (!node.IsEmpty() && seen.insert(node.GetRef()).second && seen.size() <= PageIndex::kMaxDepth) {
        ADP::Memory::AutoLockPtr pin(node);
        T value = (*node.operator->()).*member;
        if (!value.IsEmpty())
            return value;
        ADP::Dictionary_PageTreeNodePtr parent = node->m_Parent;
        node = parent;
    }
    return T();
}

// The same, over the nodes that hold a page in the tree (nearest first).
template <typename T, typename Member>
T InheritedAlong(const std::vector<ADP::Dictionary_PageTreeNodePtr>& path, Member member)
{
    for (const ADP::Dictionary_PageTreeNodePtr& node : path) {
        T value = (*node.operator->()).*member;
        if (!value.IsEmpty())
            return value;
    }
    return T();
}

ADP::RectanglePtr CopyRectangle(const ADP::RectanglePtr& rect)
{
    return ADP::RectanglePtr(
        new ADP::Rectangle(rect->LowerLeftX, rect->LowerLeftY, rect->UpperRightX, rect->UpperRightY));
}

} // namespace

// --- Reading ----------------------------------------------------------------------------------

std::uint32_t Document::GetPageCount() const
{
    try {
        RootOf(*m_core, ERR_INCONSISTENCY, CORVANTA_HERE);
        return m_core->GetPageIndex().GetPageCount();
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

Page::Ptr Document::GetPage(std::uint32_t n) const
{
    RootOf(*m_core, ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const std::uint32_t count = m_core->GetPageIndex().GetPageCount();
    if (count == 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (n == 0 || n > count)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, n);
    return std::make_shared<Page>(m_core, m_core->FindPage(n));
}

std::vector<Page::Ptr> Document::GetPages() const
{
    RootOf(*m_core, ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const PageIndex& index = m_core->GetPageIndex();
    if (index.GetPageCount() == 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    std::vector<Page::Ptr> pages;
    pages.reserve(index.Pages.size());
    for (const PageIndex::PageEntry& entry : index.Pages)
        pages.push_back(std::make_shared<Page>(m_core, entry.Page));
    return pages;
}

// --- Changing -----------------------------------------------------------------------------------

Page::Ptr Document::AddPage(const std::uint32_t n)
{
    ADP::Dictionary_PageTreeNodePtr root = RootOf(*m_core, ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const PageIndex& index = CurrentIndex(*m_core, {n});
    const std::uint32_t count = index.GetPageCount();
    if (n == 0 || n > count + 1)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, n);

    // Where the page goes, found before anything changes.
    std::size_t target = 0;
    std::size_t position = 0;
    if (n == count + 1) {
        position = root->m_Kids.size();
    } else if (n != 1) {
        target = index.Pages[n - 1].Node;
        position = index.Pages[n - 1].Kid;
    }
    ADP::Dictionary_PageTreeNodePtr node = index.Nodes[target].Node;
    const std::vector<ADP::Dictionary_PageTreeNodePtr> path = PathUp(index, target);
    if (position > node->m_Kids.size())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    ADP::Document& document = m_core->TypedDocument;
    ADP::StreamPtr contents(new ADP::Stream());
    ADP::Dictionary_PagePtr page(new ADP::Dictionary_Page());
    page->m_Parent = node;
    page->m_Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    page->m_MediaBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, m_defPageWidth, m_defPageHeight));
    page->m_CropBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, m_defPageWidth, m_defPageHeight));
    page->m_Rotate = ADP::IntegerPtr(new ADP::Integer(0));
    page->m_ContentsStream = contents;
    document.AddNewObject(contents);
    document.AddNewObject(page);

    node.MarkModified();
    Kids& kids = node->m_Kids;
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(position),
                Kids::Item(ADP::Dictionary_PageTreeNodePtr(), page));
    SettleCounts(*m_core, path);
    return std::make_shared<Page>(m_core, page);
}

void Document::DeletePage(const std::uint32_t n)
{
    RootOf(*m_core, ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const PageIndex& index = CurrentIndex(*m_core, {n});
    const std::uint32_t count = index.GetPageCount();
    if (n == 0 || n > count)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, n);
    if (count == 1)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);

    // Everything the removal touches, found before the first change.
    const PageIndex::PageEntry entry = index.Pages[n - 1];
    const std::vector<std::size_t> emptied = Emptied(index, entry.Node, CORVANTA_HERE);
    const std::size_t kept = emptied.empty() ? entry.Node : index.Nodes[emptied.back()].Parent;
    const std::vector<ADP::Dictionary_PageTreeNodePtr> path = PathUp(index, kept);
    std::vector<std::pair<ADP::Dictionary_PageTreeNodePtr, ADP::Dictionary_PageTreeNodePtr>> removals;
    for (std::size_t node : emptied)
        removals.emplace_back(index.Nodes[index.Nodes[node].Parent].Node, index.Nodes[node].Node);
    ADP::Dictionary_PageTreeNodePtr holder = index.Nodes[entry.Node].Node;
    // A page object the tree lists in another place too stays.
    const bool deleteObject = index.GetPlaces(entry.Page) == 1 && entry.Page.IsIndirect();

    holder.MarkModified();
    Kids& kids = holder->m_Kids;
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(entry.Kid));
    ADP::Document& document = m_core->TypedDocument;
    for (const auto& removal : removals)
        RemoveNode(document, removal.first, removal.second);
    if (deleteObject)
        document.DeleteObject(entry.Page);
    SettleCounts(*m_core, path);
}

void Document::MovePage(const std::uint32_t from, const std::uint32_t to)
{
    ADP::Dictionary_PageTreeNodePtr root = RootOf(*m_core, ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const PageIndex& index = CurrentIndex(*m_core, {from, to, to + 1});
    const std::uint32_t count = index.GetPageCount();
    if (from == 0 || from > count)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, from);
    if (to == 0 || to > count)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, to);
    if (from == to)
        return;
    // The page that will follow the moved one: the page at `to` once the
    // moved page is out of the tree.
    const std::uint32_t next = to == 1 || to == count ? 0 : (to < from ? to : to + 1);

    // Everything the move touches, found before the first change.
    const PageIndex::PageEntry entry = index.Pages[from - 1];
    ADP::Dictionary_PagePtr page = entry.Page;
    ADP::Dictionary_PageTreeNodePtr oldHolder = index.Nodes[entry.Node].Node;
    std::size_t target = 0;
    std::size_t position = 0;
    if (to == count) {
        position = root->m_Kids.size();
    } else if (to != 1) {
        target = index.Pages[next - 1].Node;
        position = index.Pages[next - 1].Kid;
    }
    ADP::Dictionary_PageTreeNodePtr targetNode = index.Nodes[target].Node;
    if (targetNode.GetRef() == oldHolder.GetRef() && position > entry.Kid)
        --position; // the page's own place goes first
    const std::vector<std::size_t> emptied = Emptied(index, entry.Node, CORVANTA_HERE);
    const std::size_t kept = emptied.empty() ? entry.Node : index.Nodes[emptied.back()].Parent;
    std::vector<ADP::Dictionary_PageTreeNodePtr> nodes = PathUp(index, kept);
    const std::vector<ADP::Dictionary_PageTreeNodePtr> targetPath = PathUp(index, target);
    nodes.insert(nodes.end(), targetPath.begin(), targetPath.end());
    std::vector<std::pair<ADP::Dictionary_PageTreeNodePtr, ADP::Dictionary_PageTreeNodePtr>> removals;
    for (std::size_t node : emptied)
        removals.emplace_back(index.Nodes[index.Nodes[node].Parent].Node, index.Nodes[node].Node);

    // What the page inherits where it is now, so it looks the same after.
    const std::vector<ADP::Dictionary_PageTreeNodePtr> above = PathUp(index, entry.Node);
    ADP::Dictionary_ResourcePtr resources;
    ADP::RectanglePtr media;
    ADP::RectanglePtr crop;
    ADP::IntegerPtr rotate;
    {
        ADP::Memory::AutoLockPtr pin(page);
        if (page->m_Resources.IsEmpty()) {
            const auto inherited =
                InheritedAlong<ADP::Dictionary_ResourcePtr>(above, &ADP::Dictionary_PageTreeNode::m_Resources);
            if (!inherited.IsEmpty())
                resources = DuplicateResources(m_core->TypedDocument, inherited, true);
        }
        if (page->m_MediaBox.IsEmpty()) {
            const auto inherited = InheritedAlong<ADP::RectanglePtr>(above, &ADP::Dictionary_PageTreeNode::m_MediaBox);
            media = inherited.IsEmpty() ? ADP::RectanglePtr(new ADP::Rectangle(0LL, 0LL, 612LL, 792LL))
                                        : CopyRectangle(inherited);
        }
        if (page->m_CropBox.IsEmpty()) {
            const auto inherited = InheritedAlong<ADP::RectanglePtr>(above, &ADP::Dictionary_PageTreeNode::m_CropBox);
            if (!inherited.IsEmpty())
                crop = CopyRectangle(inherited);
        }
        if (page->m_Rotate.IsEmpty()) {
            const auto inherited = InheritedAlong<ADP::IntegerPtr>(above, &ADP::Dictionary_PageTreeNode::m_Rotate);
            if (!inherited.IsEmpty())
                rotate = ADP::IntegerPtr(new ADP::Integer(inherited->Value));
        }
    }
    const bool reparent = page->m_Parent.GetRef() != targetNode.GetRef();
    // An entry without a readable page moves as the file has it.
    Kids::Item moved(ADP::Dictionary_PageTreeNodePtr(), page);
    if (entry.Unreadable)
        moved = oldHolder->m_Kids.at(entry.Kid);

    if (!entry.Unreadable &&
        (!resources.IsEmpty() || !media.IsEmpty() || !crop.IsEmpty() || !rotate.IsEmpty() || reparent)) {
        page.MarkModified();
        if (!resources.IsEmpty())
            page->m_Resources = resources;
        if (!media.IsEmpty())
            page->m_MediaBox = media;
        if (!crop.IsEmpty())
            page->m_CropBox = crop;
        if (!rotate.IsEmpty())
            page->m_Rotate = rotate;
        if (reparent)
            page->m_Parent = targetNode;
    }
    oldHolder.MarkModified();
    oldHolder->m_Kids.erase(oldHolder->m_Kids.begin() + static_cast<std::ptrdiff_t>(entry.Kid));
    targetNode.MarkModified();
    Kids& kids = targetNode->m_Kids;
    if (to == count)
        position = kids.size();
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(position), moved);
    for (const auto& removal : removals)
        RemoveNode(m_core->TypedDocument, removal.first, removal.second);
    SettleCounts(*m_core, nodes);
}

// --- The nodes ------------------------------------------------------------------------------------

void Document::UpdateCountValues(const ADP::Dictionary_PageTreeNodePtr node, const ADP::Dictionary_PageTreeNodePtr stop,
                                 bool includeStop)
{
    if (node.IsEmpty() || stop.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const auto settle = [](ADP::Dictionary_PageTreeNodePtr n) {
        const std::uint32_t walked = GetTotalKidsNum(n);
        if (n->m_Count != walked) {
            n.MarkModified();
            n->m_Count = walked;
        }
    };
    std::unordered_set<const void*> seen;
    ADP::Dictionary_PageTreeNodePtr current = node;
    while (current.GetRef() != stop.GetRef()) {
        if (current.IsEmpty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (!seen.insert(current.GetRef()).second || seen.size() > PageIndex::kMaxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        settle(current);
        ADP::Dictionary_PageTreeNodePtr parent = current->m_Parent;
        current = parent;
    }
    if (includeStop)
        settle(stop);
}

void Document::DeleteEmptyNodes(ADP::Dictionary_PageTreeNodePtr node)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::unordered_set<const void*> seen;
    while (node->m_Kids.empty()) {
        ADP::Dictionary_PageTreeNodePtr parent = node->m_Parent;
        if (parent.IsEmpty() || !seen.insert(node.GetRef()).second)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const Kids& kids = parent->m_Kids;
        if (std::none_of(kids.begin(), kids.end(),
                         [&](const Kids::Item& item) { return item.Value1.GetRef() == node.GetRef(); }))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        m_core->DropPageIndex();
        RemoveNode(m_core->TypedDocument, parent, node);
        node = parent;
    }
}

ADP::Dictionary_ResourcePtr Document::GetInheritedElement_Resource(ADP::Dictionary_PageTreeNodePtr node)
{
    return InheritedUp<ADP::Dictionary_ResourcePtr>(node, &ADP::Dictionary_PageTreeNode::m_Resources);
}

ADP::RectanglePtr Document::GetInheritedElement_MediaBox(ADP::Dictionary_PageTreeNodePtr node)
{
    ADP::RectanglePtr media = InheritedUp<ADP::RectanglePtr>(node, &ADP::Dictionary_PageTreeNode::m_MediaBox);
    if (media.IsEmpty())
        media = ADP::RectanglePtr(new ADP::Rectangle(0LL, 0LL, 612LL, 792LL));
    return media;
}

ADP::RectanglePtr Document::GetInheritedElement_CropBox(ADP::Dictionary_PageTreeNodePtr node)
{
    return InheritedUp<ADP::RectanglePtr>(node, &ADP::Dictionary_PageTreeNode::m_CropBox);
}

ADP::IntegerPtr Document::GetInheritedElement_Rotate(ADP::Dictionary_PageTreeNodePtr node)
{
    return InheritedUp<ADP::IntegerPtr>(node, &ADP::Dictionary_PageTreeNode::m_Rotate);
}

// --- Extraction and merging -------------------------------------------------------------------------

Document::Ptr Document::ExtractPages(const std::vector<std::uint32_t>& pages) const
{
    if (pages.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint32_t count = GetPageCount();
    for (std::uint32_t n : pages)
        if (n == 0 || n > count)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, n);
    for (const PageIndex::PageEntry& entry : m_core->GetPageIndex().Pages) {
        ADP::Dictionary_PagePtr page = entry.Page;
        if (page->m_ContentsStream.IsEmpty() && page->m_ContentsArray.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

void Document::MergeDocument(Ptr other, const std::uint32_t position)
{
    if (!other)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (position == 0 || static_cast<std::uint64_t>(position) + 1 > GetPageCount())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, position);
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
