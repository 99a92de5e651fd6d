// The conversion controller on a real document view in a tab widget: the
// commands with their save panels and replace questions answered as a user
// does, the progress dialog over the view, the end handlers, the names the
// controller settles, and the choice dialog.
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"

#include "KWB/Actions/ActionManager.h"
#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Convert2AutoCADDialog.h"
#include "KWB/Conversion/Convert2ImagesDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/Slider.h"
#include "KWB/Widgets/SpinBox.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QUrl>

#include <atomic>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::ConversionController;
using KWB::ConversionParams;
using namespace KWB::OptionsDialogTest;

// With CORVANTA_SCREENSHOTS set to a folder, shown dialogs are saved there
// for review by eye (tests/kwb/Conversion/screenshots.sh).
void Screenshot(QWidget* widget, const char* name)
{
    // An unset variable and an empty one read alike here, so an ordinary run returns before
    // anything is rendered.
    const QString dir = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // The result of save() is not looked at: a folder that cannot be written costs the picture,
    // not the test.
    widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Each test that needs a document calls Open() itself with its own PDF; the naming and dialog
// tests do without, so TearDown has to cope with a null m_doc. The two counters tell the tests
// what happened: m_busy rises when a job starts, m_ends when the conversion thread ends.
class ConversionControllerTest : public DocumentTest {
protected:
    // Widgets at their real sizes.
    void SetUp() override { m_scale.reset(new KWB::KitTest::ScopedScale(1.0)); }
    // Leaves m_doc null when the document does not open. The callers look at m_doc right
    // afterwards and skip the test, so nothing else of the fixture may be used before that check.
    void Open(const QString& pdf)
    {
        // The view takes the document over.
        m_doc = OpenForConversion(pdf).release();
        if (!m_doc)
            return;
        // All pages are selected, so a job covers the whole document unless the test changes the
        // selection first.
        m_doc->SelectAllPages();
        // This is the idle mode. WaitForEnd and ExpectMode22 take the return to it as the sign
        // that a job was wound up.
        m_doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                          KWB::DocumentInteractionSubMode::Conversion);
        m_tabs.reset(new KWB::MainTabWidget(nullptr));
        m_tabs->resize(900, 700);
        m_view = new KWB::MainDocView(m_doc, m_tabs.get());
        m_tabs->addTab(m_view, QStringLiteral("doc"));
        m_tabs->show();
        m_controller.reset(new ConversionController(m_tabs.get(), nullptr));
        // The test plays the part of the main window: the controller only signals that a job
        // starts, and this handler switches the document to the busy mode. Without the switch
        // WaitForEnd could not tell a running job from one whose end handler has run. A test whose
        // command must not start a job checks that m_busy stayed 0.
        QObject::connect(m_controller.get(), &ConversionController::ActivateBusyMode, [this](KWB::MainDocView*) {
            ++m_busy;
            m_doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy,
                                              KWB::DocumentInteractionSubMode::Busy);
        });
        // Counts every end of the thread, after a success and after a cancel alike.
        QObject::connect(m_doc->GetAsyncConverter(), &QThread::finished, [this] { ++m_ends; });
    }
    void TearDown() override
    {
        // The thread works on the document, so it has to be over before the view and the document
        // go. For a thread that was never started wait() returns at once.
        if (m_doc)
            m_doc->GetAsyncConverter()->wait();
        // The controller was given a plain pointer to the tab widget, so it goes first. The tab
        // widget then takes the view and its document along, which leaves m_doc dangling until it
        // is cleared.
        m_controller.reset();
        m_tabs.reset();
        m_doc = nullptr;
        // The controller made the process-wide actions without a mode
        // manager: a later main controller must make its own.
        KWB::ActionManager::Destroy();
        // The options are one object for the whole process. What a test set would otherwise decide
        // the output format, or open files, in the tests after it.
        KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormat2007);
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
        m_scale.reset();
    }
    // Waits until the job's end handler ran (the document left the busy mode).
    bool WaitForEnd(int ends)
    {
        // Both conditions are needed. The mode is already Conversion before a job starts, and the
        // thread may have ended before its end handler ran. `ends` counts from Open(), so a second
        // job in the same test waits for 2.
        return WaitFor([&] {
            return m_ends >= ends && m_doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion;
        });
    }
    // WaitForEnd looks at the main mode alone; this also checks that the submode came back.
    void ExpectMode22() const
    {
        EXPECT_EQ(m_doc->GetDocumentInteractionMode(), KWB::DocumentInteractionMode::Conversion);
        EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), KWB::DocumentInteractionSubMode::Conversion);
    }

    // Not owned here: the view holds the document, so the pointer is good until m_tabs is reset.
    KWB::BasicConversionDocument* m_doc = nullptr;
    std::unique_ptr<KWB::MainTabWidget> m_tabs;
    KWB::MainDocView* m_view = nullptr;
    std::unique_ptr<ConversionController> m_controller;
    int m_busy = 0;
    int m_ends = 0;
    std::unique_ptr<KWB::KitTest::ScopedScale> m_scale;
};

// The full successful path: panel, replace question, busy mode, progress dialog, end handler,
// replaced file, opened file. The output folder starts with an out.docx of known bytes, so the
// question must come and the replacement can be told from the old content.
TEST_F(ConversionControllerTest, WordReplacesTheChosenFileAfterSuccessAndOpensIt)
{
    Open(SeveralPagesPdf(3));
    if (!m_doc || !HasPythonModule("docx"))
        GTEST_SKIP() << "Ghostscript or python3-docx is missing";
    const QString dir = NewFolder(QStringLiteral("word"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(WriteFile(out, "known bytes"));
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormat2007);
    KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(true);
    OpenedFiles urls;
    // The watchers must exist before the command, because it runs the panel and the question
    // itself and returns only when both are answered.
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
    Questions questions(KWB::KWBYes);

    m_controller->ConvertToStandardWord();
    // The command returns with the job started and the conversion going on in its own thread, so
    // the count and the progress dialog can be checked before any waiting.
    EXPECT_EQ(m_busy, 1);
    EXPECT_TRUE(qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog()));
    Screenshot(m_tabs.get(), "progress-over-view");
    ASSERT_TRUE(WaitForEnd(1));
    ExpectMode22();
    EXPECT_EQ(panels.Count(), 1);
    ASSERT_EQ(questions.texts.size(), 1);
    EXPECT_EQ(questions.texts.first().toStdString(),
              "out.docx already exists.\nDo you want to replace it?\n"); // the box ends its text with a line break
    // Reading the text back with python-docx shows that a real document took the place of the
    // known bytes, which are no DOCX and would make the script fail.
    QByteArray text;
    ASSERT_TRUE(Python(QStringLiteral("import sys, docx\n"
                                      "for p in docx.Document(sys.argv[1]).paragraphs: print(p.text)\n"),
                       {out}, &text));
    EXPECT_TRUE(text.contains("Page 2")) << text.constData();
    // The folder holds the output alone: no temporary or backup file of the replacement is left
    // behind.
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("out.docx")});
    EXPECT_EQ(urls.opened, QStringList{out});
    // The dialog may leave the overlay a little after the document left the busy mode. The result
    // of the wait is dropped because the next line gives the verdict.
    WaitFor([&] { return !m_view->GetOverlay()->GetDialog(); });
    EXPECT_FALSE(m_view->GetOverlay()->GetDialog());
}

// The chosen name report.doc does not end in docx, so the controller settles on report.doc.docx.
// The question has to name that file, since it is the one that would be overwritten.
TEST_F(ConversionControllerTest, TheSettledNameIsAskedAboutAndTheChosenOneKept)
{
    Open(SeveralPagesPdf(2));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("settled"));
    const QString doc = QDir(dir).filePath(QStringLiteral("report.doc"));
    const QString docx = doc + QStringLiteral(".docx");
    ASSERT_TRUE(WriteFile(doc, "user doc"));
    // Both names exist on disk. Had the controller checked the chosen name instead, a question
    // would appear too, but its text would start with "report.doc already exists".
    ASSERT_TRUE(WriteFile(docx, "user docx"));
    // No: the panel reopens; the second panel is cancelled.
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, doc); }, [](QFileDialog* p) { Panels::Cancel(p); }});
    Questions questions(KWB::KWBNo);
    m_controller->ConvertToStandardWord();
    // Two panels and one question: the No leads back to the panel, and cancelling that one ends
    // the command without asking again.
    EXPECT_EQ(panels.Count(), 2);
    ASSERT_EQ(questions.texts.size(), 1);
    EXPECT_TRUE(questions.texts.first().startsWith(QStringLiteral("report.doc.docx already exists.")));
    EXPECT_EQ(m_busy, 0);
    EXPECT_EQ(ReadFile(doc), "user doc");
    EXPECT_EQ(ReadFile(docx), "user docx");
}

// The replace question answered with a single Space, Return or Escape as
// it opens: nothing is replaced, the panel comes back (and is cancelled).
TEST_F(ConversionControllerTest, ASingleKeyOnTheReplaceQuestionReplacesNothing)
{
    Open(SeveralPagesPdf(1));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("keys"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteFile(out, "user text"));
    // The watchers are made anew for each key, because each round uses up both panel answers and
    // counts its own questions.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Panels panels(
            {[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }, [](QFileDialog* p) { Panels::Cancel(p); }});
        int asked = 0;
        // The box is answered by a real key press instead of a chosen button, so the test depends
        // on which button has the focus and on what the box does with the key.
        ModalWatch<KWB::QuestionMessageDialog> questions(
            [&](KWB::QuestionMessageDialog* box) {
                ++asked;
                KWB::DialogTest::PressOnBox(box, key);
                return true;
            },
            0);
        m_controller->ConvertToText();
        EXPECT_EQ(asked, 1);
        // The second panel shows that the key was taken as a No. A Yes would have started a job
        // and raised m_busy.
        EXPECT_EQ(panels.Count(), 2);
        EXPECT_EQ(m_busy, 0);
        EXPECT_EQ(ReadFile(out), "user text");
    }
}

// The user agrees to replace the file and then cancels. The old file must survive, which means
// that it may be replaced only after the conversion has succeeded.
TEST_F(ConversionControllerTest, ACancelLeavesTheFileAndTellsSo)
{
    // The document is long so that the job is still running when the first progress value arrives
    // and the cancel is pressed.
    Open(SeveralPagesPdf(400));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("cancel"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(WriteFile(out, "known bytes"));
    // Taken after out.docx was written and before the job, so comparing it at the end also shows
    // any partial file the cancelled job left.
    const QStringList before = Entries(dir);
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
    Questions questions(KWB::KWBYes);
    InfoBoxes info;
    QStringList& infos = info.texts;
    bool pressed = false;
    // `pressed` is checked below. Without it, a conversion that was never cancelled would show up
    // only as a puzzling failure of the later checks.
    CancelAtFirstProgress(m_doc->GetAsyncConverter(), m_view, pressed);
    m_controller->ConvertToStandardWord();
    ASSERT_TRUE(WaitForEnd(1));
    // The message may appear after the mode has changed back, so it gets a wait of its own.
    WaitFor([&] { return !infos.isEmpty(); });
    EXPECT_TRUE(pressed);
    ExpectMode22();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.first().toStdString(),
              ("Conversion cancelled for document: " + m_doc->GetFilePath() + "\n").toStdString());
    EXPECT_EQ(ReadFile(out), "known bytes");
    EXPECT_EQ(Entries(dir), before);
}

// The pages the source could not read convert as empty pages of the
// output; once the output is in place, one message lists them.
TEST_F(ConversionControllerTest, PagesLeftEmptyAreToldOnceTheOutputIsInPlace)
{
    Open(PartlyUnreadablePdf(QStringLiteral("partly-unreadable.pdf")));
    if (!m_doc || !HasPythonModule("docx"))
        GTEST_SKIP() << "the document did not open, or python3-docx is missing";
    const QString dir = NewFolder(QStringLiteral("skipped"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    const QString second = QDir(dir).filePath(QStringLiteral("readable.docx"));
    QStringList infos;
    // Noted while the message box is open. After the box closes the file would be there in either
    // order, and the check would prove nothing about which came first.
    bool outputThere = false;
    ModalWatch<KWB::InfoMessageDialog> info(
        [&](KWB::InfoMessageDialog* box) {
            infos << box->GetMessageLabel()->text();
            outputThere = QFileInfo::exists(out);
            Screenshot(box, "pages-left-empty");
            box->GetOkButton()->click();
            return true;
        },
        0);
    {
        // The inner block ends this panel script before the second conversion sets up its own,
        // while the info watcher stays on for both.
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        m_controller->ConvertToStandardWord();
        ASSERT_TRUE(WaitForEnd(1));
        WaitFor([&] { return !infos.isEmpty(); });
    }
    ExpectMode22();
    ASSERT_EQ(infos.size(), 1);
    // One message with the page numbers in rising order, not one message for each page. Pages 1
    // and 4 are missing from it because they are readable, as the text checks below confirm.
    EXPECT_EQ(infos.first().toStdString(), "Some pages could not be read and were left empty: 2, 3, 5.\n");
    EXPECT_TRUE(outputThere);
    QByteArray text;
    ASSERT_TRUE(Python(QStringLiteral("import sys, docx\n"
                                      "for p in docx.Document(sys.argv[1]).paragraphs: print(p.text)\n"),
                       {out}, &text));
    EXPECT_TRUE(text.contains("Readable page 1 words")) << text.constData();
    EXPECT_TRUE(text.contains("Readable page 4 words")) << text.constData();

    // Pages 1 and 4 alone: nothing was left out, nothing is told.
    infos.clear();
    // Open() selected every page, so the selection is emptied before the two readable pages are
    // picked.
    m_doc->DeselectAll();
    for (unsigned int page : {1u, 4u})
        m_doc->SelectPage(page);
    {
        Panels again({[&](QFileDialog* p) { Panels::TypeAndAccept(p, second); }});
        m_controller->ConvertToStandardWord();
        ASSERT_TRUE(WaitForEnd(2));
        // This wait is meant to run out: it gives a wrongly sent message time to arrive before the
        // list is judged empty.
        WaitFor([&] { return !infos.isEmpty(); }, 2000);
    }
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_TRUE(infos.isEmpty()) << infos.join(QStringLiteral("|")).toStdString();
}

// One chosen name stands for several files here. The test follows the list from the chosen name
// through the replace question to the refusal of a name that cannot be written.
TEST_F(ConversionControllerTest, PageFilesAreListedAndRefusedNamesReopenThePanel)
{
    Open(SeveralPagesPdf(3));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("pages"));
    const QString chosen = QDir(dir).filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath(QStringLiteral("shot_1.png")), "one"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath(QStringLiteral("shot_3.png")), "three"));
    KWB::Convert2ImagesDialogSettings settings;
    // CreateImagesJob hands over a plain pointer that the caller must delete, hence the
    // unique_ptr. The calls below borrow the job with get().
    std::unique_ptr<ConversionParams> job(ConversionController::CreateImagesJob(settings));
    // The page number goes between base name and extension, so shot.png with three selected pages
    // gives shot_1.png to shot_3.png. The list holds the names that would be written, whether or
    // not they exist: shot_2.png is not on disk yet.
    EXPECT_EQ(
        m_controller->GetOutputFileList(job.get(), chosen),
        (QStringList{QDir(dir).filePath(QStringLiteral("shot_1.png")), QDir(dir).filePath(QStringLiteral("shot_2.png")),
                     QDir(dir).filePath(QStringLiteral("shot_3.png"))}));
    {
        Panels panels(
            {[&](QFileDialog* p) { Panels::TypeAndAccept(p, chosen); }, [](QFileDialog* p) { Panels::Cancel(p); }});
        Questions questions(KWB::KWBNo);
        // False stands for no name settled: the No reopened the panel and the second panel was
        // cancelled.
        EXPECT_FALSE(m_controller->OpenSaveAsDialog(job.get()));
        ASSERT_EQ(questions.texts.size(), 1);
        // The question lists just the files that exist, without their folder. The missing
        // shot_2.png does not appear.
        EXPECT_EQ(questions.texts.first().toStdString(),
                  "Folowing files already exists. Do you want to replace them?\nshot_1.png\nshot_3.png\n");
    }
    {
        // A page file name that is a folder: refused before anything runs.
        QDir(dir).mkdir(QStringLiteral("shot_2.png"));
        Panels panels(
            {[&](QFileDialog* p) { Panels::TypeAndAccept(p, chosen); }, [](QFileDialog* p) { Panels::Cancel(p); }});
        ErrorBoxes errors;
        EXPECT_FALSE(m_controller->OpenSaveAsDialog(job.get()));
        // shot_1.png and shot_3.png still exist, yet this block has no answer ready for a replace
        // question: the folder is refused first, and the panel comes back after the error.
        ASSERT_EQ(errors.Count(), 1);
        const QString folder = QDir(dir).filePath(QStringLiteral("shot_2.png"));
        EXPECT_EQ(errors.Texts().first().toStdString(),
                  ("\"" + folder + "\" is a folder.\n\nCannot access file: " + folder).toStdString());
        QDir(dir).rmdir(QStringLiteral("shot_2.png"));
    }
    EXPECT_EQ(ReadFile(QDir(dir).filePath(QStringLiteral("shot_1.png"))), "one");
    EXPECT_EQ(ReadFile(QDir(dir).filePath(QStringLiteral("shot_3.png"))), "three");
}

// None of this needs a document: the names come from the chosen path and the format, the image
// jobs from the settings record.
TEST_F(ConversionControllerTest, NamesFormatsAndImageJobs)
{
    // Without a tab widget there is no current view. The naming calls must work all the same, and
    // the two getters below return an empty path and an empty page list.
    ConversionController controller(nullptr, nullptr);
    struct Case {
        const char* chosen;
        ConversionParams::TargetFormat format;
        const char* settled;
    };
    // The extension is compared without regard to case, so report.DOCX stays. A different one is
    // kept and the right one appended: report.doc becomes report.doc.docx. Only the part after the
    // last dot counts, so a.b.dxf already fits.
    const Case cases[] = {
        {"/d/report.DOCX", ConversionParams::Word2007, "/d/report.DOCX"},
        {"/d/report.doc", ConversionParams::Word2007, "/d/report.doc.docx"},
        {"/d/report", ConversionParams::Text, "/d/report.txt"},
        {"/d/a.b.dxf", ConversionParams::AutoCADDXF, "/d/a.b.dxf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller.SettleExtension(QString::fromLatin1(c.chosen), c.format), QString::fromLatin1(c.settled));
    EXPECT_EQ(controller.GetFileFormatExtension(ConversionParams::WordRTF), QStringLiteral("rtf"));
    EXPECT_EQ(controller.GetFileFormatDescription(ConversionParams::AutoCADDXF), QStringLiteral("AutoCAD DXF"));
    EXPECT_EQ(controller.GetFileFormatExtension(ConversionParams::WordAuto), QString());
    EXPECT_EQ(controller.GetCurrentFilePathName(), QString());
    EXPECT_TRUE(controller.GetCurrentSelectedPageList().isEmpty());

    // With sizeDefinedBy 1 the scale sets the resolution, 60 at 100%: 250% gives 150, and 1%,
    // which would be 0.6, gives 1 and not 0. Width and height are then 0. With sizeDefinedBy 0 the
    // resolution is 0 and `dimension` picks the side that gets the default 1000: 0 the width, 1
    // the height. The other side stays 0.
    struct ImageCase {
        int sizeDefinedBy, dimension, scale;
        quint16 resolution;
        quint32 width, height;
    };
    const ImageCase images[] = {
        {1, 0, 100, 60, 0, 0},   {1, 0, 1, 1, 0, 0},      {1, 0, 250, 150, 0, 0},
        {0, 0, 100, 0, 1000, 0}, {0, 1, 100, 0, 0, 1000},
    };
    for (const ImageCase& c : images) {
        KWB::Convert2ImagesDialogSettings settings;
        settings.sizeDefinedBy = c.sizeDefinedBy;
        settings.dimension = c.dimension;
        settings.scalePercent = c.scale;
        std::unique_ptr<ConversionParams> job(ConversionController::CreateImagesJob(settings));
        auto* images = static_cast<KWB::ImagesConversionOptions*>(job.get());
        EXPECT_EQ(images->resolution, c.resolution) << c.scale;
        EXPECT_EQ(images->width, c.width);
        EXPECT_EQ(images->height, c.height);
    }
    KWB::Convert2ImagesDialogSettings gif;
    gif.imageFormat = 3;
    gif.gifAnimationSpeed = 3;
    gif.multipageImage = true;
    std::unique_ptr<ConversionParams> job(ConversionController::CreateImagesJob(gif));
    // An assertion and not an expectation, because the casts below are valid only for a GIF job.
    // The speed setting 3 comes out as a delay of 300.
    ASSERT_EQ(job->targetFormat, ConversionParams::GIF);
    EXPECT_EQ(static_cast<KWB::GIFConversionOptions*>(job.get())->animationDelay, 300u);
    EXPECT_TRUE(static_cast<KWB::GIFConversionOptions*>(job.get())->multipage);
}

// The three dialogs are built by factory functions of one signature, so a table of function
// pointers can run the same checks on each of them.
TEST_F(ConversionControllerTest, ChoiceDialogsCellsAndFocus)
{
    using Cell = KWB::ConversionDialogCellWidget;
    using Creator = KWB::BasicConversionDialog* (*)(QWidget*);
    struct Case {
        Creator create;
        const char* title;
        int cells;
        bool focusOnCancel;
    };
    const Case cases[] = {
        {&KWB::BasicConversionDialog::CreateFirstExcelDialog, "Convert to Excel", 2, false},
        {&KWB::BasicConversionDialog::CreateSecondWordDialog, "Convert to Word", 2, false},
        {&KWB::BasicConversionDialog::CreateOpenOfficeDialog, "Convert to OpenOffice", 3, true},
    };
    // The Word dialog depends on this option, so it is set before any dialog is made.
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormat2007);
    for (const Case& c : cases) {
        std::unique_ptr<KWB::BasicConversionDialog> dialog(c.create(nullptr));
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.title));
        const QList<Cell*> cells = dialog->findChildren<Cell*>();
        EXPECT_EQ(cells.size(), c.cells);
        ASSERT_TRUE(dialog->GetInitialInFocusButton());
        // The initial focus is on Cancel in the OpenOffice dialog and on another button in the
        // other two. The cast brings both pointers to one type for the comparison.
        EXPECT_EQ(dialog->GetInitialInFocusButton() == static_cast<QWidget*>(dialog->GetCancelButton()),
                  c.focusOnCancel)
            << c.title;
    }
    // The "Text" cell is off while Word output is DOCX; pressing a cell
    // accepts with its choice.
    std::unique_ptr<KWB::BasicConversionDialog> word(KWB::BasicConversionDialog::CreateSecondWordDialog(nullptr));
    const QList<Cell*> cells = word->findChildren<Cell*>();
    ASSERT_EQ(cells.size(), 2);
    int disabled = 0;
    for (Cell* cell : cells)
        disabled += cell->GetButton()->isEnabled() ? 0 : 1;
    EXPECT_EQ(disabled, 1);

    std::unique_ptr<KWB::BasicConversionDialog> oo(KWB::BasicConversionDialog::CreateOpenOfficeDialog(nullptr));
    // Queued before exec(), the click runs once the modal loop turns; called directly it would
    // come too early. The mnemonic is part of the button text, so the place of the ampersand tells
    // the Impress button from the others.
    QTimer::singleShot(0, oo.get(), [&] {
        for (Cell* cell : oo->findChildren<Cell*>())
            if (cell->GetButton()->text() == QStringLiteral("Conver&t")) // Impress
                cell->GetButton()->click();
    });
    oo->show();
    Screenshot(oo.get(), "openoffice-dialog");
    EXPECT_EQ(oo->exec(), QDialog::Accepted);
    EXPECT_EQ(oo->GetSelectedDialogOption(), Cell::OpenOfficeImpress);
}

// The limits themselves are accepted and the first value beyond them is refused: 100000 passes as
// a scale and 100000.01 does not. Texts that are no number, such as "abc" or an empty field, get
// the same message as a value out of range.
TEST_F(ConversionControllerTest, CadDialogChecksItsNumbersAndStoresOnlyWhenAsked)
{
    KWB::ConversionOptions* options = KWB::ConversionOptions::GetInstance();
    // Eight digits show whether the edit field gives the number in full. The default six
    // significant digits would turn it into 1.23457e+07.
    options->SetAutoCADX(12345678);
    options->SetAutoCADY(0);
    options->SetAutoCADScale(1);
    struct Case {
        const char* scale;
        const char* x;
        const char* message; // empty: accepted
    };
    const char* const scaleMessage = "The scale should not be less than 0.00001 and greater than 100,000";
    const char* const pointMessage = "The transition values cannot be greater than 100,000,000";
    const Case cases[] = {
        {"0.00001", "0", ""},
        {"100000", "-100000000", ""},
        {"0.000009", "0", scaleMessage},
        {"100000.01", "0", scaleMessage},
        {"abc", "0", scaleMessage},
        {"1", "100000001", pointMessage},
        {"1", "", pointMessage},
        {"0", "100000001", scaleMessage}, // both wrong: the scale message alone
    };
    for (const Case& c : cases) {
        KWB::Convert2AutoCADDialog dialog(nullptr);
        // Each round starts from the stored value again. After the accepted -100000000 of the
        // second case, this shows that accepting alone does not store anything.
        EXPECT_EQ(dialog.GetXEdit()->text(), QStringLiteral("12345678"));
        dialog.GetScaleEdit()->setText(QString::fromLatin1(c.scale));
        dialog.GetXEdit()->setText(QString::fromLatin1(c.x));
        QStringList infos;
        ModalWatch<KWB::InfoMessageDialog> info(
            [&](KWB::InfoMessageDialog* box) {
                infos << box->GetMessageLabel()->text().trimmed();
                box->GetOkButton()->click();
                return true;
            },
            0);
        QTimer::singleShot(0, &dialog, [&] { dialog.GetConvertButton()->click(); });
        // A refused value leaves the dialog open after its message, and exec() would not return.
        // This later timer then rejects it, which gives the Rejected result expected below. An
        // accepted dialog is already hidden by then and is left alone.
        QTimer::singleShot(300, &dialog, [&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        const int result = dialog.exec();
        if (*c.message) {
            EXPECT_EQ(result, QDialog::Rejected) << c.scale << " " << c.x;
            // Comparing the whole list also checks the number of messages: when scale and point
            // are both wrong, one message and no second.
            EXPECT_EQ(infos, QStringList{QString::fromLatin1(c.message)}) << c.scale << " " << c.x;
        } else {
            EXPECT_EQ(result, QDialog::Accepted) << c.scale;
            EXPECT_TRUE(infos.isEmpty());
            EXPECT_EQ(dialog.GetScale(), QString::fromLatin1(c.scale).toDouble());
        }
    }
    // Accepted unchanged: the stored values pass on exactly, and are kept.
    {
        KWB::Convert2AutoCADDialog dialog(nullptr);
        dialog.GetScaleEdit()->setText(QStringLiteral("2.5"));
        dialog.GetDXFButton()->setChecked(true);
        dialog.show();
        Screenshot(&dialog, "autocad-dialog");
        QTimer::singleShot(0, &dialog, [&] { dialog.GetConvertButton()->click(); });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetInsertionPointX(), 12345678.0);
        EXPECT_EQ(dialog.GetFormat(), ConversionParams::AutoCADDXF);
        // The job gets 2.5 but the stored scale stays 1, because the box to save the values as
        // default was not checked.
        EXPECT_EQ(options->GetAutoCADScale(), 1.0);
    }
    {
        KWB::Convert2AutoCADDialog dialog(nullptr);
        dialog.GetScaleEdit()->setText(QStringLiteral("2.5"));
        dialog.GetSaveAsDefault()->setChecked(true);
        QTimer::singleShot(0, &dialog, [&] { dialog.GetConvertButton()->click(); });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // With the box checked the same input does reach the options, and the untouched X value is
        // stored without loss.
        EXPECT_EQ(options->GetAutoCADScale(), 2.5);
        EXPECT_EQ(options->GetAutoCADX(), 12345678.0);
    }
    // TearDown resets other options but not these, so the values are put back here for later
    // tests.
    options->SetAutoCADScale(1);
    options->SetAutoCADX(0);
}

TEST_F(ConversionControllerTest, ImageDialogStatesAndItsRecord)
{
    // All runs share this record. Convert writes the controls into it, and the next dialog starts
    // from it, so the order of the runs below matters.
    KWB::Convert2ImagesDialogSettings record;
    // Runs the dialog on the record; `act` works the controls, then the
    // footer button `button` (0 Convert, 1 Cancel) is pressed.
    auto run = [&](const std::function<void(KWB::Convert2ImagesDialog&)>& act, int button) {
        KWB::Convert2ImagesDialog dialog(record, nullptr);
        bool result = false;
        // Queued so that the controls are worked inside the modal loop of Exec(). The references
        // it captures stay good because Exec() returns only after the footer button is pressed.
        QTimer::singleShot(0, &dialog, [&] {
            act(dialog);
            (button == 0 ? dialog.GetConvertButton() : dialog.GetCancelButton())->click();
        });
        result = dialog.Exec();
        return result;
    };
    run(
        [](KWB::Convert2ImagesDialog& d) {
            Screenshot(&d, "images-dialog");
            // The defaults.
            EXPECT_TRUE(d.GetFormatButton(2)->isChecked());
            EXPECT_FALSE(d.GetQualitySlider()->isEnabled());
            EXPECT_TRUE(d.GetGalleryBox()->isEnabled());
            EXPECT_FALSE(d.GetMultipageBox()->isEnabled());
            EXPECT_TRUE(d.GetSizeByButton(0)->isChecked());
            EXPECT_TRUE(d.GetDimensionButton(0)->isChecked());
            EXPECT_TRUE(d.GetWidthBox()->isEnabled());
            // The size is given by the width, so the height box is off, and so are the scale
            // buttons, although one of them stays checked.
            EXPECT_FALSE(d.GetHeightBox()->isEnabled());
            EXPECT_FALSE(d.GetScaleButton(0)->isEnabled());
            EXPECT_TRUE(d.GetScaleButton(2)->isChecked());
            // GIF and multi-page: no gallery, the speed row on; JPG then drops
            // the multi-page choice.
            d.GetFormatButton(3)->setChecked(true);
            d.GetMultipageBox()->setChecked(true);
            EXPECT_FALSE(d.GetGalleryBox()->isEnabled());
            EXPECT_TRUE(d.GetSpeedBox()->isEnabled());
            // Leaving GIF must clear the multi-page check and not merely grey it out, or a hidden
            // choice would still go into the record.
            d.GetFormatButton(1)->setChecked(true);
            EXPECT_FALSE(d.GetMultipageBox()->isChecked());
            EXPECT_FALSE(d.GetMultipageBox()->isEnabled());
            EXPECT_FALSE(d.GetSpeedBox()->isEnabled());
            EXPECT_TRUE(d.GetQualitySlider()->isEnabled());
            d.GetQualitySlider()->setValue(42);
            EXPECT_EQ(d.GetQualityValueLabel()->text(), QStringLiteral("42%"));
            // TIFF with a gallery: the gallery goes, multi-page comes.
            d.GetFormatButton(2)->setChecked(true);
            d.GetGalleryBox()->setChecked(true);
            d.GetFormatButton(4)->setChecked(true);
            EXPECT_FALSE(d.GetGalleryBox()->isChecked());
            EXPECT_FALSE(d.GetGalleryBox()->isEnabled());
            EXPECT_TRUE(d.GetMultipageBox()->isEnabled());
            // Scale, Other 75.
            d.GetSizeByButton(1)->setChecked(true);
            EXPECT_FALSE(d.GetWidthBox()->isEnabled());
            // Button 5 is Other, the choice that turns on the number box.
            d.GetScaleButton(5)->setChecked(true);
            EXPECT_TRUE(d.GetOtherScaleBox()->isEnabled());
            d.GetOtherScaleBox()->setValue(75);
        },
        0);
    // Convert stored the last state of the controls, not the states passed through on the way.
    EXPECT_EQ(record.imageFormat, 4);
    EXPECT_EQ(record.sizeDefinedBy, 1);
    EXPECT_EQ(record.scalePercent, 75);
    // The next run shows Other with 75; 200% wins over the Other value.
    run(
        [](KWB::Convert2ImagesDialog& d) {
            // 75 belongs to none of the fixed scale buttons, so the dialog has to select Other and
            // fill its box from the record.
            EXPECT_TRUE(d.GetScaleButton(5)->isChecked());
            EXPECT_EQ(d.GetOtherScaleBox()->value(), 75);
            d.GetScaleButton(3)->setChecked(true);
        },
        0);
    // The Other box still holds 75 at this point; the checked button decides.
    EXPECT_EQ(record.scalePercent, 200);
    // Cancel, and Reset then Cancel, leave the record.
    run([](KWB::Convert2ImagesDialog& d) { d.GetFormatButton(0)->setChecked(true); }, 1);
    EXPECT_EQ(record.imageFormat, 4);
    run(
        [](KWB::Convert2ImagesDialog& d) {
            // Reset brings the controls back to the defaults, here format button 2. The record
            // changes only with Convert, so after the Cancel it still holds format 4 and 200%.
            d.GetResetButton()->click();
            EXPECT_TRUE(d.GetFormatButton(2)->isChecked());
        },
        1);
    EXPECT_EQ(record.imageFormat, 4);
    EXPECT_EQ(record.scalePercent, 200);
}

// Every pairing of the four settings with the three Word commands is tried, twelve in all. The
// setting alone decides the format offered; the command makes no difference to it.
TEST_F(ConversionControllerTest, WordSettingsDecideTheJob)
{
    Open(SeveralPagesPdf(2));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    struct Case {
        int setting;
        bool asks;          // a save panel appears
        const char* filter; // its name filter
    };
    // Settings 0 and 2 offer the same DOCX filter, 1 offers RTF, and 3 brings up no save panel and
    // starts no job.
    const Case cases[] = {
        {0, true, "Word 2007 Document (*.docx)"},
        {1, true, "Rich Text Format Document (Word flavor) (*.rtf)"},
        {2, true, "Word 2007 Document (*.docx)"},
        {3, false, ""},
    };
    for (const Case& c : cases) {
        KWB::ConversionOptions::GetInstance()->SetMSWordFormat(static_cast<KWB::MSWordFormat>(c.setting));
        for (void (ConversionController::*command)() :
             {&ConversionController::ConvertToStandardWord, &ConversionController::ConvertToFramesWord,
              &ConversionController::ConvertToTextWord}) {
            QStringList filters;
            // The panel is read and then cancelled, so no conversion runs. A second filter in the
            // panel would make the list longer and fail the comparison below.
            Panels panels(std::deque<std::function<void(QFileDialog*)>>{[&](QFileDialog* p) {
                filters << p->nameFilters();
                Panels::Cancel(p);
            }});
            (m_controller.get()->*command)();
            EXPECT_EQ(panels.Count(), c.asks ? 1 : 0) << c.setting;
            if (c.asks) {
                EXPECT_EQ(filters, QStringList{QString::fromLatin1(c.filter)}) << c.setting;
            }
        }
    }
    EXPECT_EQ(m_busy, 0);
}

// A cancelled conversion never looks finished: once Cancel is pressed on
// the progress box over a long document, its bar stays where it was (never
// 100 %), and the box closes only when the conversion thread has done its
// work.
TEST_F(ConversionControllerTest, ACancelledBarStaysWhereItWasUntilTheThreadEnds)
{
    Open(SeveralPagesPdf(400));
    if (!m_doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString out = QDir(NewFolder(QStringLiteral("cancelbar"))).filePath(QStringLiteral("out.txt"));
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
    Questions questions(KWB::KWBYes);
    InfoBoxes info;
    KWB::AsyncDocumentConverter* converter = m_doc->GetAsyncConverter();
    // The thread's work is over once it has told its outcome (from the
    // thread itself, before it ends).
    std::atomic<bool> workDone{false};
    // The direct connection sets the flag in the conversion thread at the moment of the signal,
    // which is why it is atomic. A queued call would wait for the event loop and could arrive
    // after the box closed, making a correct order look wrong.
    QObject::connect(
        converter, &KWB::AsyncDocumentConverter::ConversionCancelled, converter, [&] { workDone = true; },
        Qt::DirectConnection);
    // Turns null by itself when the box is deleted, so the checks after the job can ask for a box
    // that may be gone.
    QPointer<KWB::MainProgressDialog> box;
    // -1 means that the cancel was never pressed; a real bar value is 0 or more.
    int valueAtCancel = -1;
    QList<int> afterCancel;
    bool closedBeforeTheWorkEnded = false;
    bool closed = false;
    // With the view as context the handler runs in the view's thread, where widgets may be
    // touched, although the conversion runs in another. It acts on the first value above 0 that
    // finds the box on screen, and `box` then blocks later calls.
    QObject::connect(converter, &KWB::AsyncDocumentConverter::Progress, m_view, [&](int value) {
        if (box || value <= 0)
            return;
        box = qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog());
        if (!box)
            return;
        // Both connections and the reading of the value come before the click, so no movement or
        // closing that the click causes can be missed.
        QObject::connect(box->GetProgressBar(), &QProgressBar::valueChanged, box, [&](int v) { afterCancel << v; });
        QObject::connect(box, &QDialog::finished, [&] {
            closed = true;
            closedBeforeTheWorkEnded = !workDone;
        });
        valueAtCancel = box->GetProgressBar()->value();
        // The user's click on the box's own Cancel button.
        QTest::mouseClick(box->GetCancelButton(), Qt::LeftButton);
    });
    m_controller->ConvertToText();
    ASSERT_TRUE(WaitForEnd(1));
    ASSERT_TRUE(WaitFor([&] { return closed || !box || !box->isVisible(); }));
    ASSERT_GE(valueAtCancel, 0) << "the cancel was never pressed";
    EXPECT_TRUE(workDone) << "the conversion was not cancelled";
    // The bar signals changes of its value only, so one that stays put leaves this list empty. The
    // two checks tell a jump to 100 from a smaller move.
    for (int v : afterCancel) {
        EXPECT_LT(v, 100) << "the bar moved to " << v << " after the cancel";
        EXPECT_EQ(v, valueAtCancel) << "the bar moved after the cancel";
    }
    EXPECT_FALSE(closedBeforeTheWorkEnded);
    EXPECT_TRUE(!box || !box->isVisible()) << "the box stays after the thread ended";
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

