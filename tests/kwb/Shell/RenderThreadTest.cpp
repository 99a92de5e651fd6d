// The render thread: its three queues, abort and the document lock handover.
//
// Most cases run on a document of the test's own whose pages render only
// when the test opens a gate (or their abort event is signalled), so that
// "while page 3 renders" is a state the test reaches, not a guess. Real PDF
// and text documents show that the images are the pages' own renders.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Util/ThreadCreationFailure.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Util/Model/AbortEventFactory.h"
#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Wrappers/TextPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::IAbortEvent;
using KWB::IPage;
using KWB::IPagePtr;
using KWB::RenderJob;
using KWB::Renderer;

// A document whose pages render when the gate is open or their abort event
// (a PdfAbortEvent) is signalled. Every render start is recorded.
class GatedDoc : public KWB::BasicDocument {
public:
    // One render call as Pass saw it, recorded on entry and before any waiting. A render held at
    // the gate is therefore already counted, and so is one that is aborted later.
    struct Start {
        quint32 pageNo;
        QSize size;
        std::thread::id thread;
    };

    explicit GatedDoc(quint32 pages) : BasicDocument(QStringLiteral("gated.pdf"), nullptr), m_pages(pages)
    {
        m_renderer = new Renderer(this);
        // After the render thread's own handlers (connected first).
        connect(this, &IReadOnlyDoc::AboutToWaitForLock, [this] { ++m_waiting; });
        // Connected without a receiver object, so both handlers run directly in the thread that
        // emits the signal. That is why m_waiting is atomic: the render thread and the test thread
        // can both change it.
        connect(this, &IReadOnlyDoc::LockedAfterWait, [this] { --m_waiting; });
    }
    // The thread must have ended before the members go: a render blocked in Pass uses m_gateMutex,
    // m_gateChanged and m_starts, and these are destroyed before the base class destructor runs. A
    // closed gate does not hold this up, as Stop signals the running job's abort event and Pass
    // then returns.
    ~GatedDoc() override
    {
        m_renderer->Stop();
        m_renderer->wait();
    }

    quint32 GetPageCount() const override { return m_pages.load(); }
    std::shared_ptr<IPage> GetPage(quint32 pageNo) const override;
    KWB::Renderer* GetRenderer() const override { return m_renderer; }
    int GetType() const override { return 0; }
    void InitializeForConversion() override {}

    // The document's own lock, counted: how many Locks hold it.
    void Lock() override
    {
        BasicDocument::Lock();
        // Raised after the base lock has been obtained, so a thread still blocked in Lock does not
        // count as a holder. A nested lock counts again: two Locks by one thread give 2, and two
        // Unlocks are needed before IsFree answers true.
        ++m_held;
    }
    void Unlock() override
    {
        // Lowered while the lock is still held. After the base call another thread could already
        // have taken the lock and raised the count for itself.
        --m_held;
        BasicDocument::Unlock();
    }

    // Whether another thread could take the lock now.
    bool IsFree() const { return m_held.load() == 0; }
    // Threads that announced their wait for the lock and do not hold it yet.
    int Waiting() const { return m_waiting.load(); }

    void SetGate(bool open)
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = open;
        m_gateChanged.notify_all();
    }
    // Lets `renders` more renders through the closed gate.
    void Allow(int renders)
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        // Permits add up and stay until used. With the gate closed, Allow(1) takes the count from
        // 0 to 1, the next render to leave takes it back to 0, and the one after that blocks.
        // Renders passing an open gate use none.
        m_allowed += renders;
        m_gateChanged.notify_all();
    }
    // The argument is the number of pages left, not the number taken away: RemovePages(3) on a
    // document of five leaves pages 1 to 3, and GetPage(4) then throws. No signal is sent, so jobs
    // for the lost pages can still be posted.
    void RemovePages(quint32 count) { m_pages = count; }

    // Blocks the calling render until the gate opens or `event` is
    // signalled; true when it was signalled.
    bool Pass(const KWB::PdfAbortEvent* event, quint32 pageNo, QSize size)
    {
        std::unique_lock<std::mutex> lock(m_gateMutex);
        // Recorded and announced before the wait below, so that WaitForStarts(n) returns while the
        // n-th render is still held at the gate. Tests rely on this to act in the middle of a
        // render.
        m_starts.push_back({pageNo, size, std::this_thread::get_id()});
        m_gateChanged.notify_all();
        // An event of another kind arrives here as null, because Render uses dynamic_cast; such a
        // render is let through by the gate or a permit alone.
        const auto aborted = [&] { return event && event->GetAbortEvent()->IsSignalled(); };
        // The abort has no way to wake us: look at it every few milliseconds.
        while (!m_open && !aborted() && m_allowed == 0)
            m_gateChanged.wait_for(lock, std::chrono::milliseconds(3));
        // A permit is used up only by a render that needed it. One that leaves because of its
        // abort event keeps the permit for the next render.
        if (!m_open && !aborted())
            --m_allowed;
        return aborted();
    }
    // Answers a copy made under the gate mutex, so the caller can look through it while the render
    // thread goes on adding starts.
    std::vector<Start> Starts()
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        return m_starts;
    }
    // The count runs from the creation of the document, not from the previous call: after two
    // starts, waiting for the next one means asking for 3. Answers false if the starts do not come
    // within 300 seconds.
    bool WaitForStarts(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_gateMutex);
        return m_gateChanged.wait_for(lock, std::chrono::seconds(300), [&] { return m_starts.size() >= count; });
    }

private:
    std::atomic<quint32> m_pages;
    Renderer* m_renderer = nullptr;
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_held{0};
    std::mutex m_gateMutex;
    std::condition_variable m_gateChanged;
    // Open from the beginning, so a test that does not need to stop a render never has to touch
    // the gate.
    bool m_open = true;
    int m_allowed = 0;
    std::vector<Start> m_starts;
};

// A page that renders by asking its document for passage. It keeps a plain pointer to the document
// and does not own it, so the document must outlive its pages; the destructor of GatedDoc ends the
// render thread for the same reason.
class GatedPage : public IPage {
public:
    GatedPage(GatedDoc* doc, quint32 pageNo) : m_doc(doc), m_pageNo(pageNo) {}
    bool operator==(const IPage& other) const override
    {
        // GetPage makes a new object on every call, so pages are compared by number and not by
        // address. The cast of a pointer gives null for a page of another class, which then
        // compares unequal instead of throwing.
        auto* page = dynamic_cast<const GatedPage*>(&other);
        return page && page->m_pageNo == m_pageNo;
    }
    bool operator!=(const IPage& other) const override { return !(*this == other); }
    KWB::IReadOnlyDoc* GetDoc() const override { return m_doc; }
    int GetPageType() const override { return 0; }
    quint32 GetPageNo() const override { return m_pageNo; }
    quint32 GetRotation() const override { return 0; }
    void SetRotation(quint16, KWB::Error*) override {}
    QRectF GetMediaBox() const override { return QRectF(0, -792, 612, 792); }
    QRectF GetCropBox() const override { return GetMediaBox(); }
    qreal GetInchesInUnit() const override { return 1.0 / 72; }
    qreal GetPointsInUnit() const override { return 1; }
    // Blocks inside Pass while the caller holds the document lock, so a closed gate also keeps the
    // document from other threads. An abort leaves by an exception with ERR_ABORTED, and the image
    // is filled only when the render was let through.
    void Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>&, bool) override
    {
        EXPECT_TRUE(m_doc->IsLockedByCurrentThread()) << "rendered without the document lock";
        if (m_doc->Pass(dynamic_cast<const KWB::PdfAbortEvent*>(abortEvent.get()), m_pageNo, image.size()))
            throw KWB::Error(KWB::ERR_ABORTED, __PRETTY_FUNCTION__, __LINE__);
        image.fill(QColor(int(m_pageNo % 256), 0, 0));
    }

private:
    GatedDoc* m_doc;
    quint32 m_pageNo;
};

// Pages are numbered from 1, so with five pages 1 to 5 are valid while 0 and 6 throw. The limit is
// read at each call and follows RemovePages. The const_cast is needed because a page calls Pass,
// which changes the record of starts.
std::shared_ptr<IPage> GatedDoc::GetPage(quint32 pageNo) const
{
    if (pageNo == 0 || pageNo > m_pages)
        throw KWB::Error(KWB::ERR_OUT_OF_RANGE, __PRETTY_FUNCTION__, __LINE__);
    return std::make_shared<GatedPage>(const_cast<GatedDoc*>(this), pageNo);
}

// What the render thread reported, received on the GUI thread.
class Collector : public QObject {
public:
    // The queued connections with this object as receiver bring each report to the thread the
    // collector lives in, when that thread handles events. The vectors thus need no mutex, but
    // they do not grow until the test waits or processes events, and a check that nothing arrived
    // must process events first.
    explicit Collector(Renderer* renderer)
    {
        connect(renderer, &Renderer::PageFinished, this,
                [this](quint32 pageNo, QImage image, IPagePtr page, RenderJob job) {
                    finished.push_back({pageNo, image.size(), job, page != nullptr, keepImages ? image : QImage()});
                },
                Qt::QueuedConnection);
        connect(renderer, &Renderer::JobFailed, this, [this](RenderJob job) { failed.push_back(job); },
                Qt::QueuedConnection);
        // The signal is overloaded, so qOverload picks the form that carries the error. Only its
        // code is kept for the comparisons.
        connect(renderer, qOverload<KWB::Error>(&Renderer::Exception), this,
                [this](KWB::Error error) { errors.push_back(LastCode(error)); }, Qt::QueuedConnection);
    }
    struct Finished {
        quint32 pageNo;
        QSize size;
        RenderJob job;
        bool hasPage;
        QImage image;
    };
    // Off by default, so a finished job leaves just its size behind; turned on where the pixels
    // are compared.
    bool keepImages = false;
    std::vector<Finished> finished;
    std::vector<RenderJob> failed;
    std::vector<KWB::ErrorCode> errors;

    // Looks for the abort event's address, not for an equal job. Two jobs for the same page and
    // zoom compare equal, yet each call of Job makes its own event, so the event tells which of
    // them was really rendered.
    int FinishedFor(const IAbortEvent::Ptr& event) const
    {
        int count = 0;
        for (const Finished& f : finished)
            count += f.job.abortEvent == event;
        return count;
    }
    std::vector<quint32> Order() const
    {
        std::vector<quint32> pages;
        for (const Finished& f : finished)
            pages.push_back(f.pageNo);
        return pages;
    }
};

// The size follows the zoom and is cut to whole pixels: 61 x 79 at zoom 1, 122 x 158 at zoom 2, 30
// x 39 at zoom 0.5. The size of a finished image therefore shows which zoom was rendered. Every
// call makes a fresh abort event, which serves the tests as the job's identity.
RenderJob Job(quint32 pageNo, double zoom = 1.0, RenderJob::Type type = RenderJob::Foreground,
              KWB::RenderJobSource source = KWB::MainView)
{
    const QSize size(int(61 * zoom), int(79 * zoom));
    return RenderJob(pageNo, zoom, zoom, zoom, size, source, std::make_shared<KWB::PdfAbortEvent>(), type);
}

// The cast is unchecked, so the job must carry a PdfAbortEvent, as those made by Job do.
bool Signalled(const RenderJob& job)
{
    return static_cast<KWB::PdfAbortEvent*>(job.abortEvent.get())->GetAbortEvent()->IsSignalled();
}

// The thread has nothing left to do and the document is free.
bool Settled(GatedDoc& doc)
{
    return WaitFor([&] { return doc.GetRenderer()->IsIdle(); }) && WaitFor([&] { return doc.IsFree(); });
}

class RenderThreadTest : public ::testing::Test {};

// Page 1 is held at the gate while a case posts its jobs, so the posts meet a queue that nothing
// is taking from. Once the gate opens, the order in which jobs finish is the order in which the
// queues were served.
TEST_F(RenderThreadTest, QueuesCollapseAbortAndKeepApart)
{
    struct Case {
        const char* name;
        // Posts while page 1 renders behind the closed gate; answers the
        // jobs that must finish, in order.
        std::function<std::vector<RenderJob>(Renderer&, std::vector<RenderJob>& superseded)> post;
    };
    const Case cases[] = {
        {"an equal job is dropped",
         [](Renderer& r, std::vector<RenderJob>&) {
             // The two jobs are equal but have different events. Expecting the event of a shows
             // that the earlier job stays queued and the later one is dropped, not the other way
             // round.
             RenderJob a = Job(2), b = Job(2);
             r.AddJob(a);
             r.AddJob(b);
             return std::vector<RenderJob>{a};
         }},
        {"a newer zoom replaces a queued job",
         [](Renderer& r, std::vector<RenderJob>& superseded) {
             // Same page, source and type but another zoom: the queued 61 x 79 job gives way to
             // the 122 x 158 one, and its event is signalled although it never started.
             RenderJob a = Job(2, 1.0), b = Job(2, 2.0);
             r.AddJob(a);
             r.AddJob(b);
             superseded.push_back(a);
             return std::vector<RenderJob>{b};
         }},
        {"two sources stay apart",
         [](Renderer& r, std::vector<RenderJob>&) {
             RenderJob main = Job(2), thumb = Job(2, 1.0, RenderJob::Foreground, KWB::ThumbnailView);
             r.AddJob(main);
             r.AddJob(thumb);
             return std::vector<RenderJob>{main, thumb};
         }},
        {"the main view's pages go before the thumbnails' queued earlier",
         [](Renderer& r, std::vector<RenderJob>&) {
             // The main view's page 5 is posted last and still comes first, the thumbnails keep
             // their own order 2, 3, and page 6 comes at the end because it is in the background
             // queue.
             RenderJob thumb2 = Job(2, 1.0, RenderJob::Foreground, KWB::ThumbnailView),
                       thumb3 = Job(3, 1.0, RenderJob::Foreground, KWB::ThumbnailView), main = Job(5),
                       background = Job(6, 1.0, RenderJob::Background);
             for (const RenderJob& job : {thumb2, thumb3, background, main})
                 r.AddJob(job);
             return std::vector<RenderJob>{main, thumb2, thumb3, background};
         }},
        {"partial updates are never collapsed or withdrawn",
         [](Renderer& r, std::vector<RenderJob>&) {
             // Equal in everything but the event, yet both must render, even after the RemoveJob
             // for the first of them.
             RenderJob a = Job(2, 1.0, RenderJob::PartialUpdate), b = Job(2, 1.0, RenderJob::PartialUpdate);
             r.AddJob(a);
             r.AddJob(b);
             r.RemoveJob(a);
             return std::vector<RenderJob>{a, b};
         }},
        {"RemoveJob withdraws a page of one source and type",
         [](Renderer& r, std::vector<RenderJob>& superseded) {
             RenderJob a = Job(2), b = Job(3), c = Job(2, 1.0, RenderJob::Background);
             r.AddJob(a);
             r.AddJob(b);
             r.AddJob(c);
             // The zoom plays no part in the withdrawal: a request made with zoom 3 removes the
             // job queued at zoom 1. The background job for the same page is of another type and
             // stays.
             r.RemoveJob(Job(2, 3.0));
             superseded.push_back(a);
             return std::vector<RenderJob>{b, c};
         }},
        {"the three queues are served in a fixed order",
         [](Renderer& r, std::vector<RenderJob>&) {
             // Posted mixed, served by type: foreground, then partial updates, then background,
             // with the order of posting kept within each type. Posted as 10, 20, 2, 21, 11, 3,
             // the pages come out as 2, 3, 20, 21, 10, 11.
             RenderJob b1 = Job(10, 1.0, RenderJob::Background), p1 = Job(20, 1.0, RenderJob::PartialUpdate),
                       f1 = Job(2), p2 = Job(21, 1.0, RenderJob::PartialUpdate),
                       b2 = Job(11, 1.0, RenderJob::Background), f2 = Job(3);
             for (const RenderJob& job : {b1, p1, f1, p2, b2, f2})
                 r.AddJob(job);
             return std::vector<RenderJob>{f1, f2, p1, p2, b1, b2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatedDoc doc(30);
        Renderer& renderer = *doc.GetRenderer();
        Collector collector(&renderer);
        // The gate has to be closed before the first job is posted, and the start waited for
        // before the case runs. Otherwise page 1 could be done already, or still be queued among
        // the case's own jobs.
        doc.SetGate(false);
        const RenderJob first = Job(1);
        renderer.AddJob(first);
        ASSERT_TRUE(doc.WaitForStarts(1));
        std::vector<RenderJob> superseded;
        const std::vector<RenderJob> expected = c.post(renderer, superseded);
        doc.SetGate(true);
        ASSERT_TRUE(WaitFor([&] { return collector.finished.size() >= expected.size() + 1; }));
        ASSERT_TRUE(Settled(doc));
        // Counted again once the thread has settled: the wait above ends as soon as enough jobs
        // have finished, and would not notice one too many. The extra one in the sum is page 1.
        ASSERT_EQ(collector.finished.size(), expected.size() + 1);
        EXPECT_EQ(collector.finished[0].job.abortEvent, first.abortEvent);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(collector.finished[i + 1].job.abortEvent, expected[i].abortEvent) << "job " << i;
            EXPECT_EQ(collector.finished[i + 1].size, expected[i].size);
            EXPECT_TRUE(collector.finished[i + 1].hasPage);
        }
        // A superseded job must be both signalled and silent: it is not reported as finished, and
        // the checks below show that it is not reported as failed either.
        for (const RenderJob& job : superseded) {
            EXPECT_TRUE(Signalled(job));
            EXPECT_EQ(collector.FinishedFor(job.abortEvent), 0);
        }
        EXPECT_TRUE(collector.failed.empty());
        EXPECT_TRUE(collector.errors.empty());
    }
}

TEST_F(RenderThreadTest, ANewerRequestAbortsTheRunningRender)
{
    struct Case {
        const char* name;
        bool backAgain; // zoom in, then back to the zoom that is rendering
    };
    for (const Case& c : {Case{"zoom in", false}, Case{"zoom in and back out", true}}) {
        SCOPED_TRACE(c.name);
        GatedDoc doc(5);
        Renderer& renderer = *doc.GetRenderer();
        Collector collector(&renderer);
        doc.SetGate(false);
        const RenderJob running = Job(3, 1.0);
        renderer.AddJob(running);
        ASSERT_TRUE(doc.WaitForStarts(1));
        const RenderJob zoomed = Job(3, 2.0);
        renderer.AddJob(zoomed);
        // Checked without waiting: the running job's event must be signalled by the time AddJob
        // returns.
        EXPECT_TRUE(Signalled(running));
        RenderJob last = zoomed;
        // The three jobs are then 61 x 79 running, 122 x 158 and 61 x 79 again. If the last one
        // were dropped as a duplicate of the running job, nothing would be shown at that zoom,
        // because the running job has already been aborted.
        if (c.backAgain) {
            // Equal to the running job, which is no longer queued.
            last = Job(3, 1.0);
            renderer.AddJob(last);
            // Holds whether the zoomed job is still queued or has already started in the short
            // time since the first was aborted. In either case the last job is the one that
            // finishes.
            EXPECT_TRUE(Signalled(zoomed));
        }
        // The aborted render ends at once, before the gate opens; what
        // follows waits at the gate.
        ASSERT_TRUE(doc.WaitForStarts(2));
        doc.SetGate(true);
        ASSERT_TRUE(WaitFor([&] { return collector.FinishedFor(last.abortEvent) == 1; }));
        ASSERT_TRUE(Settled(doc));
        // One report in all: the aborted jobs end without PageFinished, JobFailed or Exception.
        EXPECT_EQ(collector.finished.size(), 1u);
        EXPECT_EQ(collector.finished.front().size, last.size);
        EXPECT_TRUE(collector.failed.empty());
        EXPECT_TRUE(collector.errors.empty());
    }
}

TEST_F(RenderThreadTest, FailuresAreReportedWithTheJob)
{
    struct Case {
        const char* name;
        RenderJob job;
        bool exception; // Exception before JobFailed
    };
    RenderJob huge = Job(1);
    // That is 40 thousand million pixels, about 160 GB at four bytes each, so the image cannot be
    // created and the job fails before the page is asked to render.
    huge.size = QSize(200000, 200000);
    const Case cases[] = {
        {"an image too large to allocate", huge, true},
        {"a page the document no longer has", Job(4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatedDoc doc(5);
        // Done before the job is posted: page 4 existed when the document had five pages and is
        // out of range now that three are left.
        doc.RemovePages(3);
        Renderer& renderer = *doc.GetRenderer();
        Collector collector(&renderer);
        renderer.AddJob(c.job);
        // The next job still renders.
        const RenderJob after = Job(2);
        renderer.AddJob(after);
        ASSERT_TRUE(WaitFor([&] { return collector.FinishedFor(after.abortEvent) == 1; }));
        ASSERT_TRUE(Settled(doc));
        ASSERT_EQ(collector.failed.size(), 1u);
        EXPECT_EQ(collector.failed.front().abortEvent, c.job.abortEvent);
        EXPECT_EQ(collector.FinishedFor(c.job.abortEvent), 0);
        // Both failures end in JobFailed, but just the allocation failure also raises an
        // Exception. A page that has gone is an ordinary outcome of editing and brings no error.
        if (c.exception) {
            ASSERT_EQ(collector.errors.size(), 1u);
            EXPECT_EQ(collector.errors.front(), KWB::ERR_NOT_ENOUGH_MEMORY);
        } else {
            EXPECT_TRUE(collector.errors.empty());
        }
    }
}

TEST_F(RenderThreadTest, StopEndsTheThreadAndFreesTheDocument)
{
    for (const bool midRender : {false, true}) {
        SCOPED_TRACE(midRender ? "during a render" : "while idle");
        GatedDoc doc(5);
        Renderer& renderer = *doc.GetRenderer();
        Collector collector(&renderer);
        const RenderJob job = Job(2);
        // With the gate closed, nothing but the abort can end the render, so the thread's end
        // below proves that Stop interrupted it.
        if (midRender)
            doc.SetGate(false);
        renderer.AddJob(job);
        if (midRender)
            ASSERT_TRUE(doc.WaitForStarts(1));
        else
            ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1 && renderer.IsIdle(); }));
        renderer.Stop();
        ASSERT_TRUE(renderer.wait(300000));
        EXPECT_TRUE(doc.IsFree());
        // Delivers reports that are still queued, so that the zero expected in the case of the
        // interrupted render is a real absence and not a late arrival.
        QCoreApplication::processEvents();
        EXPECT_EQ(collector.finished.size(), midRender ? 0u : 1u);
        EXPECT_TRUE(collector.failed.empty());
        if (midRender) {
            EXPECT_TRUE(Signalled(job));
            // The job was popped: a new start renders only what comes next.
            doc.SetGate(true);
            const RenderJob next = Job(3);
            renderer.AddJob(next);
            ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
            EXPECT_EQ(collector.finished.front().job.abortEvent, next.abortEvent);
        }
    }
}

TEST_F(RenderThreadTest, AJobRightAfterStopStartsTheThreadAgain)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    // Page and zoom change with the round, so no job equals one before it: round 1 posts page 2 at
    // zoom 2, round 5 page 1 at zoom 6. In the first round Stop is called on a thread that was
    // never started.
    for (quint32 round = 1; round <= 20; ++round) {
        renderer.Stop();
        // The thread may still be ending: the job must not be lost.
        renderer.AddJob(Job(1 + round % 5, 1.0 + round));
        ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == round; })) << round;
    }
    EXPECT_TRUE(Settled(doc));
}

// A render thread the system cannot make leaves the job queued and the
// renderer stopped; the next job starts the thread, which renders both.
TEST_F(RenderThreadTest, AThreadThatCannotBeMadeIsTriedAgainByTheNextJob)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    const RenderJob first = Job(1);
    {
        // Thread creation is refused while this object lives, so the block must close before the
        // second job is posted. The count of 1 shows that AddJob tried once and did not keep
        // trying.
        ThreadCreationFailure refused;
        renderer.AddJob(first);
        EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_FALSE(renderer.isRunning());
    EXPECT_TRUE(renderer.IsStopping());
    QCoreApplication::processEvents();
    EXPECT_TRUE(collector.finished.empty());
    const RenderJob second = Job(2);
    renderer.AddJob(second);
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 2; }, 20000)) << "both jobs rendered";
    std::vector<quint32> pages;
    for (const auto& finished : collector.finished)
        pages.push_back(finished.job.pageNo);
    // Sorted first, because the test asks that both pages render and leaves their order open.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<quint32>{1, 2}));
    EXPECT_TRUE(collector.failed.empty());
    EXPECT_TRUE(Settled(doc));
}

TEST_F(RenderThreadTest, ALockFromAnotherThreadTakesTheDocumentFromBackgroundJobsOnly)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    doc.SetGate(false);
    const RenderJob thumb = Job(2, 1.0, RenderJob::Background, KWB::ThumbnailView);
    renderer.AddJob(thumb);
    ASSERT_TRUE(doc.WaitForStarts(1));

    // The other thread's lock aborts the background render and gets the
    // document while the job waits at the head of its queue.
    std::promise<void> release;
    std::promise<void> locked;
    // Holds the document from the first promise until the second, which gives the test time to
    // look at the queue while the background job cannot be taken up again.
    std::thread other([&] {
        doc.Lock();
        locked.set_value();
        release.get_future().wait();
        doc.Unlock();
    });
    ASSERT_EQ(locked.get_future().wait_for(std::chrono::seconds(300)), std::future_status::ready);
    EXPECT_TRUE(Signalled(thumb));
    {
        std::lock_guard<std::mutex> lock(renderer.GetQueueMutex(RenderJob::Background));
        ASSERT_EQ(renderer.GetQueue(RenderJob::Background).size(), 1);
        EXPECT_EQ(renderer.GetQueue(RenderJob::Background).first(), thumb);
        // The job put back equals the old one but carries a new event. With the old event, which
        // stays signalled, the second attempt would be aborted as soon as it began.
        EXPECT_NE(renderer.GetQueue(RenderJob::Background).first().abortEvent, thumb.abortEvent);
    }
    // Opening the gate first starts nothing, since the other thread still has the document; the
    // job goes on when that thread lets go.
    doc.SetGate(true);
    release.set_value();
    other.join();
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
    ASSERT_TRUE(Settled(doc));
    EXPECT_EQ(collector.finished.front().job, thumb);
    // One start for the aborted attempt and one for the repeat. The wait further down therefore
    // asks for a third start.
    EXPECT_EQ(doc.Starts().size(), 2u);
    EXPECT_TRUE(collector.errors.empty());
    EXPECT_TRUE(collector.failed.empty());

    // A foreground job keeps the document: the other thread gets it only
    // when the render is done, and the render is not aborted.
    doc.SetGate(false);
    const RenderJob page = Job(3);
    renderer.AddJob(page);
    ASSERT_TRUE(doc.WaitForStarts(3));
    std::atomic<bool> gotIt{false};
    std::thread waiter([&] {
        doc.Lock();
        gotIt = true;
        doc.Unlock();
    });
    // A negative: the lock cannot be had while the gate holds the render,
    // however long the test looks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(gotIt.load());
    EXPECT_FALSE(Signalled(page));
    doc.SetGate(true);
    waiter.join();
    EXPECT_TRUE(gotIt.load());
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 2; }));
    EXPECT_EQ(collector.finished.back().job.abortEvent, page.abortEvent);
}

// Foreground jobs keep the document only while nobody waits for it: another
// thread's lock waits for the job in progress (not aborting it) and gets the
// document before the next queued job starts, so the GUI thread that takes
// the first page's image never waits for the pages queued after it.
TEST_F(RenderThreadTest, ALockWaitsForTheForegroundJobInProgressNotForTheQueuedOnes)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    doc.SetGate(false);
    const RenderJob first = Job(1), second = Job(2), third = Job(3);
    for (const RenderJob& job : {first, second, third})
        renderer.AddJob(job);
    ASSERT_TRUE(doc.WaitForStarts(1));
    std::atomic<bool> entering{false};
    std::promise<size_t> startsAtLock;
    std::promise<void> release;
    std::thread other([&] {
        entering = true;
        doc.Lock();
        // Read while this thread holds the document. Renders start under the document lock, so no
        // further start can slip in between getting the lock and counting.
        startsAtLock.set_value(doc.Starts().size());
        release.get_future().wait();
        doc.Unlock();
    });
    ASSERT_TRUE(WaitFor([&] { return entering.load(); }));
    // The other thread is into its wait (the few steps of Lock before it);
    // then the render in progress may end, and it alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One permit behind a closed gate: page 1 may finish, while page 2, if it started too early,
    // would be recorded and then stay blocked with the document locked. The count of starts would
    // then be 2 instead of 1.
    doc.Allow(1);
    std::future<size_t> locked = startsAtLock.get_future();
    // Without the handover the lock would wait for the queued renders,
    // which the closed gate holds for good: opened after a generous wait
    // so that the test ends either way.
    const bool handedOver = locked.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Without this the get below would never return when the handover fails, and the test would
    // hang instead of reporting it.
    if (!handedOver)
        doc.SetGate(true);
    const size_t starts = locked.get();
    EXPECT_TRUE(handedOver) << "the lock waited for the jobs queued after the running one";
    EXPECT_EQ(starts, 1u) << "a queued job started before the waiting thread had the document";
    EXPECT_FALSE(Signalled(first)) << "the running foreground job was aborted";
    release.set_value();
    other.join();
    doc.SetGate(true);
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 3; }));
    ASSERT_TRUE(Settled(doc));
    std::vector<quint32> order;
    for (const auto& finished : collector.finished)
        order.push_back(finished.job.pageNo);
    EXPECT_EQ(order, (std::vector<quint32>{1, 2, 3}));
    // Three jobs and three starts: waiting for the lock cost no render, unlike with the background
    // job above, which had to start twice.
    EXPECT_EQ(doc.Starts().size(), 3u) << "a job was aborted and rendered again";
}

TEST_F(RenderThreadTest, ANestedLockWhileTheThreadWaitsForTheDocument)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    // Taken before the job is posted, so the render thread is certain to find the document in use
    // and has to wait.
    doc.Lock();
    const RenderJob job = Job(1);
    renderer.AddJob(job);
    // The render thread holds the cancelling mutex and waits for the lock
    // this thread holds; locking again must not wait for the render thread.
    ASSERT_TRUE(WaitFor([&] { return doc.Waiting() == 1; }));
    // A deadlocked test cannot clean up after itself, so after 6000 pauses of 10 milliseconds,
    // about a minute, the watchdog ends the whole process. The flag lets it leave early when the
    // locks return.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 6000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            fprintf(stderr, "nested lock deadlocked\n");
            std::_Exit(3);
        }
    });
    doc.Lock();
    doc.Unlock();
    done = true;
    watchdog.join();
    // The outer lock is released last. Until then the render thread stays in its wait, since the
    // inner pair took the count from 1 to 2 and back to 1.
    doc.Unlock();
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
    EXPECT_TRUE(Settled(doc));
}

TEST_F(RenderThreadTest, ALockRightAfterUnlockLetsTheWaitingThreadRenderFirst)
{
    GatedDoc doc(5);
    Renderer& renderer = *doc.GetRenderer();
    Collector collector(&renderer);
    doc.Lock();
    renderer.AddJob(Job(1));
    // The thread must be known to be waiting before the lock is released, otherwise there would be
    // nobody to overtake and the check below would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return doc.Waiting() == 1; }));
    // Taking the lock again at once, however free it looks, must not
    // overtake the render thread that waited for it.
    doc.Unlock();
    doc.Lock();
    // The gate is open and rendering happens under the lock, so one recorded start at this point
    // means that the render thread had its turn between the Unlock and the return of the second
    // Lock.
    EXPECT_EQ(doc.Starts().size(), 1u);
    doc.Unlock();
    ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
    EXPECT_TRUE(Settled(doc));
}

// Real documents: the images are the pages' own renders, at the job's size.
class RealRenderTest : public DocumentTest {};

TEST_F(RealRenderTest, PdfAndTextPagesRenderThroughTheThread)
{
    const QString pdfPath = SeveralPagesPdf();
    if (pdfPath.isEmpty())
        GTEST_SKIP() << "gs missing";
    const std::unique_ptr<KWB::PdfDocument> pdf = OpenPdf(pdfPath);
    const std::unique_ptr<KWB::TextDocument> text(KWB::TextDocument::CreateNew(TextFile("utf8"), nullptr));
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(text);
    for (KWB::BasicConversionDocument* doc : {static_cast<KWB::BasicConversionDocument*>(pdf.get()),
                                              static_cast<KWB::BasicConversionDocument*>(text.get())}) {
        SCOPED_TRACE(doc->GetType() == 0 ? "pdf" : "text");
        Renderer& renderer = *doc->GetRenderer();
        Collector collector(&renderer);
        collector.keepImages = true;
        const QSize size(306, 396);
        // Page 2 at half size: 612 x 792 points times 0.5 gives 306 x 396. The abort event comes
        // from the factory, which is given the page itself, because the loop runs over documents
        // of two kinds.
        RenderJob job(2, 0.5, 0.5, 0.5, size, KWB::MainView,
                      IAbortEvent::Ptr(KWB::AbortEventFactory::GetAbortEvent(doc->GetPage(2))), RenderJob::Foreground,
                      QImage(), {}, true);
        renderer.AddJob(job);
        ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
        const QImage got = collector.finished.front().image;
        EXPECT_EQ(got.size(), size);
        const QImage direct = RenderPage(*doc, 2, size);
        // Both images are converted to the same three-byte format first, so that a difference in
        // pixel format or in an unused fourth byte does not count as a difference in the picture.
        EXPECT_TRUE(got.convertToFormat(QImage::Format_RGB888) == direct.convertToFormat(QImage::Format_RGB888));
        EXPECT_TRUE(collector.errors.empty());
        EXPECT_TRUE(collector.failed.empty());
        EXPECT_TRUE(WaitFor([&] { return renderer.IsIdle(); }));
    }
}

TEST_F(RealRenderTest, FormFieldsRenderForMainViewPdfJobsThatAskForThem)
{
    const QString path = SeveralPagesPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    // The test adds fields to the document, so it works on its own copy and leaves the shared file
    // as other tests expect it. A copy left from an earlier run is removed first, since
    // QFile::copy does not overwrite.
    const QString copy = QDir(FixtureDir()).filePath(QStringLiteral("fields.pdf"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    const std::unique_ptr<KWB::PdfDocument> pdf = OpenPdf(copy);
    const std::unique_ptr<KWB::TextDocument> text(KWB::TextDocument::CreateNew(TextFile("utf8"), nullptr));
    ASSERT_TRUE(pdf && text);
    KWB::Error error;
    pdf->GetPdfPage(1)->AddNewFormField(KWB::FF_TEXT, QStringLiteral("name"), QRectF(72, -700, 200, 24), &error);
    pdf->GetPdfPage(1)->AddNewFormField(KWB::FF_CHECK_BOX, QStringLiteral("tick"), QRectF(72, -650, 20, 20), &error);
    ASSERT_TRUE(error.IsEmpty());
    ASSERT_EQ(pdf->GetPdfPage(1)->GetNumberOfFormFields(), 2u);
    struct Case {
        const char* name;
        KWB::BasicConversionDocument* doc;
        KWB::RenderJobSource source;
        bool ask;
        bool fields;
    };
    // Three conditions must meet for field images to be sent: a PDF document, the main view, and a
    // job that asks. Each row after the first drops one of them.
    const Case cases[] = {
        {"pdf, main view, asked", pdf.get(), KWB::MainView, true, true},
        {"pdf, main view, not asked", pdf.get(), KWB::MainView, false, false},
        {"pdf, thumbnail view, asked", pdf.get(), KWB::ThumbnailView, true, false},
        {"text, main view, asked", text.get(), KWB::MainView, true, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer& renderer = *c.doc->GetRenderer();
        Collector collector(&renderer);
        std::vector<int> fieldSets;
        // The receiver of the queued connection: it makes the handler run on the test's thread and
        // ends the connection with each round. Declared after fieldSets, it is destroyed before
        // the vector that the handler writes to.
        QObject sink;
        QObject::connect(&renderer, &Renderer::FormFieldsAreRenderedSignal, &sink,
                         [&](quint32 pageNo, KWB::ImageVector images) {
                             EXPECT_EQ(pageNo, 1u);
                             fieldSets.push_back(images.size());
                         },
                         Qt::QueuedConnection);
        // Gives 0.51, 0.52, 0.53 and 0.54, so the cases that share the PDF's renderer never post a
        // job equal to an earlier one.
        const double zoom = 0.5 + 0.01 * ++round;
        RenderJob job(1, zoom, zoom, zoom, QSize(306, 396), c.source,
                      IAbortEvent::Ptr(KWB::AbortEventFactory::GetAbortEvent(c.doc->GetPage(1))),
                      RenderJob::Foreground, QImage(), {}, c.ask);
        renderer.AddJob(job);
        ASSERT_TRUE(WaitFor([&] { return collector.finished.size() == 1; }));
        // The signal with the field images may still be queued when the page's own report has
        // arrived. Without this call the cases that expect no fields could pass too early.
        QCoreApplication::processEvents();
        if (c.fields) {
            ASSERT_EQ(fieldSets.size(), 1u);
            // One signal with two images, matching the text field and the check box added above.
            EXPECT_EQ(fieldSets.front(), 2);
        } else {
            EXPECT_TRUE(fieldSets.empty());
        }
        EXPECT_TRUE(collector.errors.empty());
    }
}

TEST_F(RealRenderTest, APageDeletedMeanwhileEndsTheJobWithoutACrash)
{
    const QString path = SeveralPagesPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const QString copy = QDir(FixtureDir()).filePath(QStringLiteral("deleted-pages.pdf"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    const std::unique_ptr<KWB::PdfDocument> doc = OpenPdf(copy);
    ASSERT_TRUE(doc);
    Renderer& renderer = *doc->GetRenderer();
    Collector collector(&renderer);
    // The pages go before the job is posted, so the renderer meets a page number that the document
    // no longer has. This is the case of the shortened test document above, now with a real PDF.
    doc->DeletePages(4, 6, nullptr);
    RenderJob job(5, 0.2, 0.2, 0.2, QSize(122, 158), KWB::MainView, std::make_shared<KWB::PdfAbortEvent>(),
                  RenderJob::Foreground);
    renderer.AddJob(job);
    // The job must end in a report and not vanish: whoever posted it learns from JobFailed that no
    // image will come, and the thread then returns to idle.
    ASSERT_TRUE(WaitFor([&] { return collector.failed.size() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return renderer.IsIdle(); }));
    EXPECT_TRUE(collector.finished.empty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
