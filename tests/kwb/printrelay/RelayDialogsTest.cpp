// The print relay's windows and its controller, in process and offscreen:
// the progress windows' column, the existing-file and save dialogs answered
// by timers, and the controller's policies on real files (an existing PDF
// replaced only by a complete new one, numbered, or left alone), its recent
// results in the tray menu and its quit questions.

#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"
#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "KWB/Widgets/TabWidget.h"
#include "KWB/printrelay/MainController.h"
#include "KWB/printrelay/MainDialog.h"
#include "KWB/printrelay/PrintingJobs.h"
#include "KWB/printrelay/UnsolicitedPDFCreationProgressManager.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "pdfcreator/Initialize.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QUrl>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace Corvanta;
using namespace Corvanta::KWB;
using KWBTest::HasProgram;
using KWBTest::RunProgram;
using OptionsDialogTest::ErrorBoxes;
using OptionsDialogTest::ModalOf;
using OptionsDialogTest::ModalWatch;
using OptionsDialogTest::Panels;
using OptionsDialogTest::ShownErrorBoxes;

namespace {

template <typename T> T* Find(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return widget;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The controller ends the program through QCoreApplication::exit, whose
// request stays with the thread (every later event loop, modal dialogs
// included, would end at once) until the application's own loop has run:
// it is run once, briefly, to take the request back.
void TakeBackQuitRequest()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void FlushDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// ---- Progress windows ---------------------------------------------------

class RelayProgressManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scale.reset(new KitTest::ScopedScale(1.0));
        m_owner.reset(new UnsolicitedPDFCreationProgressManager);
    }
    void TearDown() override
    {
        for (PDFCreationProgressDialog* dialog : m_owner->GetDialogs())
            delete dialog;
        m_owner.reset();
        FlushDeletes();
        m_scale.reset();
    }
    // The slots of the listed windows, oldest first (-1: not in a slot).
    std::vector<int> Slots() const
    {
        std::vector<int> result;
        for (PDFCreationProgressDialog* dialog : m_owner->GetDialogs()) {
            int found = -1;
            for (int slot = 0; slot < 5; ++slot)
                if (dialog->geometry().top() == m_owner->SlotTop(slot) &&
                    dialog->geometry().left() == m_owner->GetLeft())
                    found = slot;
            result.push_back(found);
        }
        return result;
    }
    void Close(int position)
    {
        m_owner->GetDialogs().at(position)->ConversionEnd();
        FlushDeletes();
    }

    std::unique_ptr<KitTest::ScopedScale> m_scale;
    std::unique_ptr<UnsolicitedPDFCreationProgressManager> m_owner;
};

TEST_F(RelayProgressManager, StacksUpToFiveWindowsNewestOnTop)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(m_owner->GetLeft(), screen.width() / 2 - 250);
    EXPECT_EQ(m_owner->GetTop(), screen.height() / 2 - 176);
    EXPECT_EQ(m_owner->SlotTop(2), m_owner->GetTop() + 176 + 2);

    PDFCreationProgressDialog* first = m_owner->AddProgressDialog(QStringLiteral("<b>one</b>"), "/tmp/one.pdf");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(Slots(), (std::vector<int>{2}));
    m_owner->AddProgressDialog("two", "/tmp/two.pdf");
    EXPECT_EQ(Slots(), (std::vector<int>{2, 1}));
    m_owner->AddProgressDialog("three", "/tmp/three.pdf");
    EXPECT_EQ(Slots(), (std::vector<int>{3, 2, 1}));
    DialogTest::GrabAndKeep(first, QStringLiteral("PrintRelay-progress"));

    // Three listed: the newest closes, the two others take the places for two.
    Close(2);
    EXPECT_EQ(Slots(), (std::vector<int>{2, 1}));
    m_owner->AddProgressDialog("three", "/tmp/three.pdf");
    // The oldest closes: the others keep their places.
    Close(0);
    EXPECT_EQ(Slots(), (std::vector<int>{2, 1}));
    m_owner->AddProgressDialog("4", "/tmp/4.pdf");
    m_owner->AddProgressDialog("5", "/tmp/5.pdf");
    m_owner->AddProgressDialog("6", "/tmp/6.pdf");
    EXPECT_EQ(Slots(), (std::vector<int>{4, 3, 2, 1, 0}));

    // A sixth goes to the screen's corner; its closing moves nobody.
    PDFCreationProgressDialog* sixth = m_owner->AddProgressDialog("7", "/tmp/7.pdf");
    EXPECT_EQ(sixth->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Slots(), (std::vector<int>{4, 3, 2, 1, 0, -1}));
    Close(5);
    EXPECT_EQ(Slots(), (std::vector<int>{4, 3, 2, 1, 0}));
    // Five listed, the newest closes: the other four move down.
    Close(4);
    EXPECT_EQ(Slots(), (std::vector<int>{3, 2, 1, 0}));

    // A close request of a window no longer listed changes nothing.
    PDFCreationProgressDialog stray(QStringLiteral("stray"), QString());
    m_owner->OneDialogIsClosed(&stray);
    EXPECT_EQ(m_owner->GetDialogs().size(), 4);
}

// ---- The existing-file and save dialogs ---------------------------------

class RelayDialogs : public ::testing::Test {
protected:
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
        m_scale.reset(new KitTest::ScopedScale(1.0));
        m_options.LoadStandard();
        m_creationOptions.LoadStandard();
    }
    void TearDown() override { m_scale.reset(); }

    static QTemporaryDir* s_gs;
    QTemporaryDir m_dir;
    std::unique_ptr<KitTest::ScopedScale> m_scale;
    PCROptions m_options;
    PDFCreationOptions m_creationOptions;
};

QTemporaryDir* RelayDialogs::s_gs = nullptr;

TEST_F(RelayDialogs, ExistingPDFDialogChoices)
{
    struct Case {
        const char* name;
        std::function<void(ExistingPDFDialog*)> answer;
        int result;
    };
    const Case cases[] = {
        {"untouched OK", [](ExistingPDFDialog* d) { Find<QAbstractButton>(d, "okButton")->click(); }, 2},
        {"replace",
         [](ExistingPDFDialog* d) {
             Find<QRadioButton>(d, "replaceRadioButton")->setChecked(true);
             Find<QAbstractButton>(d, "okButton")->click();
         },
         1},
        {"cancel", [](ExistingPDFDialog* d) { Find<QAbstractButton>(d, "cancelButton")->click(); }, 0},
        {"closed", [](ExistingPDFDialog* d) { d->close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExistingPDFDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Existing PDF File"));
        EXPECT_TRUE(dialog.GetHelpPage().isEmpty());
        ModalOf<ExistingPDFDialog> answer([&](ExistingPDFDialog* shown) {
            DialogTest::GrabAndKeep(shown, QStringLiteral("PrintRelay-existing"));
            c.answer(shown);
        });
        EXPECT_EQ(dialog.Exec(), c.result);
    }
}

TEST_F(RelayDialogs, SaveDialogPathsAndTheJobsOwnSettings)
{
    // A folder that does not exist yet is created on OK, parents included.
    const QString wanted = m_dir.filePath(QStringLiteral("new/deeper/<i>Report</i>.pdf"));
    {
        MainDialog dialog(QStringLiteral("/tmp/proposed.pdf"), m_options, m_creationOptions);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        ModalOf<MainDialog> answer([&](MainDialog* shown) {
            EXPECT_EQ(Find<QLineEdit>(shown, "pathEdit")->text(), QStringLiteral("/tmp/proposed.pdf"));
            DialogTest::GrabAndKeep(shown, QStringLiteral("PrintRelay-save"));
            Find<QLineEdit>(shown, "pathEdit")->setText(wanted);
            Find<QComboBox>(shown, "openResultComboBox")->setCurrentIndex(1);
            Find<QAbstractButton>(shown, "okButton")->click();
        });
        ASSERT_TRUE(dialog.Exec());
        EXPECT_EQ(dialog.GetFileName(), wanted);
        EXPECT_TRUE(QFileInfo(m_dir.filePath("new/deeper")).isDir());
        EXPECT_EQ(m_creationOptions.GetOpenResultAction(), PDFCreationOptions::OpenInDefaultReader);
        EXPECT_EQ(PDFCreationOptions::GetInstance().GetOpenResultAction() == PDFCreationOptions::OpenInDefaultReader,
                  false);
    }
    // A folder that cannot be made (a file stands in the way): the error,
    // and the dialog waits; then Cancel.
    ASSERT_TRUE(WriteFile(m_dir.filePath("afile"), "x"));
    {
        ErrorBoxes errors;
        MainDialog dialog(QString(), m_options, m_creationOptions);
        bool openAfter = false;
        ModalOf<MainDialog> answer([&](MainDialog* shown) {
            Find<QLineEdit>(shown, "pathEdit")->setText(m_dir.filePath("afile/sub/x.pdf"));
            Find<QAbstractButton>(shown, "okButton")->click();
            openAfter = shown->isVisible();
            Find<QAbstractButton>(shown, "cancelButton")->click();
        });
        EXPECT_FALSE(dialog.Exec());
        EXPECT_TRUE(openAfter);
        ASSERT_EQ(errors.Count(), 1);
        const QString said = errors.Texts().at(0).trimmed();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Cannot create \"") + m_dir.filePath("afile/sub/x.pdf") +
                                    QStringLiteral("\"\n\n")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("\"") + m_dir.filePath("afile/sub") + QStringLiteral("\"")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Not a directory"))) << said.toStdString();
    }
    // A folder that is there but takes no file (read-only, a full disk): the
    // dialog refuses it with the folder and the reason, and waits.
    {
        const QString locked = m_dir.filePath("locked");
        ASSERT_TRUE(QDir().mkpath(locked));
        const bool mounted =
            ::mount("tmpfs", QFile::encodeName(locked).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        const QString full = m_dir.filePath("full");
        ASSERT_TRUE(QDir().mkpath(full));
        bool fullMounted = ::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") == 0;
        if (fullMounted) {
            QFile filler(full + "/filler");
            fullMounted = filler.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'f');
            while (fullMounted && filler.write(block) == block.size() && filler.flush()) {
            }
        }
        struct Unmount {
            QString a, b;
            ~Unmount()
            {
                ::umount2(QFile::encodeName(a).constData(), MNT_DETACH);
                ::umount2(QFile::encodeName(b).constData(), MNT_DETACH);
            }
        } unmount{locked, full};
        if (!mounted || !fullMounted)
            GTEST_SKIP() << "no right to mount a small file system";
        struct Case {
            QString folder;
            const char* reason;
        };
        for (const Case& c : {Case{locked, "Read-only file system"}, Case{full, "No space left on device"}}) {
            SCOPED_TRACE(c.reason);
            ErrorBoxes errors;
            MainDialog dialog(QString(), m_options, m_creationOptions);
            bool openAfter = false;
            ModalOf<MainDialog> answer([&](MainDialog* shown) {
                Find<QLineEdit>(shown, "pathEdit")->setText(c.folder + "/x.pdf");
                Find<QAbstractButton>(shown, "okButton")->click();
                openAfter = shown->isVisible();
                Find<QAbstractButton>(shown, "cancelButton")->click();
            });
            EXPECT_FALSE(dialog.Exec());
            EXPECT_TRUE(openAfter);
            ASSERT_EQ(errors.Count(), 1);
            const QString said = errors.Texts().at(0);
            EXPECT_TRUE(said.contains(QStringLiteral("\"") + c.folder + QStringLiteral("\""))) << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromLatin1(c.reason))) << said.toStdString();
            EXPECT_TRUE(QDir(c.folder).entryList(QDir::Files | QDir::Hidden).filter("probe").isEmpty());
        }
    }
    // An empty path passes (the controller reports it).
    {
        MainDialog dialog(QString(), m_options, m_creationOptions);
        ModalOf<MainDialog> answer([](MainDialog* shown) { Find<QAbstractButton>(shown, "okButton")->click(); });
        EXPECT_TRUE(dialog.Exec());
        EXPECT_TRUE(dialog.GetFileName().isEmpty());
    }
    // "Browse..." takes the panel's choice; "Options..." edits the job's
    // copies, and the box follows their open action.
    {
        const QString browsed = m_dir.filePath(QStringLiteral("browsed.pdf"));
        Panels panels({[&](QFileDialog* panel) { Panels::TypeAndAccept(panel, browsed); }});
        MainDialog dialog(m_dir.filePath("start.pdf"), m_options, m_creationOptions);
        ModalOf<MainDialog> answer([&](MainDialog* shown) {
            Find<QAbstractButton>(shown, "browseButton")->click();
            EXPECT_EQ(Find<QLineEdit>(shown, "pathEdit")->text(), browsed);
            EXPECT_FALSE(shown->isMinimized());
            ModalOf<PDFCreationOptionsDialog> options([](PDFCreationOptionsDialog* o) {
                EXPECT_EQ(o->findChild<QAbstractButton*>(QStringLiteral("setAsDefaultButton")), nullptr);
                o->findChild<QLineEdit*>(QStringLiteral("titleEdit"))->setText(QStringLiteral("Job title"));
                o->findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
            });
            m_creationOptions.SetOpenResultAction(PDFCreationOptions::OpenContainingFolder);
            Find<QAbstractButton>(shown, "optionsButton")->click();
            EXPECT_EQ(Find<QComboBox>(shown, "openResultComboBox")->currentIndex(), 2);
            Find<QAbstractButton>(shown, "okButton")->click();
        });
        EXPECT_TRUE(dialog.Exec());
        EXPECT_EQ(panels.Count(), 1);
        EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("Job title"));
        EXPECT_TRUE(PCROptions::GetInstance().GetDocument().GetTitle() != QStringLiteral("Job title"));
    }
}

// ---- The controller -------------------------------------------------------

// Puts the settings singletons and the user data folder back however the
// test ends.
class SettingsBack {
public:
    explicit SettingsBack(const QString& userDir)
        : m_pcr(PCROptions::GetInstance()), m_creation(PDFCreationOptions::GetInstance()),
          m_had(qEnvironmentVariableIsSet("CORVANTA_USER_DATA_DIR")), m_old(qgetenv("CORVANTA_USER_DATA_DIR"))
    {
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(userDir));
    }
    ~SettingsBack()
    {
        PCROptions::GetInstance() = m_pcr;
        PDFCreationOptions::GetInstance() = m_creation;
        if (m_had)
            qputenv("CORVANTA_USER_DATA_DIR", m_old);
        else
            qunsetenv("CORVANTA_USER_DATA_DIR");
    }

private:
    PCROptions m_pcr;
    PDFCreationOptions m_creation;
    bool m_had;
    QByteArray m_old;
};

// Records the URLs the controller asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

class RelayController : public RelayDialogs {
protected:
    void SetUp() override
    {
        RelayDialogs::SetUp();
        if (!HasProgram("gs") || !HasProgram("pdftotext") || !HasProgram("qpdf"))
            GTEST_SKIP() << "needs gs, pdftotext and qpdf";
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("user")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("out")));
        m_back.reset(new SettingsBack(m_dir.filePath("user")));
        PCROptions::GetInstance().Reset();
        PDFCreationOptions& options = PDFCreationOptions::GetInstance();
        options.LoadStandard();
        options.SetLastFilePath(QString());
        options.SetPromptDestination(false);
        options.SetOpenResultAction(PDFCreationOptions::DoNothing);
        options.SetDefaultFileName(PDFCreationOptions::DefaultLocationAndName);
        options.SetOutputDirPath(m_dir.filePath("out"));
        m_controller.reset(new MainController);
    }
    void TearDown() override
    {
        m_controller.reset();
        FlushDeletes();
        TakeBackQuitRequest();
        m_back.reset();
        RelayDialogs::TearDown();
    }

    PrintingJob MakeJob(const QString& title, const QByteArray& text)
    {
        static int serial = 0;
        const QByteArray content = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (" +
                                   text + ") show showpage\n";
        PrintingJob job;
        job.docName = title;
        // A claimed spool file, which the conversion reads in place.
        job.psFilePath = m_dir.filePath(QStringLiteral("%1.ps.taken.1").arg(++serial));
        job.copyPath = job.psFilePath;
        EXPECT_TRUE(WriteFile(job.psFilePath, content));
        struct stat st {};
        ::lstat(QFile::encodeName(job.psFilePath).constData(), &st);
        job.device = st.st_dev;
        job.inode = st.st_ino;
        return job;
    }
    // Runs the procedure for one job and waits until every conversion has
    // been handled.
    void Settle(const PrintingJob& job)
    {
        m_controller->CreatePDFProcedure(job);
        EXPECT_TRUE(WaitUntil([this] { return m_controller->RunningConversions() == 0; }));
        // The finished job's progress window goes once its thread object has.
        EXPECT_TRUE(WaitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return m_controller->GetProgressManager()->GetDialogs().isEmpty();
        }));
    }
    QString Out(const char* name) const { return m_dir.filePath(QStringLiteral("out/") + QString::fromUtf8(name)); }
    QByteArray Text(const QString& pdf)
    {
        QByteArray text;
        EXPECT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
        return text;
    }

    std::unique_ptr<SettingsBack> m_back;
    std::unique_ptr<MainController> m_controller;
};

TEST_F(RelayController, ExistingPDFPoliciesOnARealFile)
{
    ErrorBoxes errors;
    const QString pdf = Out("Report.pdf");
    Settle(MakeJob("Report.ps", "First edition"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QByteArray first = ReadAll(pdf);
    EXPECT_EQ(m_controller->GetProgressManager()->GetDialogs().size(), 0);

    PDFCreationOptions::GetInstance().SetReplaceExistingAction(PDFCreationOptions::AskForAction);
    // Cancelled: nothing converted, the job the user declined gone, the PDF
    // as it was.
    {
        const PrintingJob job = MakeJob("Report", "Never");
        ModalOf<ExistingPDFDialog> answer(
            [](ExistingPDFDialog* d) { Find<QAbstractButton>(d, "cancelButton")->click(); });
        Settle(job);
        EXPECT_TRUE(answer.Answered());
        EXPECT_FALSE(QFile::exists(job.psFilePath));
    }
    EXPECT_EQ(ReadAll(pdf), first);
    // OK untouched: a numbered name.
    {
        ModalOf<ExistingPDFDialog> answer([](ExistingPDFDialog* d) { Find<QAbstractButton>(d, "okButton")->click(); });
        Settle(MakeJob("Report", "Numbered"));
    }
    EXPECT_TRUE(Text(Out("Report (0).pdf")).contains("Numbered"));
    EXPECT_EQ(ReadAll(pdf), first);
    // "Replace" with a job Ghostscript cannot read: the error is shown and
    // the PDF stays byte-identical.
    {
        PrintingJob bad = MakeJob("Report", "x");
        WriteFile(bad.copyPath, "%!PS-Adobe-3.0\n/undefinedthing 12 garbage (\n");
        ModalOf<ExistingPDFDialog> answer([](ExistingPDFDialog* d) {
            Find<QRadioButton>(d, "replaceRadioButton")->setChecked(true);
            Find<QAbstractButton>(d, "okButton")->click();
        });
        Settle(bad);
        EXPECT_TRUE(WaitUntil([&] { return errors.Count() == 1; }));
    }
    EXPECT_EQ(ReadAll(pdf), first);
    // "Replace" with a good job: replaced by the complete new PDF.
    {
        ModalOf<ExistingPDFDialog> answer([](ExistingPDFDialog* d) {
            Find<QRadioButton>(d, "replaceRadioButton")->setChecked(true);
            Find<QAbstractButton>(d, "okButton")->click();
        });
        Settle(MakeJob("Report", "Second edition"));
    }
    EXPECT_TRUE(Text(pdf).contains("Second edition"));
    QByteArray check;
    EXPECT_TRUE(RunProgram("qpdf", {"--check", pdf}, &check)) << check.constData();
    EXPECT_EQ(errors.Count(), 1);
    // The last PDF is stored, as the only change to the default settings.
    PDFCreationOptions stored;
    stored.Load(m_dir.filePath("user/Options.PDFCreation.xml"));
    EXPECT_EQ(stored.GetLastFilePath(), pdf);
}

// Jobs of one title converted at the same time never aim at one file: the
// PDF a running conversion is writing counts as existing.
TEST_F(RelayController, JobsOfOneTitleAtOnceGetNumberedNames)
{
    ErrorBoxes errors;
    PDFCreationOptions::GetInstance().SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
    for (const char* text : {"One", "Two", "Three"})
        m_controller->CreatePDFProcedure(MakeJob("Same", text));
    EXPECT_EQ(m_controller->RunningConversions(), 3);
    EXPECT_TRUE(WaitUntil([this] { return m_controller->RunningConversions() == 0; }));
    EXPECT_EQ(errors.Count(), 0) << errors.Texts().join('|').toStdString();
    EXPECT_TRUE(Text(Out("Same.pdf")).contains("One"));
    EXPECT_TRUE(Text(Out("Same (0).pdf")).contains("Two"));
    EXPECT_TRUE(Text(Out("Same (1).pdf")).contains("Three"));
    // Jobs that finish together store the newest result, the one the
    // relay itself goes on from.
    const QString newest = PDFCreationOptions::GetInstance().GetLastFilePath();
    EXPECT_TRUE(newest.startsWith(Out("Same"))) << newest.toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        PDFCreationOptions stored;
        stored.Load(m_dir.filePath("user/Options.PDFCreation.xml"));
        return stored.GetLastFilePath() == newest;
    }));
}

TEST_F(RelayController, SaveDialogDecidesTheJobsPathAndOpenAction)
{
    UrlRecorder recorder;
    PDFCreationOptions::GetInstance().SetPromptDestination(true);
    // Cancelled: nothing converted, nothing shown.
    {
        ErrorBoxes errors;
        const PrintingJob job = MakeJob("Asked", "Never");
        ModalOf<MainDialog> answer([&](MainDialog* d) {
            EXPECT_EQ(Find<QLineEdit>(d, "pathEdit")->text(), Out("Asked.pdf"));
            Find<QAbstractButton>(d, "cancelButton")->click();
        });
        Settle(job);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(errors.Count(), 0);
        EXPECT_FALSE(QFile::exists(job.psFilePath));
        EXPECT_FALSE(QFile::exists(Out("Asked.pdf")));
    }
    // A path in a new folder and "Open Containing Folder" for this job only.
    const QString chosen = m_dir.filePath(QStringLiteral("chosen/Mine.pdf"));
    ModalOf<MainDialog> answer([&](MainDialog* d) {
        Find<QLineEdit>(d, "pathEdit")->setText(chosen);
        Find<QComboBox>(d, "openResultComboBox")->setCurrentIndex(2);
        Find<QAbstractButton>(d, "okButton")->click();
    });
    Settle(MakeJob("Asked", "Chosen place"));
    EXPECT_TRUE(Text(chosen).contains("Chosen place"));
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("chosen"))});
    EXPECT_EQ(PDFCreationOptions::GetInstance().GetOpenResultAction(), PDFCreationOptions::DoNothing);
    EXPECT_EQ(PDFCreationOptions::GetInstance().GetLastFilePath(), chosen);
}

// The tray menu: "Options...", a separator, "Exit"; one submenu per PDF of
// this run, at most five, oldest first; gone ones dropped on activation.
TEST_F(RelayController, RecentResultsInTheTrayMenu)
{
    UrlRecorder recorder;
    auto entries = [this] {
        QStringList texts;
        for (QAction* action : m_controller->GetSystemTrayIconMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    EXPECT_EQ(entries(), (QStringList{"Options...", "|", "Exit"}));
    auto done = [this](const QString& path) {
        QMetaObject::invokeMethod(m_controller.get(), "ConversionFromPSToPDFDone", Q_ARG(QString, path),
                                  Q_ARG(QString, QString()), Q_ARG(int, int(PDFCreationOptions::DoNothing)));
    };
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths << Out(QStringLiteral("R&D %1.pdf").arg(i).toUtf8().constData());
        ASSERT_TRUE(WriteFile(paths.last(), "%PDF-1.4\n"));
        done(paths.last());
    }
    EXPECT_EQ(entries(),
              (QStringList{"Options...", "|", "R&&D 2.pdf", "R&&D 3.pdf", "R&&D 4.pdf", "R&&D 5.pdf", "R&&D 6.pdf",
                           "|", "Exit"}));
    // The same path again: listed once, as the newest.
    done(paths[2]);
    EXPECT_EQ(m_controller->GetRecentPaths(), (QStringList{paths[1], paths[3], paths[4], paths[5], paths[2]}));
    // The submenu of an entry opens that entry's file.
    QMenu* second = m_controller->GetSystemTrayIconMenu()->actions().at(3)->menu();
    ASSERT_NE(second, nullptr);
    second->actions().at(2)->trigger();
    second->actions().at(1)->trigger();
    EXPECT_EQ(recorder.urls,
              (QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("out")), QUrl::fromLocalFile(paths[3])}));
    // Deleted files are gone after the next activation of any kind.
    for (const QString& path : paths)
        QFile::remove(path);
    ASSERT_TRUE(WriteFile(paths[4], "%PDF-1.4\n"));
    emit m_controller->GetSystemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(entries(), (QStringList{"Options...", "|", "R&&D 5.pdf", "|", "Exit"}));
    EXPECT_EQ(m_controller->GetRecentCount(), 1);
    QFile::remove(paths[4]);
    emit m_controller->GetSystemTrayIcon()->messageClicked();
    EXPECT_EQ(entries(), (QStringList{"Options...", "|", "Exit"}));

    // "Options..." shows the relay's settings window, modeless and on top.
    m_controller->GetSystemTrayIconMenu()->actions().at(0)->trigger();
    PDFCreationOptionsDialog* options = m_controller->GetOptionsDialog();
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(options->isModal());
    EXPECT_EQ(options->GetTabWidget()->count(), 6);
    options->hide();
    DialogTest::GrabAndKeep(m_controller->GetSystemTrayIconMenu(), QStringLiteral("PrintRelay-traymenu"));
}

TEST_F(RelayController, QuitAsksFirst)
{
    int questions = 0;
    {
        ModalOf<QuestionMessageDialog> answer([&](QuestionMessageDialog* box) {
            ++questions;
            EXPECT_TRUE(box->GetMessageLabel()->text().startsWith("Are you sure you want to terminate Print Relay?"));
            box->GetNoButton()->click();
        });
        m_controller->Quit();
    }
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(m_controller->IsQuitting());
    {
        ModalOf<QuestionMessageDialog> answer([&](QuestionMessageDialog* box) { box->GetYesButton()->click(); });
        m_controller->Quit();
    }
    EXPECT_TRUE(m_controller->IsQuitting());
    // Quitting: a new spool file is no longer taken in, and stays claimed for
    // the next start.
    const PrintingJob job = MakeJob("Late", "Late");
    const int queued = PrintingJobSecurityRequest::NumberOfUnprocessedPrintingJobs();
    m_controller->EnqueuePrintingRequest(job);
    EXPECT_EQ(PrintingJobSecurityRequest::NumberOfUnprocessedPrintingJobs(), queued);
    EXPECT_TRUE(QFile::exists(job.psFilePath));
}

// A file of the spool folder that the relay cannot take (no title line, a
// mode other than 0600, a link, a pipe) is removed and reported in an error
// box naming the job and the reason, one box per file; a proper job after
// them still becomes its PDF.
TEST_F(RelayController, ASpoolFileItCannotTakeIsRemovedAndShownInABox)
{
    const QString spool = m_dir.filePath("spool");
    ASSERT_TRUE(QDir().mkpath(spool));
    ASSERT_EQ(::chmod(QFile::encodeName(spool).constData(), 0700), 0);
    const QByteArray untitled = "%!PS-Adobe-3.0\n72 700 moveto showpage\n";
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* reason;
    };
    const auto file = [](const QByteArray& content, mode_t mode) {
        return [content, mode](const QString& path) {
            return WriteFile(path, content) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
    };
    const QString target = m_dir.filePath("target.ps");
    ASSERT_TRUE(WriteFile(target, "%!PS-Adobe-3.0\n%%Corv: Linked\n"));
    const Case cases[] = {
        {"11.ps", file(untitled, 0600), "no title line"},
        {"12.ps", file("%!PS-Adobe-3.0\n%%Corv: Open to all\n", 0644), "mode is not 0600"},
        {"13.ps",
         [&](const QString& path) {
             return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
         },
         "a symbolic link"},
        {"14.ps", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "not a regular file"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(c.make(spool + "/" + c.name)) << c.name;

    const ShownErrorBoxes boxes(QStringLiteral("PrintRelay-rejected"));
    const QStringList& shown = boxes.Texts();
    m_controller->CreateMessageListener(QFile::encodeName(spool).toStdString(), 1, 900);
    EXPECT_TRUE(WaitUntil([&] { return shown.size() >= 4; })) << shown.join('|').toStdString();
    // Each file has a box of its own that names it and the reason (a box
    // may open while another still waits, so their order is open).
    for (const Case& c : cases) {
        const QString description = QStringLiteral("The print job \"%1\" could not be converted (%2); it was removed.")
                                        .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.reason));
        int count = 0;
        for (const QString& text : shown)
            count += text.simplified().contains(description);
        EXPECT_EQ(count, 1) << description.toStdString() << "\nshown: " << shown.join("\n").toStdString();
    }
    EXPECT_TRUE(QDir(spool).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // A link's target is no business of the relay's.
    EXPECT_EQ(ReadAll(target), QByteArray("%!PS-Adobe-3.0\n%%Corv: Linked\n"));

    // The next proper job is converted as usual, with no box.
    ASSERT_TRUE(file("%!PS-Adobe-3.0\n%%Corv: Proper\n/Helvetica findfont 24 scalefont setfont 72 700 moveto "
                     "(After the refusals) show showpage\n",
                     0600)(spool + "/15.ps.new"));
    ASSERT_TRUE(QFile::rename(spool + "/15.ps.new", spool + "/15.ps"));
    EXPECT_TRUE(WaitUntil([&] {
        return QFile::exists(Out("Proper.pdf")) && m_controller->RunningConversions() == 0 &&
               QDir(spool).entryList(QDir::Files).isEmpty();
    }));
    EXPECT_TRUE(Text(Out("Proper.pdf")).contains("After the refusals"));
    EXPECT_EQ(shown.size(), 4) << shown.join('|').toStdString();
}

// An entry the relay leaves in place is shown with what was done with it: a
// folder under a backend's name "was left in place because it is a folder",
// not "removed", and the relay's next start does not show it again.
TEST_F(RelayController, AnEntryLeftInPlaceIsShownOnceWithWhatWasDone)
{
    const QString spool = m_dir.filePath("spool");
    ASSERT_TRUE(QDir().mkpath(spool + "/53.ps"));
    ASSERT_EQ(::chmod(QFile::encodeName(spool).constData(), 0700), 0);
    const ShownErrorBoxes boxes(QStringLiteral("PrintRelay-kept"));
    const QStringList& shown = boxes.Texts();
    m_controller->CreateMessageListener(QFile::encodeName(spool).toStdString(), 1, 900);
    EXPECT_TRUE(WaitUntil([&] { return shown.size() >= 1; }));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].simplified().contains(
        "The print job \"53.ps\" could not be converted (a folder); it was left in place because it is a folder."))
        << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("removed")) << shown[0].toStdString();
    // The next start.
    m_controller.reset(new MainController);
    m_controller->CreateMessageListener(QFile::encodeName(spool).toStdString(), 1, 900);
    WaitUntil([] { return false; }, 2500);
    EXPECT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(QFileInfo(spool + "/53.ps").isDir());
}

// A Ghostscript that takes its time, first on the PATH while it lives.
class SlowGhostscript {
public:
    SlowGhostscript() : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("gs"));
        WriteFile(script, "#!/bin/sh\nsleep 3\nexec /usr/bin/gs \"$@\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_oldPath);
    }
    ~SlowGhostscript() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// Runs the event loop until the program is told to end (0) or `timeout`
// passes (1); `start` runs first, from inside the loop.
int RunUntilExit(const std::function<void()>& start, int timeout)
{
    QEventLoop loop;
    QTimer::singleShot(0, start);
    QTimer::singleShot(timeout, &loop, [&loop] { loop.exit(1); });
    return loop.exec();
}

// "Exit" while a conversion runs asks whether to wait: Yes ends the program
// after the last conversion, No at once.
TEST_F(RelayController, QuitWhileConvertingAsksWhetherToWait)
{
    SlowGhostscript slow;
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait);
        m_controller.reset(new MainController);
        const QString pdf = Out(wait ? "Waited.pdf" : "NotWaited.pdf");
        QStringList asked;
        ModalWatch<QuestionMessageDialog> answers(
            [&](QuestionMessageDialog* box) {
                asked << box->GetMessageLabel()->text();
                (asked.size() == 1 || wait ? box->GetYesButton() : box->GetNoButton())->click();
                return true;
            },
            0);
        bool runningAtQuit = false;
        const int code = RunUntilExit(
            [&] {
                m_controller->CreatePDFProcedure(MakeJob(QFileInfo(pdf).completeBaseName(), "Slow"));
                runningAtQuit = m_controller->RunningConversions() == 1;
                m_controller->Quit();
            },
            300000);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(runningAtQuit);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asked[1].startsWith("Currently there are conversions that are still in progress."));
        EXPECT_TRUE(m_controller->IsQuitting());
        // Waited: the PDF was complete when the program was told to end.
        EXPECT_EQ(QFile::exists(pdf), wait);
        EXPECT_EQ(m_controller->RunningConversions(), wait ? 0 : 1);
        m_controller.reset();
        FlushDeletes();
        TakeBackQuitRequest();
    }
}

// What becomes of a job's spool file depends on how its conversion ends: a
// job the user cancelled in its progress window, and one of broken
// PostScript (whose failure is shown), are removed; one whose conversion is
// stopped because the relay ends stays claimed. A relay started afterwards
// on that folder converts the kept job and neither of the others.
TEST_F(RelayController, HowAConversionEndsDecidesWhetherItsJobStays)
{
    SlowGhostscript slow;
    ErrorBoxes errors;
    const QString spool = m_dir.filePath("spool");
    ASSERT_TRUE(QDir().mkpath(spool));
    ASSERT_EQ(::chmod(QFile::encodeName(spool).constData(), 0700), 0);
    // A claim as a relay of an earlier start left it (a bare process id, an
    // owner that tells nothing of a living relay).
    const auto claimed = [&](int number, const QString& title, const QByteArray& body) {
        PrintingJob job;
        job.docName = title;
        job.psFilePath = QStringLiteral("%1/%2.ps.taken.1").arg(spool).arg(number);
        job.copyPath = job.psFilePath;
        EXPECT_TRUE(WriteFile(job.psFilePath, "%!PS-Adobe-3.0\n%%Corv: " + title.toUtf8() + "\n" + body));
        ::chmod(QFile::encodeName(job.psFilePath).constData(), 0600);
        struct stat st {};
        ::lstat(QFile::encodeName(job.psFilePath).constData(), &st);
        job.device = st.st_dev;
        job.inode = st.st_ino;
        return job;
    };
    const QByteArray text = "/Helvetica findfont 24 scalefont setfont 72 700 moveto (Kept for the next start) show "
                            "showpage\n";
    enum End { CancelledInItsWindow, BrokenPostScript, RelayEnds };
    struct Case {
        const char* what;
        End end;
        bool kept;
    };
    const Case cases[] = {
        {"cancelled in its progress window", CancelledInItsWindow, false},
        {"broken PostScript", BrokenPostScript, false},
        {"the relay ends", RelayEnds, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("Ends %1").arg(++number);
        const PrintingJob job =
            claimed(number, title, c.end == BrokenPostScript ? QByteArray("/undefinedthing 12 garbage (\n") : text);
        const int boxes = errors.Count();
        m_controller->CreatePDFProcedure(job);
        ASSERT_EQ(m_controller->RunningConversions(), 1);
        if (c.end == CancelledInItsWindow) {
            ASSERT_EQ(m_controller->GetProgressManager()->GetDialogs().size(), 1);
            m_controller->GetProgressManager()->GetDialogs().first()->GetCancelButton()->click();
            EXPECT_TRUE(WaitUntil([this] { return m_controller->RunningConversions() == 0; }));
        } else if (c.end == BrokenPostScript) {
            EXPECT_TRUE(WaitUntil([this] { return m_controller->RunningConversions() == 0; }));
            EXPECT_TRUE(WaitUntil([&] { return errors.Count() == boxes + 1; }));
        } else {
            m_controller.reset();
            FlushDeletes();
            m_controller.reset(new MainController);
        }
        EXPECT_EQ(QFile::exists(job.psFilePath), c.kept);
        EXPECT_FALSE(QFile::exists(Out((title + ".pdf").toUtf8().constData())));
    }
    // The next start on that folder.
    const int shown = errors.Count();
    m_controller->CreateMessageListener(QFile::encodeName(spool).toStdString(), 1, 900);
    EXPECT_TRUE(WaitUntil([&] {
        return QFile::exists(Out("Ends 3.pdf")) && m_controller->RunningConversions() == 0 &&
               QDir(spool).entryList(QDir::Files).isEmpty();
    })) << QDir(spool).entryList(QDir::Files).join(",").toStdString();
    EXPECT_TRUE(Text(Out("Ends 3.pdf")).contains("Kept for the next start"));
    QThread::msleep(1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(m_dir.filePath("out")).entryList(QDir::Files), QStringList{"Ends 3.pdf"});
    EXPECT_EQ(errors.Count(), shown);
}

// Ghostscript's own colour profiles, copied into a folder of the test's:
// the "gs" it puts first on the PATH while it lives reads them from there,
// so that moving the folder aside breaks the installation as moving
// Ghostscript's profiles aside does, for this test alone.
class GhostscriptProfiles {
public:
    GhostscriptProfiles() : m_oldPath(qgetenv("PATH"))
    {
        QString source;
        for (const QString& candidate :
             {QStringLiteral("/usr/share/color/icc/ghostscript"), QStringLiteral("/usr/share/ghostscript/iccprofiles")})
            if (QFileInfo(candidate + "/default_rgb.icc").exists())
                source = candidate;
        if (source.isEmpty() || !QFileInfo::exists("/usr/bin/gs"))
            return;
        m_folder = m_dir.filePath(QStringLiteral("profiles"));
        QDir().mkpath(m_folder);
        for (const QFileInfo& file : QDir(source).entryInfoList({"*.icc"}, QDir::Files))
            QFile::copy(file.absoluteFilePath(), m_folder + "/" + file.fileName());
        const QString script = m_dir.filePath(QStringLiteral("gs"));
        WriteFile(script, "#!/bin/sh\nexec /usr/bin/gs -sICCProfilesDir=" + QFile::encodeName(m_folder) + "/ \"$@\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_oldPath);
    }
    ~GhostscriptProfiles() { qputenv("PATH", m_oldPath); }
    bool Usable() const { return !m_folder.isEmpty(); }
    bool MoveAside() { return QFile::rename(m_folder, m_folder + ".aside"); }
    bool PutBack() { return QFile::rename(m_folder + ".aside", m_folder); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    QString m_folder;
};

// A job that fails because the installation lacks a resource (Ghostscript's
// colour profiles moved aside) is not the job's fault: it stays claimed,
// the user is told once why it waits, and it is tried again ahead of the
// next job, so that once the profiles are back both become their PDFs. A
// job of broken PostScript is still removed with its failure shown while
// the installation is sound.
TEST_F(RelayController, AJobFailedForAMissingResourceWaitsAndIsConvertedOnceItIsBack)
{
    GhostscriptProfiles profiles;
    if (!profiles.Usable())
        GTEST_SKIP() << "needs Ghostscript's colour profiles and /usr/bin/gs";
    const ShownErrorBoxes errors(QStringLiteral("PrintRelay-waiting"));
    const QString spool = m_dir.filePath("spool");
    ASSERT_TRUE(QDir().mkpath(spool));
    int number = 0;
    const auto claimed = [&](const QString& title, const QByteArray& body) {
        PrintingJob job;
        job.docName = title;
        job.psFilePath = QStringLiteral("%1/%2.ps.taken.1").arg(spool).arg(++number);
        job.copyPath = job.psFilePath;
        EXPECT_TRUE(WriteFile(job.psFilePath, "%!PS-Adobe-3.0\n%%Corv: " + title.toUtf8() + "\n" + body));
        struct stat st {};
        ::lstat(QFile::encodeName(job.psFilePath).constData(), &st);
        job.device = st.st_dev;
        job.inode = st.st_ino;
        return job;
    };
    const auto page = [](const QByteArray& text) {
        return "/Helvetica findfont 24 scalefont setfont 72 700 moveto (" + text + ") show showpage\n";
    };
    // Every conversion over and nothing queued, after `boxes` error boxes.
    const auto settled = [&](int boxes) {
        return WaitUntil([&] {
            return m_controller->RunningConversions() == 0 &&
                   PrintingJobSecurityRequest::NumberOfUnprocessedPrintingJobs() == 0 && errors.Count() >= boxes;
        });
    };
    // A job comes as the watcher hands it on: the queue, then the consumer.
    const auto print = [&](const PrintingJob& job) { m_controller->EnqueuePrintingRequest(job); };

    ASSERT_TRUE(profiles.MoveAside());
    const PrintingJob first = claimed("Waits", page("Printed while the profiles were away"));
    print(first);
    ASSERT_TRUE(settled(1));
    ASSERT_EQ(m_controller->WaitingJobs().size(), 1);
    ASSERT_TRUE(QFile::exists(first.psFilePath));
    EXPECT_FALSE(QFile::exists(Out("Waits.pdf")));
    EXPECT_TRUE(errors.Texts()[0].simplified().contains(MainController::WaitingJobText("Waits")))
        << errors.Texts()[0].toStdString();
    // A second job while the profiles are still away: the first is tried
    // again and waits on without a second box; the second gets its own.
    const PrintingJob second = claimed("Waits too", page("Second while away"));
    print(second);
    ASSERT_TRUE(settled(2));
    ASSERT_EQ(m_controller->WaitingJobs().size(), 2);
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_TRUE(errors.Texts().last().simplified().contains(MainController::WaitingJobText("Waits too")))
        << errors.Texts().last().toStdString();
    EXPECT_TRUE(QFile::exists(first.psFilePath) && QFile::exists(second.psFilePath));
    EXPECT_TRUE(QDir(m_dir.filePath("out")).entryList(QDir::Files).isEmpty());

    // The profiles are back: the waiting jobs go ahead of the next one and
    // become their PDFs; that one, of broken PostScript, is removed with its
    // failure shown (the installation is sound again).
    ASSERT_TRUE(profiles.PutBack());
    const PrintingJob broken = claimed("Broken", "/undefinedthing 12 garbage (\n");
    print(broken);
    EXPECT_TRUE(WaitUntil([&] {
        return QFile::exists(Out("Waits.pdf")) && QFile::exists(Out("Waits too.pdf")) && errors.Count() == 3 &&
               QDir(spool).entryList(QDir::Files).isEmpty();
    })) << errors.Texts().join('|').toStdString()
        << QDir(spool).entryList().join(",").toStdString();
    EXPECT_TRUE(settled(3));
    EXPECT_TRUE(m_controller->WaitingJobs().isEmpty());
    EXPECT_FALSE(errors.Texts().last().contains("waits in the spool folder")) << errors.Texts().last().toStdString();
    EXPECT_TRUE(Text(Out("Waits.pdf")).contains("Printed while the profiles were away"));
    EXPECT_TRUE(Text(Out("Waits too.pdf")).contains("Second while away"));
    EXPECT_FALSE(QFile::exists(Out("Broken.pdf")));
    EXPECT_EQ(errors.Count(), 3);
}

} // namespace

#include "RelayDialogsTest.moc"
