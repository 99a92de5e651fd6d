// Drawing the table structure of pages in the custom spreadsheet mode on the
// real main window, by mouse events on the view: tables, column and row
// lines with column types, header and footer bands, on every page of the
// range; then what the custom XLSX conversion writes of it.
#include "kwb/CustomExcel/PageEditingSupport.h"

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"
#include "KWB/Views/PageItemHandlers.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Chooses an entry of the pop-up menu that the next right click opens.
void ChooseInNextMenu(const QString& text)
{
    QTimer::singleShot(50, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                menu->close();
                action->trigger();
                return;
            }
        menu->close();
    });
}

TEST_F(PageEditingTest, TheStructureDrawnWithTheToolsGivesTheExpectedCells)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    Window()->resize(1000, 1500);
    QApplication::processEvents();
    // Every page of the range 1 to 3 shows the forecast table; deleting it
    // with the delete tool empties the range.
    ASSERT_EQ(Page(1)->GetRange(nullptr).lastPage, 3u);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_EQ(Ids(p).size(), 1);
    SetTool(CEC::ToolDeleteTable);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, 600}));
    QApplication::processEvents();
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_TRUE(Ids(p).isEmpty()) << p;
    EXPECT_TRUE(Page(1)->IsSkipped(nullptr));
    EXPECT_EQ(Ids(4).size(), 1);

    // The draw-table tool: a drag over the first grid adds one table on
    // each page of the range.
    SetTool(CEC::ToolDrawTable);
    Drag(ViewAt(1, {66, 706}), ViewAt(1, {478, 514}));
    ASSERT_TRUE(WaitForWorker());
    for (quint32 p = 1; p <= 3; ++p)
        ASSERT_EQ(Ids(p).size(), 1) << p;
    // The second grid gets a table too: the first one's id grows by the
    // sections added before it, on every page of the range.
    const quint64 before = Ids(1).at(0);
    Drag(ViewAt(1, {66, 406}), ViewAt(1, {378, 304}));
    ASSERT_TRUE(WaitForWorker());
    for (quint32 p = 1; p <= 3; ++p)
        ASSERT_EQ(Ids(p), (QVector<quint64>{before + 2, before})) << p;
    const quint64 grid = before;
    const auto page = Page(1);

    // The column tool: a click at the rule x 172 adds a line there on every
    // page, of the type of the column it splits; a drag moves the line the
    // engine put at the gap after "Name" onto the rule at 272.
    SetTool(CEC::ToolColumnLines);
    const quint64 lines = page->GetNumberOfVerticalLines(grid, nullptr);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {172, 610}));
    QApplication::processEvents();
    ASSERT_EQ(page->GetNumberOfVerticalLines(grid, nullptr), lines + 1);
    quint64 added = 0;
    while (added < lines + 1 && page->GetVerticalLinePos(grid, added, nullptr) != 172)
        ++added;
    ASSERT_LT(added, lines) << "no line at 172";
    EXPECT_EQ(page->GetVerticalLineColumnType(grid, added, nullptr), CEC::GeneralColumn);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_EQ(Controller(p)->GetCECTableItem(grid)->GetLineCount(CEC::VerticalLine), int(lines + 1)) << p;
    const qint32 gap = page->GetVerticalLinePos(grid, added + 1, nullptr);
    ASSERT_GT(gap, 200);
    ASSERT_LT(gap, 272);
    Drag(ViewAt(1, {double(gap) + 0.4, 610}), ViewAt(1, {272.4, 610}));
    // (Viewport pixels are about 0.7 units wide.)
    const qint32 moved = page->GetVerticalLinePos(grid, added + 1, nullptr);
    EXPECT_NEAR(moved, 272, 1);
    for (quint32 p = 1; p <= 3; ++p)
        EXPECT_EQ(Controller(p)->GetCECTableItem(grid)->GetLinePos(CEC::VerticalLine, unsigned(added + 1)),
                  qint32(Item(p)->MapFromUserSpaceX(moved)))
            << p;

    // The context menu: the codes column as text, the memo column skipped.
    auto columnType = [&](double pdfX) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, ViewAt(1, {pdfX, 610}),
                                Viewport()->mapToGlobal(ViewAt(1, {pdfX, 610})));
        QApplication::sendEvent(Viewport(), &event);
        QApplication::processEvents();
    };
    ChooseInNextMenu(QStringLiteral("Text format for column"));
    columnType(90);
    ChooseInNextMenu(QStringLiteral("Skip column"));
    columnType(420);
    EXPECT_EQ(page->GetVerticalLineColumnType(grid, 1, nullptr), CEC::TextColumn);
    const quint64 memo = page->GetNumberOfVerticalLines(grid, nullptr) - 2;
    EXPECT_EQ(page->GetVerticalLineColumnType(grid, memo, nullptr), CEC::SkippedColumn);
    for (quint32 p = 1; p <= 3; ++p) {
        const QList<CEC::VertLine> shown = Controller(p)->GetCECTableItem(grid)->GetColumnLines();
        EXPECT_EQ(shown.at(1).columnType, CEC::TextColumn) << p;
        EXPECT_EQ(shown.at(int(memo)).columnType, CEC::SkippedColumn) << p;
    }

    // The header tool: the header line dragged from its place to below the
    // title moves the bands of every page of the range.
    SetTool(CEC::ToolEditHeader);
    ASSERT_TRUE(Controller(1)->GetHeaderItem());
    EXPECT_TRUE(Controller(1)->GetHeaderItem()->isVisible());
    const double headerY = -page->GetHeaderPos(nullptr);
    Drag(ViewAt(1, {300, headerY}), ViewAt(1, {300, 728}));
    EXPECT_NEAR(page->GetHeaderPos(nullptr), -728, 1);
    for (quint32 p = 1; p <= 3; ++p) {
        CECHeaderFooterItemView* band = Controller(p)->GetHeaderItem();
        ASSERT_TRUE(band);
        EXPECT_NEAR(band->mapToItem(Item(p), band->GetBandRect().bottomLeft()).y(), Item(p)->MapFromUserSpaceY(-728), 1.5);
    }
    SetTool(CEC::ToolNone);
    m_view->grab().save(QDir::temp().filePath(QStringLiteral("cec-page-editing-drawn.png")));

    // What the custom conversion writes: the known texts, the codes as
    // text, the memo column and the title absent, one sheet row per grid row.
    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawn.xlsx"));
    const QString rows = ConvertedXlsxRows(*Doc(), path);
    ASSERT_FALSE(rows.isEmpty());
    QString expected;
    for (int n = 0; n < 3; ++n) {
        for (int row = 0; row < 6; ++row)
            expected += QStringLiteral("%1|%2|%3\n").arg(kLedgerCells[row][0], kLedgerCells[row][1], kLedgerCells[row][2]);
        for (int row = 1; row <= 3; ++row)
            expected += QStringLiteral("B%1%2|B%1%3|B%1%4\n").arg(row).arg(1).arg(2).arg(3);
    }
    // Pages 1 to 3, then page 4 with its own forecast table.
    EXPECT_TRUE(rows.startsWith(expected)) << rows.toStdString();
    EXPECT_EQ(rows.count(QStringLiteral("skipme")), 5) << rows.toStdString();
    EXPECT_EQ(rows.count(QStringLiteral("Ledger Title")), 1) << rows.toStdString();
    const QString sheet = LibreOfficeCsv(path);
    if (!sheet.isEmpty()) {
        for (const char* text : {"0012", "Apple", "B33"})
            EXPECT_TRUE(sheet.contains(QLatin1String(text))) << sheet.toStdString();
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
