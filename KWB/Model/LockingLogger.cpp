/*
 * Prints a debug line for each traced lock and unlock, using a static registry that all callers
 * share. Lock and Unlock first call LookUp, which copies the mutex's guard and name out under
 * m_registeringMutex and releases it before any guard or traced mutex is taken. The guard, a
 * second mutex made at registration, then keeps the trace lines of threads using the same mutex
 * apart.
 */
#include "KWB/Model/LockingLogger.h"

#include "KWB/Model/DebugLogger.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

namespace Corvanta {
namespace KWB {

QMap<QMutex*, QMutex*> LockingLogger::m_mutexMap;
QMap<QMutex*, QString> LockingLogger::m_nameMap;
QMutex LockingLogger::m_registeringMutex;

namespace {

struct Traced {
    QMutex* guard = nullptr;
    QString name;
    bool known = true;
};

void Trace(const char* file, int line, const char* function, const QString& name, const char* action)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to compare with, so the line says
    // "Non-main".
    const bool isMain = app && QThread::currentThread() == app->thread();
    qDebug() << DebugLogger::GetMessagePrefix(file, line, function).toLocal8Bit().constData()
             << name.toLocal8Bit().constData() << action << (isMain ? "Main" : "Non-main")
             << static_cast<void*>(QThread::currentThreadId()) << "thread";
}

} // namespace

void LockingLogger::RegisterMutex(QMutex* mutex, const QString& name)
{
    QMutexLocker lock(&m_registeringMutex);
    if (m_mutexMap.contains(mutex))
        return;
    m_mutexMap.insert(mutex, new QMutex);
    m_nameMap.insert(mutex, name);
}

void LockingLogger::UnregisterMutex(QMutex* mutex)
{
    QMutexLocker lock(&m_registeringMutex);
    if (!m_mutexMap.contains(mutex))
        return;
    // The guard may be null for a mutex entered by LookUp; deleting null does nothing.
    delete m_mutexMap.take(mutex);
    m_nameMap.remove(mutex);
}

bool LockingLogger::LookUp(QMutex* mutex, QMutex*& guard, QString& name)
{
    QMutexLocker lock(&m_registeringMutex);
    const auto found = m_mutexMap.constFind(mutex);
    if (found == m_mutexMap.constEnd()) {
        // Entering the unknown mutex here is what limits the warning to one: the next LookUp finds
        // the entry and returns true with a null guard.
        m_mutexMap.insert(mutex, nullptr);
        m_nameMap.insert(mutex, QString());
        return false;
    }
    guard = found.value();
    name = m_nameMap.value(mutex);
    return true;
}

void LockingLogger::Lock(QMutex* mutex, const char* file, int line, const char* function)
{
    Traced traced;
    traced.known = LookUp(mutex, traced.guard, traced.name);
    if (!traced.known)
        KWB_LOG << Message("Trying to lock unregisted mutex");
    if (traced.guard)
        traced.guard->lock();
    Trace(file, line, function, traced.name, "locked in");
    // The guard is never held while waiting for the traced mutex.
    if (traced.guard)
        traced.guard->unlock();
    mutex->lock();
}

void LockingLogger::Unlock(QMutex* mutex, const char* file, int line, const char* function)
{
    Traced traced;
    traced.known = LookUp(mutex, traced.guard, traced.name);
    if (!traced.known)
        KWB_LOG << Message("Trying to unlock unregisted mutex");
    if (traced.guard)
        traced.guard->lock();
    // Tracing and unlocking both happen under the guard, so no other trace line for this mutex can
    // come between them.
    Trace(file, line, function, traced.name, "unlocked in");
    mutex->unlock();
    if (traced.guard)
        traced.guard->unlock();
}

} // namespace KWB
} // namespace Corvanta
