// Cases of the custom spreadsheet page editing on the main window: the
// add-table request cancelled or over an empty area, deleting tables, tools
// switching layers and bands, dragging the bands, and a table item whose
// page's tokens cannot be read.
#include "kwb/CustomExcel/PageEditingSupport.h"

#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/CECPageControllerSupport.h"
#include "KWB/CustomExcelConversion/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/PdfPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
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
        if (c.footerActive)
            EXPECT_TRUE(footer->isVisibleTo(item));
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

} // namespace
} // namespace KWBTest
} // namespace Corvanta
