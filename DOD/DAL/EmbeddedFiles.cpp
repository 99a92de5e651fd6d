/*
 * Walks and edits the tree that maps names to file specifications, starting from the catalog's
 * name dictionary. The four tree functions fetch the root through RootOf and pass it to a
 * recursive helper, which notes the nodes it is inside and, where it edits, marks the nearest
 * indirect object before a change. Adding and removing choose a kid by the range RangeOf reports,
 * and a successful edit ends with a refresh that brings the limits in line with the keys.
 * EmbeddedFile stands apart from the tree and works on a single file specification.
 */
#include "DOD/DAL/EmbeddedFiles.h"

#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/NestingWalk.h"
#include "DOD/ADP/Stream_File.h"

#include <algorithm>
#include <set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Node = EmbeddedFilesNode;
using NodePtr = Node::Ptr;
using Recorder = TreeLastIndirectObject<NodePtr>;
using Inside = std::set<const void*>;

constexpr std::size_t kMaxDepth = ADP::NestingWalk::kMaxDepth;

// The root, with the catalog and the name dictionary. ERR_WRONG_PARAM
// without them.
NodePtr RootOf(ADP::Document& document, ADP::Dictionary_NamePtr& names, const char* function, unsigned line)
{
    // `names` is filled for the caller, which pins it and gives it to the recorder along with the
    // catalog.
    ADP::Dictionary_CatalogPtr catalog = document.catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_WRONG_PARAM, function, line);
    names = catalog->m_Names;
    if (names.IsEmpty() || names->m_EmbeddedFiles.IsEmpty())
        throw Error(ERR_WRONG_PARAM, function, line);
    return names->m_EmbeddedFiles;
}

// Enters a node on the walk's path; a node met again on it, or nesting too
// deep, is damage.
class Visit {
public:
    Visit(Inside& inside, const NodePtr& node, std::size_t depth) : m_insertion(inside, node.GetRef())
    {
        // A depth equal to kMaxDepth still passes; the next level down is refused.
        if (!m_insertion.Inserted() || depth > kMaxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }

private:
    ADP::ScopedInsertion<Inside> m_insertion;
};

// A node is judged by its kids alone: one whose kids are all empty references counts as a leaf,
// and so does one without kids.
bool IsLeaf(const Node& node)
{
    return std::none_of(node.m_Kids.begin(), node.m_Kids.end(), [](const Node::Kid& kid) { return !kid.IsEmpty(); });
}

// The smallest and largest key under a node (its limits when it has two,
// else its keys); false when it holds none.
bool RangeOf(const NodePtr& node, Std::String& low, Std::String& high, Inside& inside, std::size_t depth)
{
    // The pin comes before the plain reference `n` taken from the node and lasts as long as that
    // reference is used.
    ADP::Memory::AutoLockPtr pin(node);
    const Visit visit(inside, node, depth);
    const Node& n = *node.operator->();
    // Two limits answer at once, without a look at the kids, so the result is only as current as
    // those limits.
    if (n.m_Limits.size() == 2) {
        low = n.m_Limits[0];
        high = n.m_Limits[1];
        return true;
    }
    bool any = false;
    // Widens the range to cover one more pair. Keys "b", "a", "c" in a leaf give "a" to "c": the
    // first sets both ends, the second lowers `low`, the third raises `high`.
    const auto take = [&](const Std::String& lo, const Std::String& hi) {
        if (!any || lo < low)
            low = lo;
        if (!any || hi > high)
            high = hi;
        any = true;
    };
    if (IsLeaf(n)) {
        for (const Node::Item& item : n.m_Names)
            take(item.m_Key, item.m_Key);
        return any;
    }
    for (const Node::Kid& kid : n.m_Kids) {
        Std::String lo, hi;
        if (!kid.IsEmpty() && RangeOf(kid, lo, hi, inside, depth + 1))
            take(lo, hi);
    }
    return any;
}

// Appends to both vectors in step, so that a key and its value share an index. A failure part-way
// leaves the entries gathered up to then in the vectors.
void GatherRecursive(std::vector<Std::String>& keys, std::vector<ADP::Dictionary_FileSpecificationPtr>& values,
                     const NodePtr& node, Inside& inside, std::size_t depth)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(node);
    const Visit visit(inside, node, depth);
    const Node& n = *node.operator->();
    if (!IsLeaf(n)) {
        for (const Node::Kid& kid : n.m_Kids)
            if (!kid.IsEmpty())
                GatherRecursive(keys, values, kid, inside, depth + 1);
        return;
    }
    for (const Node::Item& item : n.m_Names) {
        if (item.m_Value.IsEmpty())
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        keys.push_back(item.m_Key);
        values.push_back(item.m_Value);
    }
}

// A new leaf holding one entry, with its limits.
Node::Kid NewLeaf(const Std::String& key, const ADP::Dictionary_FileSpecificationPtr& value)
{
    // The leaf is not registered as an object of the document: it is held directly by its parent,
    // which the caller has marked as changed through the recorder beforehand.
    NodePtr leaf(new Node());
    Node::Item item;
    item.m_Key = key;
    item.m_Value = value;
    leaf->m_Names.push_back(item);
    leaf->m_Limits = {key, key};
    return Node::Kid(leaf);
}

// The recorder is passed by value: what a deeper level enters does not alter the copy of the level
// above, which still names its own nearest indirect object.
void AddRecursive(const Std::String& key, Recorder recorder, const NodePtr& node,
                  const ADP::Dictionary_FileSpecificationPtr& value, Inside& inside, std::size_t depth)
{
    if (node.IsEmpty() || value.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    NodePtr self = node;
    ADP::Memory::AutoLockPtr pin(self);
    const Visit visit(inside, self, depth);
    recorder.Enter(self);
    Node& n = *self.operator->();
    if (IsLeaf(n)) {
        // Finds the first key that is not less than the new one, which is both the place to insert
        // and the only place where a sorted leaf can hold a duplicate. With "a", "c", "e" and the
        // new key "d" it stops at "e", and "d" goes in before it.
        const auto at = std::find_if(n.m_Names.begin(), n.m_Names.end(),
                                     [&](const Node::Item& item) { return !(item.m_Key < key); });
        // Checked before SetNew, so that a duplicate leaves the node unmarked.
        if (at != n.m_Names.end() && at->m_Key == key)
            throw Error(ERR_OBJECT_ALREADY_EXISTS, CORVANTA_HERE);
        recorder.SetNew();
        Node::Item item;
        item.m_Key = key;
        item.m_Value = value;
        n.m_Names.insert(at, item);
        return;
    }
    // With kids "a" to "c" and "m" to "p", the key "n" descends into the second, "f" gets a new
    // leaf between the two, and "z" passes both and gets a new leaf after the loop.
    for (std::size_t i = 0; i < n.m_Kids.size(); ++i) {
        const Node::Kid& kid = n.m_Kids[i];
        Std::String low, high;
        // The probe keeps a path of its own that starts at depth 0; the walk's own path is checked
        // when the recursion enters the kid.
        Inside scratch;
        if (kid.IsEmpty() || !RangeOf(kid, low, high, scratch, 0))
            continue; // an empty kid holds no range
        if (key < low) {
            recorder.SetNew();
            // `kid` refers into m_Kids, whose elements the insertion may move, so nothing uses it
            // after this.
            n.m_Kids.insert(n.m_Kids.begin() + static_cast<std::ptrdiff_t>(i), NewLeaf(key, value));
            return;
        }
        if (!(high < key)) {
            AddRecursive(key, recorder, kid, value, inside, depth + 1);
            return;
        }
    }
    recorder.SetNew();
    n.m_Kids.push_back(NewLeaf(key, value));
}

bool IsEmptyNode(const Node& n)
{
    return IsLeaf(n) && n.m_Names.empty();
}

// Returns whether the entry was found and erased below this node. An emptied kid is taken out by
// its parent on the way back up, so a chain of nodes that held just this entry disappears as a
// whole, while the root stays even when empty.
bool RemoveRecursive(const Std::String& key, Recorder recorder, const NodePtr& node, bool isRoot, Inside& inside,
                     std::size_t depth)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    NodePtr self = node;
    ADP::Memory::AutoLockPtr pin(self);
    const Visit visit(inside, self, depth);
    recorder.Enter(self);
    Node& n = *self.operator->();
    if (IsLeaf(n)) {
        // Looks for equality instead of stopping at the first larger key, so an entry in an
        // unsorted leaf is found too.
        const auto at =
            std::find_if(n.m_Names.begin(), n.m_Names.end(), [&](const Node::Item& item) { return item.m_Key == key; });
        if (at == n.m_Names.end())
            return false;
        recorder.SetNew();
        n.m_Names.erase(at);
        return true;
    }
    // The limits of a root are ignored; those of other nodes can end the search early.
    if (!isRoot && n.m_Limits.size() == 2 && (key < n.m_Limits[0] || n.m_Limits[1] < key))
        return false;
    for (std::size_t i = 0; i < n.m_Kids.size(); ++i) {
        // A copy of the handle, not a reference into m_Kids, because the element may be erased
        // while `kid` is in use.
        const NodePtr kid = n.m_Kids[i];
        Std::String low, high;
        Inside scratch;
        if (kid.IsEmpty() || !RangeOf(kid, low, high, scratch, 0) || key < low || high < key)
            continue;
        if (!RemoveRecursive(key, recorder, kid, false, inside, depth + 1))
            continue; // a damaged range may overlap the next kid's
        if (IsEmptyNode(*kid.operator->())) {
            // This level's recorder is untouched by the recursion, so the mark goes to the holder
            // of this kid list and not to the emptied kid.
            recorder.SetNew();
            n.m_Kids.erase(n.m_Kids.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }
    return false;
}

// Works from the bottom up: the kids are refreshed first, because RangeOf then reads their new
// limits to form this node's.
void RefreshRecursive(Recorder recorder, const NodePtr& node, bool isRoot, Inside& inside, std::size_t depth)
{
    NodePtr self = node;
    ADP::Memory::AutoLockPtr pin(self);
    const Visit visit(inside, self, depth);
    recorder.Enter(self);
    Node& n = *self.operator->();
    bool any = false;
    Std::String low, high;
    if (!IsLeaf(n)) {
        for (const Node::Kid& kid : n.m_Kids)
            if (!kid.IsEmpty())
                RefreshRecursive(recorder, kid, false, inside, depth + 1);
        for (const Node::Kid& kid : n.m_Kids) {
            Std::String lo, hi;
            Inside scratch;
            if (kid.IsEmpty() || !RangeOf(kid, lo, hi, scratch, 0))
                continue;
            // Takes the low end of the first kid with a range and the high end of the last,
            // relying on the order of the kids. Kids "a" to "c" and "f" to "k" give "a" to "k".
            if (!any)
                low = lo;
            high = hi;
            any = true;
        }
    } else if (!n.m_Names.empty()) {
        low = n.m_Names.front().m_Key;
        high = n.m_Names.back().m_Key;
        any = true;
    }
    // The root has no limits; an empty node has no range to give.
    if (isRoot || !any)
        return;
    // Limits that are already right are not written again, so an unchanged node is not marked as
    // modified.
    if (n.m_Limits.size() == 2 && n.m_Limits[0] == low && n.m_Limits[1] == high)
        return;
    recorder.SetNew();
    n.m_Limits = {low, high};
}

} // namespace

void TreeGatherEmbeddedFiles(std::vector<Std::String>& keys, std::vector<ADP::Dictionary_FileSpecificationPtr>& values,
                             ADP::Document& document)
{
    ADP::Dictionary_NamePtr names;
    const NodePtr root = RootOf(document, names, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(names);
    Inside inside;
    GatherRecursive(keys, values, root, inside, 0);
}

void TreeAddEmbeddedFile(const Std::String& key, ADP::Document& document,
                         const ADP::Dictionary_FileSpecificationPtr value)
{
    ADP::Dictionary_NamePtr names;
    const NodePtr root = RootOf(document, names, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(names);
    Inside inside;
    AddRecursive(key, Recorder(document.catalog, names), root, value, inside, 0);
    // Starts again from the root with a path and recorder of its own, once the entry is in place.
    TreeRefreshEmbeddedFiles(document);
}

bool TreeRemoveEmbeddedFile(const Std::String& key, ADP::Document& document)
{
    ADP::Dictionary_NamePtr names;
    const NodePtr root = RootOf(document, names, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(names);
    Inside inside;
    const bool removed = RemoveRecursive(key, Recorder(document.catalog, names), root, true, inside, 0);
    if (removed)
        TreeRefreshEmbeddedFiles(document);
    return removed;
}

void TreeRefreshEmbeddedFiles(ADP::Document& document)
{
    ADP::Dictionary_NamePtr names;
    const NodePtr root = RootOf(document, names, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(names);
    Inside inside;
    RefreshRecursive(Recorder(document.catalog, names), root, true, inside, 0);
}

// --- Embedded files -----------------------------------------------------------------------------

EmbeddedFile::EmbeddedFile(ADP::Dictionary_FileSpecificationPtr fileSpec, Core::Ptr core)
    : m_Core(std::move(core)), m_FileSpec(std::move(fileSpec))
{
}

void EmbeddedFile::SetEmbedMimeData(const Util::U8String& mime)
{
    if (m_FileSpec.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // What gets marked is the object that holds the change: the file specification when a stream
    // has to be created or is held directly, the stream itself when it is indirect. The mark comes
    // before the first assignment in each branch.
    ADP::Dictionary_EmbeddedFileStreamsPtr streams = m_FileSpec->m_EF;
    ADP::Stream_FilePtr stream = streams.IsEmpty() ? ADP::Stream_FilePtr() : streams->m_F;
    if (stream.IsEmpty()) {
        m_FileSpec.MarkModified();
        if (streams.IsEmpty()) {
            streams = ADP::Dictionary_EmbeddedFileStreamsPtr(new ADP::Dictionary_EmbeddedFileStreams());
            m_FileSpec->m_EF = streams;
        }
        stream = ADP::Stream_FilePtr(new ADP::Stream_File());
        streams->m_F = stream;
    } else if (stream.IsIndirect()) {
        stream.MarkModified();
    } else {
        m_FileSpec.MarkModified();
    }
    stream->subtype = ADP::NamePtr(new ADP::Name(mime));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
