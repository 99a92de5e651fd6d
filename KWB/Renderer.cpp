/*
 * Keeps an event loop running on its thread and, when another thread wants the document's lock,
 * takes a mutex and signals the current abort event. The two lock handlers form a pair in the
 * locking thread, joined by a per-thread count.
 */
#include "KWB/Renderer.h"

#include "KWB/IReadOnlyDoc.h"
#include "KWB/LockingLogger.h"

namespace Corvanta {
namespace KWB {

thread_local int Renderer::t_cancellingHeld = 0;

Renderer::Renderer(IReadOnlyDoc* doc) : QThread(doc), m_doc(doc)
{
    LockingLogger::RegisterMutex(&m_cancellingMutex, QStringLiteral("Renderer Cancelling Mutex"));
    connect(doc, &IReadOnlyDoc::AboutToGetLocked, this, &Renderer::OnAboutToGetLocked, Qt::DirectConnection);
    connect(doc, &IReadOnlyDoc::Locked, this, &Renderer::OnLocked, Qt::DirectConnection);
}

Renderer::~Renderer()
{
    Stop();
    wait();
    LockingLogger::UnregisterMutex(&m_cancellingMutex);
}

void Renderer::Stop()
{
    // The flag covers a stop before run() looks at it, quit() one after the loop has started.
    m_stop.store(true);
    quit();
}

void Renderer::SetCurrentAbortEvent(IAbortEvent::Ptr event)
{
    QMutexLocker locker(&m_jobMutex);
    m_currentAbortEvent = std::move(event);
}

void Renderer::OnAboutToGetLocked()
{
    if (QThread::currentThread() == this || m_doc->IsLockedByCurrentThread())
        return;
    m_cancellingMutex.lock();
    ++t_cancellingHeld;
    IAbortEvent::Ptr event;
    {
        QMutexLocker locker(&m_jobMutex);
        event = m_currentAbortEvent;
    }
    // Signalled outside m_jobMutex, so SetCurrentAbortEvent is not held up by it.
    if (event)
        event->Signal();
}

void Renderer::OnLocked()
{
    if (QThread::currentThread() == this || t_cancellingHeld == 0)
        return;
    --t_cancellingHeld;
    m_cancellingMutex.unlock();
}

void Renderer::run()
{
    // Render jobs arrive with the view's job queue; until then the thread
    // only runs its event loop until it is stopped.
    if (!m_stop.load())
        exec();
}

} // namespace KWB
} // namespace Corvanta
