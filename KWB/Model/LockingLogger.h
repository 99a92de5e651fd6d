#pragma once
// Tracing of named mutexes.
//
// A mutex registered under a name can be locked and unlocked through Lock and
// Unlock, which print each step to Qt's debug output with the name, the
// caller's source location and whether the caller is the application's main
// thread. The registry only keeps the mutexes' addresses; it never owns them.
// Tracing a mutex that was never registered still locks or unlocks it, after
// one warning in the log.

#include <QMap>
#include <QMutex>
#include <QString>

namespace Corvanta {
namespace KWB {

class LockingLogger {
public:
    // Enters the mutex under `name`; a mutex already entered keeps its name.
    static void RegisterMutex(QMutex* mutex, const QString& name);
    // Forgets the mutex; one not entered is ignored.
    static void UnregisterMutex(QMutex* mutex);

    // Trace, then lock or unlock `mutex`. `file`, `line` and `function` are
    // the caller's source file, line and function signature.
    static void Lock(QMutex* mutex, const char* file, int line, const char* function);
    static void Unlock(QMutex* mutex, const char* file, int line, const char* function);

private:
    // The mutex's guard and name; false for a mutex not entered yet, which is
    // then entered without a guard.
    static bool LookUp(QMutex* mutex, QMutex*& guard, QString& name);

    // Each entered mutex's trace guard (null for one entered by a trace
    // without registration) and name, guarded by m_registeringMutex.
    static QMap<QMutex*, QMutex*> m_mutexMap;
    static QMap<QMutex*, QString> m_nameMap;
    static QMutex m_registeringMutex;
};

} // namespace KWB
} // namespace Corvanta
