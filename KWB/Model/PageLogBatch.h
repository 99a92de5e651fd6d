#pragma once
// The log lines written once per page object or page item (a page object
// made, a page item's rotation) are left out on a thread while a batch lives
// there: a view that makes the items of every page of a long document at
// once would otherwise write thousands of lines, each on its own, before its
// first page shows. Whoever holds the batch logs one line for all of them.
// Batches nest; other threads log as before. Page items turned outside a
// batch are still logged as one line for each pass of the event loop (see
// BasicPageItem::SetRotation), never one line a page.

namespace Corvanta {
namespace KWB {

class PageLogBatch {
public:
    PageLogBatch() { ++Depth(); }
    ~PageLogBatch() { --Depth(); }
    PageLogBatch(const PageLogBatch&) = delete;
    PageLogBatch& operator=(const PageLogBatch&) = delete;

    // Whether the per-page lines are left out on this thread now.
    static bool Active() { return Depth() > 0; }

private:
    static int& Depth()
    {
        static thread_local int depth = 0;
        return depth;
    }
};

} // namespace KWB
} // namespace Corvanta
