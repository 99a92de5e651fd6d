#pragma once
// The render thread of one document, a child object of the document.
//
// It keeps a "Renderer Cancelling Mutex" and follows the document's lock
// signals through direct connections, so its handlers run inside Lock in the
// locking thread: before another thread waits for the document lock, it takes
// the cancelling mutex (waiting while the render thread holds it) and signals
// the abort event of the job being rendered, if any; once that thread holds
// the document lock it lets the cancelling mutex go. In the render thread
// itself, and in a thread that already holds the document lock (which the
// render thread then cannot be rendering under), the handlers do nothing.
//
// Stop asks the thread to end; the owner then waits for it.

#include "KWB/Util/AbortEvent.h"

#include <QMutex>
#include <QThread>

#include <atomic>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

class Renderer : public QThread {
    Q_OBJECT
public:
    explicit Renderer(IReadOnlyDoc* doc);
    ~Renderer() override;

    void Stop();
    bool IsStopping() const { return m_stop.load(); }
    IReadOnlyDoc* GetDocument() const { return m_doc; }

    // The abort event of the job being rendered (empty when none).
    void SetCurrentAbortEvent(IAbortEvent::Ptr event);

private slots:
    void OnAboutToGetLocked();
    void OnLocked();

protected:
    void run() override;

private:
    IReadOnlyDoc* m_doc;
    QMutex m_cancellingMutex;
    QMutex m_jobMutex;
    IAbortEvent::Ptr m_currentAbortEvent;
    std::atomic<bool> m_stop{false};
    // Per locking thread: whether its OnAboutToGetLocked took the cancelling
    // mutex, so that OnLocked releases exactly what was taken.
    static thread_local int t_cancellingHeld;
};

} // namespace KWB
} // namespace Corvanta
