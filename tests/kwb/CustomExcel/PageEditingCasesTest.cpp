// Cases of the custom spreadsheet page editing on the main window: the
// add-table request cancelled or over an empty area, deleting tables, tools
// switching layers and bands, dragging the bands, and a table item whose
// page's tokens cannot be read.
#include "kwb/CustomExcel/PageEditingSupport.h"

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CECPageConverter.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/CECPageControllerSupport.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/PdfPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QMutex>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

QString Structure(KWB::BasicConversionPage& page)
{
    return CEC::ReadPageStructure(page, nullptr, 1);
}

TEST_F(PageEditingTest, ACancelledAddTableRequestLeavesTheStructureAsItWas)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const auto page = Page(1);
    const QString before = Structure(*page);
    const QVector<quint64> ids = Ids(1);
    KWB::CustomExcelDocWorker* worker = Doc()->GetCustomExcelWorker();
    struct Case {
        const char* what;
        bool atStart; // else at the job's first progress report
    } const cases[] = {{"cancelled before the engine starts", true}, {"cancelled while the engine works", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMetaObject::Connection cancel;
        if (!c.atStart)
            cancel = QObject::connect(worker, &KWB::CustomExcelDocWorker::Progress, worker,
                                      &KWB::CustomExcelDocWorker::Cancel, Qt::DirectConnection);
        SetTool(CEC::ToolDrawTable);
        // Over the gap between the two grids, where the title's copy of the
        // footer text is not: a band with no table holds no content, so the
        // drag goes over the lower grid's skipped neighbourhood and its
        // rows.
        Press(ViewAt(1, {66, 480}));
        for (int step = 1; step <= 4; ++step)
            Move(ViewAt(1, {66 + 100.0 * step, 480 - 10.0 * step}));
        if (c.atStart)
            QTimer::singleShot(0, worker, [worker] { worker->Cancel(); });
        Release(ViewAt(1, {466, 440}));
        if (c.atStart)
            worker->Cancel();
        ASSERT_TRUE(WaitForWorker());
        QObject::disconnect(cancel);
        EXPECT_EQ(Structure(*page).toStdString(), before.toStdString());
        for (quint32 p = 1; p <= 3; ++p)
            EXPECT_EQ(Ids(p), ids) << p;
        EXPECT_EQ(Doc()->GetDocumentInteractionMode(), DocumentInteractionMode::Conversion);
        EXPECT_EQ(Doc()->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::CustomSpreadsheetConversion);
        for (KWB::CECTableGraphicsItem* item : Controller(1)->GetCECTableItems())
            EXPECT_TRUE(item->IsConnectedToModel());
    }
}

TEST_F(PageEditingTest, AnEmptyRectangleAddsNothingAndLeavesTheBusyMode)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const auto page = Page(1);
    const QString before = Structure(*page);
    const QVector<quint64> ids = Ids(1);
    SetTool(CEC::ToolDrawTable);
    Drag(ViewAt(1, {300, 250}), ViewAt(1, {500, 150}));
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(Structure(*page).toStdString(), before.toStdString());
    EXPECT_EQ(Ids(1), ids);
    EXPECT_EQ(Doc()->GetDocumentInteractionMode(), DocumentInteractionMode::Conversion);
    // The tables still follow the page's line edits, once each.
    KWB::CECTableGraphicsItem* item = Controller(1)->GetCECTableItem(ids.last());
    ASSERT_TRUE(item);
    const int rows = item->GetLineCount(CEC::HorizontalLine);
    emit Item(1)->CECNewHorizontalLineAdded(ids.last(), -600);
    EXPECT_EQ(item->GetLineCount(CEC::HorizontalLine), rows + 1);
    // A press outside every section (the draw tool's limit is cleared) and a
    // drag from there create nothing either.
    auto* draw = qobject_cast<KWB::DrawTableTool*>(Item(1)->GetCECPageItemMouseHandler()->GetCurrentTool());
    ASSERT_TRUE(draw);
    QSignalSpy added(draw, &KWB::DrawTableTool::AddNewCECTable);
    Press(ViewAt(1, {300, 600}));
    Release(ViewAt(1, {300, 600}));
    EXPECT_EQ(added.count(), 0) << "a click without a drag";
}

TEST_F(PageEditingTest, DeletingTablesRenumbersEveryPageOfTheRange)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const QVector<quint64> ids = Ids(1); // bottom-most first
    ASSERT_GT(ids.at(0), ids.at(1));
    const quint64 sections = Page(1)->GetNumberOfSections(nullptr);
    SetTool(CEC::ToolDeleteTable);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, 600}));
    QApplication::processEvents();
    const quint64 dropped = sections - Page(1)->GetNumberOfSections(nullptr);
    ASSERT_GT(dropped, 0u);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_EQ(Ids(p), (QVector<quint64>{ids.at(0) - dropped})) << p;
    EXPECT_FALSE(Page(1)->IsSectionSkipped(ids.at(0) - dropped, nullptr));
    // The last one too: the page is skipped as a whole, its preview empty.
    Doc()->SetTablePreviewDataOnPage(1, CEC::TablePreviewData(QVector<CEC::TablePreviewRowData>{
                                            CEC::TablePreviewRowData({"stale"})}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {200, 350}));
    QApplication::processEvents();
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_TRUE(Ids(p).isEmpty()) << p;
    EXPECT_TRUE(Page(1)->IsSkipped(nullptr));
    EXPECT_EQ(Ids(4).size(), 1);
    // Entering the mode again on a page without tables adds no items and no
    // closing column lines; the bands are still there.
    const QString before = Structure(*Page(1));
    Controller(1)->DeactivateCustomSpreadSheetMode();
    Controller(1)->OnCustomSpreadsheetModeActivated();
    EXPECT_EQ(Structure(*Page(1)).toStdString(), before.toStdString());
    EXPECT_TRUE(Ids(1).isEmpty());
    EXPECT_TRUE(Controller(1)->GetHeaderItem() && Controller(1)->GetFooterItem());
}

TEST_F(PageEditingTest, CornerDragsMoveALineAndAnEdgeAndLinesStopBeforeTheirNeighbours)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const auto page = Page(1);
    const quint64 grid = Ids(1).last();
    KWB::CECTableGraphicsItem* table = Controller(1)->GetCECTableItem(grid);
    ASSERT_TRUE(table);
    SetTool(CEC::ToolNone);
    QSignalSpy six(table, qOverload<quint64, quint32, quint32, qint32, quint32, qint32>(
                              &KWB::CECTableGraphicsItem::LinePositionChanged));
    const quint64 left = table->GetLeftStartIndex();
    const qint32 top = page->GetSectionTopPos(grid, nullptr);
    const qint32 x = page->GetVerticalLinePos(grid, left, nullptr);
    // The top-left corner, 12 units up and to the left.
    Drag(ViewAt(1, {x + 0.3, -top - 0.3}), ViewAt(1, {x - 11.7, -top + 11.7}));
    ASSERT_EQ(six.count(), 1);
    EXPECT_EQ(six.at(0).at(1).toUInt(), quint32(CEC::VerticalLine | CEC::SectionTop));
    EXPECT_NEAR(page->GetVerticalLinePos(grid, left, nullptr), x - 12, 1);
    EXPECT_NEAR(page->GetSectionTopPos(grid, nullptr), top - 12, 1);
    for (quint32 p = 1; p <= 3; ++p) {
        KWB::CECTableGraphicsItem* shown = Controller(p)->GetCECTableItem(grid);
        EXPECT_NEAR(shown->GetRowLines().first(), Item(p)->MapFromUserSpaceY(page->GetSectionTopPos(grid, nullptr)), 0.01);
    }
    // The first column skipped: the editable area starts at line 2, the hit
    // test still finds line 1 at the top edge.
    QMetaObject::invokeMethod(table, "ColumnTypeChanged", Q_ARG(quint64, grid), Q_ARG(quint32, quint32(left)),
                              Q_ARG(Corvanta::KWB::CEC::ColumnType, CEC::SkippedColumn));
    EXPECT_EQ(table->GetLeftStartIndex(), left + 1);
    const auto [column, row] = table->IndicesUnderMouse(
        QPointF(table->GetColumnLines().at(int(left)).position, table->GetRowLines().first()));
    EXPECT_EQ(column, int(left));
    EXPECT_EQ(row, 0);
    QMetaObject::invokeMethod(table, "ColumnTypeChanged", Q_ARG(quint64, grid), Q_ARG(quint32, quint32(left)),
                              Q_ARG(Corvanta::KWB::CEC::ColumnType, CEC::GeneralColumn));
    EXPECT_EQ(table->GetLeftStartIndex(), left);
    // An inner column line dragged far past its right neighbour stops one
    // point before it.
    const qint32 inner = page->GetVerticalLinePos(grid, left + 1, nullptr);
    const qint32 next = page->GetVerticalLinePos(grid, left + 2, nullptr);
    Drag(ViewAt(1, {inner + 0.3, 600}), ViewAt(1, {next + 40.0, 600}));
    const double point = page->MapPointsToUserUnits(1.0);
    EXPECT_NEAR(page->GetVerticalLinePos(grid, left + 1, nullptr), next - point, 1);
    EXPECT_LT(page->GetVerticalLinePos(grid, left + 1, nullptr), next);
}

TEST_F(PageEditingTest, ToolsSwitchLayersAndBands)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    KWB::MainDocViewPageItem* item = Item(2);
    QGraphicsItem* tables = item->GetLayer(MainDocViewPageItem::CECTablesLayer);
    QGraphicsItem* bands = item->GetLayer(MainDocViewPageItem::CECHeaderFooterLayer);
    CECHeaderFooterItemView* header = Controller(2)->GetHeaderItem();
    CECHeaderFooterItemView* footer = Controller(2)->GetFooterItem();
    ASSERT_TRUE(header && footer);
    // Activation: both bands passive.
    for (CECHeaderFooterItemView* band : {header, footer}) {
        EXPECT_FALSE(band->acceptHoverEvents());
        EXPECT_EQ(band->acceptedMouseButtons(), Qt::NoButton);
    }
    struct Case {
        CEC::Tool tool;
        int handlerTool;
        bool tablesOn, bandsOn, footerActive, headerActive;
    } const cases[] = {
        {CEC::ToolEditFooter, CEC::ToolNone, false, true, true, false},
        {CEC::ToolDrawTable, CEC::ToolDrawTable, true, false, false, false},
        {CEC::ToolEditHeader, CEC::ToolNone, false, true, false, true},
        {CEC::ToolRowLines, CEC::ToolNone, true, false, false, false},
        {CEC::ToolDeleteTable, CEC::ToolNone, true, false, false, false}, // only the items' mode changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tool));
        SetTool(c.tool);
        QApplication::processEvents();
        KWB::BaseCECTool* tool = item->GetCECPageItemMouseHandler()->GetCurrentTool();
        ASSERT_TRUE(tool);
        EXPECT_EQ(int(tool->GetToolType()), c.handlerTool);
        EXPECT_EQ(tables->isEnabled(), c.tablesOn);
        EXPECT_EQ(bands->isEnabled(), c.bandsOn);
        EXPECT_EQ(footer->acceptHoverEvents(), c.footerActive);
        EXPECT_EQ(header->acceptHoverEvents(), c.headerActive);
        EXPECT_EQ(footer->acceptedMouseButtons() != Qt::NoButton, c.footerActive);
        // (A page item out of sight is hidden by the view itself.)
        if (c.footerActive) {
            EXPECT_TRUE(footer->isVisibleTo(item));
        }
        for (KWB::CECTableGraphicsItem* table : Controller(2)->GetCECTableItems())
            EXPECT_EQ(table->GetMode(), c.tool);
    }
    // Switching in the middle of a drag ends without harm.
    SetTool(CEC::ToolDrawTable);
    Press(ViewAt(2, {100, 650}));
    Move(ViewAt(2, {200, 600}));
    SetTool(CEC::ToolColumnLines);
    Move(ViewAt(2, {250, 580}));
    Release(ViewAt(2, {250, 580}));
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(Ids(2).size(), 1);
}

TEST_F(PageEditingTest, BandDragsStoreOrRefuseAndTheMenuDisablesTheRange)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    Window()->resize(1000, 1500);
    QApplication::processEvents();
    const auto page = Page(1);
    SetTool(CEC::ToolEditHeader);
    CECHeaderFooterItemView* header = Controller(1)->GetHeaderItem();
    ASSERT_TRUE(header);
    const int stored = page->GetHeaderPos(nullptr);
    const double line = -stored; // PDF y
    const double units = Item(1)->MapFromUserSpaceY(1.0);
    // A press 5 band units off the line starts no drag.
    Press(ViewAt(1, {300, line - 5.5 / units}));
    EXPECT_FALSE(header->IsDragging());
    Move(ViewAt(1, {300, line - 40}));
    EXPECT_FALSE(header->GetPrediction()->isVisible());
    Release(ViewAt(1, {300, line - 40}));
    EXPECT_EQ(page->GetHeaderPos(nullptr), stored);
    // A right release during a drag ends it without storing.
    Press(ViewAt(1, {300, line}));
    EXPECT_TRUE(header->IsDragging());
    Move(ViewAt(1, {300, line - 30}));
    EXPECT_TRUE(header->GetPrediction()->isVisible());
    QTest::mouseRelease(Viewport(), Qt::RightButton, Qt::NoModifier, ViewAt(1, {300, line - 30}));
    EXPECT_FALSE(header->IsDragging());
    EXPECT_FALSE(header->GetPrediction()->isVisible());
    EXPECT_EQ(page->GetHeaderPos(nullptr), stored);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, line - 30}));
    EXPECT_EQ(page->GetHeaderPos(nullptr), stored);

    // A header dragged below the footer is refused: the error reaches the
    // view, the structure and the bands stay.
    QSignalSpy errors(View(), &MainDocView::ErrorOccured);
    const QRectF band = header->GetBandRect();
    Drag(ViewAt(1, {300, line}), ViewAt(1, {300, 5}));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(page->GetHeaderPos(nullptr), stored);
    EXPECT_EQ(header->GetBandRect(), band);
    EXPECT_FALSE(header->GetPrediction()->isVisible());

    // A stored position is truncated toward zero; the bands of the range
    // move to the unrounded one.
    ASSERT_TRUE(QMetaObject::invokeMethod(Controller(1), "SetHeaderPositionRequest", Q_ARG(qreal, -700.7)));
    EXPECT_EQ(page->GetHeaderPos(nullptr), -700);
    for (quint32 p = 1; p <= 3; ++p) {
        CECHeaderFooterItemView* moved = Controller(p)->GetHeaderItem();
        EXPECT_NEAR(moved->mapToItem(Item(p), moved->GetBandRect().bottomLeft()).y(),
                    Item(p)->MapFromUserSpaceY(-700.7), 1e-6);
    }

    // "Disable Header" hides the bands of the range and clears the flag.
    Menu* menu = header->GetContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Disable Header"));
    menu->actions().at(0)->trigger();
    EXPECT_FALSE(page->GetUseHeader(nullptr));
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_FALSE(Controller(p)->GetHeaderItem()->isVisibleTo(Item(p))) << p;
    EXPECT_TRUE(Controller(4)->GetHeaderItem()->isVisibleTo(Item(4)));
    // Showing it again reuses the hidden bands.
    CECHeaderFooterItemView* kept = Controller(2)->GetHeaderItem();
    Controller(1)->ShowHeader(true, false);
    EXPECT_TRUE(page->GetUseHeader(nullptr));
    EXPECT_EQ(Controller(2)->GetHeaderItem(), kept);
    EXPECT_TRUE(kept->isVisibleTo(Item(2)));
}

// A page whose tokens cannot be read (the document refuses with an error).
class UnreadablePage : public KWB::PdfPage {
public:
    using PdfPage::PdfPage;
    QList<QRectF> GetCECTokens(const QRectF&) override
    {
        throw KWB::Error(KWB::ERR_WRONG_PARAM, "GetCECTokens", __LINE__);
    }
};

TEST_F(PageEditingTest, ATableWhoseTokensCannotBeReadShowsNone)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    KWB::CECTableGraphicsItem* shown = Controller(1)->GetCECTableItems().value(0);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->GetTokenRectangles().isEmpty());

    const auto real = std::dynamic_pointer_cast<KWB::PdfPage>(Item(1)->GetPage());
    ASSERT_TRUE(real);
    KWB::MainDocViewPageItem item(std::make_shared<UnreadablePage>(real->GetPdfDoc(), real->GetDODPage(), 1, nullptr),
                                  View());
    auto* table = new KWB::CECTableGraphicsItem(&item, item.GetLayer(MainDocViewPageItem::CECTablesLayer));
    for (qint32 x : {0, 50, 100})
        table->AddVerticalLine({x, CEC::GeneralColumn});
    table->AddHorizontalLine(0);
    table->AddHorizontalLine(40);
    table->SetLeftStartIndex(0);
    table->SetRightStartIndex(2);
    table->UpdateTokensRectangles();
    EXPECT_TRUE(table->GetTokenRectangles().isEmpty());
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    table->paint(&painter, nullptr, nullptr);
    painter.end();
    // A column-type change repaints and reads the tokens again: no exception
    // leaves the slot.
    table->SetColumnType(0, 1, CEC::TextColumn);
    table->SetColumnType(0, 7, CEC::TextColumn); // no such line: nothing
    EXPECT_EQ(table->GetColumnLines().at(1).columnType, CEC::TextColumn);
    EXPECT_EQ(table->GetColumnLines().size(), 3);
}

// Page 4 is page 1 turned by 90 degrees in the view: a table drawn over its
// first grid as the view shows it holds every text of the grid, once.
TEST_F(PageEditingTest, ATableDrawnOnTheTurnedPageHoldsTheGridOnce)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    Window()->resize(2000, 1600); // the whole turned page beside the side panel
    View()->GoToPage(4);
    // The view scrolls and lays the page out in its own time.
    ASSERT_TRUE(WaitFor([this] {
        QApplication::processEvents();
        const QRect shown = Viewport()->rect();
        return Item(4)->isVisible() && shown.contains(ViewAt(4, {66, 706})) && shown.contains(ViewAt(4, {478, 514})) &&
               shown.contains(ViewAt(4, {300, 600}));
    }));
    SetTool(CEC::ToolDeleteTable);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(4, {300, 600}));
    QApplication::processEvents();
    ASSERT_TRUE(Ids(4).isEmpty());
    SetTool(CEC::ToolDrawTable);
    // Corners of the grid (PDF points), wherever the turned view puts them.
    Drag(ViewAt(4, {66, 706}), ViewAt(4, {478, 514}));
    ASSERT_TRUE(WaitForWorker());
    ASSERT_EQ(Ids(4).size(), 1);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_EQ(Ids(p).size(), 1) << "the other range keeps its table";
    QTemporaryDir dir;
    const QString rows = ConvertedXlsxRows(*Doc(), dir.filePath(QStringLiteral("turned.xlsx")));
    ASSERT_FALSE(rows.isEmpty());
    // Pages 1 to 3 hold the whole page each; page 4 only its first grid.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            const QString text = QString::fromLatin1(kLedgerCells[row][col]);
            EXPECT_EQ(CellsHolding(rows, text), 4)
                << text.toStdString() << "\n"
                << rows.toStdString();
        }
    EXPECT_EQ(rows.count(QStringLiteral("B11")), 3) << rows.toStdString();
}

// With custom row lines, the row tool adds a row line by a click and an
// inner row line is dragged; with calculated ones it does not move.
TEST_F(PageEditingTest, CustomRowLinesAreAddedAndDragged)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const auto page = Page(1);
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
    KWB::Error error;
    page->EnableCustomHorizontalLines(&monitor, &error);
    ASSERT_TRUE(error.IsEmpty());
    ASSERT_TRUE(page->IsCustomHorizontalLinesEnabled(nullptr));
    Doc()->GetCECDocumentSettings()->horizontalLinesShown = true;
    Doc()->GetCECDocConverter()->GetCECPageConverter(1)->UpdateNumberOfHorizontalLines(&monitor, &error);
    Controller(1)->ShowHorizontalLines();
    const quint64 grid = Ids(1).last();
    KWB::CECTableGraphicsItem* table = Controller(1)->GetCECTableItem(grid);
    ASSERT_TRUE(table);
    const int rows = table->GetLineCount(CEC::HorizontalLine);
    // A click into a cell of the row tool adds a line there.
    SetTool(CEC::ToolRowLines);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, 597}));
    QApplication::processEvents();
    ASSERT_EQ(table->GetLineCount(CEC::HorizontalLine), rows + 1);
    // Its neighbours limit a drag of it; here it moves 4 points down.
    const QList<double> lines = table->GetRowLines();
    int added = 0;
    for (int k = 1; k + 1 < lines.size(); ++k)
        if (std::abs(lines[k] - Item(1)->MapFromUserSpaceY(-597)) < 2)
            added = k;
    ASSERT_GT(added, 0);
    const qint32 before = page->GetHorizontalLinePos(grid, quint64(added - 1), nullptr);
    Drag(ViewAt(1, {300, -before - 0.3}), ViewAt(1, {300, -before - 4.3}));
    EXPECT_NEAR(page->GetHorizontalLinePos(grid, quint64(added - 1), nullptr), before + 4, 1);
    EXPECT_NEAR(table->GetRowLines().at(added), Item(1)->MapFromUserSpaceY(before + 4), 1.5);
    // The erase tool removes it again.
    SetTool(CEC::ToolEraseRowLine);
    const qint32 now = page->GetHorizontalLinePos(grid, quint64(added - 1), nullptr);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, -now - 0.3}));
    QApplication::processEvents();
    EXPECT_EQ(table->GetLineCount(CEC::HorizontalLine), rows);
}

// The stored preview visibility, given back however the test ends.
struct PreviewShown {
    explicit PreviewShown(bool shown) : saved(Options::GetInstance()->GetCustomExcelPreviewVisible())
    {
        Options::GetInstance()->SetCustomExcelPreviewVisible(shown);
    }
    ~PreviewShown() { Options::GetInstance()->SetCustomExcelPreviewVisible(saved); }
    bool saved;
};

TEST_F(PageEditingTest, ThePreviewIsRefreshedForThePageAloneOrForTheRange)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    const CEC::TablePreviewData stale(QVector<CEC::TablePreviewRowData>{CEC::TablePreviewRowData({"stale"})});
    auto stored = [&](quint32 p) {
        const CEC::TablePreviewData preview = Doc()->GetTablePreviewDataFromPage(int(p));
        return preview.rows.isEmpty() ? QString() : preview.rows.first().cells.value(0);
    };
    struct Case {
        const char* what;
        bool shown, limited;
        quint32 page;
        bool ownPreview; // else the range's (the document controller's job) or none
    } const cases[] = {
        {"hidden preview: nothing", false, false, 4, false},
        {"a range of one page: the page's own preview", true, false, 4, true},
        {"a range of three pages: the range's preview", true, false, 1, false},
        {"limited to the current page: the page's own", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewShown shown(c.shown);
        Doc()->GetCECDocumentSettings()->previewLimitedToCurrentPage = c.limited;
        for (quint32 p = 1; p <= 4; ++p)
            Doc()->SetTablePreviewDataOnPage(int(p), stale);
        // The page controllers' preview jobs, as the worker reports them.
        QMutex mutex;
        int pageJobs = 0;
        const QMetaObject::Connection seen = QObject::connect(
            Doc()->GetCustomExcelWorker(), &KWB::CustomExcelDocWorker::OperationFinished, Doc()->GetCustomExcelWorker(),
            [&](KWB::CECOperationData* record) {
                QMutexLocker lock(&mutex);
                pageJobs += record->operation == KWB::CECOperationData::ConvertToTablePreview &&
                            record->requester == KWB::CECOperationData::PageController;
            },
            Qt::DirectConnection);
        Controller(c.page)->ShowFooter(true);
        ASSERT_TRUE(WaitForWorker());
        QObject::disconnect(seen);
        EXPECT_EQ(pageJobs, c.ownPreview ? 1 : 0);
        if (c.ownPreview) {
            EXPECT_NE(stored(c.page), QStringLiteral("stale"));
            for (quint32 p = 1; p <= 4; ++p) {
                if (p != c.page) {
                    EXPECT_EQ(stored(p), QStringLiteral("stale")) << p;
                }
            }
        } else if (!c.shown) {
            EXPECT_EQ(stored(c.page), QStringLiteral("stale"));
        }
    }
    Doc()->GetCECDocumentSettings()->previewLimitedToCurrentPage = false;
}

// A page with two tables, calculated row lines shown, a text column and the
// header and footer bands, upright (page 1) and turned (page 4): our own
// renderings of the pages, for review by eye where
// tests/kwb/CustomExcel/page_editing_screenshots.sh sets
// CEC_PAGE_EDITING_SCREENSHOTS; checked here for the bands' fill and the
// tables' lines.
TEST_F(PageEditingTest, PagesWithTablesRowLinesAndBandsScreenshots)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    ASSERT_TRUE(DrawTwoTables());
    const QString out = qEnvironmentVariable("CEC_PAGE_EDITING_SCREENSHOTS");
    QTemporaryDir scratch;
    const QDir dir(out.isEmpty() ? scratch.path() : out);
    Doc()->GetCECDocumentSettings()->horizontalLinesShown = true;
    const QVector<quint64> ids = Ids(1);
    Controller(1)->UpdateHorizontalLinesForTables(ids);
    ASSERT_TRUE(WaitForWorker());
    for (quint32 p = 1; p <= 3; ++p)
        for (KWB::CECTableGraphicsItem* item : Controller(p)->GetCECTableItems())
            EXPECT_GT(item->GetLineCount(CEC::HorizontalLine), 3) << p;
    Controller(1)->ShowHorizontalLines();
    Controller(4)->ShowHorizontalLines();
    KWB::CECTableGraphicsItem* table = Controller(1)->GetCECTableItem(ids.last());
    ASSERT_TRUE(table);
    QMetaObject::invokeMethod(table, "ColumnTypeChanged", Q_ARG(quint64, ids.last()), Q_ARG(quint32, 1),
                              Q_ARG(Corvanta::KWB::CEC::ColumnType, CEC::TextColumn));
    EXPECT_EQ(Page(1)->GetVerticalLineColumnType(ids.last(), 1, nullptr), CEC::TextColumn);
    Window()->resize(2000, 1600);
    for (quint32 p : {1u, 4u}) {
        KWB::MainDocViewPageItem* item = Item(p);
        // In sight, so that the view renders the page's image.
        View()->GoToPage(p);
        ASSERT_TRUE(WaitFor([item] {
            QApplication::processEvents();
            return item->isVisible() && !item->GetImage().isNull();
        }));
        const QRectF area = item->sceneBoundingRect();
        QImage image(area.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        item->scene()->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        EXPECT_TRUE(image.save(dir.filePath(QStringLiteral("page-%1.png").arg(p))));
        EXPECT_TRUE(m_view->grab().save(dir.filePath(QStringLiteral("view-%1.png").arg(p))));
        // The page's own drawing is there: the grid's rules and texts.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 80;
        EXPECT_GT(dark, 500) << p;
        // The header band's fill near the top of the text, the page's own
        // white in the middle of the first grid's margin.
        CECHeaderFooterItemView* header = Controller(p)->GetHeaderItem();
        ASSERT_TRUE(header);
        const QPointF inHeader = header->mapToScene(header->GetBandRect().center()) - area.topLeft();
        const QColor fill = image.pixelColor(inHeader.toPoint());
        EXPECT_LT(fill.red(), 240) << p;
        EXPECT_GT(fill.blue(), fill.red()) << p;
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
