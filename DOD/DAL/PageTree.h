#pragma once
// Walking a page tree below a node: counting its pages, finding a page by
// number, listing the pages in order, telling a page's number and recounting
// the nodes' "Count" entries.
//
// Every walk is one guarded pass over "Kids" (never over "Parent"), iterative
// so that a deep tree never deepens the call stack, and shows the pages as
// other readers show them: a node or page listed in several places is shown
// in each (a page listed twice is two pages). An entry that holds no page
// that can be read (a missing object, one that cannot be parsed, a value
// that is no dictionary, a dictionary of another kind, a node that cannot
// be read) keeps its place as a page without a readable dictionary: the
// index holds an empty stand-in page there (PageEntry::Unreadable), so the
// page count and every later page's number stay what other readers show,
// and the entry itself stays in "Kids" as the file has it. A null is such an
// entry too: the file reader holds a reference to a missing object as a
// null, so the two cannot be told apart (the document core writes a valid
// empty page in place of a null on saving). What cannot be walked is damage
// that drops its branch only: a "Kids" entry that names a node the walk is
// inside (a loop), nesting beyond PageIndex::kMaxDepth, and places beyond
// PageIndex::kMaxPlaces (only nodes listed again and again under each other
// reach it). Both kinds are noted in the index (Damages). Stored "Count"
// values are never used: counts are what the walk finds.
//
// PageIndex is the result of one walk: the pages in order with the node and
// the place in its "Kids" that hold each, and every node with its walked
// count. The document core keeps one for its root and drops it whenever the
// tree may have changed (its own tree operations, undo, redo); the free
// functions below use it when they are asked about the root of a document
// of a core, and walk afresh otherwise.

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class PageIndex {
public:
    // Deeper than any page tree a real file holds; only damage goes further.
    static constexpr std::size_t kMaxDepth = 256;
    // Pages and nodes shown, counting each place; far above any real file.
    static constexpr std::size_t kMaxPlaces = std::size_t(1) << 21;
    // Damages noted per walk; the rest are dropped alike but not noted.
    static constexpr std::size_t kMaxDamages = 100;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct NodeEntry {
        ADP::Dictionary_PageTreeNodePtr Node;
        // The node whose "Kids" hold this one (kNone for the root that the
        // walk started at), and the place there.
        std::size_t Parent = kNone;
        std::size_t Kid = 0;
        // Pages below the node, as walked.
        std::uint32_t Count = 0;
    };
    struct PageEntry {
        ADP::Dictionary_PagePtr Page;
        // The node whose "Kids" hold the page, and the place there.
        std::size_t Node = 0;
        std::size_t Kid = 0;
        // The entry holds no page that can be read: Page is an empty direct
        // stand-in that nothing in the file refers to, and Object the number
        // the entry refers to (0 for a direct value).
        bool Unreadable = false;
        COS::ObjectNumber Object = 0;
    };

    // A "Kids" entry the walk dropped or shows as an unreadable page: the object number of the node that
    // lists it (0 for a direct node), its place there, and why.
    struct Damage {
        COS::ObjectNumber Node = 0;
        std::size_t Kid = 0;
        ErrorCode Code = ERR_PDF_STRUCTURE;
    };

    // Walks the tree below `root`, dropping damaged branches (noted in
    // Damages). Errors reading the root, and failures that are not damage
    // (memory, the file), pass through; the index is empty after them.
    void Build(const ADP::Dictionary_PageTreeNodePtr& root);
    void Clear();
    bool IsBuilt() const { return m_built; }
    // Built for the node of this record.
    bool IsBuiltFor(const ADP::Memory::SwapablePtrBase& root) const
    {
        return m_built && !Nodes.empty() && Nodes.front().Node.GetRef() == root.GetRef();
    }

    std::uint32_t GetPageCount() const { return static_cast<std::uint32_t>(Pages.size()); }
    // The 1-based number of the page's first place in the tree; 0 when the
    // tree does not hold it.
    std::uint32_t GetPageNo(const ADP::Memory::SwapablePtrBase& page) const;
    // The entry of a node; kNone when the walk did not meet it.
    std::size_t FindNode(const ADP::Memory::SwapablePtrBase& node) const;
    // The entry of a stand-in page (PageEntry::Unreadable); null for every
    // other page.
    const PageEntry* FindUnreadable(const ADP::Memory::SwapablePtrBase& page) const;
    // How many places in the tree hold this page object.
    std::size_t GetPlaces(const ADP::Memory::SwapablePtrBase& page) const;
    // How many places in the tree hold this node (the root: 1).
    std::size_t GetNodePlaces(const ADP::Memory::SwapablePtrBase& node) const;
    // True while page `n` (1-based) is still where the walk found it: the
    // node's "Kids" hold it at the same place. False when the tree changed
    // under the index.
    bool IsCurrent(std::uint32_t n) const;

    // In page order.
    std::vector<PageEntry> Pages;
    // The root first, then every node in the order the walk met it, one
    // entry for each place.
    std::vector<NodeEntry> Nodes;
    // In the order met; at most kMaxDamages.
    std::vector<Damage> Damages;

private:
    void NoteDamage(std::size_t node, std::size_t kid, ErrorCode code);
    // Adds the stand-in page of an entry that holds no readable page;
    // `source` is what the entry holds (its raw value or its node record).
    void AddUnreadable(std::size_t node, std::size_t kid, const void* source, COS::ObjectNumber object, ErrorCode code);

    bool m_built = false;
    std::unordered_map<const void*, std::size_t> m_nodePlaces;
    std::unordered_map<const void*, std::uint32_t> m_numbers;
    std::unordered_map<const void*, std::size_t> m_places;
    std::unordered_map<const void*, std::size_t> m_nodes;
    // What each unreadable entry held when it was walked, by page number.
    std::unordered_map<std::uint32_t, const void*> m_sources;
    // The stand-ins of earlier walks, by what their entry holds, so that a
    // page keeps its stand-in (and a Page object its number) across walks.
    // The raw values are held so that their addresses stay theirs.
    struct StandIn {
        COS::ConstObjectPtr Raw;
        ADP::Dictionary_PagePtr Page;
    };
    std::unordered_map<const void*, StandIn> m_standIns;
};

// Pages below the node, counted by walking. ERR_WRONG_PARAM for an empty
// reference.
std::uint32_t GetTotalKidsNum(const ADP::Dictionary_PageTreeNodePtr node);
// Page `n` (1-based) below the node. ERR_WRONG_PARAM for an empty reference
// or n = 0; ERR_OBJECT_NOT_FOUND (extra n) when fewer pages are below it.
ADP::Dictionary_PagePtr FindPage(ADP::Dictionary_PageTreeNodePtr node, const std::uint32_t n);
// Appends every page below the node, in order. ERR_WRONG_PARAM for an empty
// reference.
void CollectPageObjs(ADP::Dictionary_PageTreeNodePtr node, std::vector<ADP::Dictionary_PagePtr>& pages);
// Adds to `pos` the number of pages up to and including `page` below the
// node: a caller starting at 0 gets its 1-based number there. False (pos
// then counts every page below) when the node does not hold the page.
// ERR_WRONG_PARAM for an empty reference.
bool GetPageRelativePos(ADP::Dictionary_PageTreeNodePtr node, ADP::Dictionary_PagePtr page, std::uint32_t& pos);
// Sets every node's "Count" below and at `node` that differs from its walked
// count (each through its write step); the node's count. ERR_WRONG_PARAM for
// an empty reference.
std::uint32_t UpdateNodeCountValue(ADP::Dictionary_PageTreeNodePtr node);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
