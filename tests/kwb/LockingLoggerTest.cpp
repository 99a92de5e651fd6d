// Lock tracing: names, the one-time warning for unregistered mutexes, the
// thread words, and an unlock that a waiting locker does not block.
#include "kwb/Child.h"

#include "KWB/Model/LockingLogger.h"
#include "KWB/Model/MessagesLogger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

namespace Corvanta {
namespace KWB {
namespace {

// The texts of Qt's debug output while the object lives.
class DebugCapture {
public:
    DebugCapture()
    {
        Lines().clear();
        m_previous = qInstallMessageHandler(&DebugCapture::Handle);
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }

    static QStringList Take()
    {
        std::lock_guard<std::mutex> guard(Mutex());
        QStringList lines = Lines();
        Lines().clear();
        return lines;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg)
            return;
        std::lock_guard<std::mutex> guard(Mutex());
        Lines() << text;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    QtMessageHandler m_previous;
};

TEST(KWBLockingLogger, TracesNameSourceAndThread)
{
    static QMutex mutex;
    LockingLogger::RegisterMutex(&mutex, "DOD access mutex");
    LockingLogger::RegisterMutex(&mutex, "Second name");
    DebugCapture capture;

    LockingLogger::Lock(&mutex, "/src/KWB/Doc.cpp", 41, "void Corvanta::KWB::Doc::Save(const std::wstring&)");
    LockingLogger::Unlock(&mutex, "/src/KWB/Doc.cpp", 42, "void Corvanta::KWB::Doc::Save(const std::wstring&)");
    std::thread other([] {
        LockingLogger::Lock(&mutex, "w.cpp", 7, "void Worker()");
        LockingLogger::Unlock(&mutex, "w.cpp", 8, "void Worker()");
    });
    other.join();

    const QStringList lines = DebugCapture::Take();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    const QString main = "Doc.cpp 41 KWB::Doc::Save: DOD access mutex locked in Main 0x";
    EXPECT_TRUE(lines[0].startsWith(main)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" thread"));
    EXPECT_TRUE(lines[1].startsWith("Doc.cpp 42 KWB::Doc::Save: DOD access mutex unlocked in Main 0x"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("w.cpp 7 void Worker: DOD access mutex locked in Non-main 0x"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("w.cpp 8 void Worker: DOD access mutex unlocked in Non-main 0x"));
    // The thread identifiers differ between the two threads.
    EXPECT_NE(lines[0].section(' ', -2, -2), lines[2].section(' ', -2, -2));

    LockingLogger::UnregisterMutex(&mutex);
    LockingLogger::UnregisterMutex(&mutex); // not registered any more: nothing happens
}

TEST(KWBLockingLogger, UnlockIsNotBlockedByAThreadWaitingInLock)
{
    static QMutex mutex;
    LockingLogger::RegisterMutex(&mutex, "Renderer Cancelling Mutex");
    DebugCapture capture;
    LockingLogger::Lock(&mutex, "a.cpp", 1, "void A()");

    std::promise<void> waiting;
    std::thread waiter([&] {
        waiting.set_value();
        LockingLogger::Lock(&mutex, "b.cpp", 2, "void B()");
        LockingLogger::Unlock(&mutex, "b.cpp", 3, "void B()");
    });
    waiting.get_future().wait();
    // Give the waiter time to get past its trace and block on the mutex.
    for (int i = 0; i < 200 && DebugCapture::Take().isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    auto unlocked = std::async(std::launch::async, [] { LockingLogger::Unlock(&mutex, "a.cpp", 4, "void A()"); });
    const bool done = unlocked.wait_for(std::chrono::seconds(300)) == std::future_status::ready;
    ASSERT_TRUE(done) << "Unlock waited for the thread blocked in Lock";
    waiter.join();
    LockingLogger::UnregisterMutex(&mutex);
}

// Unlocks an unregistered mutex, locks and unlocks another one twice, then
// shuts the log down. A mutex is entered by its first trace, so only the
// first trace of each warns.
KWB_TEST_CHILD(LockUnregistered)
{
    MessagesLogger::GetInstance()->Initialization();
    QMutex held;
    held.lock();
    LockingLogger::Unlock(&held, "c.cpp", 4, "void C()");
    if (!held.tryLock())
        return 4;
    QMutex mutex;
    DebugCapture capture;
    for (int i = 0; i < 2; ++i) {
        LockingLogger::Lock(&mutex, "c.cpp", 5, "void C()");
        LockingLogger::Unlock(&mutex, "c.cpp", 6, "void C()");
    }
    const QStringList traces = DebugCapture::Take();
    MessagesLogger::Destroy();
    // Still traced, with an empty name (two spaces around it).
    if (traces.size() != 4 || !traces[2].startsWith("c.cpp 5 void C:  locked in Main"))
        return 2;
    return mutex.tryLock() ? 0 : 3;
}

TEST(KWBLockingLogger, UnregisteredMutexIsWarnedAboutOnce)
{
    QTemporaryDir dir;
    const auto result =
        KWBTest::RunChild("LockUnregistered", {}, KWBTest::EnvironmentWith("CORVANTA_USER_DATA_DIR", dir.path()));
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    QFile log(dir.path() + "/Main.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("unregisted"), 2);
    EXPECT_EQ(text.count(" KWB::LockingLogger::Lock: Trying to lock unregisted mutex"), 1);
    EXPECT_EQ(text.count(" KWB::LockingLogger::Unlock: Trying to unlock unregisted mutex"), 1);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
