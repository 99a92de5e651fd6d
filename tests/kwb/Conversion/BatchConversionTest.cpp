// Batch conversion driven through its dialogs as a user does: files added
// through the file panel, the folder chosen, the code typed; the outputs
// judged by python3-docx, python3-openpyxl and the text itself; the inputs
// and a file already under an output name checked byte for byte; the error
// boxes at the end; cancel; the progress dialog's bars and the codes.

#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Conversion/BatchDriver.h"
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/Conversion/BatchConversionDialog.h"
#include "KWB/Conversion/BatchConverter.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/BatchProgressDialog.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BatchConversionDialog;
using namespace KWB::OptionsDialogTest;

// A file that cannot be read gives an empty array, which differs from the hash of an empty file.
// An input that vanished therefore no longer matches the hash taken at the start, but two
// unreadable files compare equal.
QByteArray Hash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// QFile::copy does not overwrite: the result is false when the target already exists.
bool Copy(const QString& from, const QString& to)
{
    return QFile::copy(from, to);
}

// The text python3-docx reads (paragraphs, then table cells), or the cells
// python3-openpyxl reads, one per line.
QString DocxText(const QString& path)
{
    // The script's result is not looked at. A document that python3-docx cannot open yields text
    // without the expected lines, and the callers' checks for those lines fail.
    QByteArray out;
    Python(QStringLiteral("import docx,sys\nd=docx.Document(sys.argv[1])\n"
                          "print('\\n'.join([p.text for p in d.paragraphs]+[c.text for t in d.tables for r in t.rows for c in r.cells]))"),
           {path}, &out);
    return QString::fromUtf8(out);
}
QString XlsxText(const QString& path)
{
    QByteArray out;
    // Cells without a value are left out, and str() turns numbers into text, so the result can be
    // searched like that of a document.
    Python(QStringLiteral("import openpyxl,sys\nw=openpyxl.load_workbook(sys.argv[1])\n"
                          "print('\\n'.join(str(c.value) for s in w.worksheets for r in s.iter_rows() for c in r if c.value is not None))"),
           {path}, &out);
    return QString::fromUtf8(out);
}
QString PlainText(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one both read as an empty string; the callers look for text that
    // must be there.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Closes every error box and keeps its text.
class ErrorBoxes {
public:
    ErrorBoxes()
        : m_watch(
              [this](KWB::ErrorMessageDialog* box) {
                  // Taken before the click, which closes the box.
                  texts << box->GetErrorText();
                  box->GetOkButton()->click();
                  return true;
              },
              0)
    {
    }
    // Declared ahead of the watcher, and so destroyed after it: the watcher's callback writes here
    // for as long as it exists.
    QStringList texts;

private:
    ModalWatch<KWB::ErrorMessageDialog> m_watch;
};

// The error boxes come once the batch thread's end has been handled: waits
// for `count` of them and a moment for any more.
void Boxes(const ErrorBoxes& boxes, int count)
{
    // Ends as soon as the count is reached, so the pause after it is what lets a surplus box
    // appear. With a count of 0 this line returns at once and the pause is the whole wait.
    WaitFor([&] { return boxes.texts.size() >= count; });
    QTest::qWait(200);
}

// Runs the batch through a real controller, made anew for each test on a tab widget without a
// parent. The Word and Excel formats are settings of the whole process, so they are saved before a
// test and put back after it.
class BatchConversionTest : public Fixture {
protected:
    static void SetUpTestSuite()
    {
        Fixture::SetUpTestSuite();
        // Started after the base class has set up and stopped before it tears down, the reverse
        // order.
        EngineScope::Start();
    }
    static void TearDownTestSuite()
    {
        EngineScope::Stop();
        Fixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        Fixture::SetUp();
        // A fatal failure in the base class returns from its own SetUp but not from this one, so
        // it has to be asked for here.
        if (HasFailure())
            return;
        m_tabs.reset(new KWB::MainTabWidget(nullptr));
        m_controller.reset(new KWB::ConversionController(m_tabs.get(), nullptr));
        m_word = KWB::ConversionOptions::GetInstance()->GetMSWordFormat();
        m_excel = KWB::ConversionOptions::GetInstance()->GetMSExcelFormat();
    }
    void TearDown() override
    {
        // The controller was given the tab widget as a plain pointer, so it goes first, while that
        // widget still exists.
        m_controller.reset();
        m_tabs.reset();
        // The controller made the action registry without a window.
        KWB::ActionManager::Destroy();
        KWB::ConversionOptions::GetInstance()->SetMSWordFormat(m_word);
        KWB::ConversionOptions::GetInstance()->SetMSExcelFormat(m_excel);
        Fixture::TearDown();
    }
    // The inputs: two PDFs named report.pdf in two folders (2 and 3 pages),
    // notes.txt, a PDF with a user password, a truncated PDF, a .doc.
    bool MakeInputs()
    {
        const QString two = SeveralPagesPdf(2);
        const QString three = SeveralPagesPdf(3);
        // An empty path means that the PDFs could not be made. False makes the callers skip the
        // test and not fail it.
        if (two.isEmpty() || !HasProgram("qpdf"))
            return false;
        m_in = NewFolder(QStringLiteral("batch-in"));
        QDir(m_in).mkpath(QStringLiteral("a"));
        QDir(m_in).mkpath(QStringLiteral("b"));
        m_reportA = QDir(m_in).filePath(QStringLiteral("a/report.pdf"));
        m_reportB = QDir(m_in).filePath(QStringLiteral("b/report.pdf"));
        m_notes = QDir(m_in).filePath(QStringLiteral("notes.txt"));
        m_locked = QDir(m_in).filePath(QStringLiteral("locked.pdf"));
        m_broken = QDir(m_in).filePath(QStringLiteral("broken.pdf"));
        m_doc = QDir(m_in).filePath(QStringLiteral("old.doc"));
        // The encrypted copy needs its user password to open, so a batch that is given none fails
        // on it. The .doc holds RTF text under its name, and the notes are two lines that the
        // tests search for later.
        if (!Copy(two, m_reportA) || !Copy(three, m_reportB) ||
            !WriteFile(m_notes, "Batch notes first line\nBatch notes second line\n") ||
            !RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user-secret"),
                                                 QStringLiteral("owner-secret"), QStringLiteral("128"),
                                                 QStringLiteral("--use-aes=y"), QStringLiteral("--"), two, m_locked}) ||
            !WriteFile(m_doc, "{\\rtf1 not a PDF}"))
            return false;
        // Cut from the same document as the readable copy, so its contents differ from a good file
        // in nothing but their length.
        QFile whole(two);
        if (!whole.open(QIODevice::ReadOnly))
            return false;
        // The header and the start of the first object: nothing to repair.
        if (!WriteFile(m_broken, whole.read(60)))
            return false;
        m_inputs = QStringList{m_reportA, m_reportB, m_notes, m_locked, m_broken, m_doc};
        // The hashes are taken once the files are complete and keep the order of m_inputs, because
        // the comparison after a batch goes by index.
        for (const QString& input : m_inputs)
            m_hashes << Hash(input);
        return true;
    }
    void ExpectInputsUnchanged()
    {
        for (int i = 0; i < m_inputs.size(); ++i)
            EXPECT_EQ(Hash(m_inputs[i]), m_hashes[i]) << m_inputs[i].toStdString();
    }
    // Looks at the entries directly in the folder, where the staging folders are made, and expects
    // none with their prefix.
    static void ExpectNoStaging(const QString& dir)
    {
        for (const QString& entry : Entries(dir))
            EXPECT_FALSE(entry.startsWith(QLatin1String(KWB::StagedOutput::StagingPrefix()))) << entry.toStdString();
    }

    std::unique_ptr<KWB::MainTabWidget> m_tabs;
    std::unique_ptr<KWB::ConversionController> m_controller;
    KWB::MSWordFormat m_word{};
    KWB::MSExcelFormat m_excel{};
    QString m_in, m_reportA, m_reportB, m_notes, m_locked, m_broken, m_doc;
    QStringList m_inputs;
    QList<QByteArray> m_hashes;
};

TEST_F(BatchConversionTest, WordExcelAndTextBatchesWriteEveryOutputAndReportTheFailuresAtTheEnd)
{
    if (!MakeInputs() || !HasPythonModule("docx") || !HasPythonModule("openpyxl"))
        GTEST_SKIP() << "Ghostscript, qpdf, python3-docx or python3-openpyxl is missing";
    // These two settings give the extensions docx and xlsx that the table below counts on.
    // TearDown puts the former ones back.
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormat2007);
    KWB::ConversionOptions::GetInstance()->SetMSExcelFormat(KWB::MSExcelFormat2007);
    // The application's engine options ask for OCR on every page; the batch
    // turns OCR off for its documents whatever they say, and converts.
    VUD::Options& global = KWB::VUDOptions::GetInstance()->GetOptions();
    // The mode belongs to options shared by the whole process. The small guard restores it in its
    // destructor, and so also when an ASSERT leaves the test early.
    const auto savedOcr = global.GetOCRMode();
    global.SetOCRMode(VUD::Options::OCRModeAllPages);
    struct Restore {
        VUD::Options& options;
        VUD::Options::OCRMode mode;
        ~Restore() { options.SetOCRMode(mode); }
    } restore{global, savedOcr};
    // (This build has no OCR engine, so the mode shows in no output: the
    // options themselves are checked.)
    EXPECT_EQ(KWB::BatchConverter::BatchOptions().GetOCRMode(), VUD::Options::OCRModeNoPages);
    EXPECT_EQ(global.GetOCRMode(), VUD::Options::OCRModeAllPages) << "the application's own stay";

    // One round of the batch: what it converts to, the extension of its outputs, the function that
    // reads them back, and whether the outputs go into the folder that holds the inputs.
    struct Case {
        BatchConversionDialog::ConversionType type;
        const char* extension;
        QString (*read)(const QString&);
        bool intoInputFolder;
    };
    const Case cases[] = {
        {BatchConversionDialog::WordStandard, "docx", DocxText, false},
        {BatchConversionDialog::Excel, "xlsx", XlsxText, false},
        {BatchConversionDialog::PlainText, "txt", PlainText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString ext = QString::fromLatin1(c.extension);
        const QString out = c.intoInputFolder ? m_in : NewFolder(QStringLiteral("batch-out-") + ext);
        // A file already stands under one output name.
        const QString standing = QDir(out).filePath(QStringLiteral("report.") + ext);
        ASSERT_TRUE(WriteFile(standing, "bytes from before the batch"));
        // Taken after the standing file is written, so that file counts among the entries from
        // before.
        const QStringList before = Entries(out);

        ErrorBoxes boxes;
        // report.pdf of folder a twice, the second time with other letter case
        // (a file of its own, listed once all the same).
        const QString upper = QDir(m_in).filePath(QStringLiteral("a/REPORT.pdf"));
        // On a file system that ignores letter case the name already exists, as report.pdf itself,
        // and there is nothing to copy.
        ASSERT_TRUE(QFileInfo::exists(upper) || Copy(m_reportA, upper));
        // The driver and the box watcher have to exist before BatchConvert, since they answer the
        // dialogs it opens.
        BatchDriver driver({m_reportA, upper, m_reportB, m_notes, m_locked, m_broken}, out, c.type, m_doc);
        m_controller->BatchConvert();
        // Two boxes are due: one for the password file and one for the truncated file.
        Boxes(boxes, 2);
        // Six entries from seven paths: REPORT.pdf is missing because it differs from report.pdf
        // in letter case alone. The .doc comes first in the list, although it adds neither an
        // output nor an error below.
        EXPECT_EQ(driver.listed, QStringList({m_doc, m_reportA, m_reportB, m_notes, m_locked, m_broken}))
            << driver.listed.join('|').toStdString();
        EXPECT_FALSE(driver.enabledBeforeCode);

        // Outputs: both reports (the second under "report (2)"), the notes.
        const QString first = QDir(out).filePath(QStringLiteral("report.") + ext);
        const QString second = QDir(out).filePath(QStringLiteral("report (2).") + ext);
        // In the text round the output folder is the input folder, so "notes.txt" is an input and
        // must not be written over; the output becomes "notes (2).txt". In the other rounds the
        // name is free, as in "notes.docx".
        const QString notes =
            QDir(out).filePath(c.intoInputFolder ? QStringLiteral("notes (2).txt") : QStringLiteral("notes.") + ext);
        const QString a = c.read(first), b = c.read(second), n = c.read(notes);
        // The page numbers tell the two reports apart: the first has two pages and the second
        // three, so "Page 3" in the first output would mean that the inputs were swapped or mixed.
        EXPECT_TRUE(a.contains(QStringLiteral("Page 1")) && a.contains(QStringLiteral("Page 2")) &&
                    !a.contains(QStringLiteral("Page 3")))
            << a.toStdString();
        EXPECT_TRUE(b.contains(QStringLiteral("Page 3"))) << b.toStdString();
        EXPECT_TRUE(n.contains(QStringLiteral("Batch notes first line")) &&
                    n.contains(QStringLiteral("Batch notes second line")))
            << n.toStdString();
        // The standing file is no input, so its name is used and its bytes are replaced. This is
        // the opposite of the notes, which are numbered around.
        EXPECT_NE(Hash(standing), QCryptographicHash::hash("bytes from before the batch", QCryptographicHash::Sha256))
            << "replaced by the complete output";
        ExpectInputsUnchanged();
        ExpectNoStaging(out);
        // The first report adds no entry, because its name was already taken by the standing file.
        // Only the second report and the notes are new, so a partial output or one for a failed
        // input would show as an extra name.
        QStringList expected = before;
        for (const QString& name : {second, notes})
            expected << QFileInfo(name).fileName();
        expected.removeDuplicates();
        std::sort(expected.begin(), expected.end());
        QStringList now = Entries(out);
        EXPECT_EQ(now, expected) << "nothing for the password file, the truncated file or the .doc: "
                                 << now.join('|').toStdString();

        // One box each for the password file and the truncated file, in
        // input order, as application errors.
        EXPECT_EQ(boxes.texts.size(), 2) << boxes.texts.join('|').toStdString();
        // The same converter serves the three rounds, so a count of two after each of them also
        // shows that a new batch does not carry over earlier errors.
        const QList<KWB::Error>& errors = m_controller->GetBatchConverter()->GetKWBErrors();
        ASSERT_EQ(errors.size(), 2);
        EXPECT_EQ(LastCode(errors[0]), KWB::ERR_PDF_WRONG_PASSWORD);
        // The code for the truncated file is left open; it has to be an error, whichever step
        // reported it.
        EXPECT_NE(LastCode(errors[1]), KWB::ERR_SUCCESS);
        EXPECT_TRUE(m_controller->GetBatchConverter()->GetVUDErrors().isEmpty());
        EXPECT_TRUE(m_controller->GetBatchConverter()->GetDODErrors().isEmpty());
        EXPECT_FALSE(m_controller->GetBatchProgressDialog()->isVisible());
        QFile::remove(upper);
    }
}

TEST_F(BatchConversionTest, CancelAfterTheFirstProgressStepKeepsTheStandingFileAndStopsTheBatch)
{
    // Long enough for the click at the first progress step to arrive while this file is still
    // being converted.
    const QString big = SeveralPagesPdf(300);
    if (big.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString in = NewFolder(QStringLiteral("batch-cancel-in"));
    const QString out = NewFolder(QStringLiteral("batch-cancel-out"));
    const QString first = QDir(in).filePath(QStringLiteral("long.pdf"));
    const QString second = QDir(in).filePath(QStringLiteral("short.pdf"));
    ASSERT_TRUE(Copy(big, first) && Copy(SeveralPagesPdf(2), second));
    const QString standing = QDir(out).filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(WriteFile(standing, "the user's own long.txt"));
    const QByteArray standingHash = Hash(standing);
    // The text outputs are written in memory first: nothing stays there either.
    RuntimeFolder runtime;

    KWB::BatchProgressDialog* progress = m_controller->GetBatchProgressDialog();
    int clicks = 0;
    QSignalSpy cancelled(progress, &KWB::BatchProgressDialog::Cancelled);
    // The dialog is the receiver and lives on the GUI thread, so the lambda runs there although
    // the signal comes from the batch thread. The counter lets the first step click and later ones
    // pass, as steps already queued can still arrive after the click.
    QObject::connect(m_controller->GetBatchConverter(), &KWB::BatchConverter::DocumentProgress, progress, [&] {
        if (clicks++ == 0)
            QTest::mouseClick(progress->GetCancelButton(), Qt::LeftButton);
    });
    ErrorBoxes boxes;
    BatchDriver driver({first, second}, out, BatchConversionDialog::PlainText);
    m_controller->BatchConvert();
    // One box is expected for two files: the aborted file is reported, and the one after it is not
    // started and leaves no record.
    Boxes(boxes, 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(Hash(standing), standingHash) << "the file under the output name is untouched";
    EXPECT_EQ(Entries(out), QStringList{QStringLiteral("long.txt")}) << "no partial output, no staging, no short.txt";
    // Without a usable memory folder there is nothing to look into, and the check is left out
    // while the rest of the test still holds.
    if (runtime.IsValid()) {
        EXPECT_EQ(Entries(runtime.Path()), QStringList()) << "no partial output in memory";
    }
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    // Being cancelled counts as an error of the file that was running, with a code of its own.
    const QList<KWB::Error>& errors = m_controller->GetBatchConverter()->GetKWBErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(LastCode(errors[0]), KWB::ERR_ABORTED);

    // The next batch starts afresh: the abort control works again.
    ErrorBoxes none;
    // A null slot removes all connections of this signal to the dialog, the clicking lambda among
    // them.
    QObject::disconnect(m_controller->GetBatchConverter(), &KWB::BatchConverter::DocumentProgress, progress, nullptr);
    // The second file now runs alone into the same folder. Its output shows that the earlier abort
    // does not reach into a new batch.
    BatchDriver again({second}, out, BatchConversionDialog::PlainText);
    m_controller->BatchConvert();
    Boxes(none, 0);
    EXPECT_TRUE(PlainText(QDir(out).filePath(QStringLiteral("short.txt"))).contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(none.texts.isEmpty());
    // The click during the first batch must not leave the button disabled for the following ones.
    EXPECT_TRUE(progress->GetCancelButton()->isEnabled());
}

// Outputs are moved into place while later files convert: a move that fails
// (a folder stands under the output name), first in the batch and last, is
// still that file's error, the other outputs are all there and no staging
// folder is left.
TEST_F(BatchConversionTest, AMoveIntoPlaceThatFailsIsReportedAndTheOtherOutputsStand)
{
    const QString two = SeveralPagesPdf(2);
    if (two.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString out = NewFolder(QStringLiteral("batch-moves-out"));
    // The two outputs that cannot be placed surround three good ones, so a failure is met both
    // while conversions are still running and after the last of them.
    const QStringList names = {QStringLiteral("first"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("last")};
    // A file cannot be renamed over a folder, which makes the move fail for root as well, without
    // touching permissions.
    ASSERT_TRUE(QDir(out).mkdir(QStringLiteral("first.txt")) && QDir(out).mkdir(QStringLiteral("last.txt")));
    RuntimeFolder runtime;
    // A job pairs an input path with the options of its output. The five jobs read the same PDF
    // and differ in their output names, so a difference in outcome comes from the move.
    KWB::BatchConverter::Jobs jobs;
    for (const QString& name : names) {
        auto* job = new KWB::TextConversionOptions;
        job->filePath = QDir(out).filePath(name + QStringLiteral(".txt"));
        jobs.append(qMakePair(two, static_cast<KWB::ConversionParams*>(job)));
    }
    KWB::BatchConverter converter;
    // Started directly and not through the controller, so no dialog takes part and the errors are
    // read from the converter itself.
    converter.StartBatch(jobs);
    // The error lists are read after the thread has ended, when it can no longer add to them.
    ASSERT_TRUE(converter.wait(120000));
    const QList<KWB::Error>& errors = converter.GetKWBErrors();
    ASSERT_EQ(errors.size(), 2);
    for (const KWB::Error& error : errors)
        EXPECT_EQ(LastCode(error), KWB::ERR_FILE_ACCESS_DENIED);
    // In the order of the files, each naming its own output.
    const auto named = [](const KWB::Error& error) {
        // The last record of the error carries the output's path as its message; its file name is
        // enough for the comparison.
        return QFileInfo(QString::fromStdString(error.GetErrorMessage(error.GetCount() - 1))).fileName();
    };
    EXPECT_EQ(named(errors[0]), QStringLiteral("first.txt"));
    EXPECT_EQ(named(errors[1]), QStringLiteral("last.txt"));
    EXPECT_TRUE(converter.GetVUDErrors().isEmpty() && converter.GetDODErrors().isEmpty());
    for (const char* name : {"b.txt", "c.txt", "d.txt"})
        EXPECT_TRUE(PlainText(QDir(out).filePath(QLatin1String(name))).contains(QStringLiteral("Page 2"))) << name;
    EXPECT_TRUE(QFileInfo(QDir(out).filePath(QStringLiteral("first.txt"))).isDir());
    // The folder has to stay empty as well: the output must not be moved into it in place of being
    // moved over it.
    EXPECT_TRUE(QDir(QDir(out).filePath(QStringLiteral("last.txt"))).isEmpty());
    ExpectNoStaging(out);
    if (runtime.IsValid()) {
        EXPECT_EQ(Entries(runtime.Path()), QStringList());
    }
}

// The pages a batch left empty are told once after the batch, each file
// with its pages, as a single conversion tells them: only for outputs that
// are in place (a file whose move failed is reported by its error alone),
// for files whose move ran beside later conversions and for the last one.
TEST_F(BatchConversionTest, PagesLeftEmptyAreToldOnceAfterTheBatchForEachFileWhoseOutputIsInPlace)
{
    const QString readable = SeveralPagesPdf(2);
    // A document whose pages 2, 3 and 5 cannot be read while others, page 4 among them, can.
    const QString partly = PartlyUnreadablePdf(QStringLiteral("batch-partly.pdf"));
    if (readable.isEmpty() || partly.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString in = NewFolder(QStringLiteral("batch-skipped-in"));
    const QString out = NewFolder(QStringLiteral("batch-skipped-out"));
    QStringList inputs;
    for (const char* name : {"first.pdf", "whole.pdf", "unmoved.pdf", "last.pdf"}) {
        inputs << QDir(in).filePath(QLatin1String(name));
        // Three of the four inputs are partly unreadable and "whole.pdf" is the complete one,
        // which must not be named in the message.
        ASSERT_TRUE(
            Copy(inputs.last() == QDir(in).filePath(QStringLiteral("whole.pdf")) ? readable : partly, inputs.last()));
    }
    // The output of unmoved.pdf cannot take its name: a folder stands there.
    ASSERT_TRUE(QDir(out).mkdir(QStringLiteral("unmoved.txt")));
    KWB::BatchConverter::Jobs jobs;
    for (const QString& input : inputs) {
        auto* job = new KWB::TextConversionOptions;
        job->filePath = QDir(out).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".txt"));
        jobs.append(qMakePair(input, static_cast<KWB::ConversionParams*>(job)));
    }
    InfoBoxes infos;
    ErrorBoxes errors;
    // Uses the controller's converter, so that the controller's own handling of the batch's end
    // shows the boxes.
    m_controller->GetBatchConverter()->StartBatch(jobs);
    // Blocks the GUI thread until the batch is over. The boxes can appear only when events are
    // handled again, in the wait that follows.
    ASSERT_TRUE(m_controller->GetBatchConverter()->wait(120000));
    // One box of each kind is due, and the pause afterwards gives a second one the time to appear
    // before the counts are checked.
    WaitFor([&] { return !infos.texts.isEmpty() && !errors.texts.isEmpty(); });
    QTest::qWait(200);
    ASSERT_EQ(infos.texts.size(), 1) << infos.texts.join('|').toStdString();
    // Files 0 and 3 are named with their pages. File 1 has no empty page, and file 2 has some but
    // no output in place, so it is left to the error box.
    EXPECT_EQ(infos.texts.first().trimmed().toStdString(), ("Some pages could not be read and were left empty: " +
                                                            inputs[0] + ": 2, 3, 5; " + inputs[3] + ": 2, 3, 5.")
                                                               .toStdString());
    EXPECT_EQ(errors.texts.size(), 1) << errors.texts.join('|').toStdString();
    // Page 4 lies between unreadable pages, so its text shows that the conversion went on after
    // them.
    for (const char* name : {"first.txt", "last.txt"})
        EXPECT_TRUE(PlainText(QDir(out).filePath(QLatin1String(name))).contains(QStringLiteral("Readable page 4")))
            << name;
    ExpectNoStaging(out);
}

// The text outputs of a batch are written in memory, then copied into the
// output folder by the moves: each output is synced there, in a staging
// folder of that folder, before it is renamed over its name (also the file
// that stood there before), once; nothing is left in memory.
TEST_F(BatchConversionTest, EveryOutputIsSyncedInItsOwnFolderBeforeItIsRenamedIntoPlace)
{
    const QString two = SeveralPagesPdf(2);
    if (two.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    // Required here, unlike in the tests above: without the memory folder the outputs are not
    // copied across, which is what this test follows.
    RuntimeFolder runtime;
    if (!runtime.IsValid())
        GTEST_SKIP() << "/dev/shm is no memory file system";
    const QString out = NewFolder(QStringLiteral("batch-sync-out"));
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                               QStringLiteral("d.txt"), QStringLiteral("e.txt"), QStringLiteral("f.txt")};
    ASSERT_TRUE(WriteFile(QDir(out).filePath(QStringLiteral("c.txt")), "the user's own c.txt"));
    KWB::BatchConverter::Jobs jobs;
    for (const QString& name : names) {
        auto* job = new KWB::TextConversionOptions;
        job->filePath = QDir(out).filePath(name);
        jobs.append(qMakePair(two, static_cast<KWB::ConversionParams*>(job)));
    }
    // Made before the batch starts, so that it records the steps from the first file on.
    CommitSteps steps;
    KWB::BatchConverter converter;
    converter.StartBatch(jobs);
    ASSERT_TRUE(converter.wait(120000));
    EXPECT_TRUE(converter.GetKWBErrors().isEmpty() && converter.GetVUDErrors().isEmpty() &&
                converter.GetDODErrors().isEmpty());
    const std::vector<CommitSteps::Step> seen = steps.Get();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Positions in the recorded sequence. A smaller index means an earlier step, which is how
        // the order is judged below.
        std::vector<std::size_t> synced, renamed;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const QFileInfo file(seen[i].second);
            if (file.fileName() != name)
                continue;
            // A rename is recorded with the final path, a sync with the path inside the staging
            // folder. Both end in the same file name, which is how the steps of one output are
            // found.
            if (seen[i].first == KWB::StagedOutput::Step::Renamed) {
                EXPECT_EQ(seen[i].second, QDir(out).filePath(name));
                renamed.push_back(i);
            } else {
                // For a file at out/STAGING/a.txt this is the staging folder: its parent has to be
                // the output folder, and its name has to start with the prefix. A sync in memory
                // would fail the first check.
                const QFileInfo staging(file.path());
                EXPECT_EQ(staging.path(), out);
                EXPECT_TRUE(staging.fileName().startsWith(QLatin1String(KWB::StagedOutput::StagingPrefix())));
                synced.push_back(i);
            }
        }
        ASSERT_EQ(synced.size(), 1u);
        ASSERT_EQ(renamed.size(), 1u);
        // The order is required within one output. Steps of different outputs may interleave, as
        // moves run beside later conversions.
        EXPECT_LT(synced[0], renamed[0]);
    }
    // Six outputs with two steps each make 12, so no step was recorded under another name, such as
    // one for the file in memory.
    EXPECT_EQ(seen.size(), 2 * std::size_t(names.size()));
    // The jobs share one input, so the first output, once its text is confirmed, serves as the
    // model for the rest, including the one that replaced the user's c.txt.
    const QString first = PlainText(QDir(out).filePath(names[0]));
    EXPECT_TRUE(first.contains(QStringLiteral("Page 2")));
    for (const QString& name : names)
        EXPECT_EQ(PlainText(QDir(out).filePath(name)), first) << name.toStdString();
    // The names are listed in alphabetical order, ready to be compared with the folder's entries.
    EXPECT_EQ(Entries(out), names);
    EXPECT_EQ(Entries(runtime.Path()), QStringList());
}

TEST_F(BatchConversionTest, DuringABatchTheDocumentBarRunsToTheEndOnceAFileAndTheBatchBarCountsFiles)
{
    const QString pages = SeveralPagesPdf(40);
    if (pages.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString in = NewFolder(QStringLiteral("batch-bars-in"));
    const QString out = NewFolder(QStringLiteral("batch-bars-out"));
    const QStringList files = {QDir(in).filePath("one.pdf"), QDir(in).filePath("two.pdf")};
    for (const QString& file : files)
        ASSERT_TRUE(Copy(pages, file));
    KWB::BatchProgressDialog* progress = m_controller->GetBatchProgressDialog();
    // The values are collected from the bars' own valueChanged, which fires when the value differs
    // from the one before. A repeated value is therefore recorded once.
    QList<int> documentValues, batchValues;
    QStringList tasks;
    QObject::connect(progress->GetDocumentBar(), &QProgressBar::valueChanged, progress,
                     [&](int value) { documentValues << value; });
    QObject::connect(progress->GetBatchBar(), &QProgressBar::valueChanged, progress,
                     [&](int value) { batchValues << value; });
    // The tasks are kept for the failure messages: a range and a number, such as "0-100/0", show
    // which task moved the bar.
    QObject::connect(m_controller->GetBatchConverter(), &KWB::BatchConverter::DocumentConversionStarted, progress,
                     [&](int minimum, int maximum, int, QString, int, int message) {
                         tasks << QStringLiteral("%1-%2/%3").arg(minimum).arg(maximum).arg(message);
                     });
    ErrorBoxes boxes;
    BatchDriver driver(files, out, BatchConversionDialog::PlainText);
    m_controller->BatchConvert();
    Boxes(boxes, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
    ASSERT_FALSE(tasks.isEmpty());
    // The batch bar: 0, then one step per file.
    EXPECT_EQ(batchValues.mid(batchValues.lastIndexOf(0)), QList<int>({0, 1, 2})) << tasks.join(' ').toStdString();
    // The document bar rises within a file and ends each file at 1000.
    EXPECT_EQ(documentValues.count(1000), 2) << tasks.join(' ').toStdString();
    EXPECT_EQ(documentValues.last(), 1000);
    // The bar may fall only directly after 1000, when the next file begins. A fall from some other
    // value is a step back within a file.
    for (int i = 1; i < documentValues.size(); ++i)
        if (documentValues[i - 1] != 1000) { // the next file starts again
            EXPECT_GE(documentValues[i], documentValues[i - 1]) << i;
        }
    // Page 40 is the last one, so each output was written to its end.
    for (const QString& file : files)
        EXPECT_TRUE(PlainText(QDir(out).filePath(QFileInfo(file).completeBaseName() + ".txt")).contains("Page 40"));
}

// The converter's progress signals are emitted on the batch thread; a
// receiver on the GUI thread gets every one of them there, queued, in the
// order of the files: a start, steps that never go back, an end, per file.
TEST_F(BatchConversionTest, ProgressReachesAReceiverOnTheGuiThreadInTheOrderOfTheFiles)
{
    const QString two = SeveralPagesPdf(2);
    if (two.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString out = NewFolder(QStringLiteral("batch-signals-out"));
    KWB::BatchConverter::Jobs jobs;
    for (const char* name : {"one", "two", "three"}) {
        auto* job = new KWB::TextConversionOptions;
        job->filePath = QDir(out).filePath(QLatin1String(name) + QStringLiteral(".txt"));
        jobs.append(qMakePair(two, static_cast<KWB::ConversionParams*>(job)));
    }
    KWB::BatchConverter converter;
    // Lives on the test's thread. As the context of the connections below it makes Qt queue the
    // calls to that thread.
    QObject receiver;
    QStringList events;
    bool offThread = false;
    const auto record = [&](const QString& event) {
        // Compares the running thread with the receiver's own at each event, and |= keeps a single
        // deviation until the check at the end.
        offThread |= QThread::currentThread() != receiver.thread();
        events << event;
    };
    // The range and the start value go into the event's text, so the check below can compare them
    // in one string.
    QObject::connect(&converter, &KWB::BatchConverter::DocumentConversionStarted, &receiver,
                     [&](int minimum, int maximum, int value, QString, int, int) {
                         record(QStringLiteral("start %1-%2@%3").arg(minimum).arg(maximum).arg(value));
                     });
    QObject::connect(&converter, &KWB::BatchConverter::DocumentProgress, &receiver,
                     [&](int value) { record(QString::number(value)); });
    QObject::connect(&converter, &KWB::BatchConverter::MessageChanged, &receiver,
                     [&](const QString&) { record(QStringLiteral("message")); });
    QObject::connect(&converter, &KWB::BatchConverter::DocumentConversionFinished, &receiver,
                     [&] { record(QStringLiteral("end")); });
    bool done = false;
    QObject::connect(&converter, &QThread::finished, &receiver, [&] { done = true; });
    converter.StartBatch(jobs);
    // Runs the event loop while it waits, unlike the thread's own wait(), so the queued events
    // arrive meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
    // Everything the thread emitted before it ended is delivered by now.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_FALSE(offThread) << "a receiver's slot ran on the batch thread";
    EXPECT_TRUE(converter.GetKWBErrors().isEmpty());
    // Replays the record with three values: the files started, the last step of the current file,
    // and whether a file is open.
    int files = 0;
    int last = -1;
    bool open = false;
    for (const QString& event : events) {
        if (event.startsWith(QLatin1String("start"))) {
            // A start while a file is open means that the end of the former file was lost or came
            // too late.
            EXPECT_FALSE(open) << events.join(' ').toStdString();
            EXPECT_EQ(event, QStringLiteral("start 0-100@0"));
            open = true;
            last = 0;
            ++files;
        } else if (event == QLatin1String("end")) {
            EXPECT_TRUE(open) << events.join(' ').toStdString();
            open = false;
        } else if (event != QLatin1String("message")) {
            // Whatever is neither a start, an end nor a message is a number, the value of a step.
            // Equal neighbours are accepted, a smaller value is not. Messages may come at any
            // point and are passed over.
            EXPECT_TRUE(open) << "a step outside a file's run: " << event.toStdString();
            EXPECT_GE(event.toInt(), last) << events.join(' ').toStdString();
            last = event.toInt();
        }
    }
    // One start for each file also shows that a text job announces a single task, with no
    // preparatory one before it.
    EXPECT_EQ(files, 3) << events.join(' ').toStdString();
    EXPECT_FALSE(open);
    // The starts and ends of three files make 6 events; with 3 more the bare minimum would be 9,
    // so the record has to hold at least 10.
    EXPECT_GT(events.size(), 3 * 2 + 3) << "steps within the files";
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        EXPECT_TRUE(PlainText(QDir(out).filePath(QLatin1String(name))).contains(QStringLiteral("Page 2"))) << name;
}

namespace {

// The access modes (O_RDONLY, O_WRONLY, O_RDWR) of this process's open
// descriptors of `path`.
QList<int> AccessModesOf(const QString& path)
{
    QList<int> modes;
    // The links in /proc/self/fd name the resolved file, so a path that goes through a symbolic
    // link has to be resolved before the comparison.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // System entries are included because descriptors of pipes and sockets appear as links without
    // a regular target. They are read and then dropped by the comparison.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        // The descriptor used for listing the folder is closed by now, so an entry may no longer
        // have its info file.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            // The flags are octal. From "flags: 0100002" the mask keeps the last two bits, 2,
            // which is O_RDWR; 0 would be O_RDONLY.
            if (line.startsWith("flags:"))
                modes << (line.mid(6).trimmed().toInt(nullptr, 8) & O_ACCMODE);
        }
    }
    return modes;
}

// What one way of opening a file led to, in a form that can be compared field by field with the
// other way.
struct OpenOutcome {
    bool opened = false;
    quint32 pages = 0;
    QList<int> modes;
    QString errors;
};

OpenOutcome OpenThroughTheFactory(const QString& path, bool readOnly)
{
    OpenOutcome outcome;
    KWB::DocumentFactory factory(path, QString(), QString(), true, nullptr, nullptr);
    // Set before OpenDocument, which acts on it. The rest of the factory's arguments are the same
    // for both ways of opening.
    factory.SetReadOnly(readOnly);
    std::unique_ptr<KWB::IReadOnlyDoc> document(factory.OpenDocument());
    outcome.opened = document != nullptr;
    if (document) {
        outcome.pages = document->GetPageCount();
        // Read while the document is still open; its descriptors can be gone once it is destroyed
        // at the end of the function.
        outcome.modes = AccessModesOf(path);
    }
    // Joins the codes of the whole chain of records and not just the last, so two opens match only
    // if they failed along the same path.
    const auto codes = [](const auto& error) {
        QStringList list;
        for (unsigned i = 0; i < unsigned(error.GetCount()); ++i)
            list << QString::number(int(error.GetErrorCode(i)));
        return list.join(',');
    };
    // Each kind of error gets its own prefix, in a fixed order, so equal numbers from different
    // libraries do not look alike in the comparison.
    if (factory.HasKWBException())
        outcome.errors += QStringLiteral("kwb:") + codes(factory.GetKWBException()) + ' ';
    if (factory.HasVUDException())
        outcome.errors += QStringLiteral("vud:") + QString::number(int(factory.GetVUDException().Code())) + ' ';
    if (factory.HasDODException())
        outcome.errors += QStringLiteral("dod:") + QString::number(int(factory.GetDODException().Code())) + ' ';
    if (factory.HasTDLException())
        outcome.errors += QStringLiteral("tdl ");
    return outcome;
}

} // namespace

// The batch opens its inputs for reading alone: a readable PDF opens with
// the same pages and no descriptor of it open for writing, and every input
// that fails fails with the same records as the ordinary open; the text the
// batch writes is the ordinary document's, byte for byte.
TEST_F(BatchConversionTest, TheBatchReadsItsInputsWithoutOpeningThemForWriting)
{
    if (!MakeInputs())
        GTEST_SKIP() << "Ghostscript or qpdf is missing";
    // A folder with a PDF's name exists and yet cannot be read as a file, which is a different
    // failure from the missing path in the table.
    const QString folder = QDir(m_in).filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir(m_in).mkdir(QStringLiteral("folder.pdf")));
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a readable PDF", m_reportB},
        {"a PDF with a user password", m_locked},
        {"a truncated PDF", m_broken},
        {"a missing file", QDir(m_in).filePath(QStringLiteral("missing.pdf"))},
        {"a folder", folder},
        {"plain text", m_notes},
    };
    for (const auto& c : cases) {
        const OpenOutcome ordinary = OpenThroughTheFactory(c.path, false);
        const OpenOutcome reading = OpenThroughTheFactory(c.path, true);
        // The ordinary open is the measure: the table states no expected codes, so the reading
        // open has to follow it even if those codes change.
        EXPECT_EQ(reading.opened, ordinary.opened) << c.what;
        EXPECT_EQ(reading.pages, ordinary.pages) << c.what;
        EXPECT_EQ(reading.errors, ordinary.errors) << c.what;
        if (c.path == m_reportB) {
            EXPECT_TRUE(reading.opened);
            EXPECT_EQ(reading.pages, 3u);
            // Shows too that AccessModesOf sees the document's descriptors, without which the
            // check of the reading open would prove little.
            EXPECT_TRUE(ordinary.modes.contains(O_RDWR)) << "the ordinary open may save the file";
            // With an empty list the loop below would check nothing and pass.
            EXPECT_FALSE(reading.modes.isEmpty());
            for (int mode : reading.modes)
                EXPECT_EQ(mode, O_RDONLY);
        } else if (c.path != m_notes) {
            EXPECT_FALSE(reading.opened) << c.what;
            EXPECT_FALSE(reading.errors.isEmpty()) << c.what;
        }
    }
    ExpectInputsUnchanged();

    // The batch's text against the ordinary document's.
    const QString out = NewFolder(QStringLiteral("batch-reading-out"));
    const QString direct = QDir(out).filePath(QStringLiteral("ordinary.txt"));
    {
        // The block closes this document before the batch opens the same file.
        KWB::DocumentFactory factory(m_reportB, QString(), QString(), true, nullptr, nullptr);
        std::unique_ptr<KWB::IReadOnlyDoc> document(factory.OpenDocument());
        auto* conversion = qobject_cast<KWB::BasicConversionDocument*>(document.get());
        ASSERT_NE(conversion, nullptr);
        // The same selection and the same options as a batch uses, so the two texts can differ
        // only through the way the input was opened.
        conversion->DoBatchSelection();
        conversion->SetConversionOptions(KWB::BatchConverter::BatchOptions());
        KWB::TextConversionOptions job;
        job.filePath = direct;
        KWB::DocumentConverter(conversion, nullptr).Convert(&job, nullptr);
        ASSERT_EQ(job.error.GetCount(), 0u);
    }
    KWB::BatchConverter::Jobs jobs;
    auto* job = new KWB::TextConversionOptions;
    job->filePath = QDir(out).filePath(QStringLiteral("batch.txt"));
    jobs.append(qMakePair(m_reportB, static_cast<KWB::ConversionParams*>(job)));
    KWB::BatchConverter converter;
    converter.StartBatch(jobs);
    ASSERT_TRUE(converter.wait(120000));
    EXPECT_TRUE(converter.GetKWBErrors().isEmpty() && converter.GetVUDErrors().isEmpty() &&
                converter.GetDODErrors().isEmpty());
    // Holds the hash of the file, not its text. The check that the direct text is not empty comes
    // first, because two unreadable files would have equal, empty hashes.
    const QByteArray batchText = Hash(QDir(out).filePath(QStringLiteral("batch.txt")));
    EXPECT_FALSE(PlainText(direct).isEmpty());
    EXPECT_EQ(batchText, Hash(direct));
}

TEST_F(BatchConversionTest, CreateOptionsNamesAndFormatsFollowTheTypeAndTheSettings)
{
    using T = BatchConversionDialog;
    // One combination of type and settings with the expected result. The settings matter to the
    // Excel and Word types; the other rows show that their format does not come from them.
    struct Case {
        T::ConversionType type;
        KWB::MSWordFormat word;
        KWB::MSExcelFormat excel;
        KWB::ConversionParams::TargetFormat format;
        const char* path;
    };
    const auto W = KWB::MSWordFormat2007, R = KWB::MSWordFormatRTF;
    const auto X = KWB::MSExcelFormat2007, C = KWB::MSExcelFormatCSV;
    using F = KWB::ConversionParams;
    // Only the last extension is replaced, so "Report.final.pdf" keeps its ".final". The publisher
    // type has no extension of its own, and its path ends in the bare dot.
    const Case cases[] = {
        {T::Excel, W, C, F::CSV, "/out/Report.final.csv"},
        {T::Excel, W, X, F::Excel2007, "/out/Report.final.xlsx"},
        {T::WordStandard, W, X, F::Word2007, "/out/Report.final.docx"},
        {T::WordFrames, R, X, F::WordRTF, "/out/Report.final.rtf"},
        {T::WordText, R, X, F::WordRTF, "/out/Report.final.rtf"},
        {T::PowerPoint, W, X, F::PowerPoint2007, "/out/Report.final.pptx"},
        {T::OpenOfficeWriter, W, X, F::OOoWriter, "/out/Report.final.odt"},
        {T::OpenOfficeCalc, W, X, F::OOoCalc, "/out/Report.final.ods"},
        {T::OpenOfficeImpress, W, X, F::OOoImpress, "/out/Report.final.odp"},
        {T::PlainText, W, X, F::Text, "/out/Report.final.txt"},
        {T::PublisherFramePerToken, W, X, F::Publisher, "/out/Report.final."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Set before the call, because CreateOptions reads the settings at that moment.
        KWB::ConversionOptions::GetInstance()->SetMSWordFormat(c.word);
        KWB::ConversionOptions::GetInstance()->SetMSExcelFormat(c.excel);
        // The caller owns the returned job, hence the unique_ptr here and the explicit delete
        // further down.
        std::unique_ptr<F> job(m_controller->CreateOptions(QStringLiteral("/in/Report.final.pdf"), "/out", c.type));
        ASSERT_TRUE(job);
        EXPECT_EQ(job->targetFormat, c.format);
        EXPECT_EQ(job->filePath, QString::fromLatin1(c.path));
    }
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(W);
    {
        auto* frames = m_controller->CreateOptions("/in/a.pdf", "/out", T::WordFrames);
        // The cast is valid because the Word setting was put back to the 2007 format above; with
        // RTF the job would have another format.
        EXPECT_EQ(static_cast<KWB::Word2007ConversionOptions*>(frames)->format, KWB::Word2007ConversionOptions::Frames);
        delete frames;
    }
    // Word text with the DOCX setting: an error box and no job.
    ErrorBoxes boxes;
    EXPECT_EQ(m_controller->CreateOptions("/in/a.pdf", "/out", T::WordText), nullptr);
    // Checked without waiting: the box was shown and answered inside CreateOptions, before it
    // returned.
    EXPECT_EQ(boxes.texts.size(), 1);

    // Names: the inputs and the run's own outputs are never written over; a
    // file from before stays replaceable.
    const QString dir = NewFolder(QStringLiteral("batch-names"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath("x (2).txt"), "someone's file"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath("y.txt"), "from before"));
    QList<F*> jobs;
    const QStringList inputs = {QDir(dir).filePath("x.txt"), "/elsewhere/x.pdf", "/other/x.pdf", "/in/y.pdf"};
    // The jobs start out as x.txt three times and y.txt once, so the names collide with one
    // another as well as with files in the folder.
    for (const QString& input : inputs)
        jobs << m_controller->CreateOptions(input, dir, T::PlainText);
    // Changes the paths within the jobs and pairs the two lists by index. "x.txt" is an input and
    // "x (2).txt" is someone's file, so the three jobs move on to 3, 4 and 5. "y.txt" exists but
    // is no input, so its name is kept and the file will be replaced.
    KWB::ConversionController::SettleBatchOutputNames(inputs, jobs);
    QStringList names;
    for (F* job : jobs)
        names << QFileInfo(job->filePath).fileName();
    EXPECT_EQ(names, QStringList({"x (3).txt", "x (4).txt", "x (5).txt", "y.txt"}));
    qDeleteAll(jobs);
}

TEST_F(BatchConversionTest, TheDialogListsEachFileOnceAndAsksForItsOwnCode)
{
    KWB::KitTest::ScopedScale scale(1.0);
    const QString dir = NewFolder(QStringLiteral("batch-dialog"));
    const QString one = QDir(dir).filePath("One.pdf");
    const QString other = QDir(dir).filePath("ONE.pdf");
    ASSERT_TRUE(WriteFile(one, "%PDF-1.4\n") && WriteFile(other, "%PDF-1.4\n"));
    BatchConversionDialog dialog(m_tabs.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Batch Conversion"));
    EXPECT_FALSE(dialog.GetOutputFolderEdit()->isEnabled());
    // The second path differs in letter case and the third repeats the first; both have to leave
    // the list as it was.
    for (const QString& path : {one, other, one}) {
        // Set up before the click, because the file panel opens during click() and has to be
        // answered there.
        Panels panels({[path](QFileDialog* p) { Panels::TypeAndAccept(p, path); }});
        dialog.GetAddButton()->click();
    }
    EXPECT_EQ(dialog.GetFileList(), QStringList{one});
    {
        Panels panels({[dir](QFileDialog* p) { Panels::TypeAndAccept(p, dir); }});
        dialog.GetBrowseButton()->click();
    }
    EXPECT_EQ(dialog.GetOutputDir(), dir);
    // A file and a folder are chosen, so the code alone is still missing.
    EXPECT_FALSE(dialog.GetConvertButton()->isEnabled());
    // The code is shown in capitals and typed here in small letters, which has to be enough.
    QTest::keyClicks(dialog.GetCodeEdit(), dialog.GetCode().toLower());
    EXPECT_TRUE(dialog.GetConvertButton()->isEnabled());
    dialog.GetFileListWidget()->selectAll();
    dialog.GetRemoveButton()->click();
    EXPECT_TRUE(dialog.GetFileList().isEmpty());
    // The code is still in its field; without a file the button goes off all the same.
    EXPECT_FALSE(dialog.GetConvertButton()->isEnabled());

    // The type box, with and without "Word - Text".
    auto texts = [](BatchConversionDialog& d) {
        QStringList items;
        for (int i = 0; i < d.GetTypeBox()->count(); ++i)
            items << d.GetTypeBox()->itemText(i);
        return items;
    };
    EXPECT_EQ(texts(dialog), QStringList({"Excel", "Word - Standard", "Word - Frames", "PowerPoint", "OpenOffice Writer",
                                          "OpenOffice Impress", "OpenOffice Calc", "Text"}))
        << "the DOCX setting (2) offers no Word text";
    KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormatRTF);
    BatchConversionDialog rtf(m_tabs.get());
    // The additional entry comes at index 3, between "Word - Frames" and "PowerPoint", and moves
    // the later ones down by one. Selecting by index therefore depends on the Word setting.
    EXPECT_EQ(texts(rtf).mid(3, 1), QStringList{"Word - Text"});
    rtf.GetTypeBox()->setCurrentIndex(3);
    EXPECT_EQ(rtf.GetConversionType(), BatchConversionDialog::WordText);

    // Twenty dialogs made at once: more than one code, each of six of 0-9A-Z.
    QSet<QString> codes;
    const QRegularExpression form(QStringLiteral("^[0-9A-Z]{6}$"));
    for (int i = 0; i < 20; ++i) {
        BatchConversionDialog d;
        // The code is drawn anew for each dialog, and the widget that displays it has to show the
        // same text that the dialog compares with.
        EXPECT_TRUE(form.match(d.GetCode()).hasMatch()) << d.GetCode().toStdString();
        EXPECT_EQ(d.GetCodeWidget()->GetText(), d.GetCode());
        codes.insert(d.GetCode());
    }
    // There are 36 to the power of 6 codes, about 2.2 billion. Two equal ones among twenty are
    // possible, so the test asks for no more than that they are not all the same.
    EXPECT_GT(codes.size(), 1);
}

TEST_F(BatchConversionTest, TheProgressBarsGiveATenthToEachPreparatoryTaskAndCountFiles)
{
    KWB::BatchProgressDialog dialog;
    dialog.Initialize(3);
    KWB::Progress::ProgressBar* doc = dialog.GetDocumentBar();
    KWB::Progress::ProgressBar* batch = dialog.GetBatchBar();
    EXPECT_EQ(batch->maximum(), 3);
    // Preparatory task 0..50: the bar reaches 100 of 1000.
    dialog.OnDocumentConversionStarted(0, 50, 0, QString(), 1, 5);
    // Half of 50 is half of the task's share of 100, so the bar stands at 50. The step to 50
    // completes the share.
    dialog.SetDocumentProgress(25);
    EXPECT_EQ(doc->value(), 50);
    dialog.SetDocumentProgress(50);
    EXPECT_EQ(doc->value(), 100);
    // This task was started with 5 as its last argument and the main task below with 0; ending the
    // latter is what moves the batch bar.
    dialog.OnDocumentConversionFinished();
    EXPECT_EQ(batch->value(), 0) << "a preparatory task finishes no file";
    // The main task 0..200 fills the rest.
    dialog.OnDocumentConversionStarted(0, 200, 0, QString(), 1, 0);
    EXPECT_EQ(doc->value(), 100);
    // The preparatory task has used 100 of 1000, which leaves 900: 100 + 900 * 100 / 200 = 550,
    // and the full 200 gives 1000.
    dialog.SetDocumentProgress(100);
    EXPECT_EQ(doc->value(), 550);
    dialog.SetDocumentProgress(200);
    EXPECT_EQ(doc->value(), 1000);
    dialog.OnDocumentConversionFinished();
    EXPECT_EQ(batch->value(), 1);
    // A task whose minimum equals its maximum counts as range 1.
    dialog.OnDocumentConversionStarted(7, 7, 0, QString(), 1, 0);
    // With 7 to 7 the difference is 0 and could not be divided by; taken as 1, a single step fills
    // the bar.
    dialog.SetDocumentProgress(1);
    EXPECT_EQ(doc->value(), 1000);
    dialog.OnDocumentConversionFinished();
    EXPECT_EQ(batch->value(), 2);

    QSignalSpy cancelled(&dialog, &KWB::BatchProgressDialog::Cancelled);
    dialog.show();
    QTest::mouseClick(dialog.GetCancelButton(), Qt::LeftButton);
    // The second click finds the button disabled, so the batch is told once to stop.
    QTest::mouseClick(dialog.GetCancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    // A new batch makes the button usable again and sets the batch bar back from 2 to 0, as one
    // dialog serves several batches.
    dialog.Initialize(1);
    EXPECT_TRUE(dialog.GetCancelButton()->isEnabled());
    EXPECT_EQ(batch->value(), 0);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
