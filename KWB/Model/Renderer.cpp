/*
 * Runs the render loop of one document, on a thread that the first job starts. AddJob files a job
 * and calls Resume, which wakes or starts run(); the loop copies a job with FetchNextJob, takes
 * the document, renders in RenderOneJob, then drops the entry or keeps it for another try. The
 * entry stays queued while it renders, so a caller can abort and remove it, and the loop notices
 * by the missing serial. m_stateMutex guards the stop and idle flags and is taken before a queue
 * or event mutex. Threads that want the document reach the loop through the cancelling mutex, the
 * current abort event and m_documentWanted.
 */
#include "KWB/Model/Renderer.h"

#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Model/LockingLogger.h"
#include "KWB/Model/ThreadStart.h"
#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Wrappers/TextPage.h"

#include <QElapsedTimer>

#include <chrono>
#include <exception>
#include <limits>
#include <new>

namespace Corvanta {
namespace KWB {

thread_local int Renderer::t_cancellingHeld = 0;

namespace {

// The index is also the serving rank, since FetchNextJob walks the queues from 0 to 2. An unknown
// type falls to 2, which keeps the index inside the three-element arrays.
int QueueIndex(quint32 type)
{
    if (type == RenderJob::Foreground)
        return 0;
    if (type == RenderJob::PartialUpdate)
        return 1;
    return 2;
}

// The type is not compared, because the callers search only the queue of the job's own type. Page
// 5 for the main view and page 5 for the thumbnails count as different work and can be queued side
// by side.
bool SamePageAndSource(const RenderJob& a, const RenderJob& b)
{
    return a.pageNo == b.pageNo && a.source == b.source;
}

void SignalJob(const RenderJob& job)
{
    if (job.abortEvent)
        job.abortEvent->Signal();
}

// A new unsignalled event of the kind `old` is, or the one that fits the page.
IAbortEvent::Ptr FreshAbortEvent(const IAbortEvent::Ptr& old, const IPagePtr& page)
{
    // The kind of the old event wins; a null one fails both casts and the page then decides.
    if (std::dynamic_pointer_cast<PdfAbortEvent>(old))
        return std::make_shared<PdfAbortEvent>();
    if (std::dynamic_pointer_cast<TextAbortEvent>(old))
        return std::make_shared<TextAbortEvent>();
    if (std::dynamic_pointer_cast<PdfPage>(page))
        return std::make_shared<PdfAbortEvent>();
    if (std::dynamic_pointer_cast<TextPage>(page))
        return std::make_shared<TextAbortEvent>();
    // Neither the event nor the page tells a kind: the job goes back without an event, and
    // SignalJob does nothing for it.
    return nullptr;
}

} // namespace

Renderer::Renderer(IReadOnlyDoc* doc) : QThread(doc), m_doc(doc)
{
    RegisterRenderMetaTypes();
    LockingLogger::RegisterMutex(&m_cancellingMutex, QStringLiteral("Renderer Cancelling Mutex"));
    // The connections must be direct: the handlers lock and unlock a mutex and count in a
    // thread_local, so both have to run on the very thread that locks the document. A queued slot
    // would run on another thread, too late to matter.
    connect(doc, &IReadOnlyDoc::AboutToWaitForLock, this, &Renderer::OnDocumentAboutToGetLocked,
            Qt::DirectConnection);
    connect(doc, &IReadOnlyDoc::LockedAfterWait, this, &Renderer::OnDocumentLocked, Qt::DirectConnection);
}

Renderer::~Renderer()
{
    // The loop uses the members until it ends, so the thread is stopped and waited for before the
    // mutex is unregistered and the members go. Jobs still queued are dropped with the queues.
    Stop();
    wait();
    LockingLogger::UnregisterMutex(&m_cancellingMutex);
}

QList<RenderJob>& Renderer::GetQueue(quint32 type)
{
    return m_queues[QueueIndex(type)];
}

std::mutex& Renderer::GetQueueMutex(quint32 type)
{
    return m_queueMutexes[QueueIndex(type)];
}

void Renderer::AddJob(RenderJob job)
{
    // The serial names this one queue entry and replaces whatever the caller put there. IndexOf
    // relies on it to tell apart two PartialUpdate jobs for the same page.
    job.serial = m_nextSerial.fetch_add(1);
    {
        std::lock_guard<std::mutex> locker(GetQueueMutex(job.type));
        QList<RenderJob>& queue = GetQueue(job.type);
        bool dropped = false;
        if (job.type != RenderJob::PartialUpdate) {
            for (int i = queue.size() - 1; i >= 0 && !dropped; --i)
                dropped = queue[i] == job;
            if (!dropped) {
                // Walking from the end keeps the remaining indexes valid after removeAt. The entry
                // found may be the one now rendering: its event stops the render, and its removal
                // makes RenderOneJob treat the result as aborted. With page 4 queued for both
                // views, a new, different main-view job for page 4 removes the main-view entry and
                // leaves the thumbnail's.
                for (int i = queue.size() - 1; i >= 0; --i) {
                    if (SamePageAndSource(queue[i], job)) {
                        SignalJob(queue[i]);
                        queue.removeAt(i);
                    }
                }
            }
        }
        if (!dropped)
            queue.append(job);
    }
    // Called after the queue mutex is released: the loop holds m_stateMutex while FetchNextJob
    // takes the queue mutexes, so calling Resume under a queue mutex could deadlock. It runs for a
    // dropped job too, which gets a stopped thread going for the jobs already queued.
    Resume();
}

void Renderer::RemoveJob(RenderJob job)
{
    if (job.type == RenderJob::PartialUpdate)
        return;
    std::lock_guard<std::mutex> locker(GetQueueMutex(job.type));
    QList<RenderJob>& queue = GetQueue(job.type);
    for (int i = queue.size() - 1; i >= 0; --i) {
        if (SamePageAndSource(queue[i], job)) {
            SignalJob(queue[i]);
            queue.removeAt(i);
        }
    }
}

void Renderer::Resume()
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    // Stop clears m_idle, so idle and stopped are not both set here. A thread busy with a job
    // needs no wake-up, as it looks at the queues again before it sleeps.
    if (m_idle) {
        m_idle = false;
        m_wakeUp.notify_all();
    } else if (m_stop) {
        m_stop = false;
        // A loop that has not seen the stop yet goes on; one that has ended
        // is past every lock, and its thread is let finish first.
        if (!m_looping) {
            // Waiting with m_stateMutex held cannot deadlock, because the loop clears m_looping
            // under that mutex and does not take it again on its way out. The new thread in turn
            // blocks on the mutex at the top of run() until this method returns.
            wait();
            m_looping = true;
            // A thread that cannot be made leaves the renderer stopped, its
            // jobs queued: the next Resume (the next AddJob) tries again.
            if (!StartThread(this, "render", nullptr)) {
                m_looping = false;
                m_stop = true;
            }
        }
    }
}

void Renderer::Stop()
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    // Only the call that changes the state signals the running job; a repeated Stop leaves the
    // current event alone.
    const bool wasStopped = m_stop;
    m_stop = true;
    if (m_idle) {
        // Clearing m_idle here sends a later Resume to the restart branch rather than to a thread
        // that is already leaving.
        m_idle = false;
        m_wakeUp.notify_all();
    }
    if (!wasStopped) {
        if (const IAbortEvent::Ptr event = GetCurrentAbortEvent())
            event->Signal();
    }
}

bool Renderer::IsStopping() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_stop;
}

bool Renderer::IsIdle() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_idle;
}

void Renderer::SetCurrentAbortEvent(IAbortEvent::Ptr event)
{
    std::lock_guard<std::mutex> locker(m_eventMutex);
    m_currentAbortEvent = std::move(event);
}

IAbortEvent::Ptr Renderer::GetCurrentAbortEvent() const
{
    std::lock_guard<std::mutex> locker(m_eventMutex);
    return m_currentAbortEvent;
}

void Renderer::OnDocumentAboutToGetLocked()
{
    // A nested Lock makes no announcement: the render thread may hold the
    // cancelling mutex while it waits for the very lock this thread holds.
    if (QThread::currentThread() == m_renderThread.load() || QThread::currentThread() == this ||
        m_doc->IsLockedByCurrentThread())
        return;
    // Counted before the mutex is taken: during a Foreground job the loop holds that mutex, and
    // the count is how it learns at the end of the job that somebody waits.
    m_documentWanted.fetch_add(1);
    m_cancellingMutex.lock();
    ++t_cancellingHeld;
    // Reached only with the cancelling mutex in hand. The loop gives that mutex up during a
    // Background render, so that is the job this signal cuts short; Foreground and PartialUpdate
    // jobs have ended by then.
    if (const IAbortEvent::Ptr event = GetCurrentAbortEvent())
        event->Signal();
}

void Renderer::OnDocumentLocked()
{
    if (QThread::currentThread() == m_renderThread.load() || t_cancellingHeld == 0)
        return;
    // The document is locked now, so the cancelling mutex can go; the loop may take it again but
    // then waits at the document lock.
    --t_cancellingHeld;
    m_cancellingMutex.unlock();
    {
        // The count drops under the mutex that HandOverDocument holds between its test and its
        // wait, so the notification cannot fall into the gap and be lost.
        std::lock_guard<std::mutex> locker(m_handoverMutex);
        m_documentWanted.fetch_sub(1);
    }
    m_handedOver.notify_all();
}

void Renderer::HandOverDocument()
{
    // The event is cleared before the mutex is released, so the waiting thread does not signal the
    // event of a job that is already over.
    SetCurrentAbortEvent(nullptr);
    ReleaseDocument();
    // Not taken again before every waiting thread has had it: the mutexes
    // are not fair, and this thread would be first at both again.
    std::unique_lock<std::mutex> locker(m_handoverMutex);
    // Stop does not notify m_handedOver, so the 5 ms timeout bounds how long a stop goes unnoticed
    // here.
    while (m_documentWanted.load() > 0 && !IsStopping())
        m_handedOver.wait_for(locker, std::chrono::milliseconds(5));
}

void Renderer::AcquireDocument()
{
    // Still held from the job before. Consecutive Foreground and PartialUpdate jobs pass through
    // here without locking again.
    if (m_holdsDocument)
        return;
    m_cancellingMutex.lock();
    m_holdsCancelling = true;
    m_doc->Lock();
    m_holdsDocument = true;
}

void Renderer::ReleaseDocument()
{
    // Each flag is checked by itself, since after a Background render only the document is held.
    // With nothing held the call does nothing, so run() can make it on every way out.
    if (m_holdsCancelling) {
        m_cancellingMutex.unlock();
        m_holdsCancelling = false;
    }
    if (m_holdsDocument) {
        m_doc->Unlock();
        m_holdsDocument = false;
    }
}

void Renderer::run()
{
    m_renderThread.store(QThread::currentThread());
    for (;;) {
        std::unique_lock<std::mutex> state(m_stateMutex);
        if (m_stop) {
            m_looping = false;
            break;
        }
        RenderJob job;
        // The queues are searched with m_stateMutex held, and it stays held until the wait below.
        // A job added just after an empty search therefore finds m_idle set when its Resume gets
        // the mutex, and wakes the loop.
        const bool found = FetchNextJob(job);
        m_idle = !found;
        if (found) {
            state.unlock();
            AcquireDocument();
            // The event has to be in place before the cancelling mutex is released below.
            // Otherwise a thread that takes the mutex would find no event or an old one, and would
            // wait for the whole render.
            SetCurrentAbortEvent(job.abortEvent);
            const bool background = job.type == RenderJob::Background;
            if (background && m_holdsCancelling) {
                m_cancellingMutex.unlock();
                m_holdsCancelling = false;
            }
            IPagePtr page;
            const Outcome outcome = RenderOneJob(job, page);
            // Only an abort caused by another thread's lock earns a second try. A job cut off by
            // Stop is removed, and one that was withdrawn is no longer in the queue, so
            // KeepForLater returns false.
            const bool keep = background && outcome == Outcome::Aborted && !IsStopping() && KeepForLater(job, page);
            // The page lets its library page go under the document lock,
            // which this thread still holds here.
            page.reset();
            if (background)
                ReleaseDocument();
            if (!keep)
                PopFinishedJob(job);
            // Another thread waits for the document: it gets it now, before
            // the next job.
            if (m_holdsDocument && m_documentWanted.load() > 0)
                HandOverDocument();
        } else {
            // An idle thread must not sleep on the document, or every other user of it would block
            // until the next job.
            ReleaseDocument();
            SetCurrentAbortEvent(nullptr);
            m_wakeUp.wait(state, [this] { return !m_idle || m_stop; });
        }
    }
    ReleaseDocument();
    SetCurrentAbortEvent(nullptr);
}

bool Renderer::FetchNextJob(RenderJob& job)
{
    // All three are locked together so the choice is made on one consistent state. The job is
    // copied and its entry left in the queue, where AddJob and RemoveJob can still find it.
    std::lock_guard<std::mutex> foreground(m_queueMutexes[0]);
    std::lock_guard<std::mutex> partial(m_queueMutexes[1]);
    std::lock_guard<std::mutex> background(m_queueMutexes[2]);
    // The main view's pages come before the thumbnails' among the
    // Foreground jobs: what the user looks at is painted first.
    const QList<RenderJob>& foregroundQueue = m_queues[0];
    // With thumbnail page 3 queued before main-view page 7, page 7 is taken first and page 3 on a
    // later pass. Within one source the order of arrival holds.
    for (const RenderJob& queued : foregroundQueue) {
        if (queued.source == MainView) {
            job = queued;
            return true;
        }
    }
    for (const QList<RenderJob>& queue : m_queues) {
        if (!queue.isEmpty()) {
            job = queue.first();
            return true;
        }
    }
    return false;
}

int Renderer::IndexOf(const RenderJob& job)
{
    const QList<RenderJob>& queue = GetQueue(job.type);
    for (int i = 0; i < queue.size(); ++i)
        if (queue[i].serial == job.serial)
            return i;
    return -1;
}

void Renderer::PopFinishedJob(const RenderJob& job)
{
    // The entry may have been removed during the render, and an index from an earlier search may
    // have shifted, so it is looked up again by serial.
    std::lock_guard<std::mutex> locker(GetQueueMutex(job.type));
    const int at = IndexOf(job);
    if (at >= 0)
        GetQueue(job.type).removeAt(at);
}

bool Renderer::KeepForLater(const RenderJob& job, const IPagePtr& page)
{
    std::lock_guard<std::mutex> locker(GetQueueMutex(job.type));
    const int at = IndexOf(job);
    if (at < 0)
        return false;
    // The old event is already signalled and would end the next render at once.
    GetQueue(job.type)[at].abortEvent = FreshAbortEvent(job.abortEvent, page);
    return true;
}

void Renderer::Fail(const RenderJob& job, const KWB::Error& error)
{
    emit Exception(error);
    emit JobFailed(job);
}

void Renderer::RenderFormFields(const RenderJob& job, PdfPage& page)
{
    // A failure here is reported and the page image still delivered.
    try {
        if (page.GetNumberOfFormFields() == 0)
            return;
        KWB_LOG << Message("Render form fields started");
        QElapsedTimer timer;
        timer.start();
        const ImageVector images = page.RenderFormFields(job.zoom, job.xResolution, job.yResolution, job.size);
        emit FormFieldsAreRenderedSignal(job.pageNo, images);
        KWB_LOG << Message(QStringLiteral("Render form fields end: %1").arg(timer.elapsed()));
    } catch (const KWB::Error& error) {
        // A render stopped on request ends silently.
        if (error.GetErrorCode(error.GetCount() ? error.GetCount() - 1 : 0) == ERR_ABORTED)
            return;
        KWB_LOG << Message("Error during form field rendering:") << Message(error)
                << Message(QStringLiteral(". Page No: %1").arg(job.pageNo));
        emit Exception(error);
    } catch (const DOD::Error& error) {
        if (error.Code() == DOD::ERR_ABORTED)
            return;
        KWB_LOG << Message("Error during form field rendering:") << Message(error)
                << Message(QStringLiteral(". Page No: %1").arg(job.pageNo));
        emit Exception(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught during render form fields");
        emit Exception(KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
    }
}

Renderer::Outcome Renderer::RenderOneJob(const RenderJob& job, IPagePtr& page)
{
    QImage image = job.image;
    // Qt 5 addresses an image's bytes with int: a larger image cannot be
    // had, whatever the memory.
    const qint64 bytes = qint64(qMax(job.size.width(), 0)) * 3 * qint64(qMax(job.size.height(), 0));
    // Three bytes per pixel: 20000 x 20000 gives 1,200,000,000 and is tried, 30000 x 30000 gives
    // 2,700,000,000, above 2,147,483,647, and is refused. An empty size gives 0 bytes and a null
    // QImage, so it ends in the same error as missing memory.
    if (image.isNull() && bytes <= qint64(std::numeric_limits<int>::max())) {
        try {
            image = QImage(job.size, QImage::Format_RGB888);
        } catch (const std::bad_alloc&) {
            image = QImage();
        }
    }
    if (image.isNull()) {
        KWB_LOG << Message("Not enough memory for image size:") << Message(QString::number(job.size.width())) << Message("x")
                << Message(QString::number(job.size.height()));
        Fail(job, KWB::Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__));
        return Outcome::Failed;
    }
    const auto isAbort = [](ErrorCode code) { return code == ERR_ABORTED; };
    try {
        // Pages count from 1: in a document of 10 pages, 10 is rendered while 0 and 11 fail. The
        // test is made here, with the document held, because the page count may have changed since
        // the job was queued.
        if (job.pageNo == 0 || job.pageNo > m_doc->GetPageCount()) {
            KWB_LOG << Message("The document has no page") << Message(job.pageNo) << Message("to render");
            emit JobFailed(job);
            return Outcome::Failed;
        }
        // The page goes out through the parameter, so run() can choose the new event's kind by it
        // and let it go at the right time, even after an exception.
        page = m_doc->GetPage(job.pageNo);
        KWB_LOG << Message(QStringLiteral("Renderer started for page %1%2")
                               .arg(page->GetPageNo())
                               .arg(job.source == MainView ? QStringLiteral(" from Main view")
                                                           : QStringLiteral(" from Thumbnail view")));
        QElapsedTimer timer;
        timer.start();
        // Both views show the page with its annotations: a thumbnail has
        // them all in its picture; the main view's picture has those that
        // no item of the view draws (form fields and, where the view makes
        // annotation items, the kinds they draw, are items over it).
        const auto pdfPage = std::dynamic_pointer_cast<PdfPage>(page);
        if (pdfPage && job.source == MainView) {
            pdfPage->RenderForView(image, GetCurrentAbortEvent(), job.rects, job.annotationItems);
        } else {
            page->Render(image, GetCurrentAbortEvent(), job.rects, false);
            if (pdfPage && job.source == ThumbnailView && job.rects.isEmpty())
                pdfPage->RenderAnnotations(image, GetCurrentAbortEvent());
        }
        KWB_LOG << Message(QStringLiteral("Render Finished in : %1").arg(timer.elapsed()));
        if (pdfPage && job.source == MainView && job.renderFormFields)
            RenderFormFields(job, *pdfPage);
        {
            // The mutex stays locked from the check to the emit, so AddJob or RemoveJob cannot
            // withdraw the job between the two.
            std::lock_guard<std::mutex> locker(GetQueueMutex(job.type));
            // Superseded or withdrawn while it rendered: its image is stale.
            if (IndexOf(job) < 0)
                return Outcome::Aborted;
            KWB_LOG << Message(QStringLiteral("Emit that rendering of page %1 is finished").arg(job.pageNo));
            emit PageFinished(job.pageNo, image, page, job);
        }
        return Outcome::Rendered;
    } catch (const KWB::Error& error) {
        // The entry with the highest index decides. The test for zero keeps the unsigned
        // subtraction from wrapping.
        const unsigned last = error.GetCount() ? error.GetCount() - 1 : 0;
        if (isAbort(error.GetErrorCode(last)))
            return Outcome::Aborted;
        KWB_LOG << Message(error);
        Fail(job, error);
    } catch (const DOD::Error& error) {
        if (error.Code() == DOD::ERR_ABORTED)
            return Outcome::Aborted;
        KWB_LOG << Message(error);
        // Exception has an overload for this error type, while Fail takes only a KWB::Error, so
        // both signals are emitted here.
        emit Exception(error);
        emit JobFailed(job);
    } catch (const TDL::Error& error) {
        if (error.Code() == TDL::ERR_ABORTED)
            return Outcome::Aborted;
        KWB_LOG << Message(error);
        emit Exception(error);
        emit JobFailed(job);
    } catch (const std::bad_alloc& error) {
        KWB_LOG << Message(error.what());
        Fail(job, KWB::Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__));
    } catch (const std::exception& error) {
        KWB_LOG << Message(error.what());
        Fail(job, KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0, error.what()));
    } catch (...) {
        KWB_LOG << Message("Unknown exception raised");
        Fail(job, KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
    }
    return Outcome::Failed;
}

} // namespace KWB
} // namespace Corvanta
