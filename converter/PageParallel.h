#pragma once
// Converting the selected pages of a document on several threads.
//
// A document is used by one thread at a time, so each worker converts its
// pages on a document of its own, opened again from the same source
// (Document::GetReopener); a document that cannot be opened again exactly
// converts on the calling thread alone. The workers take the pages in
// chunks of a few, in page order, each the next chunk no one has taken, so
// that every worker meets its pages in increasing order as one conversion
// does, and results come in close behind each other. The calling thread
// hands each page's result on in page order as soon as it and all before it
// are there, and only it talks to the monitor: the writer sees the same
// calls, in the same order, as in a conversion on one thread, and writes the
// same bytes. The workers go at most a bounded number of pages beyond the
// page the calling thread waits for, so that few results are held at once.
// A worker that cannot open its document leaves its share to the others;
// pages no worker is left for are converted on the calling thread.
//
// A page result that might depend on what the pages before it left behind
// (a text size carried in from an earlier page of the output font table) and
// any page a worker could not convert are converted again on the calling
// thread, and so are all pages after it. A page that fails ends the run with
// its error after its own partial result was handed on; the results of later
// pages are dropped. A cancel stops the workers; they are joined however the
// run ends.
//
// What the run holds of the pages stays with the pages in flight: the
// calling thread reads the state of its own page (selection, rotation,
// kind) for a worker only shortly before a worker may take the page, and
// once a page's result went on it tells its document the page is done
// (Document::PageDone), so that a document building its pages when asked
// lets it go.

#include "converter/Document.h"
#include "converter/ProgressMonitor.h"
#include "converter/Types.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

class PageParallel {
public:
    // Default upper bound of workers.
    static constexpr unsigned kMaxWorkers = 8;
    // Fewer selected pages convert on the calling thread; there is at most
    // one worker for every kPagesPerWorker pages.
    static constexpr std::size_t kMinPages = 16;
    static constexpr std::size_t kPagesPerWorker = 8;
    // The pages a worker takes at once.
    static constexpr std::size_t kPagesPerChunk = 4;
    // How many chunks per worker may be taken beyond the page the calling
    // thread hands on next.
    static constexpr std::size_t kChunksAheadPerWorker = 3;
    // A chunk is taken only if it starts fewer than this many pages after
    // the page the calling thread hands on next.
    static std::size_t PagesAhead(unsigned workers);

    // The memory a worker's own open document and page may take, by which
    // the memory available bounds the workers.
    static constexpr std::uint64_t kMemoryPerWorker = std::uint64_t(256) << 20;

    // What the workers of one run may take together: `total` bytes, each
    // worker counted at `perWorker`. A `perWorker` of 0 is no budget. With
    // `measured`, `perWorker` is the least a worker is counted at: the run
    // starts one worker, reads what the process took on while that worker
    // opened its document and converted its first pages, and starts the
    // others only as far as `total` carries workers of that cost.
    // `most` bounds the workers whatever the memory allows.
    struct MemoryBudget {
        std::uint64_t total = 0;
        std::uint64_t perWorker = 0;
        bool measured = false;
        unsigned most = kMaxWorkers;
    };
    // The most workers a text conversion takes (see TextBudget).
    static constexpr unsigned kMaxTextWorkers = 4;
    // The workers a budget carries: its `most` (kMaxWorkers by default)
    // without a memory figure.
    static unsigned WorkersForBudget(const MemoryBudget& budget);
    // The workers a measured budget carries once a worker was seen to cost
    // `cost` bytes (counted at no less than the budget's `perWorker`), at
    // most `planned`; at least 1, the worker already measured.
    static unsigned WorkersForCost(const MemoryBudget& budget, std::uint64_t cost, unsigned planned);
    // The budget of the text conversion's workers: the memory the machine
    // can give now, each worker counted at what it is measured to take on
    // the document (see the figures where it is made).
    static MemoryBudget TextBudget();
    // The budget of a text conversion for a machine that can give
    // `available` bytes.
    static MemoryBudget TextBudget(std::uint64_t available);
    // The memory the machine can give now without swapping (its free
    // memory and the caches it may drop); 0 when it cannot be read.
    static std::uint64_t AvailableMemory();
    // The process's resident memory now; 0 when it cannot be read.
    static std::uint64_t ResidentMemory();

    // How many workers convert `pages` pages with at most `limit` workers:
    // min(processors the process may use, workers the available memory
    // carries, workers the budget carries, pages / kPagesPerWorker,
    // limit), 0 below kMinPages pages or for fewer than two.
    static unsigned WorkerCount(std::size_t pages, unsigned limit);
    static unsigned WorkerCount(std::size_t pages, unsigned limit, const MemoryBudget& budget);
    // The processors the calling thread may run on (its CPU affinity), at
    // least 1.
    static unsigned UsableProcessors();
    // The workers the memory now available carries (kMemoryPerWorker
    // each), 1 to kMaxWorkers.
    static unsigned WorkersForMemory();

    // One page's conversion into a result of the writer's own; `monitor` is
    // null on a worker.
    using Convert = std::function<void(PageNumber page, ProgressMonitor* monitor, void* result)>;
    // Makes one worker's conversion over its document (called on the worker).
    using MakeWorker = std::function<Convert(Document& doc)>;

    struct Hooks {
        std::function<std::shared_ptr<void>()> makeResult;
        // Page conversion on the caller's own document (calling thread).
        Convert convertHere;
        MakeWorker makeWorker;
        // Hands the page's result on (calling thread, page order); `k` counts
        // from 1. Called also for the partial result of a failed page, before
        // its error is thrown.
        std::function<void(std::size_t k, PageNumber page, void* result)> emit;
        // After a page's result went on without error (progress, flushing).
        std::function<void(std::size_t k, PageNumber page)> done;
        // What the workers may take together (none by default).
        MemoryBudget budget;
    };

    // Converts `pages` of `doc` (selected, in order) with at most
    // `maxWorkers` workers (1: all on the calling thread). `progress` is
    // asked for a cancel while the calling thread waits.
    static void Run(Document& doc, const std::vector<PageNumber>& pages, unsigned maxWorkers, ProgressMonitor* monitor,
                    ProgressMonitorWrapper& progress, const Hooks& hooks);
};

} // namespace VUD
} // namespace Corvanta
