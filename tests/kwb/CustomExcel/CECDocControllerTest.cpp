// The custom spreadsheet controller of a view on the real main controller and
// main window: entering the mode from the Excel command, the range colours,
// converting in the mode (files read back by openpyxl and LibreOffice), the
// outcome dispatch with its cancel and failure paths, row and column lines,
// page ranges and structure copy, previews and templates. Structures are
// read through the page operations; the page controllers' drawing is not
// judged here.

#include "kwb/CustomExcel/CECDocControllerSupport.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CustomExcelProgressDialog.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DockWidget.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "KWB/Widgets/TableView.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace Corvanta {
namespace KWBTest {
namespace {

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toLocalFile(); }
};

// With CORVANTA_SCREENSHOTS set to a folder, the window is saved there for
// review by eye (tests/kwb/CustomExcel/screenshots.sh).
void Screenshot(QWidget* widget, const char* name)
{
    const QString dir = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

TEST_F(CECDocControllerTest, TheExcelCommandEntersTheModeAndColoursTheRanges)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(true);
    OPEN_OR_SKIP();
    QSignalSpy recoloured(m_controller, &KWB::CECDocController::PageRangesChanged);
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    EXPECT_TRUE(m_progressSeen);
    EXPECT_TRUE(InCustomMode());
    EXPECT_TRUE(m_doc->IsInCustomSpreadsheetMode(nullptr));
    EXPECT_EQ(Ranges(), (RangeList{{1, 3}, {4, 4}, {5, 6}}));
    EXPECT_EQ(Colours().toStdString(), "gggrgg");
    EXPECT_EQ(recoloured.count(), 1);
    EXPECT_EQ(Count(CECOperationData::ActivateCustomSpreadsheet), 1);
    // The preview setting is on: the dock shows the rows of every page. The
    // preview request started from the activation's end keeps the document
    // busy until it ends.
    ASSERT_TRUE(Last(CECOperationData::ActivateCustomSpreadsheet));
    EXPECT_EQ(Last(CECOperationData::ActivateCustomSpreadsheet)->mode, KWB::DocumentInteractionMode::Busy);
    EXPECT_EQ(Count(CECOperationData::ConvertToTablePreview), 1);
    ASSERT_TRUE(Last(CECOperationData::ConvertToTablePreview));
    EXPECT_EQ(Last(CECOperationData::ConvertToTablePreview)->range.firstPage, 1u);
    EXPECT_EQ(Last(CECOperationData::ConvertToTablePreview)->range.lastPage, 6u);
    EXPECT_TRUE(Window()->GetCustomExcelPreviewDock()->isVisible());
    KWB::ExcelPreviewModel* model = m_doc->GetCustomExcelPreviewModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(Window()->GetCustomExcelPreviewTable()->model(), model);
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->data(model->index(r, c), Qt::DisplayRole).toString();
    for (const char* cell : {"Alpha", "Echo", "T2R3C3"})
        EXPECT_TRUE(texts.contains(QLatin1String(cell))) << cell;
    Screenshot(Window(), "custom-mode-ranges-and-preview");

    // Excluding the middle page of the three-page range: three ranges there.
    m_doc->SetCurrentPage(2);
    m_controller->ExcludeFromRangeRequested(CEC::PageRange{2, 2});
    EXPECT_EQ(Ranges(), (RangeList{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}));
    EXPECT_EQ(Colours().toStdString(), "grgrgg");
    EXPECT_EQ(recoloured.count(), 2);

    // A tool goes into the settings; leaving the mode resets those only.
    m_controller->SetTool(CEC::ToolDrawTable);
    EXPECT_EQ(m_doc->GetCECDocumentSettings()->tool, CEC::ToolDrawTable);
    EXPECT_EQ(m_controller->GetCurrentTool(), CEC::ToolDrawTable);

    // Leaving the mode through action 96: the preview setting is stored off.
    A(96)->trigger();
    EXPECT_TRUE(InConversionMode());
    EXPECT_FALSE(m_doc->IsInCustomSpreadsheetMode(nullptr));
    EXPECT_FALSE(KWB::Options::GetInstance()->GetCustomExcelPreviewVisible());
    EXPECT_EQ(m_doc->GetCECDocumentSettings()->tool, CEC::ToolNone);
    EXPECT_EQ(m_controller->GetCurrentTool(), CEC::ToolDrawTable);
    EXPECT_FALSE(Window()->GetCustomExcelPreviewDock()->isVisible());
}

TEST_F(CECDocControllerTest, RangeColoursFollowTheRangesAndSkippedPages)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    // Pages 1, 2, 5 and 6 selected: 3 and 4 are skipped.
    OPEN_OR_SKIP({1, 2, 5, 6});
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_TRUE(InCustomMode());
    EXPECT_EQ(Ranges(), (RangeList{{1, 2}, {3, 3}, {4, 4}, {5, 6}}));
    EXPECT_EQ(Colours().toStdString(), "ggttrr");
    ASSERT_TRUE(Last(CECOperationData::ActivateCustomSpreadsheet));
    EXPECT_EQ(Last(CECOperationData::ActivateCustomSpreadsheet)->mode, KWB::DocumentInteractionMode::Conversion);
    // Copying page 5's structure onto pages 4 to 6: one range 4 to 6.
    QSignalSpy recoloured(m_controller, &KWB::CECDocController::PageRangesChanged);
    m_controller->CopyStructureToPagesRequested(5, 4, 6);
    EXPECT_EQ(Ranges(), (RangeList{{1, 2}, {3, 3}, {4, 6}}));
    EXPECT_EQ(Colours().toStdString(), "ggtrrr");
    EXPECT_EQ(recoloured.count(), 1);
    EXPECT_TRUE(InCustomMode());
    // A span of one page copies nothing.
    m_controller->CopyStructureToPagesRequested(1, 5, 5);
    EXPECT_EQ(recoloured.count(), 1);
    EXPECT_EQ(Ranges(), (RangeList{{1, 2}, {3, 3}, {4, 6}}));
    EXPECT_EQ(m_seen.size(), 1); // only the activation ran on the worker
    // Column lines on the skipped page, which has no tables: a request with
    // nothing to recalculate all the same.
    m_doc->SetCurrentPage(3);
    A(94)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Last(CECOperationData::RecalculateVerticalLines));
    EXPECT_EQ(Last(CECOperationData::RecalculateVerticalLines)->tablePages, 0);
    EXPECT_TRUE(InCustomMode());
}

TEST_F(CECDocControllerTest, StructureCopyWithCustomRowLinesAsksForThemOnTheWholeSpan)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    m_controller->ExcludeFromRangeRequested(CEC::PageRange{2, 2});
    ASSERT_EQ(Ranges(), (RangeList{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}));
    const quint64 sections = Page(2)->GetNumberOfSections(nullptr);
    // Row lines shown (a recount request), then manual row editing on page 2.
    A(101)->trigger();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(m_doc->GetCECDocumentSettings()->horizontalLinesShown);
    EXPECT_EQ(Count(CECOperationData::UpdateAllHorizontalLines), 1);
    m_doc->SetCurrentPage(2);
    A(103)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Last(CECOperationData::EnableCustomHorizontalLines));
    // The side panel's manual row box follows the page when the mode comes
    // back and, being wired, asks once more for the same range.
    const int enabled = Count(CECOperationData::EnableCustomHorizontalLines);
    EXPECT_GE(enabled, 1);
    for (const Seen& s : m_seen) {
        if (s.operation == CECOperationData::EnableCustomHorizontalLines) {
            EXPECT_EQ(s.pages, QVector<quint32>{2});
        }
    }
    EXPECT_EQ(CustomRows().toStdString(), "-c----");

    m_controller->CopyStructureToPagesRequested(2, 1, 4);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Ranges(), (RangeList{{1, 4}, {5, 6}}));
    for (quint32 p : {1u, 3u, 4u})
        EXPECT_EQ(Page(p)->GetNumberOfSections(nullptr), sections) << p;
    EXPECT_EQ(Count(CECOperationData::EnableCustomHorizontalLines), enabled + 1);
    EXPECT_EQ(Last(CECOperationData::EnableCustomHorizontalLines)->pages, (QVector<quint32>{1, 2, 3, 4}));
    EXPECT_EQ(CustomRows().toStdString(), "cccc--");
    EXPECT_TRUE(InCustomMode());
}

TEST_F(CECDocControllerTest, ConvertingInTheModeWritesTheTablesAndKeepsAFileOnCancel)
{
    OPEN_OR_SKIP();
    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_TRUE(InCustomMode());
    auto* options = KWB::ConversionOptions::GetInstance();
    options->SetOpenFileAfterConversion(true);
    const QString dir = NewFolder(QStringLiteral("cec-convert"));
    OpenedFiles opened;
    QStringList rows;
    for (const auto& row : kGridCells)
        rows << QStringList{row[0], row[1], row[2], row[3]}.join(QLatin1Char('|'));
    rows << QStringLiteral("T1R1C1|T1R1C2|T1R1C3") << QStringLiteral("T2R3C1|T2R3C2|T2R3C3");

    // Setting 1: XLSX, proposed under the document's name.
    options->SetMSExcelFormat(KWB::MSExcelFormat2007);
    const QString xlsx = QDir(dir).filePath(QStringLiteral("out.xlsx"));
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, xlsx); }});
        A(97)->trigger();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(panels.Count(), 1);
        EXPECT_EQ(QFileInfo(panels.Proposed().first()).fileName().toStdString(), "custom-six.xlsx");
    }
    EXPECT_TRUE(InCustomMode());
    const QString cells = XlsxRows(xlsx);
    for (const QString& row : rows)
        EXPECT_TRUE(cells.contains(row)) << row.toStdString() << " not in\n" << cells.toStdString();
    const QString office = LibreOfficeCsv(xlsx);
    if (HasProgram("soffice")) {
        for (const char* word : {"Alpha", "Charlie", "Echo", "T2R3C3"})
            EXPECT_TRUE(office.contains(QLatin1String(word))) << word << " not in\n" << office.toStdString();
    }
    EXPECT_EQ(opened.opened, QStringList{xlsx});

    // Setting 2: CSV with the same values, from the Excel command, which
    // converts in the mode.
    options->SetMSExcelFormat(KWB::MSExcelFormatCSV);
    const QString csv = QDir(dir).filePath(QStringLiteral("out.csv"));
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, csv); }});
        A(72)->trigger();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(panels.Count(), 1);
    }
    QString text = QString::fromUtf8(ReadFile(csv));
    text.remove(QChar(0xFEFF)).remove(QLatin1Char('"'));
    for (QString row : rows)
        EXPECT_TRUE(text.contains(row.replace(QLatin1Char('|'), QLatin1Char(',')))) << row.toStdString() << " not in\n"
                                                                                     << text.toStdString();
    EXPECT_EQ(opened.opened, (QStringList{xlsx, csv}));

    // Setting 3: nothing at all.
    options->SetMSExcelFormat(KWB::MSExcelFormat(3));
    const int requests = m_seen.size();
    {
        Panels panels({});
        A(97)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(panels.Count(), 0);
    }
    EXPECT_EQ(m_seen.size(), requests);
    EXPECT_TRUE(InCustomMode());

    // Over an existing file, cancelled at the first progress step: the file
    // stays as it was and nothing else is left in the folder.
    options->SetMSExcelFormat(KWB::MSExcelFormat2007);
    ASSERT_TRUE(WriteFile(xlsx, "known bytes"));
    const QStringList before = Entries(dir);
    KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
    const auto cancel = QObject::connect(worker, &KWB::CustomExcelDocWorker::Progress, worker,
                                         [worker](int) { worker->Cancel(); }, Qt::DirectConnection);
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, xlsx); }});
        // The save panel's own question about replacing the file.
        ModalWatch<QMessageBox> replace(
            [](QMessageBox* box) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                return true;
            },
            0);
        A(97)->trigger();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(panels.Count(), 1);
    }
    QObject::disconnect(cancel);
    EXPECT_EQ(Count(CECOperationData::ConvertToExcel, "cancelled"), 1);
    EXPECT_EQ(ReadFile(xlsx), QByteArray("known bytes"));
    EXPECT_EQ(Entries(dir), before);
    EXPECT_TRUE(InCustomMode());
    EXPECT_EQ(opened.opened.size(), 2);
}

// A conversion in the mode tells, once its file is in place, which of its
// pages the source could not read and left empty, as every other
// conversion does; a document read whole tells nothing.
struct SkippedCase {
    const char* name;
    bool damaged;
    const char* message; // empty: no message
    const char* word;    // a word the file holds
};

void PrintTo(const SkippedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CECSkippedPagesTest : public CECDocControllerTest, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(CECSkippedPagesTest, PagesLeftEmptyAreToldOnceTheFileIsInPlace)
{
    const SkippedCase& c = GetParam();
    OPEN_OR_SKIP({}, c.damaged ? PartlyUnreadablePdf(QStringLiteral("cec-partly-unreadable.pdf")) : QString());
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_TRUE(InCustomMode());
    KWB::ConversionOptions::GetInstance()->SetMSExcelFormat(KWB::MSExcelFormatCSV);
    KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
    const QString csv = QDir(NewFolder(QStringLiteral("cec-skipped"))).filePath(QStringLiteral("out.csv"));
    QStringList infos;
    bool fileThere = false;
    ModalWatch<KWB::InfoMessageDialog> info(
        [&](KWB::InfoMessageDialog* box) {
            infos << box->GetMessageLabel()->text();
            fileThere = QFileInfo::exists(csv);
            box->GetOkButton()->click();
            return true;
        },
        0);
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, csv); }});
        A(97)->trigger();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(panels.Count(), 1);
        WaitFor([&] { return !infos.isEmpty(); }, *c.message ? 30000 : 2000);
    }
    EXPECT_TRUE(InCustomMode());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(csv)).contains(QLatin1String(c.word))) << ReadFile(csv).constData();
    if (*c.message) {
        ASSERT_EQ(infos.size(), 1);
        EXPECT_EQ(infos.first().toStdString(), std::string(c.message) + "\n");
        EXPECT_TRUE(fileThere);
    } else {
        EXPECT_TRUE(infos.isEmpty()) << infos.join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CECSkippedPagesTest,
    ::testing::Values(SkippedCase{"Whole", false, "", "Alpha"},
                      SkippedCase{"ThreePagesUnreadable", true,
                                  "Some pages could not be read and were left empty: 2, 3, 5.", "Readable page 4"}),
    [](const ::testing::TestParamInfo<SkippedCase>& info) { return std::string(info.param.name); });

// A request launched from the outcome of the previous one replaces that
// one's progress dialog while the worker thread already reports the next
// run: the earlier dialog is cut off from the worker when the next one opens,
// not when its deferred deletion comes, so the thread never emits to a
// receiver that is being disconnected.
TEST_F(CECDocControllerTest, OnlyTheLatestProgressDialogHearsTheWorker)
{
    OPEN_OR_SKIP();
    KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
    QPointer<KWB::MainProgressDialog> first = KWB::OpenCustomExcelProgressDialog(worker, m_view, true, true);
    ASSERT_TRUE(first);
    emit worker->Progress(10);
    EXPECT_EQ(first->GetProgressBar()->value(), 10);
    const int firstMaximum = first->GetProgressBar()->maximum();
    QSignalSpy firstAccepted(first.data(), &QDialog::accepted);
    QPointer<KWB::MainProgressDialog> second = KWB::OpenCustomExcelProgressDialog(worker, m_view, true, true);
    ASSERT_TRUE(second);
    ASSERT_TRUE(first) << "deleted later, as the overlay does";
    EXPECT_EQ(m_view->GetOverlay()->GetDialog(), second.data());
    emit worker->ActivationStarted(0, firstMaximum + 200, 5, QStringLiteral("next"));
    emit worker->Progress(70);
    EXPECT_EQ(second->GetProgressBar()->maximum(), firstMaximum + 200);
    EXPECT_EQ(second->GetProgressBar()->value(), 70);
    EXPECT_EQ(first->GetProgressBar()->value(), 10) << "the earlier dialog hears nothing more";
    EXPECT_EQ(first->GetProgressBar()->maximum(), firstMaximum);
    // A cancel closes the dialog of the run it ends, and only that one.
    EXPECT_TRUE(second->isVisible());
    CECOperationData record(CECOperationData::Unassigned);
    record.requester = CECOperationData::PageController;
    emit worker->OperationCancelled(&record);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(firstAccepted.count(), 0);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(CECDocControllerTest, CancelledAndFailedActivationsEndOutsideTheMode)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    // Cancelled as soon as it starts.
    {
        const auto cancel = CancelAtStart();
        ASSERT_TRUE(ActivateFromTheExcelCommand());
        QObject::disconnect(cancel);
    }
    EXPECT_EQ(Count(CECOperationData::ActivateCustomSpreadsheet, "cancelled"), 1);
    EXPECT_TRUE(InConversionMode());
    EXPECT_FALSE(m_doc->IsInCustomSpreadsheetMode(nullptr));
    EXPECT_EQ(Colours().toStdString(), "tttttt");

    // Cancelled after the engine had switched: the mode is left again, and
    // custom row lines are gone.
    RunOwn(new KWB::CECActivateCustomSpreadsheetData(nullptr));
    ASSERT_TRUE(m_doc->IsInCustomSpreadsheetMode(nullptr));
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
    KWB::Error error;
    Page(1)->EnableCustomHorizontalLines(&monitor, &error);
    ASSERT_EQ(CustomRows().toStdString(), "ccc---");
    auto* cancelled = new KWB::CECActivateCustomSpreadsheetData(nullptr);
    cancelled->requester = CECOperationData::DocumentController;
    emit m_doc->GetCustomExcelWorker()->OperationCancelled(cancelled);
    QApplication::processEvents();
    EXPECT_TRUE(InConversionMode());
    EXPECT_FALSE(m_doc->IsInCustomSpreadsheetMode(nullptr));

    // A failed activation outside the mode: 2/2, and the error is shown.
    m_boxes.Clear();
    auto* failed = new KWB::CECActivateCustomSpreadsheetData(nullptr);
    failed->requester = CECOperationData::DocumentController;
    failed->error = KWB::Error(KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION, __PRETTY_FUNCTION__, __LINE__);
    m_doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
    emit m_doc->GetCustomExcelWorker()->OperationError(failed);
    QApplication::processEvents();
    EXPECT_TRUE(InConversionMode());
    EXPECT_TRUE(WaitFor([this] { return m_boxes.Count(QStringLiteral("error")) == 1; }))
        << m_boxes.Seen().join(QLatin1Char('\n')).toStdString();

    // A finished request of a page controller brings the idle mode back; its
    // cancel or failure does not touch the mode, and its record is its own.
    KWB::CECUpdateAllHorizontalLinesData own;
    own.requester = CECOperationData::PageController;
    m_doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
    emit m_doc->GetCustomExcelWorker()->OperationCancelled(&own);
    emit m_doc->GetCustomExcelWorker()->OperationError(&own);
    EXPECT_EQ(m_doc->GetDocumentInteractionMode(), KWB::DocumentInteractionMode::Busy);
    emit m_doc->GetCustomExcelWorker()->OperationFinished(&own);
    EXPECT_TRUE(InCustomMode());
    QApplication::processEvents();
}

TEST_F(CECDocControllerTest, RowAndColumnLinesAndTheSplitMode)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    // Ranges 1-2, 3-5, 6.
    m_controller->ExcludeFromRangeRequested(CEC::PageRange{3, 3});
    m_controller->CopyStructureToPagesRequested(3, 3, 5);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(Ranges(), (RangeList{{1, 2}, {3, 5}, {6, 6}}));

    // Show and hide.
    A(101)->trigger();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(m_doc->GetCECDocumentSettings()->horizontalLinesShown);
    EXPECT_EQ(Count(CECOperationData::UpdateAllHorizontalLines), 1);
    A(102)->trigger();
    EXPECT_FALSE(m_doc->GetCECDocumentSettings()->horizontalLinesShown);
    EXPECT_TRUE(InCustomMode());

    // Manual row editing on the current range, pages in order.
    m_doc->SetCurrentPage(4);
    A(103)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Last(CECOperationData::EnableCustomHorizontalLines));
    EXPECT_EQ(Last(CECOperationData::EnableCustomHorizontalLines)->pages, (QVector<quint32>{3, 4, 5}));
    EXPECT_EQ(CustomRows().toStdString(), "--ccc-");
    m_doc->SetCurrentPage(1);
    A(103)->trigger();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(CustomRows().toStdString(), "ccccc-");

    // Off for the current range only: its page controllers switch the pages
    // back; the mode stays idle, no request.
    m_doc->SetCurrentPage(3);
    const int before = m_seen.size();
    A(104)->trigger();
    EXPECT_EQ(CustomRows().toStdString(), "cc----");
    EXPECT_TRUE(InCustomMode());
    EXPECT_EQ(m_seen.size(), before);

    // A cancelled switch puts every page back, not only the requested ones.
    auto* cancelled = new KWB::CECEnableCustomHorizontaLineData({3, 4, 5});
    cancelled->requester = CECOperationData::DocumentController;
    emit m_doc->GetCustomExcelWorker()->OperationCancelled(cancelled);
    QApplication::processEvents();
    EXPECT_EQ(CustomRows().toStdString(), "------");
    EXPECT_TRUE(InCustomMode());

    // Row lines from row settings: a request carrying the items.
    CEC::PageRangeDialogItem item;
    item.firstPage = 1;
    item.lastPage = 2;
    m_controller->RecalculateHorizontalLines({item});
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Count(CECOperationData::RecalculateHorizontalLines), 1);
    EXPECT_TRUE(InCustomMode());

    // Column lines of the current page's tables: one entry for the page.
    A(94)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Last(CECOperationData::RecalculateVerticalLines));
    EXPECT_EQ(Last(CECOperationData::RecalculateVerticalLines)->tablePages, 1);
    EXPECT_EQ(Count(CECOperationData::RecalculateVerticalLines), 1);

    // The split mode of the current range, and a refusal outside the mode.
    m_doc->SetCurrentPage(4);
    m_controller->SetSplitMode(CEC::SplitMode(2));
    EXPECT_EQ(int(Page(3)->GetSplitMode(nullptr)), 2);
    EXPECT_EQ(int(Page(1)->GetSplitMode(nullptr)), 0);
    A(96)->trigger();
    ASSERT_TRUE(InConversionMode());
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(true);
    m_boxes.Clear();
    const int requests = m_seen.size();
    m_controller->SetSplitMode(CEC::SplitMode(1));
    EXPECT_TRUE(WaitFor([this] { return m_boxes.Count(QStringLiteral("error")) == 1; }));
    EXPECT_EQ(m_seen.size(), requests);
}

TEST_F(CECDocControllerTest, PreviewsFollowTheLimitAndTheDockSetting)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    EXPECT_EQ(Count(CECOperationData::ConvertToTablePreview), 0);
    QSignalSpy models(m_doc, &KWB::BasicConversionDocument::TablePreviewChanged);

    // Showing the dock stores the setting and previews the whole document.
    A(108)->trigger();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(KWB::Options::GetInstance()->GetCustomExcelPreviewVisible());
    ASSERT_EQ(Count(CECOperationData::ConvertToTablePreview), 1);
    EXPECT_EQ(Last(CECOperationData::ConvertToTablePreview)->range.lastPage, 6u);
    const int rowsAll = m_doc->GetCustomExcelPreviewModel()->rowCount();

    // Limited to the current page: a page change only refills the model.
    m_doc->SetCurrentPage(5);
    m_controller->OnLimitPreviewToCurrentPage(true);
    EXPECT_TRUE(m_doc->GetCECDocumentSettings()->previewLimitedToCurrentPage);
    EXPECT_LT(m_doc->GetCustomExcelPreviewModel()->rowCount(), rowsAll);
    const int refills = models.count();
    emit m_view->CurrentPageNoChanged(5);
    EXPECT_EQ(models.count(), refills + 1);
    EXPECT_EQ(Count(CECOperationData::ConvertToTablePreview), 1);
    // Off again: no longer connected, and the whole document is previewed.
    m_controller->OnLimitPreviewToCurrentPage(false);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Count(CECOperationData::ConvertToTablePreview), 2);
    const int after = models.count();
    emit m_view->CurrentPageNoChanged(4);
    EXPECT_EQ(models.count(), after);
    EXPECT_EQ(m_doc->GetCustomExcelPreviewModel()->rowCount(), rowsAll);

    // Hiding the dock while a preview runs cancels it.
    KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
    const auto hide = QObject::connect(
        worker, &KWB::CustomExcelDocWorker::ActivationStarted, worker,
        [](int, int, int, QString) {
            QMetaObject::invokeMethod(qApp, [] { A(107)->trigger(); }, Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
    A(95)->trigger();
    ASSERT_TRUE(Idle());
    QObject::disconnect(hide);
    EXPECT_FALSE(KWB::Options::GetInstance()->GetCustomExcelPreviewVisible());
    EXPECT_EQ(Count(CECOperationData::ConvertToTablePreview, "cancelled"), 1);
    EXPECT_TRUE(InCustomMode());
}

TEST_F(CECDocControllerTest, TemplatesSaveLoadAndSurviveCancels)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.xml"));

    // Saved through the main window's command signal.
    emit Window()->SaveCECTemplateRequest(path);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Count(CECOperationData::SaveTemplate), 1);
    const QByteArray saved = ReadFile(path);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(InCustomMode());
    const RangeList original = Ranges();

    // A cancelled save over the existing template leaves it as it was.
    {
        const auto cancel = CancelAtStart();
        m_controller->ExcludeFromRangeRequested(CEC::PageRange{1, 1});
        emit Window()->SaveCECTemplateRequest(path);
        ASSERT_TRUE(Idle());
        QObject::disconnect(cancel);
    }
    EXPECT_EQ(Count(CECOperationData::SaveTemplate, "cancelled"), 1);
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_TRUE(InCustomMode());
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("layout.xml")});

    // A cancelled load over the drawn structure keeps it and the mode.
    const QString drawn = StructureDump(*m_doc);
    {
        const auto cancel = CancelAtStart();
        emit Window()->LoadCECTemplateRequest(path);
        ASSERT_TRUE(Idle());
        QObject::disconnect(cancel);
    }
    EXPECT_EQ(Count(CECOperationData::LoadTemplate, "cancelled"), 1);
    EXPECT_EQ(StructureDump(*m_doc).toStdString(), drawn.toStdString());
    EXPECT_TRUE(InCustomMode());
    EXPECT_TRUE(m_doc->IsInCustomSpreadsheetMode(nullptr));

    // The template loaded: the saved ranges come back and are recoloured.
    QSignalSpy recoloured(m_controller, &KWB::CECDocController::PageRangesChanged);
    emit Window()->LoadCECTemplateRequest(path);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Count(CECOperationData::LoadTemplate), 1);
    EXPECT_EQ(Ranges(), original);
    EXPECT_EQ(Colours().toStdString(), "gggrgg");
    EXPECT_EQ(recoloured.count(), 1);
    EXPECT_TRUE(InCustomMode());

    // A template that cannot be read: the error is shown, the mode stays.
    m_boxes.Clear();
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    ASSERT_TRUE(WriteFile(broken, "<not a template"));
    emit Window()->LoadCECTemplateRequest(broken);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Count(CECOperationData::LoadTemplate, "error"), 1);
    EXPECT_TRUE(InCustomMode());
    EXPECT_EQ(Ranges(), original);
    EXPECT_TRUE(WaitFor([this] { return m_boxes.Count(QStringLiteral("error")) == 1; }));
}

// A file without the spreadsheet structure is no template: loading it is
// refused with an error box, inside the custom mode as from the menu outside
// it, and the window's mode is what the document holds afterwards.
TEST_F(CECDocControllerTest, ATemplateWithoutItsStructureIsRefusedAndTheModeFollowsTheDocument)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("no-structure.xml"));
    ASSERT_TRUE(WriteFile(empty, "<?xml version=\"1.0\"?>\n<VUD Version=\"8.0\"><Options/></VUD>\n"));

    struct Case {
        const char* where;
        bool activateFirst;
    };
    const Case cases[] = {{"outside the custom mode, from the menu", false}, {"inside the custom mode", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.activateFirst) {
            ASSERT_TRUE(ActivateFromTheExcelCommand());
        }
        ASSERT_EQ(InCustomMode(), c.activateFirst);
        const QString before = StructureDump(*m_doc);
        m_boxes.Clear();
        const int errors = Count(CECOperationData::LoadTemplate, "error");
        emit Window()->LoadCECTemplateRequest(empty);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Count(CECOperationData::LoadTemplate, "error"), errors + 1) << "refused, not loaded";
        EXPECT_TRUE(WaitFor([this] { return m_boxes.Count(QStringLiteral("error")) == 1; }));
        EXPECT_EQ(StructureDump(*m_doc).toStdString(), before.toStdString()) << "the structure stays";
        EXPECT_EQ(m_doc->IsInCustomSpreadsheetMode(nullptr), c.activateFirst);
        EXPECT_EQ(InCustomMode(), c.activateFirst) << "the window follows the document";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

#include "CECDocControllerTest.moc"
