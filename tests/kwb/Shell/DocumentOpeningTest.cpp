// Opening documents: the factory's choice by suffix, the password question
// and its retry, cancels, errors, and the dispatcher's factories and threads.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/AbstractDocumentFactoryListener.h"
#include "KWB/DocumentFactory.h"
#include "KWB/MainDocumentDispatcher.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "kwb/Util/ThreadCreationFailure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DocumentFactory;
using KWB::IReadOnlyDoc;
using KWB::MainDocumentDispatcher;

// Records every callback; takes the documents it is given.
class Listener : public KWB::AbstractDocumentFactoryListener {
public:
    // The listener owns what it was given. A document handed to two listeners must be dropped from
    // one list before both are destroyed, or it is deleted twice.
    ~Listener() override
    {
        for (IReadOnlyDoc* doc : documents)
            delete doc;
    }
    void DocumentFactoryAboutToStart(MainDocumentDispatcher*, DocumentFactory* factory) override
    {
        // The event is recorded before the hook runs, so whatever the hook triggers comes after
        // "start" in the list.
        events << QStringLiteral("start");
        if (onStart)
            onStart(factory);
    }
    void OnDocumentOpenCancelled(MainDocumentDispatcher*, DocumentFactory*) override { events << QStringLiteral("cancelled"); }
    void OnDocumentOpenFailed(MainDocumentDispatcher*, DocumentFactory* factory) override
    {
        events << QStringLiteral("failed");
        // The error is copied out during the callback, because the factory may be gone by the time
        // the test looks at it.
        hasError = factory->HasKWBException();
        error = factory->GetKWBException();
    }
    void OnDocumentSuccessfullyOpened(DocumentFactory* factory, IReadOnlyDoc* document) override
    {
        events << QStringLiteral("opened");
        resolvingAtOpen = factory->InProcessOfResolvingPass();
        documents << document;
        // Even when the file was loaded on the factory's thread, the document has to belong to the
        // application's thread on delivery, since the listener uses and deletes it there.
        EXPECT_EQ(document->thread(), QCoreApplication::instance()->thread());
    }
    // The four progress callbacks share one counter. They are kept out of events because their
    // number depends on the file, while the order of events is compared exactly.
    void OnFinished() override { ++progress; }
    void OnMessageChanged(const QString&) override { ++progress; }
    void OnProgress(int) override { ++progress; }
    void OnStarted(int, int, int, const QString&) override { ++progress; }
    void OnUnsupportedDocumentFormat(MainDocumentDispatcher*, DocumentFactory*) override
    {
        events << QStringLiteral("unsupported");
    }
    void OnWrongPasswordForDocument(MainDocumentDispatcher*, DocumentFactory* factory) override
    {
        events << QStringLiteral("password");
        // A password question leaves the factory in its resolving state; the test of a repeated
        // password checks that the state is over when the file opens.
        EXPECT_TRUE(factory->InProcessOfResolvingPass());
    }

    // The number of result events (everything but "start").
    int Results() const { return events.size() - events.count(QStringLiteral("start")); }

    // Grows over the listener's whole life, across restarts, so later rounds are read with mid()
    // or last().
    QStringList events;
    QList<IReadOnlyDoc*> documents;
    int progress = 0;
    bool hasError = false;
    // Starts as true so that a check for false passes only if an open was really reported.
    bool resolvingAtOpen = true;
    KWB::Error error;
    // Runs inside the start notification, which lets a test change the listeners while they are
    // being told.
    std::function<void(DocumentFactory*)> onStart;
};

class DocumentOpeningTest : public DocumentTest {
protected:
    // Opens `path` through `dispatcher` with `listener` attached.
    static DocumentFactory* Open(MainDocumentDispatcher& dispatcher, Listener& listener, const QString& path,
                                 const QString& password = QString())
    {
        // The order is fixed: the factory has to exist before a listener can be attached, and the
        // listener has to be attached before the start to record "start". The returned factory is
        // not the caller's to delete. It may go once events are processed, so tests that look at
        // it later hold it in a QPointer.
        dispatcher.InitializeDocumentFactories({{path, QString(), password}});
        DocumentFactory* factory = dispatcher.GetDocumentFactory(path);
        dispatcher.AttachListener(factory, &listener);
        dispatcher.Start({path});
        return factory;
    }
    // The factory's thread has ended (after a password question).
    static bool ThreadEnded(MainDocumentDispatcher& dispatcher, DocumentFactory* factory)
    {
        // A missing thread counts as not ended, so the wait runs on until there is a thread that
        // has finished.
        return WaitFor([&] {
            QThread* thread = dispatcher.GetThread(factory);
            return thread && thread->isFinished();
        });
    }
};

TEST_F(DocumentOpeningTest, TheSuffixChoosesTheKindOfDocument)
{
    struct Case {
        const char* name;
        int type; // -1: unsupported
    };
    // The upper-case suffixes check that the choice ignores case.
    const Case cases[] = {{"Report.PDF", 0}, {"notes.TXT", 1}, {"image.png", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NamedCopy(QString::fromLatin1(c.name));
        if (path.isEmpty())
            GTEST_SKIP() << "gs missing";
        // Asynchronous, through the dispatcher.
        {
            MainDocumentDispatcher dispatcher(nullptr, nullptr);
            Listener listener;
            Open(dispatcher, listener, path);
            // An empty list means the factory has been dropped, so the event list is complete and
            // can be compared as a whole.
            ASSERT_TRUE(WaitFor([&] { return dispatcher.GetDocumentFactories().isEmpty(); }));
            EXPECT_EQ(listener.events,
                      QStringList() << QStringLiteral("start")
                                    << (c.type < 0 ? QStringLiteral("unsupported") : QStringLiteral("opened")));
            if (c.type >= 0) {
                ASSERT_EQ(listener.documents.size(), 1);
                EXPECT_EQ(listener.documents.front()->GetType(), c.type);
                EXPECT_GT(listener.documents.front()->GetPageCount(), 0u);
            }
        }
        // Synchronous, on this thread: no result signal for an unsupported
        // suffix, a null document.
        DocumentFactory factory(path, QString(), QString(), true, nullptr, nullptr);
        int emitted = 0;
        // The three signals have the same signature, so their member pointers fit in one list and
        // share one counter. OpenDocument runs on this thread, so the count is final when it
        // returns.
        for (auto signal : {&DocumentFactory::UnsupportedDocumentFormat, &DocumentFactory::DocumentOpenFailed,
                            &DocumentFactory::DocumentOpenCancelled})
            QObject::connect(&factory, signal, [&] { ++emitted; });
        std::unique_ptr<IReadOnlyDoc> doc(factory.OpenDocument());
        EXPECT_EQ(emitted, 0);
        if (c.type < 0) {
            EXPECT_FALSE(doc);
        } else {
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->GetType(), c.type);
            // Without a dispatcher the document stays on the thread that opened it.
            EXPECT_EQ(doc->thread(), QThread::currentThread());
        }
    }
}

// Each attempt adds two events to the same list: 0 and 1 are the first question, 2 and 3 the wrong
// guess, 4 and 5 the successful open. This is why the checks read from mid(2) and mid(4).
TEST_F(DocumentOpeningTest, AWrongPasswordIsAskedAgainOnTheSameFactory)
{
    for (const char* kind : {"rc4", "aes128"}) {
        SCOPED_TRACE(kind);
        const QString path = EncryptedPdf(kind);
        if (path.isEmpty())
            GTEST_SKIP() << "gs or qpdf missing";
        MainDocumentDispatcher dispatcher(nullptr, nullptr);
        Listener listener;
        DocumentFactory* factory = Open(dispatcher, listener, path);
        // Turns null when the factory is destroyed, which the raw pointer could not show.
        QPointer<DocumentFactory> gone(factory);
        ASSERT_TRUE(WaitFor([&] { return listener.Results() == 1; }));
        EXPECT_EQ(listener.events, (QStringList{QStringLiteral("start"), QStringLiteral("password")}));
        // The factory survives its thread's end, waiting for a password.
        ASSERT_TRUE(ThreadEnded(dispatcher, factory));
        // Lets whatever was queued at the thread's end run first, so that the next check would
        // notice a factory dropped by it.
        QCoreApplication::processEvents();
        EXPECT_EQ(dispatcher.GetDocumentFactory(path), factory);

        // Wrong again, then right.
        dispatcher.RestartFileOpen(path, QStringLiteral("guess"));
        ASSERT_TRUE(WaitFor([&] { return listener.Results() == 2; }));
        EXPECT_EQ(listener.events.mid(2), (QStringList{QStringLiteral("start"), QStringLiteral("password")}));
        // Unlike the first round, this one does not wait for the thread's end. The restart can
        // arrive while the thread that asked is still finishing, and must work all the same.
        dispatcher.RestartFileOpen(path, QStringLiteral("secret"));
        ASSERT_TRUE(WaitFor([&] { return listener.Results() == 3; }));
        EXPECT_EQ(listener.events.mid(4), (QStringList{QStringLiteral("start"), QStringLiteral("opened")}));
        // The right password ends the resolving state before the open is reported, not after it.
        EXPECT_FALSE(listener.resolvingAtOpen);
        ASSERT_EQ(listener.documents.size(), 1);
        EXPECT_EQ(listener.documents.front()->GetPageCount(), 2u);
        // Now it goes, with its thread.
        ASSERT_TRUE(WaitFor([&] { return gone.isNull(); }));
        EXPECT_TRUE(dispatcher.GetDocumentFactories().isEmpty());
    }
}

// The results are counted through the whole exchange: 1 is the question, 2 the cancel, 3 the
// question asked again and 4 the open.
TEST_F(DocumentOpeningTest, ACancelledPasswordQuestionKeepsTheFactoryForALaterRequest)
{
    const QString path = EncryptedPdf("aes128");
    if (path.isEmpty())
        GTEST_SKIP() << "gs or qpdf missing";
    MainDocumentDispatcher dispatcher(nullptr, nullptr);
    Listener listener;
    DocumentFactory* factory = Open(dispatcher, listener, path);
    ASSERT_TRUE(WaitFor([&] { return listener.Results() == 1; }));
    ASSERT_TRUE(ThreadEnded(dispatcher, factory));
    dispatcher.CancelOpenOfDocumentWithPassword(path);
    // Checked without processing events in between: the cancel is reported from within the call,
    // as no thread is left to report it.
    EXPECT_EQ(listener.events.last(), QStringLiteral("cancelled"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatcher.GetDocumentFactory(path), factory);

    // A later request reuses the factory and asks again (its last password
    // is still wrong); the answer then opens the file.
    dispatcher.InitializeDocumentFactories({{path, QString(), QString()}});
    // Comparing the pointer shows that the factory is the old one and not a new one for the same
    // path. Its listener is still attached too, so the test does not attach it again.
    EXPECT_EQ(dispatcher.GetDocumentFactories(), QVector<DocumentFactory*>{factory});
    dispatcher.Start({path});
    ASSERT_TRUE(WaitFor([&] { return listener.Results() == 3; }));
    EXPECT_EQ(listener.events.last(), QStringLiteral("password"));
    dispatcher.RestartFileOpen(path, QStringLiteral("secret"));
    ASSERT_TRUE(WaitFor([&] { return listener.Results() == 4; }));
    EXPECT_EQ(listener.events.last(), QStringLiteral("opened"));
    ASSERT_TRUE(WaitFor([&] { return dispatcher.GetDocumentFactories().isEmpty(); }));
}

TEST_F(DocumentOpeningTest, FailuresKeepTheirErrorRecord)
{
    // A factory made to fail on a wrong password: the library's code, as
    // the application record's last entry.
    const QString locked = EncryptedPdf("rc4");
    if (locked.isEmpty())
        GTEST_SKIP() << "gs or qpdf missing";
    {
        DocumentFactory factory(locked, QString(), QStringLiteral("guess"), true, nullptr, nullptr);
        int failed = 0, password = 0;
        QObject::connect(&factory, &DocumentFactory::DocumentOpenFailed, [&] { ++failed; });
        QObject::connect(&factory, &DocumentFactory::WrongPasswordForDocument, [&] { ++password; });
        // With this factory a wrong password is a final failure: one failed signal, no password
        // signal and a null document.
        EXPECT_EQ(factory.OpenDocument(), nullptr);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(password, 0);
        ASSERT_TRUE(factory.HasKWBException());
        const KWB::Error error = factory.GetKWBException();
        EXPECT_EQ(LastCode(error), KWB::ERR_PDF_WRONG_PASSWORD);
        // Entries are appended to the record, so the last one, at GetCount() - 1, is the one the
        // application added.
        EXPECT_EQ(error.GetErrorSource(error.GetCount() - 1), KWB::SOURCE_DOD);
        EXPECT_FALSE(factory.InProcessOfResolvingPass());
    }
    // Through the dispatcher: a file encrypted by a security handler the
    // library does not have (the RC4 file with its /Filter renamed, the
    // bytes kept in place), and a file that is no PDF at all. Each start
    // clears the record before it tries again.
    QFile lockedFile(locked);
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    QByteArray foreignBytes = lockedFile.readAll();
    // Without this text the replacement would change nothing, and the file would simply open with
    // the right password given below.
    ASSERT_TRUE(foreignBytes.contains("/Filter /Standard"));
    // Both names have eight letters, so the offsets in the file's cross-reference table stay
    // correct and the handler's name is the one thing that differs.
    foreignBytes.replace("/Filter /Standard", "/Filter /Nonesuch");
    const QString foreign = WriteFixture(QStringLiteral("foreign-handler.pdf"), foreignBytes);
    const QString garbage = WriteFixture(QStringLiteral("garbage.pdf"), QByteArray(4000, 'x'));
    for (const QString& path : {foreign, garbage}) {
        SCOPED_TRACE(path.toStdString());
        MainDocumentDispatcher dispatcher(nullptr, nullptr);
        Listener listener;
        // The right password is passed so that the failure cannot come from a wrong one.
        QPointer<DocumentFactory> gone(Open(dispatcher, listener, path, QStringLiteral("secret")));
        ASSERT_TRUE(WaitFor([&] { return listener.Results() == 1; }));
        EXPECT_EQ(listener.events.last(), QStringLiteral("failed"));
        EXPECT_TRUE(listener.hasError);
        EXPECT_NE(LastCode(listener.error), KWB::ERR_SUCCESS);
        EXPECT_TRUE(listener.documents.isEmpty());
        ASSERT_TRUE(WaitFor([&] { return gone.isNull(); }));
    }
}

// An open whose thread the system cannot make fails as any failed open does,
// with the resource failure as the application record, and its factory goes
// (nothing waits for a thread that never ran); the file then opens. Both
// starts: the first, and the one after a password question.
TEST_F(DocumentOpeningTest, AnOpenWhoseThreadCannotBeMadeFailsWithTheResourceError)
{
    const QString plain = NamedCopy(QStringLiteral("plain.pdf"));
    const QString locked = EncryptedPdf("rc4");
    if (plain.isEmpty() || locked.isEmpty())
        GTEST_SKIP() << "gs or qpdf missing";
    struct Case {
        const char* what;
        QString path;
        // Whether the refused thread is the second one, started after a password question, and not
        // the first.
        bool afterPassword;
    };
    for (const Case& c : {Case{"first start", plain, false}, Case{"start with the password", locked, true}}) {
        SCOPED_TRACE(c.what);
        MainDocumentDispatcher dispatcher(nullptr, nullptr);
        Listener listener;
        QPointer<DocumentFactory> gone;
        if (c.afterPassword) {
            gone = Open(dispatcher, listener, c.path);
            ASSERT_TRUE(WaitFor([&] { return listener.Results() == 1; }));
            // The first thread has to be over before thread creation is made to fail, so that the
            // restart is the one step the failure meets.
            ASSERT_TRUE(ThreadEnded(dispatcher, gone));
            QCoreApplication::processEvents();
            // Lives to the end of this block, so the opens further down can have their threads
            // again.
            ThreadCreationFailure refused;
            dispatcher.RestartFileOpen(c.path, QStringLiteral("secret"));
            // Exactly one refusal: the restart asks for one thread and does not try again.
            EXPECT_EQ(refused.Refused(), 1);
        } else {
            ThreadCreationFailure refused;
            gone = Open(dispatcher, listener, c.path);
            EXPECT_EQ(refused.Refused(), 1);
        }
        ASSERT_TRUE(WaitFor([&] { return gone.isNull(); }, 20000)) << "the factory goes";
        QStringList expected{QStringLiteral("start"), QStringLiteral("failed")};
        // The failed attempt comes after the first question, which gives start, password, start,
        // failed.
        if (c.afterPassword)
            expected = QStringList{QStringLiteral("start"), QStringLiteral("password")} + expected;
        EXPECT_EQ(listener.events, expected);
        EXPECT_TRUE(listener.hasError);
        EXPECT_EQ(LastCode(listener.error), KWB::ERR_NOT_ENOUGH_RESOURCES);
        EXPECT_TRUE(listener.documents.isEmpty());
        EXPECT_TRUE(dispatcher.GetDocumentFactories().isEmpty());

        // The old factory is gone and its listener with it, so the reopen makes a new factory and
        // needs a listener of its own. The locked file gets its password at once, which leaves a
        // single start.
        Listener again;
        Open(dispatcher, again, c.path, c.afterPassword ? QStringLiteral("secret") : QString());
        ASSERT_TRUE(WaitFor([&] { return again.Results() == 1; }));
        EXPECT_EQ(again.events, (QStringList{QStringLiteral("start"), QStringLiteral("opened")}));
    }
}

TEST_F(DocumentOpeningTest, ListenersAreToldFromTheNextNotificationOn)
{
    const QString path = SeveralPagesPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    MainDocumentDispatcher dispatcher(nullptr, nullptr);
    Listener first, late;
    // Attaches the second listener from within the first one's start callback, and does so twice.
    // The late listener must miss the notification under way, receive the following ones, and
    // receive each of them once.
    first.onStart = [&](DocumentFactory* factory) {
        dispatcher.AttachListener(factory, &late);
        dispatcher.AttachListener(factory, &late);
    };
    // The same path given twice makes one factory.
    dispatcher.InitializeDocumentFactories({{path, QString(), QString()}, {path, QString(), QString()}});
    ASSERT_EQ(dispatcher.GetDocumentFactories().size(), 1);
    DocumentFactory* factory = dispatcher.GetDocumentFactory(path);
    dispatcher.AttachListener(factory, &first);
    dispatcher.AttachListener(factory, &first);
    // The pointer serves as an unknown key and is not a factory, so the dispatcher must look it up
    // without using what it points to.
    dispatcher.AttachListener(reinterpret_cast<DocumentFactory*>(&first), &late); // not registered: nothing
    dispatcher.Start({path});
    ASSERT_TRUE(WaitFor([&] { return dispatcher.GetDocumentFactories().isEmpty(); }));
    EXPECT_EQ(first.events, (QStringList{QStringLiteral("start"), QStringLiteral("opened")}));
    EXPECT_EQ(late.events, QStringList{QStringLiteral("opened")});
    EXPECT_GT(late.progress, 0);
    // Equal counts show that the late listener missed no progress, and that attaching either
    // listener twice did not double its calls.
    EXPECT_EQ(late.progress, first.progress);
    // The one document went to both; one of them owns it.
    ASSERT_EQ(late.documents.size(), 1);
    // Leaves the document to first, whose destructor deletes it.
    late.documents.clear();
}

TEST_F(DocumentOpeningTest, ThreeFilesOpenAtOnceAndEachFactoryGoesWithItsThread)
{
    const QString pdf = HeavyVectorPdf();
    const QString locked = EncryptedPdf("rc4");
    if (pdf.isEmpty() || locked.isEmpty())
        GTEST_SKIP() << "gs or qpdf missing";
    const QString text = TextFile("utf8");
    MainDocumentDispatcher dispatcher(nullptr, nullptr);
    Listener listener;
    dispatcher.InitializeDocumentFactories(
        {{pdf, QString(), QString()}, {text, QString(), QString()}, {locked, QString(), QStringLiteral("secret")}});
    const QVector<DocumentFactory*> factories = dispatcher.GetDocumentFactories();
    ASSERT_EQ(factories.size(), 3);
    // Six weak pointers, a factory and a thread for each file, which must all turn null in the
    // end.
    QList<QPointer<QObject>> objects;
    for (DocumentFactory* factory : factories) {
        dispatcher.AttachListener(factory, &listener);
        QThread* thread = dispatcher.GetThread(factory);
        objects << QPointer<QObject>(factory) << QPointer<QObject>(thread);
        // The thread has ended whenever its factory goes.
        QPointer<QThread> watched(thread);
        QObject::connect(factory, &QObject::destroyed, [watched] { EXPECT_TRUE(!watched || watched->isFinished()); });
    }
    dispatcher.Start({pdf, text, locked});
    // No events have been processed since the start, so the factories are still registered and
    // GetThread can be used. A short file may already be done, hence finished counts as well as
    // running.
    for (DocumentFactory* factory : factories)
        EXPECT_TRUE(dispatcher.GetThread(factory)->isRunning() || dispatcher.GetThread(factory)->isFinished());
    ASSERT_TRUE(WaitFor([&] {
        for (const QPointer<QObject>& object : objects)
            if (object)
                return false;
        return true;
    }));
    EXPECT_EQ(listener.events.count(QStringLiteral("opened")), 3);
    QStringList paths;
    for (IReadOnlyDoc* doc : listener.documents)
        paths << doc->GetFilePath();
    // The three threads finish in no fixed order, so both lists are sorted before they are
    // compared.
    paths.sort();
    QStringList expected{pdf, text, locked};
    expected.sort();
    EXPECT_EQ(paths, expected);
}

TEST_F(DocumentOpeningTest, ACancelEndsInExactlyOneOutcome)
{
    const QString pdf = HeavyVectorPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    const QString text = TextFile("long");
    for (const QString& path : {pdf, text}) {
        SCOPED_TRACE(path.toStdString());
        // Round 0 cancels straight after the start, round 1 after the first progress or result,
        // and round 2 once a result is there, when the cancel must not add another.
        for (int round = 0; round < 3; ++round) {
            MainDocumentDispatcher dispatcher(nullptr, nullptr);
            Listener listener;
            QPointer<DocumentFactory> gone(Open(dispatcher, listener, path));
            // Early, late or after the end: one outcome either way.
            if (round == 1)
                WaitFor([&] { return listener.progress > 0 || listener.Results() > 0; });
            if (round == 2)
                WaitFor([&] { return listener.Results() > 0; });
            dispatcher.CancelDocumentOpen(path);
            // The outcome is counted after the factory has gone, when no second one can follow.
            ASSERT_TRUE(WaitFor([&] { return gone.isNull(); }));
            ASSERT_EQ(listener.Results(), 1) << listener.events.join(QLatin1Char(' ')).toStdString();
            const QString outcome = listener.events.last();
            // Both are correct, because a cancel races with the end of the open. What has to agree
            // is the number of documents: one for "opened", none for "cancelled".
            EXPECT_TRUE(outcome == QLatin1String("cancelled") || outcome == QLatin1String("opened"));
            EXPECT_EQ(listener.documents.size(), outcome == QLatin1String("opened") ? 1 : 0);
        }
    }
    // A cancel for a path without a factory does nothing.
    MainDocumentDispatcher dispatcher(nullptr, nullptr);
    dispatcher.CancelDocumentOpen(QStringLiteral("/nowhere.pdf"));
    EXPECT_TRUE(dispatcher.GetDocumentFactories().isEmpty());
}

TEST_F(DocumentOpeningTest, ADispatcherDestroyedDuringOpensWaitsForThem)
{
    const QString pdf = HeavyVectorPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    const int before = ThreadCount();
    // Declared outside the block so that it outlives the dispatcher, which may still notify it
    // while it is being destroyed.
    Listener listener;
    {
        MainDocumentDispatcher dispatcher(nullptr, nullptr);
        Open(dispatcher, listener, pdf);
        Open(dispatcher, listener, TextFile("utf8"));
    }
    // Whatever was delivered by then was taken by the listener or deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= before; }));
}

TEST_F(DocumentOpeningTest, TwoHundredOpensOneAfterAnotherLeaveNothingBehind)
{
    const QString pdf = SeveralPagesPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    const QString text = TextFile("utf8");
    MainDocumentDispatcher dispatcher(nullptr, nullptr);
    // Warm up once, so that threads the libraries keep for good exist.
    {
        // Destroyed at the end of the block with its document, so the baseline does not include
        // threads that belong to an open document.
        Listener listener;
        Open(dispatcher, listener, pdf);
        ASSERT_TRUE(WaitFor([&] { return dispatcher.GetDocumentFactories().isEmpty(); }));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(WaitFor([&] { return ThreadCount() > 0; }));
    const int before = ThreadCount();
    // Even rounds open the PDF and odd ones the text, a hundred of each, all through one
    // dispatcher. A single thread left behind per open would add up to 200.
    for (int i = 0; i < 200; ++i) {
        // A new listener for each round, so that its document is deleted before the next open
        // starts.
        Listener listener;
        Open(dispatcher, listener, i % 2 ? text : pdf);
        ASSERT_TRUE(WaitFor([&] { return dispatcher.GetDocumentFactories().isEmpty(); })) << i;
        ASSERT_EQ(listener.documents.size(), 1) << i;
        // The listener deletes the document (and its render thread) here.
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fewer threads than before are accepted, since one that existed at the baseline may have
    // ended meanwhile.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= before; })) << ThreadCount() << " threads, " << before
                                                                 << " before";
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
