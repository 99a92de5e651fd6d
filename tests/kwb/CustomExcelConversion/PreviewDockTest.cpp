// The records of the engine's table previews, and the preview as the main
// window's dock shows it: a kit table view with word wrap, the preview
// model and one cell delegate, rows and columns sized to their contents.
// The dock's grab is kept under the build tree (kwb-excel-preview/dock.png)
// for review by eye.

#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/ExcelItemDelegate.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/Widgets/TableView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>

namespace Corvanta {
namespace KWB {
namespace {

TEST(TablePreviewDataTest, EngineRowsKeepEveryCellAndRow)
{
    const VUD::Table engine = {{L"Name", L"", L"Gr\u00fc\u00dfe \U0001F600"}, {}, {L"x"}};
    const CEC::TablePreviewData preview(engine);
    ASSERT_EQ(preview.rows.size(), 3);
    EXPECT_EQ(preview.rows.at(0).cells, (QVector<QString>{QStringLiteral("Name"), QString(),
                                                          QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                                            "e \xf0\x9f\x98\x80")}));
    EXPECT_TRUE(preview.rows.at(1).cells.isEmpty());
    EXPECT_EQ(preview.rows.at(2).cells.size(), 1);
    EXPECT_TRUE(CEC::TablePreviewData().IsEmpty());
    EXPECT_TRUE(CEC::TablePreviewData(VUD::Table()).IsEmpty());
}

TEST(PreviewDockTest, TwoPagePreviewsInTheDock)
{
    const VUD::Table page1 = {{L"Invoice", L"Date", L"Amount"}, {L"A-17", L"2026-12-01", L"1,200.00"}};
    const VUD::Table page2 = {{L"Item", L"Qty", L"Note"},
                              {L"Paper", L"12", L"two lines\nof text"},
                              {L"Toner", L"1", L"a note that is much too long for its column"}};
    ExcelPreviewModel model;
    model.SetTableData({CEC::TablePreviewData(page1), CEC::TablePreviewData(page2)});

    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Excel Preview"), &window);
    auto* table = new TableView(dock);
    table->setWordWrap(true);
    auto* delegate = new ExcelItemDelegate(&window);
    table->setItemDelegate(delegate);
    dock->setWidget(table);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    window.setCentralWidget(new QWidget(&window));
    window.resize(640, 360);
    window.show();

    // What the main window does when the document's preview changes.
    table->setModel(nullptr);
    table->reset();
    table->setModel(&model);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setColumnWidth(2, 140); // narrower than its widest cell, so the long note ends with "..."

    EXPECT_EQ(table->horizontalHeader()->count(), 3);
    EXPECT_EQ(table->verticalHeader()->count(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("Item")) << "the second page from row 3";
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 10, 10);
    EXPECT_GE(table->rowHeight(3), delegate->sizeHint(option, model.index(3, 2)).height());
    EXPECT_GT(table->rowHeight(3), table->rowHeight(2)) << "the two-line cell";

    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR "/kwb-excel-preview");
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/dock.png")));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
