#include "converter/PageParallel.h"

#include "converter/Error.h"
#include "converter/Layout/OCR.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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
    const Page::Ptr page = doc.GetPage(number);
    const auto found = doc.Selections.find(number);
    if (found != doc.Selections.end())
        state.selection = found->second;
    state.rotation = page->Rotation;
    state.rotationDetermined = page->RotationDetermined;
    state.kind = page->Kind;
    return state;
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
    bool done = false;
    // The worker could not convert the page (no document, stopped).
    bool unavailable = false;
};

struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Slot> slots;
    std::atomic<bool> stop{false};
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
        shared.stop = true;
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
        threads.clear();
    }
};

void RunWorker(Shared& shared, const Document::Reopener& reopen, const PageParallel::Hooks& hooks,
               const std::vector<PageNumber>& pages, const std::vector<PageState>& states, PageNumber pageCount,
               std::size_t first, std::size_t end)
{
    std::size_t k = first;
    const auto finish = [&](std::size_t from) {
        std::lock_guard<std::mutex> hold(shared.lock);
        for (std::size_t i = from; i < end; ++i) {
            shared.slots[i].unavailable = true;
            shared.slots[i].done = true;
        }
        shared.changed.notify_all();
    };
    try {
        std::unique_ptr<Document> doc = reopen();
        if (!doc || doc->GetPagesNum() != pageCount) {
            finish(first);
            return;
        }
        doc->Selections.clear();
        for (std::size_t i = first; i < end; ++i)
            WriteState(*doc, pages[i], states[i]);
        const PageParallel::Convert convert = hooks.makeWorker(*doc);
        for (; k < end && !shared.stop; ++k) {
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
            slot.after = ReadState(*doc, pages[k]);
            slot.done = true;
            const bool failed = slot.error != nullptr;
            {
                std::lock_guard<std::mutex> hold(shared.lock);
                shared.slots[k] = std::move(slot);
                shared.changed.notify_all();
            }
            if (failed) {
                ++k;
                break;
            }
        }
    } catch (...) {
        // No document of its own (or no conversion for it): the caller
        // converts these pages itself.
    }
    finish(k);
}

} // namespace

unsigned PageParallel::WorkerCount(std::size_t pages, unsigned limit)
{
    if (pages < kMinPages)
        return 0;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t byPages = pages / kPagesPerWorker;
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>({hardware, byPages, limit}));
    return n < 2 ? 0 : n;
}

void PageParallel::Run(Document& doc, const std::vector<PageNumber>& pages, unsigned maxWorkers,
                       ProgressMonitor* monitor, ProgressMonitorWrapper& progress, const Hooks& hooks)
{
    unsigned workers = WorkerCount(pages.size(), maxWorkers);
    Document::Reopener reopen;
    if (workers != 0 && !doc.IsCustSpreadsheetModeEnabled() && !doc.IsOCRDocument() && !OCR::IsEngineAvailable())
        reopen = doc.GetReopener();
    if (!reopen)
        workers = 0;

    Shared shared;
    shared.slots.resize(pages.size());
    std::vector<PageState> states;
    Workers running(shared);
    if (workers != 0) {
        states.reserve(pages.size());
        for (const PageNumber number : pages)
            states.push_back(ReadState(doc, number));
        const std::size_t per = pages.size() / workers, extra = pages.size() % workers;
        std::size_t first = 0;
        for (unsigned w = 0; w < workers; ++w) {
            const std::size_t end = first + per + (w < extra ? 1 : 0);
            try {
                running.threads.emplace_back(
                    [&shared, reopen, &hooks, &pages, &states, count = doc.GetPagesNum(), first, end] {
                        RunWorker(shared, reopen, hooks, pages, states, count, first, end);
                    });
            } catch (const std::system_error&) {
                // No thread for the rest: the calling thread converts it.
                std::lock_guard<std::mutex> hold(shared.lock);
                for (std::size_t i = first; i < pages.size(); ++i)
                    shared.slots[i].unavailable = shared.slots[i].done = true;
                break;
            }
            first = end;
        }
    }

    bool parallel = workers != 0;
    double expectedSize = doc.OutputFonts.GetLastSize();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PageNumber number = pages[k];
        if (parallel) {
            Slot slot;
            {
                std::unique_lock<std::mutex> hold(shared.lock);
                while (!shared.slots[k].done) {
                    shared.changed.wait_for(hold, std::chrono::milliseconds(20));
                    if (!shared.slots[k].done) {
                        hold.unlock();
                        if (progress.InterruptionRequested())
                            throw Error(ERR_ABORTED, CORVANTA_HERE);
                        hold.lock();
                    }
                }
                slot = std::move(shared.slots[k]);
            }
            if (slot.unavailable || (slot.carriedSizeUsed && slot.incomingSize != expectedSize)) {
                parallel = false;
                running.StopAll();
            } else {
                if (slot.sizeSet)
                    expectedSize = slot.outgoingSize;
                ApplyState(doc, number, states[k], slot.after);
                // The caller's table holds what one conversion would leave
                // in it, in the same order.
                for (const FontTrackers::Description& font : slot.fonts)
                    doc.OutputFonts.Adopt(font);
                hooks.emit(k + 1, number, slot.result.get());
                if (slot.error)
                    std::rethrow_exception(slot.error);
                hooks.done(k + 1, number);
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
            std::rethrow_exception(error);
        hooks.done(k + 1, number);
    }
}

} // namespace VUD
} // namespace Corvanta
