// The table item's lines and hit tests on an item without a page, the draw
// tool's rubber band without a page, and the custom spreadsheet dock and
// tab bar.
#include "kwb/Widgets/KitScale.h"

#include "KWB/CustomExcelConversion/CECTableDockWidget.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"
#include "KWB/ModeManager/ModeBehaviour.h"
#include "KWB/ModeManager/ModeManager.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Column lines at 0, 100, 200, 300, 400 and row lines at 0, 30, 60, 90; the
// tolerance is 4 item units (UI scale 1, no page item: zoom 1).
std::unique_ptr<CECTableGraphicsItem> Grid(std::initializer_list<CEC::ColumnType> types = {})
{
    auto item = std::make_unique<CECTableGraphicsItem>(nullptr, nullptr);
    auto type = types.begin();
    for (qint32 x : {0, 100, 200, 300, 400}) {
        item->AddVerticalLine({x, type != types.end() ? *type++ : CEC::GeneralColumn});
    }
    for (double y : {60.0, 0.0, 90.0, 30.0})
        item->AddHorizontalLine(y);
    item->SetLeftStartIndex(1);
    item->SetRightStartIndex(4);
    return item;
}

TEST(CECTableItemTest, LinesStaySortedAndOuterLinesAreNeverRemoved)
{
    KWB::KitTest::ScopedScale scale(1.0);
    auto item = Grid();
    EXPECT_EQ(item->GetRowLines(), (QList<double>{0, 30, 60, 90}));
    struct Case {
        double index;
        int rowsLeft;
    } const cases[] = {{0, 4}, {3, 4}, {-1, 4}, {1.7, 3}, {1, 2}, {1, 2}};
    for (const Case& c : cases) {
        item->RemoveLine(CEC::HorizontalLine, c.index);
        EXPECT_EQ(item->GetLineCount(CEC::HorizontalLine), c.rowsLeft) << c.index;
    }
    EXPECT_EQ(item->GetRowLines(), (QList<double>{0, 90}));
    // The page model's row index 0 is the item's first inner line.
    auto other = Grid();
    QMetaObject::invokeMethod(other.get(), "RemoveLine", Q_ARG(quint64, 0), Q_ARG(Corvanta::KWB::CEC::LineType, CEC::HorizontalLine),
                              Q_ARG(quint64, 0));
    EXPECT_EQ(other->GetRowLines(), (QList<double>{0, 60, 90}));
    // Clearing column lines resets the start indices, clearing row lines not.
    other->ClearLines(CEC::HorizontalLine);
    EXPECT_EQ(other->GetRightStartIndex(), 4u);
    other->ClearLines(CEC::VerticalLine);
    EXPECT_EQ(other->GetLeftStartIndex(), 0u);
    EXPECT_EQ(other->GetRightStartIndex(), 0u);
    EXPECT_EQ(other->boundingRect(), QRectF(0, 0, 0, 0));
    // An index outside the lists changes and answers nothing.
    EXPECT_EQ(item->GetLinePos(CEC::VerticalLine, 9), 0.0);
    item->SetColumnType(0, 9, CEC::TextColumn);
    EXPECT_EQ(item->GetColumnLines().size(), 5);
}

TEST(CECTableItemTest, HitTestsFindCornersLinesAndColumns)
{
    KWB::KitTest::ScopedScale scale(1.0);
    auto item = Grid();
    struct Case {
        QPointF at;
        int column, row;
    } const cases[] = {
        {{100, 0}, 1, 0},    // top-left corner of the editable area
        {{400, 90}, 4, 3},   // bottom-right corner
        {{200, 0}, 2, -1},   // an inner column line on the edge: the column only
        {{300, 90}, 3, -1},
        {{150, 30}, -1, 1},  // an inner row line
        {{150, 2}, -1, 0},   // the top edge, inside the tolerance
        {{150, 5}, -1, -1},  // outside the tolerance
        {{0, 0}, -1, -1},    // the first column line is never hit; left of line 1 no row either
        {{103.9, 89}, 1, 3}, // bottom-left corner within 4 units
    };
    for (const Case& c : cases) {
        const auto [column, row] = item->IndicesUnderMouse(c.at);
        EXPECT_EQ(column, c.column) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(row, c.row) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(item->ColumnOrRowUnderCursor(CEC::VerticalLine, 150), 1);
    EXPECT_EQ(item->ColumnOrRowUnderCursor(CEC::VerticalLine, -5), -1);
    EXPECT_EQ(item->ColumnOrRowUnderCursor(CEC::HorizontalLine, 95), -1);
    EXPECT_EQ(item->GetRect(), QRectF(100, 0, 300, 90));
    EXPECT_EQ(item->boundingRect(), QRectF(-4, -4, 408, 98));
}

TEST(CECTableItemTest, DeleteAndEraseRequestsFollowTheTool)
{
    KWB::KitTest::ScopedScale scale(1.0);
    auto item = Grid({CEC::GeneralColumn, CEC::SkippedColumn, CEC::GeneralColumn, CEC::SkippedColumn, CEC::SkippedColumn});
    QSignalSpy columns(item.get(), &CECTableGraphicsItem::RemoveRowOrColumnSignal);
    QSignalSpy lines(item.get(), &CECTableGraphicsItem::RemoveLineSignal);
    QSignalSpy tables(item.get(), &CECTableGraphicsItem::DeleteTableRequestSignal);
    QGraphicsScene scene;
    scene.addItem(item.release());
    auto* table = static_cast<CECTableGraphicsItem*>(scene.items().at(0));
    table->SetSectionNumber(5);
    auto click = [&](QPointF at) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setPos(at);
        scene.sendEvent(table, &press);
    };
    struct Case {
        CEC::Tool tool;
        QPointF at;
        int columns, lines, tables;
    } const cases[] = {
        {CEC::ToolDeleteColumn, {50, 40}, 0, 0, 0},   // column 0: its right neighbour is skipped
        {CEC::ToolDeleteColumn, {250, 40}, 0, 0, 0},  // between two skipped columns
        {CEC::ToolDeleteColumn, {450, 40}, 0, 0, 0},  // right of the last line
        {CEC::ToolDeleteColumn, {-5, 40}, 0, 0, 0},   // left of the first line
        {CEC::ToolDeleteColumn, {350, 40}, 1, 0, 0},  // column 3: its left neighbour is kept
        {CEC::ToolDeleteRow, {150, 40}, 1, 0, 0},     // row 1
        {CEC::ToolEraseColumnLine, {100, 40}, 0, 0, 0}, // the line at the left start index
        {CEC::ToolEraseColumnLine, {200, 40}, 0, 1, 0}, // an inner line
        {CEC::ToolEraseRowLine, {150, 0}, 0, 0, 0},   // the top edge
        {CEC::ToolEraseRowLine, {150, 60}, 0, 1, 0},  // an inner row line: page index 1
        {CEC::ToolDeleteTable, {150, 40}, 0, 0, 1},
    };
    int expectedColumns = 0, expectedLines = 0, expectedTables = 0;
    for (const Case& c : cases) {
        table->SetMode(c.tool);
        click(c.at);
        expectedColumns += c.columns;
        expectedLines += c.lines;
        expectedTables += c.tables;
        EXPECT_EQ(columns.count(), expectedColumns) << int(c.tool) << " at " << c.at.x();
        EXPECT_EQ(lines.count(), expectedLines) << int(c.tool) << " at " << c.at.x();
        EXPECT_EQ(tables.count(), expectedTables);
    }
    ASSERT_EQ(columns.count(), 2);
    EXPECT_EQ(columns.at(0).at(1).value<CEC::LineType>(), CEC::VerticalLine);
    EXPECT_EQ(columns.at(0).at(2).toULongLong(), 3u);
    EXPECT_EQ(columns.at(1).at(1).value<CEC::LineType>(), CEC::HorizontalLine);
    EXPECT_EQ(columns.at(1).at(2).toULongLong(), 1u);
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.at(0).at(2).toULongLong(), 2u);
    EXPECT_EQ(lines.at(1).at(2).toULongLong(), 1u);
    EXPECT_EQ(tables.at(0).at(0).toULongLong(), 5u);
    // Modes without hover cursors.
    table->SetMode(CEC::ToolDeleteRow);
    EXPECT_FALSE(table->acceptHoverEvents());
    table->SetMode(CEC::ToolDeleteTable);
    EXPECT_TRUE(table->acceptHoverEvents());
}

TEST(CECPanelTabBarTest, TheCurrentTabClickedAgainReportsItselfAndTheBarKeepsItsWidth)
{
    QWidget parent;
    parent.resize(200, 300);
    CECPanelTabBar bar(&parent);
    parent.show(); // resize events reach shown widgets at once
    QSignalSpy changed(&bar, &QTabBar::currentChanged);
    // Without tabs the current index is -1: a press anywhere reports -1.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), -1);
    bar.addTab(QStringLiteral("Tables"));
    bar.addTab(QStringLiteral("Preview"));
    changed.clear();
    bar.setExpanding(false); // tabs of their hinted size
    EXPECT_EQ(bar.tabRect(0).size(), QSize(36, 48));
    bar.resize(10, 10);
    EXPECT_EQ(bar.size(), QSize(36, 300));
    parent.resize(200, 400);
    bar.resize(50, 50);
    EXPECT_EQ(bar.size(), QSize(36, 400));
    const QPoint first = bar.tabRect(0).center();
    const QPoint second = bar.tabRect(1).center();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, first);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, first);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, second);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 1);
    EXPECT_EQ(bar.currentIndex(), 1);
    // Without a parent the height stays.
    CECPanelTabBar alone(nullptr);
    alone.show();
    alone.resize(80, 120);
    EXPECT_EQ(alone.size(), QSize(36, 120));
}

TEST(CECTableDockWidgetTest, ModesSetTheTablesPropertiesAndAreReported)
{
    ModeManager manager;
    CECTableDockWidget dock(&manager, nullptr);
    ModeBehaviour behaviour;
    behaviour.AddModeBehaviour(quint32(DocumentInteractionMode::Busy), quint32(DocumentInteractionSubMode::Busy),
                               QStringLiteral("enabled"), QStringLiteral("false"));
    dock.SetModeBehaviour(behaviour);
    QSignalSpy reported(&dock, &CECTableDockWidget::InteractionModeChanged);
    dock.SetInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
    EXPECT_FALSE(dock.isEnabled());
    dock.SetInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::CustomSpreadsheetConversion);
    EXPECT_FALSE(dock.isEnabled()) << "a pair without entry sets nothing";
    ASSERT_EQ(reported.count(), 2);
    EXPECT_EQ(reported.at(1).at(0).value<DocumentInteractionMode>(), DocumentInteractionMode::Conversion);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
