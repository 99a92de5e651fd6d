#pragma once
// A guarded walk over a tree whose nodes are taken from a file and linked
// both ways a PDF links them: listed children ("Kids", a structure
// element's "K") and sibling chains (an outline item's "First" and "Next").
// It is iterative, along chains and along nesting alike, so a long chain or
// a deep tree never deepens the call stack; nesting is capped by a depth
// limit, and every indirect node is walked at most once: a node reached
// again (a "Next" that leads back to an earlier item, a "First" that names
// an ancestor, an element that is its own kid) is damage, ERR_PDF_STRUCTURE,
// as is nesting beyond the limit. Direct nodes cannot loop and are not
// remembered.
//
// The walk is generic over the handle of a node (a typed reference such as
// Dictionary_OutlinePtr, or a raw object); the caller says how a handle is
// identified and what it leads to:
//   - keyOf(h): the node's object and generation number, {0, 0} when direct;
//   - children(h, out): the node's children in order; for a chain, just the
//     first one (its siblings come from next);
//   - next(h, out): the node's next sibling; false when there is none.
// visit(h, depth) is called for every node in document order (a node, then
// its children, then its next sibling), the roots at depth 0; it returns
// false to stop the walk. Errors of the caller's functions (a node that
// cannot be loaded) pass through; the caller decides what is tolerable.

#include "DOD/ADP/Memory/SwapablePtrBase.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/Error.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

using ChainKey = std::pair<COS::ObjectNumber, COS::GenerationNumber>;

// The key of a typed reference: its numbers, {0, 0} when direct or empty.
inline ChainKey ChainKeyOf(const Memory::SwapablePtrBase& reference)
{
    if (reference.IsEmpty() || !reference.IsIndirect())
        return ChainKey(0, 0);
    return ChainKey(reference.GetObjNum(), reference.GetGenNum());
}

template <typename Handle> class ChainWalk {
public:
    // Deeper than any outline or structure tree of a real file; the walk
    // uses no call stack for depth, so the limit only bounds damage.
    static constexpr std::size_t kMaxDepth = 256;

    // Walks from `roots` (siblings at depth 0, each with its own chain);
    // false when visit stopped the walk.
    template <typename KeyOf, typename Children, typename Next, typename Visit>
    static bool Walk(const std::vector<Handle>& roots, KeyOf&& keyOf, Children&& children, Next&& next, Visit&& visit,
                     std::size_t maxDepth = kMaxDepth)
    {
        std::set<ChainKey> seen;
        std::vector<std::pair<Handle, std::size_t>> pending;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            pending.emplace_back(*it, 0);
        std::vector<Handle> kids;
        while (!pending.empty()) {
            Handle node = std::move(pending.back().first);
            const std::size_t depth = pending.back().second;
            pending.pop_back();
            if (depth > maxDepth)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            const ChainKey key = keyOf(node);
            if (key != ChainKey(0, 0) && !seen.insert(key).second)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            if (!visit(node, depth))
                return false;
            Handle sibling;
            if (next(node, sibling))
                pending.emplace_back(std::move(sibling), depth);
            kids.clear();
            children(node, kids);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                pending.emplace_back(std::move(*it), depth + 1);
        }
        return true;
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
