#pragma once
// The render thread of one document, a child object of the document.
//
// Views post RenderJobs (AddJob) and withdraw them (RemoveJob) on the GUI
// thread; the thread renders one job at a time and hands the image back
// through PageFinished, which must be received through a queued connection
// (it is emitted while a queue is locked). Three queues, served in the order
// Foreground (the main view's jobs before the thumbnails'), PartialUpdate,
// Background:
// - a job equal to one queued for its type is dropped; otherwise every
//   queued job of its type for the same page and source is aborted and
//   removed, the running one included (it stays in its queue while it
//   renders), and the new job is appended; PartialUpdate jobs are always
//   appended and never withdrawn;
// - a job that was superseded or withdrawn never emits PageFinished, even
//   when its render got to the end before it noticed the abort;
// - a render that fails for another reason than an abort emits Exception and
//   then JobFailed with the job; a job for a page the document no longer has
//   emits JobFailed only (with a log line). Aborts are silent.
// - a main-view job of a PDF page gets the page as that view shows it, with
//   the annotations no item of the view draws (PdfPage::RenderForView); a
//   thumbnail of the whole page gets every annotation the screen shows;
// - a main-view job that asks for them also gets the form-field images of a
//   PDF page that has fields (FormFieldsAreRenderedSignal, before
//   PageFinished); text pages have none.
//
// The document lock: the thread holds the "Renderer Cancelling Mutex" and the
// document across consecutive Foreground and PartialUpdate jobs while no
// other thread waits for the document; another thread that locks it waits
// for the end of the job in progress (never aborting it) and then gets the
// document before the next job starts (the GUI thread that takes a shown
// page's image and lets go of its page never waits for the pages queued
// after it). A
// Background job renders holding only the document: another thread's Lock
// takes the cancelling mutex, aborts that render and gets the document; the
// aborted job keeps its place in its queue with a new abort event and
// renders once the thread has the document again. The handlers of the
// document's AboutToWaitForLock and LockedAfterWait run on the locking thread
// (direct connections): a Lock that finds the document free and nobody
// waiting takes it without them, the render thread then being neither inside
// a render nor waiting for the document. On the render thread itself, and on
// a thread that already holds the document (a nested Lock), they do nothing.
// Where the cancelling mutex is taken, it is taken before the document lock.
//
// Stop ends the thread after the current job (aborting it) and releases the
// document; the owner then waits for the thread. A later AddJob starts it
// again. A thread that cannot be made (no memory, no thread left) leaves the
// renderer stopped with its jobs queued; the next AddJob tries again.

#include "KWB/Model/Error.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Util/Model/AbortEvent.h"

#include "DOD/Util/Error.h"
#include "textlayer/Error.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include <atomic>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;
class PdfPage;

class Renderer : public QThread {
    Q_OBJECT
public:
    explicit Renderer(IReadOnlyDoc* doc);
    ~Renderer() override;

    IReadOnlyDoc* GetDocument() const { return m_doc; }

    // Queues a job as described above and wakes or starts the thread.
    void AddJob(RenderJob job);
    // Aborts and removes every queued job of the argument's type (not
    // PartialUpdate) for its page and source; does not wake the thread.
    void RemoveJob(RenderJob job);
    void Stop();
    bool IsStopping() const;
    // True while the thread waits for work (all queues empty).
    bool IsIdle() const;

    // The queue of a type and its mutex: Foreground, PartialUpdate, and
    // Background for any other value. Read a queue only under its mutex.
    QList<RenderJob>& GetQueue(quint32 type);
    std::mutex& GetQueueMutex(quint32 type);

public slots:
    void Resume();

signals:
    void PageFinished(quint32 pageNo, QImage image, IPagePtr page, RenderJob job);
    void FormFieldsAreRenderedSignal(quint32 pageNo, ImageVector images);
    void Exception(KWB::Error error);
    void Exception(DOD::Error error);
    void Exception(TDL::Error error);
    void JobFailed(RenderJob job);

private slots:
    void OnDocumentAboutToGetLocked();
    void OnDocumentLocked();

protected:
    void run() override;

private:
    enum class Outcome { Rendered, Aborted, Failed };

    bool FetchNextJob(RenderJob& job);
    Outcome RenderOneJob(const RenderJob& job, IPagePtr& page);
    // The form-field images of a main-view PDF page (FormFieldsAreRenderedSignal).
    void RenderFormFields(const RenderJob& job, PdfPage& page);
    void PopFinishedJob(const RenderJob& job);
    // A Background job aborted by another thread's lock: it keeps its place
    // with a new abort event. False when it is no longer queued.
    bool KeepForLater(const RenderJob& job, const IPagePtr& page);
    // Where `job` (by its serial) is in its queue, -1 when it is no longer
    // there (call under the queue's mutex).
    int IndexOf(const RenderJob& job);
    void Fail(const RenderJob& job, const KWB::Error& error);

    void SetCurrentAbortEvent(IAbortEvent::Ptr event);
    IAbortEvent::Ptr GetCurrentAbortEvent() const;
    void AcquireDocument();
    void ReleaseDocument();

    IReadOnlyDoc* m_doc;
    std::atomic<QThread*> m_renderThread{nullptr};

    QList<RenderJob> m_queues[3];
    std::mutex m_queueMutexes[3];
    std::atomic<quint64> m_nextSerial{1};

    mutable std::mutex m_stateMutex;
    std::condition_variable m_wakeUp;
    bool m_idle = false;
    bool m_stop = true;
    // The thread's loop runs (set by Resume when it starts the thread,
    // cleared by the loop when it ends).
    bool m_looping = false;

    QMutex m_cancellingMutex;
    // Render thread only: what it holds now.
    bool m_holdsCancelling = false;
    bool m_holdsDocument = false;
    // Threads inside OnDocumentAboutToGetLocked..OnDocumentLocked: they
    // wait for the document, which the thread hands over after its job and
    // takes again once they have it (told through m_handedOver).
    std::atomic<int> m_documentWanted{0};
    std::mutex m_handoverMutex;
    std::condition_variable m_handedOver;
    void HandOverDocument();

    mutable std::mutex m_eventMutex;
    IAbortEvent::Ptr m_currentAbortEvent;

    // Per locking thread: how many announcements took the cancelling mutex
    // and wait for their Locked, so that OnDocumentLocked releases exactly
    // what was taken.
    static thread_local int t_cancellingHeld;
};

} // namespace KWB
} // namespace Corvanta
