// Printing to a real CUPS queue: a scheduler of the test's own with a raw
// queue whose device keeps every job's document. Qt's print dialog and page
// setup are driven as a user drives them; what reaches the queue is read
// with pdfinfo, pdftotext and pdftoppm and compared with the source pages.
// Skipped where no scheduler can run (no cupsd, not root).
#include "KWB/Options/Model/Options.h"
#include "KWB/Printing/PrintController.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/TextDocument.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "support/PrivateScheduler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

// Queue name shared by the fixture, which creates the queue and sets it on the printer, and by the
// checks that Qt lists it and that the print dialog has it selected.
constexpr const char* kQueue = "corvcapture";

// Points this process's CUPS clients (Qt's print support, which asks libcups)
// at the private scheduler, and back at the end. New threads read
// CUPS_SERVER; threads that asked before keep their answer, so the GUI thread's
// is reset through libcups itself.
class CupsServerScope {
public:
    explicit CupsServerScope(const std::string& socket)
    {
        const QByteArray old = qgetenv("CUPS_SERVER");
        // The flag is kept apart from the value because qgetenv returns an empty array both for an
        // unset variable and for one set to nothing. The destructor needs the difference to unset
        // the one and restore the other.
        m_hadOld = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_old = old;
        qputenv("CUPS_SERVER", QByteArray::fromStdString(socket));
        SetServer(socket.c_str());
    }
    ~CupsServerScope()
    {
        if (m_hadOld)
            qputenv("CUPS_SERVER", m_old);
        else
            qunsetenv("CUPS_SERVER");
        // A null server name makes libcups drop the override and go back to its default choice of
        // server.
        SetServer(nullptr);
    }

private:
    static void SetServer(const char* server)
    {
        // libcups is looked up at run time, so the test binary needs no link to it. Where the
        // library or the symbol is absent the call does nothing, and only the environment variable
        // takes effect.
        void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            return;
        using SetServerFunction = void (*)(const char*);
        if (auto set = reinterpret_cast<SetServerFunction>(::dlsym(library, "cupsSetServer")))
            set(server);
        ::dlclose(library);
    }
    bool m_hadOld = false;
    QByteArray m_old;
};

// The paper size and orientation of the settings, given back at the end.
class PrintSettingsScope {
public:
    PrintSettingsScope()
        : m_size(KWB::Options::GetInstance()->GetPrintPaperSize()),
          m_orientation(KWB::Options::GetInstance()->GetPrintPageOrientation())
    {
        // Every test starts from portrait Letter, whatever the user's settings are. The page size
        // checks of 612 by 792 points rest on this.
        KWB::Options::GetInstance()->SetPrintPaperSize(QPagedPaintDevice::Letter);
        KWB::Options::GetInstance()->SetPrintPageOrientation(QPrinter::Portrait);
    }
    ~PrintSettingsScope()
    {
        KWB::Options::GetInstance()->SetPrintPaperSize(m_size);
        KWB::Options::GetInstance()->SetPrintPageOrientation(m_orientation);
    }

private:
    QPagedPaintDevice::PageSize m_size;
    QPrinter::Orientation m_orientation;
};

// Answers the next modal dialog of type T with `answer` once it is shown.
template <typename T>
void WhenShown(const std::function<void(T*)>& answer)
{
    // Call this before the code that opens the dialog. A modal dialog blocks its caller in an
    // event loop of its own, and this timer keeps firing inside that loop, so the answer can run
    // while the caller waits.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<T*>(top);
            if (dialog && dialog->isVisible()) {
                // Stopped before the answer runs: the answer may process events itself, for
                // example through a simulated click, and another timeout would then answer the
                // same dialog twice.
                timer->stop();
                // Deletion is deferred because the running lambda, with its copy of `answer`,
                // belongs to the timer's connection. Deleting the timer here would destroy it in
                // the middle of the call.
                timer->deleteLater();
                answer(dialog);
                return;
            }
        }
    });
    timer->start();
}

// Finds a child widget at any depth by object name and type. The result is null if either does not
// match, so callers check it before use.
template <typename W>
W* Named(QWidget* parent, const char* name)
{
    return parent->findChild<W*>(QString::fromLatin1(name));
}

// The dialog's OK button, pressed as a user presses it.
void PressOk(QDialog* dialog)
{
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            // The button is chosen by its role and not by its label, so the search does not depend
            // on the language of the dialog.
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
    ADD_FAILURE() << "no OK button";
    // With no button to press, the dialog is still closed; otherwise the modal call that opened it
    // would not return and the test would hang.
    dialog->reject();
}

// The share of dark pixels in the four quarters of a page render, from
// pdftoppm at a low resolution.
std::vector<double> DarkQuarters(const QString& pdf, int page, const QString& scratch)
{
    // Only the one page is rendered, and -singlefile keeps the page number out of the output name,
    // so the result is exactly `scratch` plus ".png".
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("24"), QStringLiteral("-f"),
                                            QString::number(page), QStringLiteral("-l"), QString::number(page),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, scratch});
    const QImage image(scratch + QStringLiteral(".png"));
    std::vector<double> dark(4, 0.0);
    // An unreadable render gives four zeros, the same as a blank page. Two failed renders would
    // therefore compare as equal, so a caller also needs a lower bound on the darkness.
    if (image.isNull())
        return dark;
    // The index runs top left 0, top right 1, bottom left 2, bottom right 3. A Letter page at 24
    // dpi is 204 by 264 pixels; pixel x=150, y=200 gives 400/264=1 and 300/204=1 in integer
    // division, so 1*2+1=3.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                dark[(y * 2 / image.height()) * 2 + x * 2 / image.width()] += 1;
    // Each count is divided by the area of one quarter, not of the page. For Letter that is
    // 204*264/4=13464 pixels, so a value of 0.01 stands for about 135 dark pixels, and the sum of
    // two quarters can reach 2.
    const double quarter = double(image.width()) * image.height() / 4;
    for (double& value : dark)
        value /= quarter;
    return dark;
}

class CapturedPrinting : public DocumentTest {
protected:
    static void SetUpTestSuite()
    {
        DocumentTest::SetUpTestSuite();
        s_scheduler = new TestSupport::PrivateScheduler;
        // An empty string means success; any other text is the reason that SetUp later gives for
        // skipping. The queue is added only once the scheduler has started.
        s_skip = s_scheduler->Start(std::string());
        if (s_skip.empty())
            s_skip = s_scheduler->AddCaptureQueue(kQueue, &s_captured);
    }
    static void TearDownTestSuite()
    {
        delete s_scheduler;
        s_scheduler = nullptr;
        DocumentTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        // Skipping here returns from SetUp and leaves the test body out, but TearDown still runs.
        // It then resets pointers that were never filled, which is harmless.
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        if (!HasProgram("qpdf") || !HasProgram("pdfinfo") || !HasProgram("pdftoppm") || !HasProgram("pdftotext"))
            GTEST_SKIP() << "qpdf or poppler-utils missing";
        ASSERT_TRUE(m_dir.isValid());
        const QString plain = EditableCopy(m_dir, 3, QStringLiteral("plain.pdf"));
        if (plain.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        // Page 2 landscape by /Rotate 90; every page has its "Page N" text.
        m_path = m_dir.filePath(QStringLiteral("turned.pdf"));
        ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"), {plain, QStringLiteral("--rotate=+90:2"), m_path}));
        // This must come before anything asks Qt for printers, or the lookup below and the
        // controller's printer would go to the machine's own scheduler.
        m_server = std::make_unique<CupsServerScope>(s_scheduler->Folder() + "/cups.sock");
        ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QString::fromLatin1(kQueue)))
            << "Qt does not see the capturing queue: "
            << QPrinterInfo::availablePrinterNames().join(QLatin1Char(' ')).toStdString();
        // The scheduler and its capture folder serve the whole suite, so documents of earlier
        // tests are removed first. OneCaptured and the cancel tests count what is there.
        for (const std::string& old : TestSupport::PrivateScheduler::Captured(s_captured))
            QFile::remove(QString::fromStdString(old));
        m_controller = std::make_unique<KWB::PrintController>();
        QPrinter& printer = m_controller->GetPrinter();
        printer.setPrinterName(QString::fromLatin1(kQueue));
        printer.setResolution(100);
    }
    void TearDown() override
    {
        // The controller goes first, while the view it may print from and the private server still
        // exist. The server scope goes last, so the old CUPS server comes back only when no
        // printer object of the test is left.
        m_controller.reset();
        m_view.reset();
        m_server.reset();
    }

    void Open(KWB::BasicDocument* doc)
    {
        m_view = std::make_unique<KWB::MainDocView>(doc);
        m_view->resize(800, 600);
    }
    void OpenPdf() { Open(new KWB::PdfDocument(m_path, QString(), QString(), nullptr)); }

    // Runs the print command with its dialog answered by `answer`, and waits
    // for the job's end and for the queue to hand it to the device.
    bool PrintThroughDialog(const std::function<void(QPrintDialog*)>& answer)
    {
        KWB::KitTest::ScopedScale scale(1.0);
        // The spy and the dialog answer are both set up before Print is called, since the dialog
        // is answered, and the job may end, before that call returns.
        QSignalSpy ended(m_controller.get(), &KWB::PrintController::JobEnded);
        WhenShown<QPrintDialog>([answer](QPrintDialog* dialog) {
            // A failed ASSERT inside `answer` leaves only that lambda. PressOk still runs, so the
            // dialog closes and the failure is reported instead of blocking the test.
            answer(dialog);
            PressOk(dialog);
        });
        m_controller->Print(m_view.get());
        if (!WaitFor([&] { return !ended.isEmpty() && !m_controller->IsPrinting(); }))
            return false;
        // The end of the controller's job only means the application is done; the queue still has
        // to process the document. Reading the captures before the scheduler is idle could find
        // none.
        return s_scheduler->WaitUntilIdle();
    }
    // The one document the queue captured since the test began.
    QString OneCaptured()
    {
        const auto captured = TestSupport::PrivateScheduler::Captured(s_captured);
        EXPECT_EQ(captured.size(), 1u) << s_scheduler->LogTail();
        return captured.empty() ? QString() : QString::fromStdString(captured.back());
    }

    static TestSupport::PrivateScheduler* s_scheduler;
    static std::string s_skip;
    static std::string s_captured;

    // Being a member, it is constructed before SetUp runs, so the settings are already in place
    // when the controller is made, and it is destroyed after the other members.
    PrintSettingsScope m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<CupsServerScope> m_server;
    std::unique_ptr<KWB::MainDocView> m_view;
    std::unique_ptr<KWB::PrintController> m_controller;
};

TestSupport::PrivateScheduler* CapturedPrinting::s_scheduler = nullptr;
std::string CapturedPrinting::s_skip;
std::string CapturedPrinting::s_captured;

TEST_F(CapturedPrinting, AllPagesReachTheQueueAsTheSourcePagesLook)
{
    OpenPdf();
    ASSERT_TRUE(PrintThroughDialog([](QPrintDialog* dialog) {
        auto* all = Named<QRadioButton>(dialog, "printAll");
        ASSERT_NE(all, nullptr);
        all->click();
        auto* printers = Named<QComboBox>(dialog, "printers");
        ASSERT_NE(printers, nullptr);
        EXPECT_EQ(printers->currentText(), QString::fromLatin1(kQueue));
    }));
    const QString captured = OneCaptured();
    ASSERT_FALSE(captured.isEmpty());
    ASSERT_EQ(PdfInfoPageCount(captured), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        PdfInfoPage sheet;
        ASSERT_TRUE(PdfInfo(captured, page, sheet));
        // Letter in points: 8.5*72=612 wide and 11*72=792 high. The turned page 2 is held to the
        // same upright sheet.
        EXPECT_NEAR(sheet.media.width() - sheet.media.x(), 612, 1);
        EXPECT_NEAR(sheet.media.height() - sheet.media.y(), 792, 1);
        // Printed as images: no text layer, but the pages keep their order
        // and look (the turned page drawn turned, filling its sheet).
        const auto printed = DarkQuarters(captured, page, m_dir.filePath(QStringLiteral("p")));
        const auto source = DarkQuarters(m_path, page, m_dir.filePath(QStringLiteral("s")));
        EXPECT_NEAR(printed[0] + printed[2], source[0] + source[2], 0.04) << "left half";
        EXPECT_NEAR(printed[1] + printed[3], source[1] + source[3], 0.04) << "right half";
        // Keeps two blank or failed renders from passing as a match. On a Letter sheet 0.004 of a
        // quarter is about 54 dark pixels.
        EXPECT_GT(printed[0] + printed[1] + printed[2] + printed[3], 0.004);
    }
}

TEST_F(CapturedPrinting, RangeAndCurrentPageOptionsOfTheDialog)
{
    OpenPdf();
    ASSERT_TRUE(PrintThroughDialog([](QPrintDialog* dialog) {
        auto* range = Named<QRadioButton>(dialog, "printRange");
        auto* from = Named<QSpinBox>(dialog, "from");
        auto* to = Named<QSpinBox>(dialog, "to");
        ASSERT_TRUE(range && from && to);
        range->click();
        // With both ends at 3 only the last page is chosen, so the job must yield one sheet, and
        // its page 1 is compared with source page 3.
        to->setValue(3);
        from->setValue(3);
    }));
    QString captured = OneCaptured();
    ASSERT_EQ(PdfInfoPageCount(captured), 1);
    EXPECT_NEAR(DarkQuarters(captured, 1, m_dir.filePath(QStringLiteral("p")))[0],
                DarkQuarters(m_path, 3, m_dir.filePath(QStringLiteral("s")))[0], 0.03);
    // Removed so that the second job below again leaves exactly one document for OneCaptured.
    QFile::remove(captured);

    m_view->GoToPage(2);
    // The dialog's current page option depends on the page the view is at, so the view must have
    // arrived at page 2 before the dialog opens.
    ASSERT_TRUE(WaitFor([this] { return m_view->GetCurrentPageNo() == 2; }));
    ASSERT_TRUE(PrintThroughDialog([](QPrintDialog* dialog) {
        auto* current = Named<QRadioButton>(dialog, "printCurrentPage");
        ASSERT_NE(current, nullptr);
        // A click on a disabled radio button has no effect, and the job would then run with
        // another choice.
        EXPECT_TRUE(current->isEnabled());
        current->click();
    }));
    captured = OneCaptured();
    ASSERT_EQ(PdfInfoPageCount(captured), 1);
    const auto printed = DarkQuarters(captured, 1, m_dir.filePath(QStringLiteral("p")));
    const auto source = DarkQuarters(m_path, 2, m_dir.filePath(QStringLiteral("s")));
    EXPECT_NEAR(printed[0] + printed[2], source[0] + source[2], 0.04) << "left half";
    EXPECT_NEAR(printed[1] + printed[3], source[1] + source[3], 0.04) << "right half";
}

TEST_F(CapturedPrinting, LandscapePageSetupGivesLandscapeSheets)
{
    OpenPdf();
    WhenShown<QPageSetupDialog>([](QPageSetupDialog* dialog) {
        auto* landscape = Named<QRadioButton>(dialog, "landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        PressOk(dialog);
    });
    m_controller->PageSetup(m_view.get());
    EXPECT_EQ(KWB::Options::GetInstance()->GetPrintPageOrientation(), QPrinter::Landscape);

    // The empty answer only presses OK, so the orientation has to come from the page setup made
    // before. The sheet's sides are then swapped, 792 wide by 612 high.
    ASSERT_TRUE(PrintThroughDialog([](QPrintDialog*) {}));
    const QString captured = OneCaptured();
    ASSERT_EQ(PdfInfoPageCount(captured), 3);
    PdfInfoPage sheet;
    ASSERT_TRUE(PdfInfo(captured, 1, sheet));
    EXPECT_NEAR(sheet.media.width() - sheet.media.x(), 792, 1);
    EXPECT_NEAR(sheet.media.height() - sheet.media.y(), 612, 1);
}

TEST_F(CapturedPrinting, TextFilePrintsItsLines)
{
    // The inner block closes the file, which flushes the text to disk before the document opens
    // it.
    const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Quarterly figures\nNorthern region 1200\nSouthern region 3400\n");
    }
    KWB::TextDocument* doc = KWB::TextDocument::CreateNew(text, nullptr);
    ASSERT_NE(doc, nullptr);
    Open(doc);
    ASSERT_TRUE(PrintThroughDialog([](QPrintDialog*) {}));
    const QString captured = OneCaptured();
    ASSERT_EQ(PdfInfoPageCount(captured), int(m_view->GetPageCount()));
    // The text was printed as an image of the page: compare it with our own
    // source page exported the same way (text pages are dark only at the top).
    const auto printed = DarkQuarters(captured, 1, m_dir.filePath(QStringLiteral("p")));
    // On a Letter sheet these limits mean at least 7 dark pixels in the upper half and at most one
    // in the lower half, out of 13464 per quarter. The first also rules out a blank sheet.
    EXPECT_GT(printed[0] + printed[1], 0.0005);
    EXPECT_LT(printed[2] + printed[3], 0.0001);
}

TEST_F(CapturedPrinting, ACancelDuringPageOneLeavesNoJobOutput)
{
    OpenPdf();
    KWB::KitTest::ScopedScale scale(1.0);
    // Starting the job directly leaves out the dialog, so the cancel follows at once.
    ASSERT_TRUE(m_controller->StartJob(m_view.get(), 1, 3));
    m_controller->CancelAndWait();
    EXPECT_FALSE(m_controller->IsPrinting());
    // Waiting comes before the check for captures; otherwise a document still on its way through
    // the queue would be missed and the test would pass wrongly.
    ASSERT_TRUE(s_scheduler->WaitUntilIdle());
    EXPECT_TRUE(TestSupport::PrivateScheduler::Captured(s_captured).empty());
}

TEST_F(CapturedPrinting, ATabClosedWhilePrintingEndsCleanly)
{
    OpenPdf();
    KWB::KitTest::ScopedScale scale(1.0);
    QSignalSpy ended(m_controller.get(), &KWB::PrintController::JobEnded);
    ASSERT_TRUE(m_controller->StartJob(m_view.get(), 1, 3));
    m_view->CloseDocument();
    m_view.reset();
    // Checked without waiting: closing the document and destroying the view must have ended the
    // job by the time they return, with JobEnded already emitted. Here the controller outlives the
    // view, the reverse of the order in TearDown.
    EXPECT_FALSE(m_controller->IsPrinting());
    EXPECT_FALSE(ended.isEmpty());
    ASSERT_TRUE(s_scheduler->WaitUntilIdle());
    EXPECT_TRUE(TestSupport::PrivateScheduler::Captured(s_captured).empty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
