// The table model of the spreadsheet preview. Every test runs with Qt's model
// tester attached in fatal mode and a table view on the model, so that each
// operation is also checked against Qt's model protocol: rows and columns
// announced exactly, the begin notice before the change.

#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/CustomExcelConversion/ExcelPreviewTableGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

// Holds a model with its tester and a view attached. Members are destroyed in reverse order, so
// the view and the tester go before the model they watch.
class ExcelPreviewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.reset(new ExcelPreviewModel);
        // Attached while the model is still empty, so it sees each later change. In fatal mode a
        // protocol violation ends the program rather than only failing one test.
        tester.reset(new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        view.reset(new QTableView);
        view->setModel(model.get());
        // The view follows every row change as it happens.
        QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, [this] {
            rowsAfterRemoval.append({ViewRows(), model->rowCount()});
        });
    }

    // A header keeps its own section count, updated by the model's signals. If the model changed
    // without a correct notice, this number would drift from rowCount().
    int ViewRows() const { return view->verticalHeader()->count(); }
    int ViewColumns() const { return view->horizontalHeader()->count(); }

    void ExpectViewInStep()
    {
        EXPECT_EQ(ViewRows(), model->rowCount());
        EXPECT_EQ(ViewColumns(), model->columnCount());
    }

    // Three tables: designator 1 in rows 0-1 (2 columns), 2 in rows 3-4
    // (2 columns), 3 in rows 6-8 (3 columns); rows 2 and 5 are holes.
    void FillThreeTables()
    {
        // The digits are the row and column within the table, not in the model: "b10" is row 1,
        // column 0 of table 2 and sits in model row 4. Merge results can thus be traced to their
        // source.
        auto table = [this](int first, int rows, int columns, quint32 designator, char name) {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    model->SetData(first + r, c, QStringLiteral("%1%2%3").arg(QLatin1Char(name)).arg(r).arg(c), {},
                                   designator);
        };
        table(0, 2, 2, 1, 'a');
        table(3, 2, 2, 2, 'b');
        table(6, 3, 3, 3, 'c');
        ExpectViewInStep();
    }

    // One line per row: the cells "text/designator" joined by ",", a hole
    // cell as "", a row that does not exist as "-".
    QStringList Dump() const
    {
        QStringList rows;
        // Goes through the public getters, so holes count as rows too. A row without a valid value
        // gives an empty string even when it carries a designator, as after InsertRow.
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QVariant value = model->GetData(r, c);
                cells.append(value.isValid()
                                 ? QStringLiteral("%1/%2").arg(value.toString()).arg(model->GetDesignator(r, c))
                                 : QString());
            }
            // Only trailing blanks are cut, so a narrow row reads the same whatever the model's
            // width. Leading blanks stay and show the column: ",a10/1" is a cell in column 1.
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            rows.append(cells.join(QLatin1Char(',')));
        }
        return rows;
    }

    std::unique_ptr<ExcelPreviewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QTableView> view;
    // The view's and the model's row counts after each removal notice.
    QList<QPair<int, int>> rowsAfterRemoval;

    void ExpectViewFollowedRemovals()
    {
        // Without this check the loop would pass when no removal was announced at all.
        EXPECT_FALSE(rowsAfterRemoval.isEmpty());
        for (const auto& counts : rowsAfterRemoval)
            EXPECT_EQ(counts.first, counts.second);
    }
};

TEST_F(ExcelPreviewModelTest, HeadersAreSpreadsheetLetters)
{
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(view->horizontalHeader()->count(), 1);

    // The letters count without a zero digit, so each length begins right after a run of Z: 25 is
    // Z, 26 is AA, 701 is ZZ, 702 is AAA. For XFD, 24 * 676 + 6 * 26 + 4 = 16384, minus one for
    // the zero-based index.
    const std::pair<int, const char*> columns[] = {{0, "A"},       {25, "Z"},      {26, "AA"},     {51, "AZ"},
                                                   {52, "BA"},     {701, "ZZ"},    {702, "AAA"},   {1352, "AZA"},
                                                   {16383, "XFD"}, {18277, "ZZZ"}, {18278, "AAAA"}};
    for (const auto& c : columns)
        EXPECT_EQ(model->headerData(c.first, Qt::Horizontal).toString(), QString::fromLatin1(c.second)) << c.first;
    EXPECT_EQ(model->Convert(16383), QStringLiteral("XFD"));
    // Row headers are one-based numbers. The model has no rows here, so headerData answers for
    // sections beyond its counts as well.
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model->headerData(41, Qt::Vertical).toInt(), 42);

    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const QBrush brush = model->headerData(3, orientation, Qt::BackgroundRole).value<QBrush>();
        EXPECT_EQ(brush.color(), QColor(16, 160, 234, 255));
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_FALSE(model->headerData(3, orientation, Qt::FontRole).isValid());
    }

    // The sum of the powers from 0 up to the second argument: 1 + 26 + 676 = 703 for (26, 2), and
    // 1 + 10 + 100 + 1000 = 1111 for (10, 3).
    EXPECT_EQ(model->CalculateSum(26, 0), 1);
    EXPECT_EQ(model->CalculateSum(26, 1), 27);
    EXPECT_EQ(model->CalculateSum(26, 2), 703);
    EXPECT_EQ(model->CalculateSum(10, 3), 1111);
}

TEST_F(ExcelPreviewModelTest, CellRolesCarryTextAndPerCharacterFonts)
{
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    model->SetData(0, 0, QStringLiteral("ab"), {}, 0);
    // Three characters but two fonts, to exercise the padding. The cell also takes the model from
    // one row and one column to two rows and three columns.
    model->SetData(1, 2, QStringLiteral("xyz"), {bold, QFont()}, 0);
    ExpectViewInStep();

    const QModelIndex plain = model->index(0, 0);
    EXPECT_EQ(model->data(plain).toString(), QStringLiteral("ab"));
    EXPECT_FALSE(model->data(plain, Qt::EditRole).isValid());
    EXPECT_FALSE(model->data(QModelIndex()).isValid());
    // The font role carries a single font, that of the first character, or the default font when
    // the list is empty.
    EXPECT_EQ(model->data(plain, Qt::FontRole).value<QFont>(), QFont());
    // The user role has one font string for each character of the text, filled up with the default
    // font: two for "ab", three for "xyz" although that cell stores only two.
    EXPECT_EQ(model->data(plain, Qt::UserRole).toList(), (QVariantList{QFont().toString(), QFont().toString()}));
    EXPECT_FALSE(model->flags(plain) & Qt::ItemIsEditable);

    const QModelIndex styled = model->index(1, 2);
    EXPECT_EQ(model->data(styled, Qt::FontRole).value<QFont>(), bold);
    EXPECT_EQ(model->data(styled, Qt::UserRole).toList(),
              (QVariantList{bold.toString(), QFont().toString(), QFont().toString()}));
    EXPECT_FALSE(model->data(model->index(1, 0)).isValid()) << "a hole";

    // Created after the cells are filled, so the count covers SetFontList alone.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->SetFontList(1, 2, {QFont(), bold});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->GetFontList(1, 2).size(), 2);
}

TEST_F(ExcelPreviewModelTest, SetTableDataPutsPagesOneBelowTheOther)
{
    // Builds one page from rows of cell texts; rows may differ in length.
    auto page = [](std::initializer_list<QVector<QString>> rows) {
        CEC::TablePreviewData data;
        for (const QVector<QString>& row : rows)
            data.rows.append(CEC::TablePreviewRowData(row));
        return data;
    };
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // Page one has two rows, so page two starts at row 2 with no blank row between them. The width
    // is that of the widest row, three cells, and each cell gets designator 0.
    model->SetTableData(
        {page({{"p1r1a", "p1r1b"}, {"p1r2a"}}), page({{"p2r1"}, {"p2r2a", "p2r2b", "p2r2c"}, {"p2r3"}})});
    // The fill is announced as one reset, not row by row.
    EXPECT_EQ(reset.count(), 1);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"p1r1a/0,p1r1b/0", "p1r2a/0", "p2r1/0", "p2r2a/0,p2r2b/0,p2r2c/0", "p2r3/0"}));
    EXPECT_EQ(model->columnCount(), 3);
    // One font entry for each of the five characters of "p2r2b".
    EXPECT_EQ(model->data(model->index(3, 1), Qt::UserRole).toList().size(), 5);

    // A refill replaces everything; an empty one leaves no row.
    model->SetTableData({page({{"only"}})});
    EXPECT_EQ(Dump(), (QStringList{"only/0"}));
    ExpectViewInStep();
    model->SetTableData({});
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 1);
    ExpectViewInStep();
}

TEST_F(ExcelPreviewModelTest, TableRowsAreInsertedAndTablesRemoved)
{
    FillThreeTables();
    // The new row takes index 2 and pushes the blank row that was there to 3, so table 2 now
    // starts at 4.
    model->InsertRow(2, 7);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a11/1", "", "", "b00/2,b01/2", "b10/2,b11/2", "",
                                   "c00/3,c01/3,c02/3", "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    // The inserted row has a designator in column 0 but no value, which is enough for
    // GetRowFromTheTop to find it.
    EXPECT_FALSE(model->GetData(2, 0).isValid());
    EXPECT_EQ(model->GetDesignator(2, 0), 7u);
    EXPECT_EQ(model->GetRowFromTheTop(7), 2);
    // Past the end the rows in between come too.
    model->InsertRow(12, 8);
    ExpectViewInStep();
    EXPECT_EQ(model->rowCount(), 13);
    EXPECT_EQ(model->GetRowFromTheBottom(8), 12);

    model->SetTableData({});
    FillThreeTables();
    // An unknown designator returns -1 and leaves the rows alone; otherwise the result is the row
    // where the table began.
    EXPECT_EQ(model->RemoveDataWithTableDesignator(9), -1);
    EXPECT_EQ(model->rowCount(), 9);
    // Two table rows and one of the blank rows beside them go, nine rows becoming six, so a single
    // blank row still separates tables 1 and 3.
    EXPECT_EQ(model->RemoveDataWithTableDesignator(2), 3);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a11/1", "", "c00/3,c01/3,c02/3", "c10/3,c11/3,c12/3",
                                   "c20/3,c21/3,c22/3"}));
    // A table at the top takes the blank row below it.
    EXPECT_EQ(model->RemoveDataWithTableDesignator(1), 0);
    EXPECT_EQ(Dump(), (QStringList{"c00/3,c01/3,c02/3", "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    // The last table: the columns go with it.
    EXPECT_EQ(model->RemoveDataWithTableDesignator(3), 0);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 1);
    ExpectViewInStep();
}

TEST_F(ExcelPreviewModelTest, RemovingATableKeepsAnAdjacentTable)
{
    model->SetData(0, 0, QStringLiteral("x"), {}, 1);
    model->SetData(1, 0, QStringLiteral("y"), {}, 2);
    model->SetData(2, 0, QStringLiteral("z"), {}, 3);
    // With no blank row on either side, only the table's own row may go. Taking a neighbour as if
    // it were a separator would delete x or z.
    EXPECT_EQ(model->RemoveDataWithTableDesignator(2), 1);
    EXPECT_EQ(Dump(), (QStringList{"x/1", "z/3"}));
    ExpectViewInStep();
}

TEST_F(ExcelPreviewModelTest, CopyAndDeleteBlocks)
{
    FillThreeTables();
    // Overlapping source and target: every cell comes from the source.
    model->CopyData(0, 0, 1, 1, 2, 2);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a00/1,a01/1", ",a10/1,a11/1", "b00/2,b01/2", "b10/2,b11/2", "",
                                   "c00/3,c01/3,c02/3", "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    // Past the last row and column: the model grows and says so.
    model->CopyData(6, 0, 9, 3, 1, 3);
    ExpectViewInStep();
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(Dump().last(), QStringLiteral(",,,c00/3,c01/3,c02/3"));

    // Deleting the cells that made the model grow takes both counts back to 9 and 3.
    model->DeleteData(9, 3, 1, 3);
    ExpectViewInStep();
    EXPECT_EQ(model->rowCount(), 9);
    EXPECT_EQ(model->columnCount(), 3);

    // Rows emptied by the delete go; the rows below move up.
    model->DeleteData(3, 0, 2, 2);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a00/1,a01/1", ",a10/1,a11/1", "", "c00/3,c01/3,c02/3",
                                   "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    // Rows that keep cells stay, and every row of the block is reached.
    model->DeleteData(4, 0, 3, 1);
    EXPECT_EQ(Dump().mid(4), (QStringList{",c01/3,c02/3", ",c11/3,c12/3", ",c21/3,c22/3"}));
    // Column 2 of rows 1 to 6 was the last one in use, so the model narrows to two columns. Row 3,
    // blank before the call, lies inside the block and stays.
    model->DeleteData(1, 2, 6, 1);
    ExpectViewInStep();
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a00/1", ",a10/1", "", ",c01/3", ",c11/3", ",c21/3"}));

    model->ChangeDataDesignator(0, 0, 9);
    // The block form takes row, column, row count, column count and the designator. Column 0 is
    // blank in these rows and still dumps as blank afterwards.
    model->ChangeDataDesignator(4, 0, 3, 2, 5);
    EXPECT_EQ(model->GetDesignator(0, 0), 9u);
    EXPECT_EQ(Dump().mid(4), (QStringList{",c01/5", ",c11/5", ",c21/5"}));
}

TEST_F(ExcelPreviewModelTest, HorizontalMergePutsTheSecondTableAlongside)
{
    FillThreeTables();
    // The first designator stays in place and the second table moves: its cells go to columns 2
    // and 3 of rows 0 and 1 and take designator 1. Its two old rows and one blank row disappear,
    // leaving six rows.
    model->MoveData(ExcelPreviewTableGrid::MERGE_HORIZONTAL, 1, 2);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1,b00/1,b01/1", "a10/1,a11/1,b10/1,b11/1", "", "c00/3,c01/3,c02/3",
                                   "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    EXPECT_EQ(model->columnCount(), 4);
    ExpectViewFollowedRemovals();

    // Tables of different heights, equal designators or a missing table:
    // nothing changes and nothing is announced.
    const QStringList before = Dump();
    // The spies start after the successful merge, so any signal they count comes from the four
    // calls below.
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // Table 1 has two rows and table 3 has three. In the third call designator 2 no longer exists,
    // as the merge above turned its cells into designator 1.
    model->MoveData(ExcelPreviewTableGrid::MERGE_HORIZONTAL, 1, 3);
    model->MoveData(ExcelPreviewTableGrid::MERGE_HORIZONTAL, 3, 3);
    model->MoveData(ExcelPreviewTableGrid::MERGE_HORIZONTAL, 1, 2);
    model->MoveData(ExcelPreviewTableGrid::MERGE_NONE, 1, 3);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(removed.count() + changed.count(), 0);
}

TEST_F(ExcelPreviewModelTest, HorizontalMergeOfATableAbove)
{
    FillThreeTables();
    // The table that moves lies above the one that stays, so removing its rows also shifts the
    // target: table 2 ends up at row 0 instead of 3.
    model->MoveData(ExcelPreviewTableGrid::MERGE_HORIZONTAL, 2, 1);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"b00/2,b01/2,a00/2,a01/2", "b10/2,b11/2,a10/2,a11/2", "", "c00/3,c01/3,c02/3",
                                   "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
}

TEST_F(ExcelPreviewModelTest, VerticalMergePutsTheSecondTableBelow)
{
    FillThreeTables();
    // Table 2 lands directly below table 1, in rows 2 and 3. One blank row is gone, nine rows
    // becoming eight, and table 3 is still set apart by the other.
    model->MoveData(ExcelPreviewTableGrid::MERGE_VERTICAL, 1, 2);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a11/1", "b00/1,b01/1", "b10/1,b11/1", "", "c00/3,c01/3,c02/3",
                                   "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
    EXPECT_EQ(model->GetRowFromTheBottom(1), 3);
    ExpectViewFollowedRemovals();

    // Different widths, or table 2 directly under table 1: no change.
    const QStringList before = Dump();
    model->MoveData(ExcelPreviewTableGrid::MERGE_VERTICAL, 1, 3);
    // Row 4 is the blank row left after the merge. Filling two columns makes a table as wide as
    // table 1 and directly below it, so only its position can stop the merge.
    model->SetData(4, 0, QStringLiteral("d"), {}, 4);
    model->SetData(4, 1, QStringLiteral("d"), {}, 4);
    const QStringList adjacent = Dump();
    model->MoveData(ExcelPreviewTableGrid::MERGE_VERTICAL, 1, 4);
    EXPECT_EQ(Dump(), adjacent);
}

TEST_F(ExcelPreviewModelTest, VerticalMergeOfATableAboveAndOfTheLastTable)
{
    FillThreeTables();
    // Table 3 (three columns) under table 2 once widths agree.
    model->SetData(4, 2, QStringLiteral("b12"), {}, 2);
    // Table 3 ends the model, so no blank row may be left behind it: eight rows remain, and the
    // last one holds its cells.
    model->MoveData(ExcelPreviewTableGrid::MERGE_VERTICAL, 2, 3);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"a00/1,a01/1", "a10/1,a11/1", "", "b00/2,b01/2", "b10/2,b11/2,b12/2",
                                   "c00/2,c01/2,c02/2", "c10/2,c11/2,c12/2", "c20/2,c21/2,c22/2"}));

    model->SetTableData({});
    FillThreeTables();
    // The second table lies above, so the result starts at row 0, with the rows of table 2 first
    // and those of table 1 below them.
    model->MoveData(ExcelPreviewTableGrid::MERGE_VERTICAL, 2, 1);
    ExpectViewInStep();
    EXPECT_EQ(Dump(), (QStringList{"b00/2,b01/2", "b10/2,b11/2", "a00/2,a01/2", "a10/2,a11/2", "", "c00/3,c01/3,c02/3",
                                   "c10/3,c11/3,c12/3", "c20/3,c21/3,c22/3"}));
}

TEST_F(ExcelPreviewModelTest, InsertingAStoreAndRows)
{
    FillThreeTables();
    ExcelPreviewData other;
    other.AddData(0, 3, QStringLiteral("o"), 5);
    other.AddData(1, 0, QStringLiteral("p"), 5);
    // The other store has two rows, so table 2 moves from row 3 to 5. Its cell in column 3 widens
    // the model to four columns.
    model->InsertData(3, other);
    ExpectViewInStep();
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(Dump().mid(2, 4), (QStringList{"", ",,,o/5", "p/5", "b00/2,b01/2"}));

    EXPECT_TRUE(model->insertRows(0, 2));
    // Inserting is refused beyond the position just after the last row. Removing is refused as a
    // whole when the range runs past the end, here by one row, and column changes are refused
    // outright.
    EXPECT_FALSE(model->insertRows(model->rowCount() + 1, 1));
    EXPECT_TRUE(model->removeRows(0, 2));
    EXPECT_FALSE(model->removeRows(model->rowCount() - 1, 2));
    EXPECT_FALSE(model->insertColumns(0, 1));
    EXPECT_FALSE(model->removeColumns(0, 1));
    // The two inserted rows were removed again, so the old first row is back on top.
    EXPECT_EQ(Dump().first(), QStringLiteral("a00/1,a01/1"));

    // Removing the last row of a store that ends after holes keeps the
    // holes counted.
    model->SetTableData({});
    model->SetData(0, 0, QStringLiteral("top"), {}, 0);
    model->SetData(5, 0, QStringLiteral("bottom"), {}, 0);
    EXPECT_TRUE(model->removeRows(5, 1));
    // Only one row was announced as removed, so the count must go from 6 to 5. Counting by the
    // highest filled row would give 1 and put the view out of step.
    EXPECT_EQ(model->rowCount(), 5);
    // Shifting from row 0 adds two rows on top: "top" moves to row 2, and the empty rows below it
    // still count.
    model->ShiftRowsDown(0, 2);
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_EQ(model->GetData(2, 0).toString(), QStringLiteral("top"));
    ExpectViewInStep();
}

} // namespace
} // namespace KWB
} // namespace Corvanta
