#include "KWB/Model/BasicDocument.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QThread>

namespace Corvanta {
namespace KWB {

BasicDocument::BasicDocument(const QString& filePath, QObject* parent) : IReadOnlyDoc(parent), m_filePath(filePath)
{
    RegisterInteractionModeMetaTypes();
}

BasicDocument::~BasicDocument() = default;

namespace {

bool IsLockSignal(const QMetaMethod& signal)
{
    return signal == QMetaMethod::fromSignal(&IReadOnlyDoc::AboutToGetLocked) ||
           signal == QMetaMethod::fromSignal(&IReadOnlyDoc::Locked) ||
           signal == QMetaMethod::fromSignal(&IReadOnlyDoc::Unlocked);
}

} // namespace

void BasicDocument::connectNotify(const QMetaMethod& signal)
{
    if (IsLockSignal(signal))
        m_lockListeners.fetch_add(1);
    IReadOnlyDoc::connectNotify(signal);
}

void BasicDocument::disconnectNotify(const QMetaMethod& signal)
{
    // Qt also tells of connections it removes in bulk with an invalid
    // method: the count then stays, and the signals are still emitted.
    if (IsLockSignal(signal))
        m_lockListeners.fetch_sub(1);
    IReadOnlyDoc::disconnectNotify(signal);
}

void BasicDocument::Lock()
{
    const bool listened = m_lockListeners.load(std::memory_order_relaxed) > 0;
    if (listened)
        emit AboutToGetLocked();
    const Qt::HANDLE self = QThread::currentThreadId();
    if (m_lockOwner.load(std::memory_order_relaxed) == self) {
        ++m_lockDepth;
    } else if (m_lockWaiters.load(std::memory_order_relaxed) == 0 && m_lockMutex.tryLock()) {
        // Free and nobody waiting: in particular the render thread neither
        // renders nor waits for its turn, so there is nothing to hand over.
        m_lockOwner.store(self, std::memory_order_relaxed);
        m_lockDepth = 1;
        LockLibrary();
    } else {
        // A waiting thread (the render thread among them) gets its turn
        // before a thread that comes later.
        m_lockWaiters.fetch_add(1);
        emit AboutToWaitForLock();
        m_lockMutex.lock();
        m_lockWaiters.fetch_sub(1);
        m_lockOwner.store(self, std::memory_order_relaxed);
        m_lockDepth = 1;
        LockLibrary();
        emit LockedAfterWait();
    }
    if (listened)
        emit Locked();
}

bool BasicDocument::LockUnlessBusy()
{
    if (m_mode != DocumentInteractionMode::Busy) {
        Lock();
        return true;
    }
    const Qt::HANDLE self = QThread::currentThreadId();
    if (m_lockOwner.load(std::memory_order_relaxed) == self) {
        ++m_lockDepth;
    } else if (m_lockWaiters.load(std::memory_order_relaxed) == 0 && m_lockMutex.tryLock()) {
        m_lockOwner.store(self, std::memory_order_relaxed);
        m_lockDepth = 1;
        LockLibrary();
    } else {
        return false;
    }
    if (m_lockListeners.load(std::memory_order_relaxed) > 0)
        emit Locked();
    return true;
}

void BasicDocument::Unlock()
{
    if (--m_lockDepth == 0) {
        UnlockLibrary();
        m_lockOwner.store(nullptr, std::memory_order_relaxed);
        m_lockMutex.unlock();
    }
    if (m_lockListeners.load(std::memory_order_relaxed) > 0)
        emit Unlocked();
}

bool BasicDocument::IsLockedByCurrentThread() const
{
    // Only this thread ever stores its own id, so a relaxed read tells.
    return m_lockOwner.load(std::memory_order_relaxed) == QThread::currentThreadId();
}

QString BasicDocument::GetFileName() const
{
    return QFileInfo(m_filePath).fileName();
}

void BasicDocument::SetDocumentInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    if (mode == m_mode && subMode == m_subMode)
        return;
    m_mode = mode;
    m_subMode = subMode;
    emit DocumentInteractionModeChanged(mode, subMode);
}

bool BasicDocument::IsModeWithAllowedEditing() const
{
    if (m_mode != DocumentInteractionMode::PDFEdit)
        return false;
    const quint32 sub = quint32(m_subMode);
    return sub == 16 || m_subMode == DocumentInteractionSubMode::EditAnnotations ||
           m_subMode == DocumentInteractionSubMode::EditPageContentAndLayout;
}

int BasicDocument::GetDocumentFileType() const
{
    const bool file = !m_filePath.isEmpty();
    const bool source = !m_sourceFilePath.isEmpty();
    const bool temp = !m_tempFilePath.isEmpty();
    if (!file && source && temp)
        return CreatedNotSaved;
    if (file && !source && temp)
        return ReadOnlyTempCopy;
    return OrdinaryFile;
}

bool BasicDocument::IsModified() const
{
    return GetDocumentFileType() == CreatedNotSaved;
}

} // namespace KWB
} // namespace Corvanta
