#include "DOD/DAL/PageTree.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Core.h"

#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

// --- The index --------------------------------------------------------------------------

void PageIndex::Clear()
{
    m_built = false;
    Pages.clear();
    Nodes.clear();
    m_numbers.clear();
    m_places.clear();
    m_nodes.clear();
    m_nodePlaces.clear();
    m_sources.clear();
    Damages.clear();
}

void PageIndex::Build(const ADP::Dictionary_PageTreeNodePtr& root)
{
    Clear();
    if (root.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        // The root must read: without it there is no tree to show.
        (void)root->m_Kids.size();
        // The walk's stack: a node entry and the next of its kids to visit.
        std::vector<std::pair<std::size_t, std::size_t>> stack;
        // The nodes the walk is inside: meeting one of them again is a loop.
        std::unordered_set<const void*> inside;
        Nodes.push_back(NodeEntry{root, kNone, 0, 0});
        m_nodes.emplace(root.GetRef(), 0);
        ++m_nodePlaces[root.GetRef()];
        inside.insert(root.GetRef());
        stack.emplace_back(0, 0);
        // The first loop met, as (node, kid): the stand-in of a tree that
        // holds nothing else.
        std::pair<std::size_t, std::size_t> firstLoop{kNone, 0};
        while (!stack.empty()) {
            const std::size_t current = stack.back().first;
            const std::size_t kid = stack.back().second;
            ADP::Dictionary_PageTreeNodePtr node = Nodes[current].Node;
            const ADP::Dictionary_PageTreeNode::Kids& kids = node->m_Kids;
            if (kid >= kids.size()) {
                // Done with this node: its pages count for its parent.
                inside.erase(node.GetRef());
                stack.pop_back();
                const std::size_t parent = Nodes[current].Parent;
                if (parent != kNone)
                    Nodes[parent].Count += Nodes[current].Count;
                continue;
            }
            ++stack.back().second;
            const ADP::Dictionary_PageTreeNode::Kids::Item& item = kids[kid];
            if (Nodes.size() + Pages.size() >= kMaxPlaces) {
                // Only nodes listed again and again under each other get
                // here; what is past the bound is not shown.
                NoteDamage(current, kid, ERR_PDF_STRUCTURE);
                continue;
            }
            if (!item.Value1.IsEmpty()) {
                const void* key = item.Value1.GetRef();
                // A node inside itself, or nested past the bound: the branch
                // is dropped and the rest of the tree shown.
                if (inside.count(key) || stack.size() >= kMaxDepth) {
                    if (inside.count(key) && firstLoop.first == kNone)
                        firstLoop = std::make_pair(current, kid);
                    NoteDamage(current, kid, ERR_PDF_STRUCTURE);
                    continue;
                }
                // Reading the kid here, before it is on the stack, keeps a
                // node that cannot be read from leaving the walk half done.
                try {
                    (void)item.Value1->m_Kids.size();
                } catch (const Error& error) {
                    if (!ADP::Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND)
                        throw;
                    // Other readers show one page there, as for any entry
                    // that cannot be read.
                    const ADP::Memory::SwapableRef* record = item.Value1.GetRef();
                    AddUnreadable(current, kid, record, record->objNum, error.Code());
                    continue;
                }
                // A node listed in several places is walked in each, as
                // peers show it.
                m_nodes.emplace(key, Nodes.size());
                ++m_nodePlaces[key];
                inside.insert(key);
                Nodes.push_back(NodeEntry{item.Value1, current, kid, 0});
                stack.emplace_back(Nodes.size() - 1, 0);
            } else if (!item.Value2.IsEmpty()) {
                Pages.push_back(PageEntry{item.Value2, current, kid});
                ++Nodes[current].Count;
                const void* key = item.Value2.GetRef();
                m_numbers.emplace(key, static_cast<std::uint32_t>(Pages.size()));
                ++m_places[key];
            } else if (!item.Raw) {
                NoteDamage(current, kid, ERR_PDF_STRUCTURE);
            } else {
                // Neither a node nor a page (a missing object, which the
                // reader holds as a null, one that does not parse, no
                // dictionary, a dictionary of another kind): other readers
                // show a page there, which has nothing to show.
                AddUnreadable(current, kid, item.Raw.get(), item.Raw->type == COS::OBJ_REFERENCE ? item.Raw->objNum : 0,
                              ERR_PDF_STRUCTURE);
            }
        }
        if (Pages.empty() && firstLoop.first != kNone) {
            // A tree of nothing but loops (a root whose only kid is the
            // root): other readers show one page there, which cannot be
            // read. Its loop stays noted once; the stand-in counts for its
            // node and every node above.
            const std::size_t node = firstLoop.first;
            const ADP::Dictionary_PageTreeNodePtr looped = Nodes[node].Node->m_Kids[firstLoop.second].Value1;
            const ADP::Memory::SwapableRef* record = looped.GetRef();
            const std::size_t noted = Damages.size();
            AddUnreadable(node, firstLoop.second, record, record ? record->objNum : 0, ERR_PDF_STRUCTURE);
            Damages.erase(Damages.begin() + static_cast<std::ptrdiff_t>(noted), Damages.end());
            for (std::size_t above = Nodes[node].Parent; above != kNone; above = Nodes[above].Parent)
                ++Nodes[above].Count;
        }
    } catch (...) {
        Clear();
        throw;
    }
    m_built = true;
}

void PageIndex::NoteDamage(std::size_t node, std::size_t kid, ErrorCode code)
{
    if (Damages.size() >= kMaxDamages)
        return;
    const ADP::Memory::SwapableRef* record = Nodes[node].Node.GetRef();
    Damages.push_back(Damage{record ? record->objNum : 0, kid, code});
}

void PageIndex::AddUnreadable(std::size_t node, std::size_t kid, const void* source, COS::ObjectNumber object,
                              ErrorCode code)
{
    NoteDamage(node, kid, code);
    StandIn& standIn = m_standIns[source];
    if (standIn.Page.IsEmpty()) {
        // Keeps a raw value alive with its stand-in, so that its address
        // names it alone.
        const ADP::Dictionary_PageTreeNode::Kids& kids = Nodes[node].Node->m_Kids;
        if (kid < kids.size() && kids[kid].Raw.get() == source)
            standIn.Raw = kids[kid].Raw;
        standIn.Page = ADP::Dictionary_PagePtr(new ADP::Dictionary_Page());
    }
    PageEntry entry{standIn.Page, node, kid};
    entry.Unreadable = true;
    entry.Object = object;
    Pages.push_back(entry);
    ++Nodes[node].Count;
    const void* key = standIn.Page.GetRef();
    m_numbers.emplace(key, static_cast<std::uint32_t>(Pages.size()));
    ++m_places[key];
    m_sources.emplace(static_cast<std::uint32_t>(Pages.size()), source);
}

const PageIndex::PageEntry* PageIndex::FindUnreadable(const ADP::Memory::SwapablePtrBase& page) const
{
    const std::uint32_t n = GetPageNo(page);
    return n != 0 && Pages[n - 1].Unreadable ? &Pages[n - 1] : nullptr;
}

std::size_t PageIndex::GetNodePlaces(const ADP::Memory::SwapablePtrBase& node) const
{
    const auto it = m_nodePlaces.find(node.GetRef());
    return it == m_nodePlaces.end() ? 0 : it->second;
}

std::uint32_t PageIndex::GetPageNo(const ADP::Memory::SwapablePtrBase& page) const
{
    const auto it = m_numbers.find(page.GetRef());
    return it == m_numbers.end() ? 0 : it->second;
}

std::size_t PageIndex::FindNode(const ADP::Memory::SwapablePtrBase& node) const
{
    const auto it = m_nodes.find(node.GetRef());
    return it == m_nodes.end() ? kNone : it->second;
}

std::size_t PageIndex::GetPlaces(const ADP::Memory::SwapablePtrBase& page) const
{
    const auto it = m_places.find(page.GetRef());
    return it == m_places.end() ? 0 : it->second;
}

bool PageIndex::IsCurrent(std::uint32_t n) const
{
    if (!m_built || n == 0 || n > Pages.size())
        return false;
    const PageEntry& entry = Pages[n - 1];
    ADP::Dictionary_PageTreeNodePtr node = Nodes[entry.Node].Node;
    const ADP::Dictionary_PageTreeNode::Kids& kids = node->m_Kids;
    if (entry.Kid >= kids.size())
        return false;
    const ADP::Dictionary_PageTreeNode::Kids::Item& item = kids[entry.Kid];
    if (entry.Unreadable) {
        // Still the raw value, or the node record, the walk found there.
        const auto source = m_sources.find(n);
        return source != m_sources.end() && item.Value2.IsEmpty() &&
               (item.Value1.IsEmpty() ? static_cast<const void*>(item.Raw.get())
                                      : static_cast<const void*>(item.Value1.GetRef())) == source->second;
    }
    return item.Value1.IsEmpty() && item.Value2.GetRef() == entry.Page.GetRef();
}

// --- The walks ------------------------------------------------------------------------------

namespace {

// The core whose document's root is `node`; null when there is none.
Core* CoreOfRoot(const ADP::Memory::SwapablePtrBase& node)
{
    const ADP::Memory::SwapableRef* record = node.GetRef();
    if (!record || !record->document)
        return nullptr;
    Core* core = dynamic_cast<Core*>(record->document->GetSynchronizer());
    if (!core || core->Catalog.IsEmpty())
        return nullptr;
    const ADP::Dictionary_PageTreeNodePtr root = core->Catalog->m_Pages;
    return root.GetRef() == record ? core : nullptr;
}

// The index of the tree below `node`: the core's for a document's root,
// else a walk of its own into `scratch`.
const PageIndex& IndexOf(const ADP::Dictionary_PageTreeNodePtr& node, PageIndex& scratch)
{
    if (Core* core = CoreOfRoot(node))
        return core->GetPageIndex();
    scratch.Build(node);
    return scratch;
}

} // namespace

std::uint32_t GetTotalKidsNum(const ADP::Dictionary_PageTreeNodePtr node)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    PageIndex scratch;
    return IndexOf(node, scratch).GetPageCount();
}

ADP::Dictionary_PagePtr FindPage(ADP::Dictionary_PageTreeNodePtr node, const std::uint32_t n)
{
    if (node.IsEmpty() || n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (Core* core = CoreOfRoot(node))
        return core->FindPage(n);
    PageIndex index;
    index.Build(node);
    if (n > index.GetPageCount())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, n);
    return index.Pages[n - 1].Page;
}

void CollectPageObjs(ADP::Dictionary_PageTreeNodePtr node, std::vector<ADP::Dictionary_PagePtr>& pages)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    PageIndex scratch;
    const PageIndex& index = IndexOf(node, scratch);
    pages.reserve(pages.size() + index.Pages.size());
    for (const PageIndex::PageEntry& entry : index.Pages)
        pages.push_back(entry.Page);
}

bool GetPageRelativePos(ADP::Dictionary_PageTreeNodePtr node, ADP::Dictionary_PagePtr page, std::uint32_t& pos)
{
    if (node.IsEmpty() || page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (Core* core = CoreOfRoot(node)) {
        const std::uint32_t n = core->GetPageNo(page);
        pos += n ? n : core->GetPageIndex().GetPageCount();
        return n != 0;
    }
    PageIndex index;
    index.Build(node);
    const std::uint32_t n = index.GetPageNo(page);
    pos += n ? n : index.GetPageCount();
    return n != 0;
}

std::uint32_t UpdateNodeCountValue(ADP::Dictionary_PageTreeNodePtr node)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    PageIndex index;
    index.Build(node);
    for (PageIndex::NodeEntry& entry : index.Nodes) {
        if (entry.Node->m_Count == entry.Count)
            continue;
        entry.Node.MarkModified();
        entry.Node->m_Count = entry.Count;
    }
    return index.Nodes.front().Count;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
