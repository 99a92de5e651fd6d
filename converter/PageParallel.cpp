#include "converter/PageParallel.h"

#include "converter/Error.h"
#include "converter/Layout/OCR.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace Corvanta {
namespace VUD {

namespace {

// What the calling thread copies from its own pages for a worker's pages,
// and what a worker hands back of a page's state after converting it.
struct PageState {
    Document::PageSelections selection;
    unsigned int rotation = 0;
    bool rotationDetermined = false;
    Page::PageKind kind = Page::PK_UNKNOWN;
};

PageState ReadState(Document& doc, PageNumber number)
{
    PageState state;
    // A page of the caller's document not built yet is built to be read
    // only: the caller's pages follow the page it hands on.
    const bool built = number >= 1 && number <= doc.Pages.size() && doc.Pages[number - 1];
    Page::Ptr page = doc.GetPage(number);
    const auto found = doc.Selections.find(number);
    if (found != doc.Selections.end())
        state.selection = found->second;
    state.rotation = page->Rotation;
    state.rotationDetermined = page->RotationDetermined;
    state.kind = page->Kind;
    page.reset();
    if (!built)
        doc.PageDone(number);
    return state;
}

// A page's failure as the calling thread hands it on, whichever thread
// met it: memory running out is the engine's ERR_NOT_ENOUGH_MEMORY, never a
// raw std::bad_alloc that no caller of the engine expects.
[[noreturn]] void RethrowPageFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

void WriteState(Document& doc, PageNumber number, const PageState& state)
{
    const Page::Ptr page = doc.GetPage(number);
    doc.Selections[number] = state.selection;
    page->Rotation = state.rotation;
    page->RotationDetermined = state.rotationDetermined;
    page->Kind = state.kind;
}

// A page the worker converted, as the caller's own page now stands: a turn
// of the automatic rotation turns the caller's page and selection as it did
// the worker's.
void ApplyState(Document& doc, PageNumber number, const PageState& before, const PageState& after)
{
    const Page::Ptr page = doc.GetPage(number);
    if (after.rotation != before.rotation && !page->RotationDetermined)
        page->RotatePageClockwise((after.rotation + 360 - before.rotation) % 360);
    page->RotationDetermined = after.rotationDetermined;
    page->Kind = after.kind;
}

struct Slot {
    std::shared_ptr<void> result;
    std::exception_ptr error;
    PageState after;
    // The worker's text size at the page's start, and the watch over it.
    double incomingSize = 0;
    double outgoingSize = 0;
    bool carriedSizeUsed = false;
    bool sizeSet = false;
    // The output font trackers the page added to the worker's table.
    std::vector<FontTrackers::Description> fonts;
    // What the worker's source could not read of the page.
    std::vector<SkippedContent::Item> skipped;
    bool done = false;
    // The worker could not convert the page (stopped, or failed outside the
    // page's conversion).
    bool unavailable = false;
};

struct Shared {
    std::mutex lock;
    // A page's slot was filled, or a worker ended (for the calling thread).
    std::condition_variable changed;
    // The calling thread took a page, or the run stops (for the workers).
    std::condition_variable room;
    // The pages from the one the calling thread takes next up to those the
    // workers may take, by page index modulo their number: the slot of
    // index k, and the state of the caller's page k before the worker
    // converts it, which the calling thread reads before any worker may
    // take the page.
    std::vector<Slot> slots;
    std::vector<PageState> states;
    Slot& SlotOf(std::size_t k) { return slots[k % slots.size()]; }
    PageState& StateOf(std::size_t k) { return states[k % states.size()]; }
    std::atomic<bool> stop{false};
    // Pages from `limit` on are not converted any more: a page before it
    // failed.
    std::atomic<std::size_t> limit{0};
    // The first page no worker has taken yet, the first page the calling
    // thread has not taken yet, and how far beyond it the workers may go.
    std::size_t next = 0;
    std::size_t taken = 0;
    std::size_t ahead = 0;
    // Workers that may still take pages.
    unsigned alive = 0;
    // Workers waiting for the calling thread to take a page.
    unsigned waitingForRoom = 0;
};

// The workers, stopped and joined however the run ends.
struct Workers {
    Shared& shared;
    std::vector<std::thread> threads;
    explicit Workers(Shared& s) : shared(s) {}
    ~Workers() { StopAll(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    void StopAll()
    {
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            shared.stop = true;
            shared.room.notify_all();
        }
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
        threads.clear();
    }
};

// Marks the pages from `from` to `end` as not converted.
void GiveBack(Shared& shared, std::size_t from, std::size_t end)
{
    std::lock_guard<std::mutex> hold(shared.lock);
    for (std::size_t i = from; i < end; ++i) {
        shared.SlotOf(i).unavailable = true;
        shared.SlotOf(i).done = true;
    }
    shared.changed.notify_all();
}

// The next chunk of pages for a worker, [first, end); empty once there is
// none. A worker keeps at most `ahead` pages beyond the one the calling
// thread takes next.
bool TakeChunk(Shared& shared, std::size_t& first, std::size_t& end)
{
    std::unique_lock<std::mutex> hold(shared.lock);
    ++shared.waitingForRoom;
    shared.room.wait(hold, [&shared] {
        return shared.stop || shared.next >= shared.limit || shared.next < shared.taken + shared.ahead;
    });
    --shared.waitingForRoom;
    if (shared.stop || shared.next >= shared.limit)
        return false;
    first = shared.next;
    end = std::min(first + PageParallel::kPagesPerChunk, shared.limit.load());
    shared.next = end;
    return true;
}

void RunWorker(Shared& shared, const Document::Reopener& reopen, const PageParallel::Hooks& hooks,
               const std::vector<PageNumber>& pages, PageNumber pageCount)
{
    // However the worker ends, the calling thread learns of it.
    struct Leave {
        Shared& shared;
        ~Leave()
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            --shared.alive;
            shared.changed.notify_all();
        }
    } leave{shared};
    std::unique_ptr<Document> doc;
    PageParallel::Convert convert;
    try {
        doc = reopen();
        if (!doc || doc->GetPagesNum() != pageCount)
            return;
        doc->Selections.clear();
        doc->Skipped.Worker = true;
        convert = hooks.makeWorker(*doc);
    } catch (...) {
        // No document of its own (or no conversion for it): the others, or
        // the calling thread, convert the pages.
        return;
    }
    std::size_t first = 0, end = 0;
    while (TakeChunk(shared, first, end)) {
        std::size_t k = first;
        try {
            for (; k < end && !shared.stop && k < shared.limit; ++k) {
                WriteState(*doc, pages[k], shared.StateOf(k));
                Slot slot;
                slot.result = hooks.makeResult();
                slot.incomingSize = doc->OutputFonts.GetLastSize();
                doc->OutputFonts.StartSizeWatch();
                const std::size_t fonts = doc->OutputFonts.GetTrackerCount();
                try {
                    convert(pages[k], nullptr, slot.result.get());
                } catch (...) {
                    slot.error = std::current_exception();
                }
                slot.carriedSizeUsed = doc->OutputFonts.CarriedSizeUsed();
                slot.sizeSet = doc->OutputFonts.SizeSetInWatch();
                slot.outgoingSize = doc->OutputFonts.GetLastSize();
                slot.fonts = doc->OutputFonts.Describe(fonts);
                slot.skipped = doc->Skipped.Drain();
                slot.after = ReadState(*doc, pages[k]);
                // The worker meets each page once: a document that builds its
                // pages when asked holds only the ones being converted.
                doc->DropPage(pages[k]);
                slot.done = true;
                const bool failed = slot.error != nullptr;
                std::lock_guard<std::mutex> hold(shared.lock);
                shared.SlotOf(k) = std::move(slot);
                // One conversion would end here: no page after it is
                // handed out any more.
                if (failed && k + 1 < shared.limit)
                    shared.limit = k + 1;
                // The calling thread waits for the first page it has not
                // taken; any other page can wait for it.
                if (k == shared.taken)
                    shared.changed.notify_all();
            }
        } catch (...) {
            // The calling thread converts this page and those after it.
            GiveBack(shared, k, end);
            return;
        }
        GiveBack(shared, k, end);
    }
}

// The bytes the line of a /proc file that starts with `key` ("VmRSS:")
// gives in kB; 0 where the file or the line is missing.
std::uint64_t ProcBytes(const char* path, const char* key)
{
    std::uint64_t bytes = 0;
    const std::size_t length = std::strlen(key);
    if (std::FILE* file = std::fopen(path, "re")) {
        char line[128];
        unsigned long long kib = 0;
        while (std::fgets(line, sizeof line, file))
            if (std::strncmp(line, key, length) == 0 && std::sscanf(line + length, " %llu kB", &kib) == 1) {
                bytes = std::uint64_t(kib) << 10;
                break;
            }
        std::fclose(file);
    }
    return bytes;
}

} // namespace

unsigned PageParallel::UsableProcessors()
{
    // The affinity of the calling thread (taskset, a container's CPU set):
    // the machine's other processors never run this process's workers.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return unsigned(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::uint64_t PageParallel::AvailableMemory()
{
    // What the system can give without swapping: the free memory and the
    // caches it may drop (MemAvailable). The free memory alone is small on
    // a machine that has read many files, however much it could give.
    std::uint64_t available = ProcBytes("/proc/meminfo", "MemAvailable:");
    if (available == 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0)
            available = std::uint64_t(pages) * std::uint64_t(size);
    }
    return available;
}

unsigned PageParallel::WorkersForMemory()
{
    const std::uint64_t available = AvailableMemory();
    if (available == 0)
        return kMaxWorkers;
    return unsigned(std::min<std::uint64_t>(kMaxWorkers, std::max<std::uint64_t>(1, available / kMemoryPerWorker)));
}

unsigned PageParallel::WorkersForBudget(const MemoryBudget& budget)
{
    const unsigned most = std::min(kMaxWorkers, budget.most);
    if (budget.perWorker == 0)
        return most;
    return unsigned(std::min<std::uint64_t>(most, budget.total / budget.perWorker));
}

unsigned PageParallel::WorkersForCost(const MemoryBudget& budget, std::uint64_t cost, unsigned planned)
{
    MemoryBudget measured = budget;
    measured.perWorker = std::max(cost, budget.perWorker);
    return std::max(1u, std::min(planned, WorkersForBudget(measured)));
}

std::uint64_t PageParallel::ResidentMemory()
{
    return ProcBytes("/proc/self/status", "VmRSS:");
}

PageParallel::MemoryBudget PageParallel::TextBudget()
{
    return TextBudget(AvailableMemory());
}

PageParallel::MemoryBudget PageParallel::TextBudget(std::uint64_t available)
{
    // The workers take what the machine can give, each at what it is seen
    // to take on the document being converted: its reader of the file, its
    // own fonts and tables and the pages it converts. On the text documents
    // bench/writer-memory makes a worker takes about 4.4 MB, so that is the
    // least one is counted at; a document of many large fonts or pictures
    // costs its workers more, and the run measures that before it starts
    // more than one. Four workers take 5,000 real-text pages to some 40 MB;
    // a machine with less than two workers' memory left converts on the
    // calling thread alone.
    //
    // Each worker holds a page of its own in flight, so every worker adds
    // its cost to the peak: on a real book four workers already convert in
    // under half pdftotext's time, while eight took the peak of 5,000 pages
    // from 40 MB to 59 MB (2.9 times pdftotext's) for 0.7 s of 1.5 s. So
    // the text conversion takes at most kMaxTextWorkers, however many
    // processors the machine has.
    MemoryBudget budget;
    budget.total = available;
    budget.perWorker = std::uint64_t(9) << 19;
    budget.measured = true;
    budget.most = kMaxTextWorkers;
    return budget;
}

std::size_t PageParallel::PagesAhead(unsigned workers)
{
    return std::size_t(workers) * kPagesPerChunk * kChunksAheadPerWorker;
}

unsigned PageParallel::WorkerCount(std::size_t pages, unsigned limit)
{
    return WorkerCount(pages, limit, MemoryBudget());
}

unsigned PageParallel::WorkerCount(std::size_t pages, unsigned limit, const MemoryBudget& budget)
{
    if (pages < kMinPages)
        return 0;
    const unsigned processors = UsableProcessors();
    const std::size_t byPages = pages / kPagesPerWorker;
    const unsigned n = static_cast<unsigned>(
        std::min<std::size_t>({processors, WorkersForMemory(), WorkersForBudget(budget), byPages, limit}));
    return n < 2 ? 0 : n;
}

void PageParallel::Run(Document& doc, const std::vector<PageNumber>& pages, unsigned maxWorkers,
                       ProgressMonitor* monitor, ProgressMonitorWrapper& progress, const Hooks& hooks)
{
    unsigned workers = WorkerCount(pages.size(), maxWorkers, hooks.budget);
    Document::Reopener reopen;
    if (workers != 0 && !doc.IsCustSpreadsheetModeEnabled() && !doc.IsOCRDocument() && !OCR::IsEngineAvailable())
        reopen = doc.GetReopener();
    if (!reopen)
        workers = 0;

    Shared shared;
    shared.limit = pages.size();
    shared.ahead = PagesAhead(workers);
    // A worker takes a page only below the page the calling thread takes
    // next plus `ahead`, in chunks: the pages in flight at once.
    const std::size_t window = std::min(pages.size(), shared.ahead + kPagesPerChunk);
    Workers running(shared);
    const auto start = [&](unsigned count) {
        for (unsigned w = 0; w < count; ++w) {
            {
                std::lock_guard<std::mutex> hold(shared.lock);
                ++shared.alive;
            }
            try {
                running.threads.emplace_back([&shared, reopen, &hooks, &pages, count = doc.GetPagesNum()] {
                    RunWorker(shared, reopen, hooks, pages, count);
                });
            } catch (const std::exception&) {
                // No thread (or no memory for its start) for another
                // worker: the others take its share.
                std::lock_guard<std::mutex> hold(shared.lock);
                --shared.alive;
                break;
            }
        }
    };
    // Under a measured budget one worker starts first; the others follow
    // once the calling thread has its first chunk, as far as the budget
    // carries workers of what the first one took.
    const bool measure = workers > 1 && hooks.budget.measured && hooks.budget.perWorker != 0;
    const std::uint64_t residentBefore = measure ? ResidentMemory() : 0;
    if (workers != 0) {
        shared.slots.resize(window);
        shared.states.resize(window);
        for (std::size_t k = 0; k < window; ++k)
            shared.StateOf(k) = ReadState(doc, pages[k]);
        start(measure ? 1 : workers);
    }

    bool parallel = workers != 0;
    double expectedSize = doc.OutputFonts.GetLastSize();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PageNumber number = pages[k];
        if (parallel) {
            Slot slot;
            PageState before;
            {
                std::unique_lock<std::mutex> hold(shared.lock);
                // Once no worker is left, a page none of them took is
                // the calling thread's.
                while (!shared.SlotOf(k).done && shared.alive != 0) {
                    shared.changed.wait_for(hold, std::chrono::milliseconds(20));
                    if (!shared.SlotOf(k).done && shared.alive != 0) {
                        hold.unlock();
                        if (progress.InterruptionRequested())
                            throw Error(ERR_ABORTED, CORVANTA_HERE);
                        hold.lock();
                    }
                }
                if (shared.SlotOf(k).done)
                    slot = std::move(shared.SlotOf(k));
                else
                    slot.unavailable = true;
                shared.SlotOf(k) = Slot();
                before = std::move(shared.StateOf(k));
                // Page k's place goes to page k + window, which no worker
                // may take before the calling thread takes page k + 1.
                if (k + window < pages.size())
                    shared.StateOf(k) = ReadState(doc, pages[k + window]);
                shared.taken = k + 1;
                if (shared.waitingForRoom != 0)
                    shared.room.notify_all();
            }
            if (measure && k + 1 == kPagesPerChunk && !slot.unavailable) {
                const std::uint64_t resident = ResidentMemory();
                const std::uint64_t cost = resident > residentBefore ? resident - residentBefore : 0;
                start(WorkersForCost(hooks.budget, cost, workers) - 1);
            }
            if (slot.unavailable || (slot.carriedSizeUsed && slot.incomingSize != expectedSize)) {
                parallel = false;
                running.StopAll();
            } else {
                if (slot.sizeSet)
                    expectedSize = slot.outgoingSize;
                ApplyState(doc, number, before, slot.after);
                // The caller's table holds what one conversion would leave
                // in it, in the same order.
                for (const FontTrackers::Description& font : slot.fonts)
                    doc.OutputFonts.Adopt(font);
                for (const SkippedContent::Item& item : slot.skipped)
                    doc.Skipped.Add(item.page, item.kind, item.object, item.code, item.library, item.zOrder);
                // A worker leaves an unreadable page empty; the conversion
                // fails when no selected page could be read at all.
                if (!slot.error && k + 1 == pages.size() && NoSelectedPageReadable(doc))
                    for (const SkippedContent::Item& item : doc.Skipped.Listed())
                        if (item.kind == "page")
                            SkippedContent::Throw(item);
                hooks.emit(k + 1, number, slot.result.get());
                if (slot.error)
                    RethrowPageFailure(slot.error);
                hooks.done(k + 1, number);
                doc.PageDone(number);
                continue;
            }
        }
        // On the calling thread, as the conversion on one thread does it.
        doc.OutputFonts.SetLastSize(expectedSize);
        const std::shared_ptr<void> result = hooks.makeResult();
        std::exception_ptr error;
        try {
            hooks.convertHere(number, monitor, result.get());
        } catch (...) {
            error = std::current_exception();
        }
        expectedSize = doc.OutputFonts.GetLastSize();
        hooks.emit(k + 1, number, result.get());
        if (error)
            RethrowPageFailure(error);
        hooks.done(k + 1, number);
        doc.PageDone(number);
    }
}

} // namespace VUD
} // namespace Corvanta
