// Fast scrolling through a long document: a window of visible and prefetch
// pages moves one page per step, without waiting for renders, while the zoom
// changes, thumbnails are prepared in the background and another thread
// keeps taking the document lock. What the queues hold, which jobs finish
// and what the images are is checked against what the driver asked for.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/RenderJob.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Wrappers/PdfPage.h"

#include <gtest/gtest.h>

#include <QMutexLocker>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::RenderJob;
using KWB::Renderer;

// One clock for the driver's posts and withdrawals (read when the call has
// returned) and the render thread's emissions (read while the finished
// job's queue is locked).
std::atomic<quint64> g_clock{0};

struct Emission {
    quint32 source;
    quint32 page;
    double zoom;
    QSize size;
    QSize jobSize;
    quint64 at;
};

// What the driver did to one page of one view: a post of a zoom, or a
// withdrawal (zoom 0), at a time of the clock.
struct Action {
    double zoom;
    QSize size;
    quint64 at;
};

class FastScrollingTest : public DocumentTest {};

TEST_F(FastScrollingTest, QueuesAndAbortsKeepUpWithTheView)
{
    const QString path = HeavyVectorPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const std::unique_ptr<KWB::PdfDocument> doc = OpenPdf(path);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPageCount(), 300u);
    Renderer& renderer = *doc->GetRenderer();

    // A hang fails the test instead of stopping the run.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 12000 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished) {
            std::fprintf(stderr, "fast scrolling: no progress for two minutes (deadlock?)\n");
            std::_Exit(3);
        }
    });

    // What the render thread reports, recorded as it emits (while the
    // finished job's queue is locked, on the same clock as the driver's
    // aborts).
    std::mutex recordMutex;
    std::vector<Emission> emissions;
    std::atomic<int> failures{0};
    QObject::connect(&renderer, &Renderer::PageFinished, [&](quint32, QImage image, KWB::IPagePtr, RenderJob job) {
        std::lock_guard<std::mutex> lock(recordMutex);
        emissions.push_back({quint32(job.source), job.pageNo, job.zoom, image.size(), job.size, ++g_clock});
    });
    QObject::connect(&renderer, &Renderer::JobFailed, [&](RenderJob) { ++failures; });

    // Another thread takes the document every few milliseconds.
    std::atomic<bool> stopLocking{false};
    std::atomic<int> lockedTimes{0};
    std::thread locker([&] {
        while (!stopLocking) {
            doc->Lock();
            ++lockedTimes;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            doc->Unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });

    constexpr int kSteps = 5000, kWindow = 5, kThumbs = 9;
    const double zooms[] = {0.3, 0.4, 0.5};
    // The jobs standing for each page of each view, and every action.
    std::map<quint32, RenderJob> lastMainJob, lastThumbJob;
    std::map<std::pair<quint32, quint32>, std::vector<Action>> actions;
    const auto post = [&](quint32 page, double zoom, KWB::RenderJobSource source, RenderJob::Type type) {
        const QSize size = source == KWB::MainView ? QSize(int(612 * zoom), int(792 * zoom)) : QSize(61, 79);
        RenderJob job(page, zoom, zoom, zoom, size, source, std::make_shared<KWB::PdfAbortEvent>(), type);
        (source == KWB::MainView ? lastMainJob : lastThumbJob)[page] = job;
        renderer.AddJob(job);
        actions[{quint32(source), page}].push_back({zoom, size, ++g_clock});
    };
    const auto withdraw = [&](quint32 page, KWB::RenderJobSource source, RenderJob::Type type) {
        (source == KWB::MainView ? lastMainJob : lastThumbJob).erase(page);
        renderer.RemoveJob(RenderJob(page, 1, 1, 1, QSize(), source, nullptr, type));
        actions[{quint32(source), page}].push_back({0.0, QSize(), ++g_clock});
    };

    int duplicates = 0, overfull = 0;
    int first = 1, direction = 1;
    double zoom = zooms[0];
    for (int step = 0; step < kSteps; ++step) {
        if (step % 20 == 0)
            zoom = zooms[(step / 20) % 3];
        std::set<quint32> mainWindow, thumbWindow;
        for (int p = first; p < first + kWindow; ++p)
            mainWindow.insert(quint32(p));
        for (int p = std::max(1, first - 2); p < std::min(301, first - 2 + kThumbs); ++p)
            thumbWindow.insert(quint32(p));
        // Pages that left the window are withdrawn; pages that entered, or
        // whose zoom changed, are posted.
        for (auto it = lastMainJob.begin(); it != lastMainJob.end();) {
            const quint32 page = (it++)->first;
            if (!mainWindow.count(page))
                withdraw(page, KWB::MainView, RenderJob::Foreground);
        }
        for (auto it = lastThumbJob.begin(); it != lastThumbJob.end();) {
            const quint32 page = (it++)->first;
            if (!thumbWindow.count(page))
                withdraw(page, KWB::ThumbnailView, RenderJob::Background);
        }
        for (quint32 page : mainWindow) {
            auto it = lastMainJob.find(page);
            if (it == lastMainJob.end() || it->second.zoom != zoom)
                post(page, zoom, KWB::MainView, RenderJob::Foreground);
        }
        for (quint32 page : thumbWindow) {
            if (!lastThumbJob.count(page))
                post(page, 0.1, KWB::ThumbnailView, RenderJob::Background);
        }
        // The queues never hold two jobs for one page and source, and the
        // foreground queue no more than the window.
        for (quint32 type : {quint32(RenderJob::Foreground), quint32(RenderJob::Background)}) {
            std::lock_guard<std::mutex> lock(renderer.GetQueueMutex(type));
            const QList<RenderJob>& queue = renderer.GetQueue(type);
            std::set<std::pair<quint32, quint32>> seen;
            for (const RenderJob& job : queue)
                duplicates += !seen.insert({job.pageNo, quint32(job.source)}).second;
            if (type == RenderJob::Foreground)
                overfull += queue.size() > kWindow;
        }
        if (first + kWindow - 1 + direction > 300 || first + direction < 1)
            direction = -direction;
        first += direction;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(overfull, 0);

    // The other thread stops; every last job then renders exactly once.
    stopLocking = true;
    locker.join();
    EXPECT_GT(lockedTimes.load(), 0);
    // The emissions for a page and view since the driver's last action on it.
    const auto since = [&](quint32 source, quint32 page) {
        std::vector<Emission> found;
        const quint64 last = actions[{source, page}].back().at;
        for (const Emission& e : emissions)
            if (e.source == source && e.page == page && e.at > last)
                found.push_back(e);
        return found;
    };
    const auto allDone = [&] {
        std::lock_guard<std::mutex> lock(recordMutex);
        for (const auto* jobs : {&lastMainJob, &lastThumbJob})
            for (const auto& entry : *jobs)
                if (since(quint32(entry.second.source), entry.first).empty())
                    return false;
        return true;
    };
    const bool settled = WaitFor([&] { return allDone() && renderer.IsIdle(); });
    if (!settled) {
        finished = true;
        watchdog.join();
        FAIL() << "the last jobs did not all finish";
    }
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        // Each job still standing finished once, at its own size.
        for (const auto* jobs : {&lastMainJob, &lastThumbJob}) {
            for (const auto& entry : *jobs) {
                const std::vector<Emission> found = since(quint32(entry.second.source), entry.first);
                ASSERT_EQ(found.size(), 1u) << "page " << entry.first;
                EXPECT_EQ(found.front().zoom, entry.second.zoom);
                EXPECT_EQ(found.front().size, entry.second.size);
            }
        }
        // Every image finished was for the job then standing for its page:
        // never for one superseded or withdrawn before.
        int stale = 0, wrongSize = 0;
        for (const Emission& e : emissions) {
            const std::vector<Action>& done = actions[{e.source, e.page}];
            const Action* current = nullptr;
            for (const Action& action : done)
                if (action.at < e.at)
                    current = &action;
            stale += !current || current->zoom != e.zoom;
            wrongSize += e.size != e.jobSize;
        }
        EXPECT_EQ(stale, 0);
        EXPECT_EQ(wrongSize, 0);
    }
    // Aborted renders are silent: nothing failed.
    EXPECT_EQ(failures.load(), 0);

    // Idle, the thread has let the document go.
    auto free = std::async(std::launch::async, [&] {
        doc->Lock();
        doc->Unlock();
    });
    EXPECT_EQ(free.wait_for(std::chrono::seconds(300)), std::future_status::ready);
    finished = true;
    watchdog.join();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
