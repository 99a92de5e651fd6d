// PDF-creation jobs through the dispatcher: image files of every kind become
// PDFs that qpdf and pdfimages accept, unsupported and empty files show their
// dialogs, security hands over the settings' password, cancels and the
// dispatcher's end stop jobs cleanly, and two jobs of one file both run.
#include "KWB/PDFCreation/AbstractPDFCreationListener.h"
#include "KWB/PDFCreation/CreationProgressBubble.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/PDFCreationController.h"
#include "KWB/PDFCreation/PDFCreationDispatcher.h"
#include "KWB/PDFCreation/PDFCreationFactory.h"
#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/PDFCreation/SolicitedPDFCreationProgressPanel.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/UnsupportedDocumentDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/PDFCreation/ErrorBoxes.h"
#include "kwb/Util/ThreadCreationFailure.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "pdfcreator/Initialize.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace Corvanta {
namespace KWB {
namespace {

using KWBTest::HasProgram;
using KWBTest::RunProgram;

// Records what a listener is told, in order.
class RecordingListener : public AbstractPDFCreationListener {
public:
    // Events and messages go to separate lists. The tests can then compare the events exactly,
    // however many progress messages arrive in between.
    void JobScheduled(PDFCreationDispatcher*, AbstractPDFCreationFactory*) override { events << "scheduled"; }
    void JobFinished() override { events << "finished"; }
    void JobMessageChanged(const QString& message) override { messages << message; }
    void JobCancelled() override { events << "cancelled"; }
    void JobFailed() override { events << "failed"; }
    void JobStarted() override { events << "started"; }
    void JobSucceeded() override { events << "succeeded"; }
    QStringList events, messages;
};

class PDFCreationJobs : public ::testing::Test {
protected:
    // Layers first, then the engine with a folder of its own. The path ends in a slash, as in the
    // options suite.
    static void SetUpTestSuite()
    {
        KWBTest::EngineScope::Start();
        s_gs = new QTemporaryDir;
        PCR::Initialize(L"", L"", (s_gs->path() + QStringLiteral("/")).toStdWString());
    }
    static void TearDownTestSuite()
    {
        PCR::UnInitialize();
        delete s_gs;
        KWBTest::EngineScope::Stop();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The settings are one object for the whole process. They are reset before each test and
        // again after it, so a password set in one test reaches neither the next nor another
        // suite.
        PCROptions::GetInstance().Reset();
    }
    void TearDown() override { PCROptions::GetInstance().Reset(); }

    // An image made by ImageMagick, or an empty path without it.
    // PNG files are written with 8-bit samples (PNG24, or PNG32 for alpha).
    QString Image(const QString& name, const QStringList& args)
    {
        // The bare path is what the caller gets; the format prefix goes only to convert. For
        // alpha.png, whose arguments contain rgba, convert writes to PNG32: followed by the path.
        const QString path = m_dir.filePath(name);
        QString output = path;
        if (name.endsWith(QStringLiteral(".png")))
            output.prepend(args.join(' ').contains(QStringLiteral("rgba")) ? QStringLiteral("PNG32:")
                                                                           : QStringLiteral("PNG24:"));
        // A missing program and a failed run look the same to the caller: an empty path. Most
        // callers skip their test on it.
        if (!HasProgram("convert") || !RunProgram(QStringLiteral("convert"), args + QStringList{output}))
            return QString();
        return path;
    }
    // The file lies outside m_dir, so the fixture does not remove it and a test that creates one
    // has to delete it itself.
    QString Destination() { return GetTempFilePath(QStringLiteral("pcr"), QStringLiteral("pdf")); }

    static QTemporaryDir* s_gs;
    QTemporaryDir m_dir;
};

QTemporaryDir* PDFCreationJobs::s_gs = nullptr;

// Waits for the one outcome of a dispatcher's jobs: true when created.
bool WaitForCreated(QSignalSpy& created, const std::function<bool()>& ended)
{
    // The caller judges by the result: a wait that times out creates nothing.
    (void)QTest::qWaitFor([&] { return !created.isEmpty() || ended(); }, 300000);
    // The wait ends at the signal or when the job has left the dispatcher, so a failed job does
    // not cost the full five minutes. It also means that a job has to announce its document before
    // it leaves the table, or it counts as not created here.
    return !created.isEmpty();
}

TEST_F(PDFCreationJobs, ImagesBecomePdfsAndOtherFilesShowTheirDialogs)
{
    if (!HasProgram("convert") || !HasProgram("qpdf") || !HasProgram("pdfimages"))
        GTEST_SKIP() << "ImageMagick, qpdf or poppler-utils missing";
    KitTest::ScopedScale scale(1.0);
    const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly) && QFile(text).exists();
    {
        // The block closes the file, so its text is on disk before a job reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("some text\n");
    }
    const QString empty = m_dir.filePath(QStringLiteral("empty.png"));
    // Opening for writing creates the file, and the unnamed object closes it at the end of the
    // statement: an image name with 0 bytes behind it.
    QFile(empty).open(QIODevice::WriteOnly);
    // The images are made while this table is built, before the first job runs. Three frames in
    // the TIFF must give three rows, and the half-transparent PNG gives two, its colours and a
    // grey image for the alpha.
    const struct Case {
        QString source;
        // pdfimages -list rows: width, height, colour, bits; empty: a failure
        QStringList images;
        // Compared with the class name from the meta object, so the namespaces belong to it.
        const char* dialog; // the class of the dialog a failure shows
    } cases[] = {
        {Image(QStringLiteral("photo.jpg"),
               {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("gradient:red-blue")}),
         {QStringLiteral("64 48 rgb 8")},
         nullptr},
        {Image(QStringLiteral("alpha.png"),
               {QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("xc:rgba(0,128,0,0.5)")}),
         {QStringLiteral("40 30 rgb 8"), QStringLiteral("40 30 gray 8")},
         nullptr},
        {Image(QStringLiteral("three.tif"),
               {QStringLiteral("-size"), QStringLiteral("20x10"), QStringLiteral("xc:red"), QStringLiteral("xc:lime"),
                QStringLiteral("xc:blue"), QStringLiteral("-type"), QStringLiteral("TrueColor"),
                QStringLiteral("-depth"), QStringLiteral("8")}),
         {QStringLiteral("20 10 rgb 8"), QStringLiteral("20 10 rgb 8"), QStringLiteral("20 10 rgb 8")},
         nullptr},
        {Image(QStringLiteral("picture.bmp"),
               {QStringLiteral("-size"), QStringLiteral("33x17"), QStringLiteral("gradient:white-black"),
                QStringLiteral("-type"), QStringLiteral("TrueColor")}),
         {QStringLiteral("33 17 rgb 8")},
         nullptr},
        {text, {}, "Corvanta::KWB::UnsupportedDocumentDialog"},
        {empty, {}, "Corvanta::KWB::ErrorMessageDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // An image that could not be made is a failure here and not a skip, as the programs were
        // found at the top.
        ASSERT_FALSE(c.source.isEmpty());
        PDFCreationDispatcher dispatcher;
        // Connected before Start, so that even a job that ends at once is recorded.
        QSignalSpy created(&dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated);
        const QString destination = Destination();
        PDFCreationFactory* job = dispatcher.InitializeCreationFactories({{destination, c.source, QString()}});
        ASSERT_NE(job, nullptr);
        RecordingListener listener;
        dispatcher.AttachListener(job, &listener);
        // The second attachment is deliberate: the event lists below hold each event once, so a
        // listener attached twice must not be told twice.
        dispatcher.AttachListener(job, &listener);
        QString shownClass;
        // The dialog's class is noted first, then the dialog is rejected. Left open, it would keep
        // the failing job from coming to its end.
        DialogTest::ModalAnswer answer([&shownClass](QWidget* modal) {
            shownClass = QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        dispatcher.Start({c.source});
        const bool ok = WaitForCreated(created, [&] { return !dispatcher.FactoryExists(c.source); });
        // An empty image list marks a source that must fail: its own dialog, finish before
        // failure, and no file left at the destination.
        if (c.images.isEmpty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(shownClass, QString::fromLatin1(c.dialog));
            EXPECT_EQ(listener.events, (QStringList{"scheduled", "finished", "failed"}));
            EXPECT_FALSE(QFile::exists(destination));
            continue;
        }
        ASSERT_TRUE(ok) << shownClass.toStdString();
        EXPECT_EQ(listener.events, (QStringList{"scheduled", "finished", "succeeded"}));
        EXPECT_FALSE(listener.messages.isEmpty());
        // The signal carries the destination, the source and the password in that order. The
        // password is empty because the settings were reset and ask for no security.
        EXPECT_EQ(created[0][0].toString(), destination);
        EXPECT_EQ(created[0][1].toString(), c.source);
        EXPECT_EQ(created[0][2].toString(), QString());
        EXPECT_TRUE(destination.startsWith(GetTempDirPath())) << destination.toStdString();
        EXPECT_TRUE(QFileInfo(destination).fileName().contains(QStringLiteral("pcr"))) << destination.toStdString();
        EXPECT_TRUE(destination.endsWith(QStringLiteral(".pdf")));
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), destination}));
        QByteArray list;
        ASSERT_TRUE(RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), destination}, &list));
        QStringList rows;
        // The first two lines are the column names and a rule. From a row such as "1 0 image 64 48
        // rgb 3 8 jpeg no", fields 3, 4, 5 and 7 make "64 48 rgb 8"; the empty piece after the
        // last line break has too few fields and is passed over.
        for (const QByteArray& line : list.split('\n').mid(2)) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() > 8)
                rows << QString::fromLatin1(f[3] + ' ' + f[4] + ' ' + f[5] + ' ' + f[7]);
        }
        EXPECT_EQ(rows, c.images) << list.constData();
        QFile::remove(destination);
    }
}

TEST_F(PDFCreationJobs, SecuredResultsCarryTheSettingsPasswordOfTheirStart)
{
    const QString source = Image(QStringLiteral("secure.png"),
                                 {QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:red")});
    if (source.isEmpty() || !HasProgram("qpdf"))
        GTEST_SKIP() << "ImageMagick or qpdf missing";
    // These are the settings the job takes up, so they have to be in place before it is made.
    PCROptions& settings = PCROptions::GetInstance();
    settings.GetSecurity().SetSecurePDF(true);
    settings.GetSecurity().SetPasswordOpen(QStringLiteral("user1"));
    settings.GetSecurity().SetPasswordChange(QStringLiteral("owner1"));
    settings.GetSecurity().SetAllowPrint(false);
    settings.GetSecurity().SetAllowCopyContent(false);

    PDFCreationDispatcher dispatcher;
    QSignalSpy created(&dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated);
    const QString destination = Destination();
    dispatcher.InitializeCreationFactories({{destination, source, QString()}});
    // Changed after the job was made: the job keeps what it was given.
    settings.GetSecurity().SetPasswordChange(QStringLiteral("later"));
    QString shownClass;
    DialogTest::ModalAnswer answer([&shownClass](QWidget* modal) {
        shownClass = QString::fromLatin1(modal->metaObject()->className());
        // The box's text is kept as well, so the assertion below can say why the job failed.
        if (auto* box = qobject_cast<ErrorMessageDialog*>(modal))
            shownClass += QStringLiteral(": ") + box->GetMessageLabel()->text();
        modal->close();
    });
    dispatcher.Start({source});
    ASSERT_TRUE(WaitForCreated(created, [&] { return !dispatcher.FactoryExists(source); })) << shownClass.toStdString();
    // The password handed on is the one for changes, not user1, which only opens the file, and not
    // the value set after the job was made.
    EXPECT_EQ(created[0][2].toString(), QStringLiteral("owner1"));
    QByteArray out;
    // qpdf is given owner1 and must read the encryption with it. Printing and copying were refused
    // in the settings; annotations were left alone and must still be allowed.
    ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"),
                           {QStringLiteral("--show-encryption"), QStringLiteral("--password=owner1"), destination},
                           &out));
    EXPECT_TRUE(out.contains("print low resolution: not allowed")) << out.constData();
    EXPECT_TRUE(out.contains("extract for any purpose: not allowed")) << out.constData();
    EXPECT_TRUE(out.contains("modify annotations: allowed")) << out.constData();
    QFile::remove(destination);
}

TEST_F(PDFCreationJobs, CancelsEndWithoutAnyMessageOrFile)
{
    const QString source = Image(QStringLiteral("cancel.png"),
                                 {QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:red")});
    if (source.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    PDFCreationDispatcher dispatcher;
    QSignalSpy created(&dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated);
    const QString destination = Destination();
    PDFCreationFactory* job = dispatcher.InitializeCreationFactories({{destination, source, QString()}});
    // The spies watch the job itself. What they recorded stays readable after the job has gone.
    QSignalSpy finished(job, &PDFCreationFactory::FactoryFinished);
    QSignalSpy cancelled(job, &PDFCreationFactory::PDFCreationCancelled);
    RecordingListener listener;
    dispatcher.AttachListener(job, &listener);
    RecordingListener other;
    // The second recorder was not attached, so taking it off must leave the first one in place;
    // the event list below shows that it still hears everything.
    dispatcher.DetachListener(job, &other); // not listed: nothing changes
    bool shown = false;
    DialogTest::ModalAnswer answer([&shown](QWidget* modal) {
        shown = true;
        modal->close();
    });
    // Cancelled before the engine's first poll.
    dispatcher.CancelPDFCreation(source);
    // A job cancelled before its start is still started and goes through its normal end. That is
    // how the listeners hear of it and how it leaves the dispatcher.
    dispatcher.Start({source});
    // The result is not needed: the wait ends when the job has gone, and the empty signal list is
    // checked next.
    WaitForCreated(created, [&] { return !dispatcher.FactoryExists(source); });
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(cancelled.size(), 1);
    // The general end is told before the particular outcome, as with success and failure.
    EXPECT_EQ(listener.events, (QStringList{"scheduled", "finished", "cancelled"}));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(QFile::exists(destination));
}

// A job whose thread the system cannot make fails as a job of its own does:
// its listeners hear it finish and fail, the failure shows in the error box,
// the job goes, and nothing is created; the next job of the file runs.
TEST_F(PDFCreationJobs, AJobWhoseThreadCannotBeMadeFailsWithTheResourceError)
{
    const QString source = Image(QStringLiteral("nothread.png"),
                                 {QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:green")});
    if (source.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    PDFCreationDispatcher dispatcher;
    QSignalSpy created(&dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated);
    const QString destination = Destination();
    PDFCreationFactory* job = dispatcher.InitializeCreationFactories({{destination, source, QString()}});
    RecordingListener listener;
    dispatcher.AttachListener(job, &listener);
    QStringList codes;
    bool onHomeThread = false;
    // The error is read while the signal is delivered, because the job may no longer be there once
    // the wait below is over.
    QObject::connect(job, &PDFCreationFactory::PDFCreationFailed, job, [&] {
        const Error error = job->GetError();
        // Collects each code of the error, so the comparison with a list of one also shows that
        // nothing else was reported.
        for (unsigned int i = 0; i < error.GetCount(); ++i)
            codes << Util::GetErrorName(error.GetErrorCode(i));
        onHomeThread = job->thread() == QThread::currentThread();
    });
    // Made before Start, since the failure opens a modal box that needs its button pressed before
    // the job can go.
    PDFCreationTest::ErrorBoxes boxes;
    {
        // The refusal lasts for this block. Start has to ask for its thread inside it, and the
        // counter shows that exactly one request was turned down; afterwards threads can be made
        // again, which the second job needs.
        KWBTest::ThreadCreationFailure refused;
        dispatcher.Start({source});
        EXPECT_EQ(refused.Refused(), 1);
    }
    // No conversion runs, so 20 seconds are ample where other waits allow five minutes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dispatcher.FactoryExists(source); }, 20000)) << "the job ended";
    EXPECT_EQ(listener.events, (QStringList{"scheduled", "finished", "failed"}));
    EXPECT_EQ(codes, QStringList{QStringLiteral("ERR_NOT_ENOUGH_RESOURCES")});
    EXPECT_TRUE(onHomeThread);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(QFile::exists(destination));

    // The dispatcher goes on: the same file's next job is made.
    PDFCreationFactory* again = dispatcher.InitializeCreationFactories({{destination, source, QString()}});
    // Same source and destination as the failed job, which therefore must have left nothing behind
    // that blocks a new one.
    ASSERT_NE(again, nullptr);
    dispatcher.Start({source});
    // No document was recorded up to here, so the first entry in the list can only come from this
    // second job.
    EXPECT_TRUE(WaitForCreated(created, [&] { return !dispatcher.FactoryExists(source); }));
    EXPECT_TRUE(QFile::exists(destination));
    QFile::remove(destination);
}

// A dispatcher that goes before the failure of an unmade thread is reported
// lets its job go without waiting for a thread.
TEST_F(PDFCreationJobs, ADispatcherGoesWithAJobWhoseThreadCannotBeMade)
{
    // Becomes null when the job is deleted, which lets the test ask about it after its owner has
    // gone.
    QPointer<PDFCreationFactory> job;
    {
        // Locals go in reverse order: the refusal ends first, then the dispatcher. No event loop
        // turns between Start and the closing brace, so a queued report of the failure is not
        // delivered before the dispatcher goes.
        PDFCreationDispatcher dispatcher;
        job = dispatcher.InitializeCreationFactories({{Destination(), m_dir.filePath("none.png"), QString()}});
        KWBTest::ThreadCreationFailure refused;
        dispatcher.Start({m_dir.filePath("none.png")});
        EXPECT_EQ(refused.Refused(), 1);
    }
    // Checked without letting events run, so the job has to be deleted along with the dispatcher
    // and not at some later turn of the event loop.
    EXPECT_TRUE(job.isNull());
}

TEST_F(PDFCreationJobs, TheDispatcherTablesAndTwoJobsOfOneFile)
{
    const QString source = Image(QStringLiteral("twice.png"),
                                 {QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:blue")});
    if (source.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    PDFCreationDispatcher dispatcher;
    // Empty and unknown input: no entries make no job and give null, and Start passes over an
    // empty list as well as a source that has no job.
    EXPECT_EQ(dispatcher.InitializeCreationFactories({}), nullptr);
    dispatcher.Start({});
    dispatcher.Start({QStringLiteral("/no/such/job")});
    EXPECT_FALSE(dispatcher.FactoryExists(source));
    RecordingListener stray;
    dispatcher.AttachListener(nullptr, &stray); // no such job: nothing happens

    QSignalSpy created(&dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated);
    const QString first = Destination(), second = Destination();
    ASSERT_NE(first, second);
    PDFCreationFactory* a = dispatcher.InitializeCreationFactories({{first, source, QString()}});
    PDFCreationFactory* b = dispatcher.InitializeCreationFactories({{second, source, QString()}});
    // With two jobs under one source, the lookup gives the one made first.
    EXPECT_EQ(dispatcher.GetPDFCreationFactory(source), a);
    // The source is named once, and that starts both of its jobs.
    dispatcher.Start({source});
    // Waits for two signals and not for the source to leave the table, so that a missing second
    // document is reported as such.
    ASSERT_TRUE(QTest::qWaitFor([&] { return created.size() >= 2; }, 300000)) << "both jobs' documents created";
    ASSERT_EQ(created.size(), 2);
    QStringList outputs{created[0][0].toString(), created[1][0].toString()};
    // Either job may end first, so both lists are sorted before they are compared.
    outputs.sort();
    QStringList expected{first, second};
    expected.sort();
    EXPECT_EQ(outputs, expected);
    EXPECT_FALSE(dispatcher.FactoryExists(source));
    (void)b;
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(PDFCreationJobs, ADispatcherThatGoesCancelsAndWaitsForItsJobs)
{
    // A large, noisy image keeps the jobs busy long enough for the dispatcher to go while they
    // work.
    const QString source = Image(QStringLiteral("big.png"),
                                 {QStringLiteral("-size"), QStringLiteral("2000x2000"), QStringLiteral("plasma:")});
    if (source.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    QStringList destinations;
    {
        PDFCreationDispatcher dispatcher;
        for (int i = 0; i < 3; ++i) {
            destinations << Destination();
            dispatcher.InitializeCreationFactories({{destinations.last(), source, QString()}});
        }
        dispatcher.Start({source});
        // Lets events run for a moment so the jobs get under way; the closing brace then destroys
        // the dispatcher in the middle of them.
        QTest::qWait(20);
    }
    // Nothing runs on: no thread writes a file after the dispatcher went.
    QStringList left;
    // A job may have finished within those 20 ms, so a file is no fault in itself. What counts is
    // that the set of files is the same 200 ms later: a thread still at work could add one in
    // between.
    for (const QString& d : destinations)
        if (QFile::exists(d))
            left << d;
    QTest::qWait(200);
    for (const QString& d : destinations)
        EXPECT_EQ(QFile::exists(d), left.contains(d));
    for (const QString& d : left)
        QFile::remove(d);
}

// Answers the file dialog with `files` (none: cancel).
void ChooseFiles(QWidget* modal, const QStringList& files)
{
    // Needs Qt's own file dialog, as the name field and buttons are looked up by the object names
    // Qt gives them. A failed assertion leaves this helper but not the test that called it.
    auto* panel = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(panel, nullptr);
    if (files.isEmpty()) {
        panel->reject();
        return;
    }
    // Qt reads several names from one line when each is in quotes, for example "/tmp/a.png"
    // "/tmp/b.jpg", and the quotes also protect spaces within a path.
    QStringList quoted;
    for (const QString& f : files)
        quoted << QLatin1Char('"') + f + QLatin1Char('"');
    panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(quoted.join(' '));
    auto* box = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The button is found by its role, so its label and the language do not matter.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->click();
}

TEST_F(PDFCreationJobs, CreatePdfMakesOneJobAndDialogPerChosenFile)
{
    const QString a =
        Image(QStringLiteral("a.png"), {QStringLiteral("-size"), QStringLiteral("30x20"), QStringLiteral("xc:red")});
    const QString b =
        Image(QStringLiteral("b.jpg"), {QStringLiteral("-size"), QStringLiteral("30x20"), QStringLiteral("xc:green")});
    if (a.isEmpty() || b.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    KitTest::ScopedScale scale(1.0);
    QWidget window;
    SolicitedPDFCreationProgressPanel panel;
    // Declared after its parent window and so destroyed before it. In the other order the window
    // would try to delete an object that lives on the stack.
    CreationProgressBubble bubble(2, 24, 50, &window);
    bubble.hide();
    window.show();
    Action* button = ActionManager::GetInstance()->GetAction(109);
    ASSERT_NE(button, nullptr);
    // The action belongs to the whole process and may have been left enabled. Switched off first,
    // it can be seen to come on while jobs run and go off after them.
    button->SetEnabled(false);
    // Both rounds share the panel, the bubble and the button, so the second also shows that the
    // first left them as it found them.
    for (bool balloons : {true, false}) {
        SCOPED_TRACE(balloons ? "balloons on" : "balloons off");
        PDFCreationController controller(&panel);
        controller.SetCreationBubble(&bubble, balloons);
        QSignalSpy created(&controller, &PDFCreationController::NewPDFDocumentCreated);
        {
            // A cancelled choice changes nothing.
            DialogTest::ModalAnswer answer([](QWidget* m) { ChooseFiles(m, {}); });
            controller.CreatePDF();
        }
        // A cancelled file dialog must leave no progress dialog behind and the button off.
        EXPECT_EQ(panel.CurrentNumberOfDialogs(), 0);
        EXPECT_FALSE(button->isEnabled());
        bool bubbleSeen = false, buttonSeen = false;
        int mostDialogs = 0;
        QStringList headings;
        {
            // The answer lives for this block, so it does not touch a modal window that opens
            // later.
            DialogTest::ModalAnswer answer([&](QWidget* m) { ChooseFiles(m, {a, b}); });
            controller.CreatePDF();
        }
        // The headings are read before the wait lets events run, because the dialogs close as
        // their jobs end.
        for (const PDFCreationProgressDialog* d : panel.GetDialogs())
            headings << d->GetHeadingLabel()->text();
        QElapsedTimer waited;
        waited.start();
        // Polled every 5 ms because the visible bubble and the enabled button are passing states,
        // which may be over when the last document arrives. Once seen, each flag stays set.
        while (created.size() < 2 && waited.elapsed() < 300000) {
            bubbleSeen = bubbleSeen || bubble.isVisible();
            buttonSeen = buttonSeen || button->isEnabled();
            mostDialogs = std::max(mostDialogs, panel.CurrentNumberOfDialogs());
            QTest::qWait(5);
        }
        ASSERT_EQ(created.size(), 2);
        EXPECT_EQ(headings, (QStringList{QDir::toNativeSeparators(a), QDir::toNativeSeparators(b)}));
        // The bubble follows the switch given to SetCreationBubble, while the button comes on in
        // both rounds.
        EXPECT_EQ(bubbleSeen, balloons);
        EXPECT_TRUE(buttonSeen);
        QStringList sources;
        // The documents exist at the announced paths and are deleted here, as they lie outside the
        // fixture's folder. The sources are sorted because the jobs may end in either order.
        for (const QList<QVariant>& c : created) {
            sources << c[1].toString();
            EXPECT_TRUE(QFile::exists(c[0].toString()));
            QFile::remove(c[0].toString());
        }
        sources.sort();
        EXPECT_EQ(sources, (QStringList{QDir::toNativeSeparators(a), QDir::toNativeSeparators(b)}));
        // The dialogs' close requests arrive queued.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.CurrentNumberOfDialogs() == 0; }, 300000))
            << "the dialogs closed";
        // Another 50 ms of events, so a late signal that reopened a dialog or showed the bubble
        // again would be noticed.
        QTest::qWait(50);
        EXPECT_EQ(panel.CurrentNumberOfDialogs(), 0);
        EXPECT_FALSE(bubble.isVisible());
        EXPECT_FALSE(button->isEnabled());
        // The footer button toggles the panel.
        controller.ShowProgressDialogPanel();
        EXPECT_TRUE(panel.isVisible());
        controller.ShowProgressDialogPanel();
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST_F(PDFCreationJobs, ACancelInTheDialogOpensNothing)
{
    const QString big = Image(QStringLiteral("slow.png"),
                              {QStringLiteral("-size"), QStringLiteral("2000x2000"), QStringLiteral("plasma:")});
    if (big.isEmpty())
        GTEST_SKIP() << "ImageMagick missing";
    KitTest::ScopedScale scale(1.0);
    SolicitedPDFCreationProgressPanel panel;
    PDFCreationController controller(&panel);
    QSignalSpy created(&controller, &PDFCreationController::NewPDFDocumentCreated);
    {
        DialogTest::ModalAnswer answer([&](QWidget* m) { ChooseFiles(m, {big}); });
        controller.CreatePDF();
    }
    // Fatal, since the first dialog of the list is used below.
    ASSERT_EQ(panel.CurrentNumberOfDialogs(), 1);
    bool shown = false;
    // Set up after the file dialog was answered, so any modal window it meets comes from the
    // cancel itself and counts as a fault.
    DialogTest::ModalAnswer noBox([&shown](QWidget* m) {
        shown = true;
        m->close();
    });
    panel.GetDialogs()[0]->GetCancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.CurrentNumberOfDialogs() == 0; }, 300000))
        << "the cancelled job's dialog closed";
    EXPECT_EQ(panel.CurrentNumberOfDialogs(), 0);
    // Gives a late document signal or message box time to arrive before the two checks.
    QTest::qWait(50);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(shown);
}

TEST(SolicitedPDFCreationProgressPanel, SlotsFollowTheListAndTheLastRemovalHides)
{
    KitTest::ScopedScale scale(1.0);
    SolicitedPDFCreationProgressPanel panel;
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("PDF creation processes in progress"));
    PDFCreationProgressDialog* first = panel.AddProgressDialog(QStringLiteral("/a/one.png"), QStringLiteral("x"));
    EXPECT_EQ(first->parent(), &panel);
    EXPECT_EQ(first->GetHeadingLabel()->text(), QStringLiteral("/a/one.png"));
    // The second argument, here "x", leads to no second line in the dialog.
    EXPECT_EQ(first->GetSecondLineLabel(), nullptr);
    EXPECT_EQ(first->geometry().top(), 0);
    // At scale 1.0 a dialog is 88 high and its slot 89. The third one therefore starts at 2 x 89 =
    // 178, and three slots make the panel 267 high.
    EXPECT_EQ(panel.size(), QSize(first->width(), 89));
    EXPECT_FALSE(panel.isVisible()); // adding does not show the panel
    PDFCreationProgressDialog* second = panel.AddProgressDialog(QStringLiteral("/a/two.png"), QString());
    PDFCreationProgressDialog* third = panel.AddProgressDialog(QStringLiteral("/a/three.png"), QString());
    EXPECT_EQ(third->geometry().top(), 178);
    EXPECT_EQ(third->height(), 88);
    EXPECT_EQ(panel.height(), 267);
    panel.Show();
    QSignalSpy closed(&panel, &SolicitedPDFCreationProgressPanel::OneDialogIsClosedSignal);

    // The close request arrives queued.
    second->ConversionEnd();
    // Still 3, as the list changes only when events run. The wait then takes the middle dialog
    // out, the third moves up from 178 to 89 and the panel shrinks to 178.
    EXPECT_EQ(panel.CurrentNumberOfDialogs(), 3);
    QTest::qWait(20);
    EXPECT_EQ(panel.CurrentNumberOfDialogs(), 2);
    EXPECT_EQ(third->geometry().top(), 89);
    EXPECT_EQ(panel.height(), 178);
    EXPECT_EQ(closed.size(), 1);
    // A dialog that is not listed changes nothing.
    PDFCreationProgressDialog stranger(QStringLiteral("s"), QString());
    // Neither the list nor the count of close signals may react to a dialog the panel did not add.
    panel.OneDialogIsClosed(&stranger);
    EXPECT_EQ(panel.CurrentNumberOfDialogs(), 2);
    EXPECT_EQ(closed.size(), 1);

    // Two requests are queued before events run, and each must be handled on its own: the signal
    // count goes from 1 to 3.
    first->ConversionEnd();
    third->ConversionEnd();
    QTest::qWait(20);
    EXPECT_EQ(panel.CurrentNumberOfDialogs(), 0);
    EXPECT_FALSE(panel.isVisible()); // hidden although the user had opened it
    EXPECT_EQ(closed.size(), 3);
}

TEST(CreationProgressBubble, PointerTipAndMask)
{
    KitTest::ScopedScale scale(1.0);
    QWidget window;
    window.resize(800, 600);
    CreationProgressBubble bubble(2, 24, 50, &window);
    window.show();
    bubble.show();
    // Lets the show and layout events through, so the picture and the sizes read next are the
    // final ones.
    QApplication::processEvents();
    const QImage image = DialogTest::GrabAndKeep(&bubble, QStringLiteral("CreationProgressBubble"));
    const int w = bubble.width(), h = bubble.height();
    // The points below subtract the pointer's 50 from the height, and a lower bubble would put
    // them outside the body.
    ASSERT_GT(h, 50);
    // The tip at (30, H), the body above the pointer's base, nothing beside
    // the pointer.
    EXPECT_TRUE(bubble.mask().contains(QPoint(30, h - 2)));
    EXPECT_TRUE(bubble.mask().contains(QPoint(w / 2, (h - 50) / 2)));
    EXPECT_FALSE(bubble.mask().contains(QPoint(w - 5, h - 10)));
    EXPECT_FALSE(bubble.mask().contains(QPoint(5, h - 10)));
    // The body's grey (76, 76, 76 at alpha 230) over the grab's background.
    const QColor body(image.pixel(w / 2, 3));
    // The grey is mixed with what lies behind, so equal channels are checked and not the exact 76.
    // Even over white the result is 76 x 230/255 + 255 x 25/255, about 94, which stays below the
    // 100 allowed.
    EXPECT_EQ(body.red(), body.green());
    EXPECT_EQ(body.red(), body.blue());
    EXPECT_LT(body.red(), 100);
    // No child widget may reach into the corner beside the pointer, which the mask cuts away.
    EXPECT_EQ(bubble.childAt(w - 5, h - 10), nullptr);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
