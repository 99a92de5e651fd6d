// The cell store of the spreadsheet preview: counts over holes, per-character
// fonts, moving cells, shifting rows and finding tables by designator.

#include "KWB/CustomExcelConversion/Model/ExcelPreviewData.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace Corvanta {
namespace KWB {
namespace {

// Bold keeps each of these fonts unequal to a default QFont, whatever the default family is, so
// the padding cases can tell them apart.
QFont Named(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setBold(true);
    return font;
}

// A store with one cell "r<row>" at column 0 in each given row.
void FillRows(ExcelPreviewData& store, std::initializer_list<int> rows)
{
    // The text records the row where the cell began, so after a shift a test can tell which row
    // landed where.
    for (int r : rows)
        store.AddData(r, 0, QStringLiteral("r%1").arg(r), 0);
}

TEST(ExcelPreviewDataTest, CountsFollowTheKeysPresent)
{
    ExcelPreviewData empty;
    // The row count is the highest row key plus one, so it is 0 without rows. The column count
    // never falls below 1, even in an empty store.
    EXPECT_EQ(empty.RowCount(), 0);
    EXPECT_EQ(empty.ColumnCount(), 1);

    ExcelPreviewData holes;
    // Keys 0 and 5 give 6 rows though only two exist. Rows 1 to 4 are holes, and reading one gives
    // an invalid QVariant.
    FillRows(holes, {0, 5});
    EXPECT_EQ(holes.RowCount(), 6);
    EXPECT_TRUE(holes.ContainsRow(5));
    EXPECT_FALSE(holes.ContainsRow(3));
    EXPECT_FALSE(holes.Data(3, 0).isValid());
    EXPECT_EQ(holes.ColumnCount(), 1);

    ExcelPreviewData wide;
    wide.AddData(0, 0, QStringLiteral("a"), 0);
    wide.AddData(0, 7, QStringLiteral("b"), 0);
    EXPECT_EQ(wide.ColumnCount(), 8);
    // The column count falls again when the widest cell goes.
    wide.CleanRow(0);
    // CleanRow removes the cells but keeps the row, so the row count stays 1 while the columns
    // drop from 8 to the minimum of 1.
    EXPECT_EQ(wide.ColumnCount(), 1);
    EXPECT_EQ(wide.RowCount(), 1);

    // Negative keys are refused rather than breaking the counts.
    EXPECT_FALSE(wide.SetData(-1, 0, QStringLiteral("x"), {}, 0));
    EXPECT_FALSE(wide.SetData(0, -1, QStringLiteral("x"), {}, 0));
    EXPECT_EQ(wide.RowCount(), 1);
}

TEST(ExcelPreviewDataTest, FontsAreKeptUpToTheTextLength)
{
    const QFont a = Named("DejaVu Sans"), b = Named("Liberation Serif"), f = Named("Liberation Mono");
    // The constructor cuts the list to the text: five fonts for three characters leave three.
    ExcelPreviewItem trimmed(QStringLiteral("abc"), {a, b, f, a, b}, 4);
    EXPECT_EQ(trimmed.FontList().size(), 3);
    EXPECT_EQ(trimmed.TableDesignator(), 4u);

    ExcelPreviewItem plain(QStringLiteral("abc"), {}, 0);
    // An index without a font, even a negative one, gives the default font instead of failing.
    EXPECT_EQ(plain.FontAt(0), QFont());
    EXPECT_EQ(plain.FontAt(-1), QFont());

    struct Case {
        const char* name;
        QList<QFont> before;
        int index;
        QList<QFont> after;
    };
    // The text has three characters, so indexes 0 to 2 are accepted and 3 or 5 leave the list
    // alone. Inside the list the font is inserted, not exchanged: f at 1 in {a, b} pushes b to 2.
    // Beyond its end, default fonts fill the gap first.
    const Case cases[] = {
        {"past the text", {}, 5, {}},
        {"at the text's end", {a}, 3, {a}},
        {"padded with default fonts", {}, 2, {QFont(), QFont(), f}},
        {"inserted at the front", {a, b}, 0, {f, a, b}},
        {"inserted before the list's end", {a, b}, 1, {a, f, b}},
    };
    for (const Case& c : cases) {
        ExcelPreviewItem item(QStringLiteral("abc"), c.before, 0);
        item.SetFontAt(c.index, f);
        EXPECT_EQ(item.FontList(), c.after) << c.name;
    }

    // Replacing the value keeps the fonts; SetFonts does not trim.
    ExcelPreviewItem item(QStringLiteral("ab"), {a, b}, 0);
    item.SetData(QStringLiteral("z"));
    // One character now has two fonts, so code that reads the list must not take its size for the
    // text length.
    EXPECT_EQ(item.FontList().size(), 2);
    item.SetFonts({a, b, f});
    EXPECT_EQ(item.FontList().size(), 3);
}

TEST(ExcelPreviewDataTest, MovingACell)
{
    ExcelPreviewData store;
    store.SetData(1, 1, QStringLiteral("src"), {Named("DejaVu Sans")}, 3);
    store.AddData(2, 0, QStringLiteral("dst"), 0);

    // The arguments are source row and column, then target row and column. A failed move must
    // leave the target cell as it was.
    EXPECT_FALSE(store.MoveDataItem(0, 0, 1, 1)) << "no cell at the source";
    EXPECT_EQ(store.Data(1, 1).toString(), QStringLiteral("src"));

    // Source and target are the same cell, so removing the source after the copy would lose it.
    EXPECT_TRUE(store.MoveDataItem(1, 1, 1, 1)) << "onto its own place";
    EXPECT_EQ(store.Data(1, 1).toString(), QStringLiteral("src"));
    EXPECT_EQ(store.Designator(1, 1), 3u);

    // The target is replaced as a whole: text, fonts and designator all come from the source, and
    // nothing of "dst" is left.
    EXPECT_TRUE(store.MoveDataItem(1, 1, 2, 0));
    EXPECT_EQ(store.Data(2, 0).toString(), QStringLiteral("src"));
    EXPECT_EQ(store.FontList(2, 0).size(), 1);
    EXPECT_EQ(store.Designator(2, 0), 3u);
    EXPECT_FALSE(store.ContainsData(1, 1));
    EXPECT_TRUE(store.ContainsRow(1)) << "the source row stays, empty";

    // A new destination row is created.
    EXPECT_TRUE(store.MoveDataItem(2, 0, 6, 2));
    // The target is row 6, column 2, so the counts become 7 and 3.
    EXPECT_EQ(store.RowCount(), 7);
    EXPECT_EQ(store.ColumnCount(), 3);
}

TEST(ExcelPreviewDataTest, ShiftingRowsOverHoles)
{
    ExcelPreviewData down;
    FillRows(down, {0, 1, 2, 4});
    // Rows from 2 on move by 3: 2 becomes 5 and 4 becomes 7. The hole at 3 travels along and is
    // now at 6.
    down.ShiftRowsDown(2, 3);
    EXPECT_EQ(down.RowKeys(), (QList<int>{0, 1, 5, 7}));
    EXPECT_EQ(down.Data(5, 0).toString(), QStringLiteral("r2"));
    EXPECT_EQ(down.Data(7, 0).toString(), QStringLiteral("r4"));
    down.ShiftRowsDown(0, 0);
    EXPECT_EQ(down.RowKeys(), (QList<int>{0, 1, 5, 7}));

    ExcelPreviewData up;
    FillRows(up, {0, 2, 3});
    // Row 1 is a hole, so r2 moves into it and r3 follows without overwriting anything.
    up.ShiftRowsUpByOne(2);
    EXPECT_EQ(up.RowKeys(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(up.Data(1, 0).toString(), QStringLiteral("r2"));
    EXPECT_EQ(up.Data(2, 0).toString(), QStringLiteral("r3"));

    // A row moving up replaces the one above it; row 0 never moves higher.
    ExcelPreviewData replace;
    FillRows(replace, {0, 1, 2});
    replace.ShiftRowsUpByOne(1);
    EXPECT_EQ(replace.RowKeys(), (QList<int>{0, 1}));
    EXPECT_EQ(replace.Data(0, 0).toString(), QStringLiteral("r1"));
    // Row 1 moved up by 3 would land at -2; it stops at row 0 and replaces r1 there.
    replace.ShiftRowsUp(1, 3);
    EXPECT_EQ(replace.RowKeys(), (QList<int>{0}));
    EXPECT_EQ(replace.Data(0, 0).toString(), QStringLiteral("r2"));
    // No row exists at 5 or below, so nothing moves.
    replace.ShiftRowsUpByOne(5);
    EXPECT_EQ(replace.RowKeys(), (QList<int>{0}));
}

// Removing a range of rows in one pass leaves what removing them one at a
// time, each followed by the rows below moving up, leaves: over holes, at
// the ends, and past the last row.
TEST(ExcelPreviewDataTest, RemovingARangeEqualsRemovingRowByRow)
{
    const std::initializer_list<int> layouts[] = {{0, 1, 2, 3, 4, 5}, {0, 2, 3, 7, 8}, {1, 4, 5, 6, 9, 12}};
    // Each pair is a first row and a count. Some ranges begin or end beyond the last row of a
    // layout, and {2, 2} begins on different kinds of rows.
    const std::pair<int, int> ranges[] = {{0, 1}, {0, 6}, {1, 3}, {2, 2}, {3, 5}, {5, 1}, {8, 4}, {11, 3}};
    for (const auto& layout : layouts) {
        for (const auto& range : ranges) {
            ExcelPreviewData oneByOne, inOnePass;
            FillRows(oneByOne, layout);
            FillRows(inOnePass, layout);
            for (int i = 0; i < range.second; ++i) {
                // The index stays the same on each pass because the shift brings the next row to
                // it. For rows {0, 2, 3, 7, 8} and range {1, 3} this ends with keys {0, 4, 5},
                // holding r0, r7 and r8.
                oneByOne.RemoveRow(range.first);
                oneByOne.ShiftRowsUp(range.first + 1, 1);
            }
            inOnePass.RemoveRows(range.first, range.second);
            SCOPED_TRACE(testing::Message() << "rows " << layout.size() << " first " << range.first << " count "
                                            << range.second);
            // The keys must agree first, since the loop below reads both stores by the keys of
            // one.
            ASSERT_EQ(inOnePass.RowKeys(), oneByOne.RowKeys());
            for (int r : inOnePass.RowKeys())
                EXPECT_EQ(inOnePass.Data(r, 0).toString(), oneByOne.Data(r, 0).toString());
        }
    }
}

TEST(ExcelPreviewDataTest, FindingAndRemovingTables)
{
    ExcelPreviewData empty;
    EXPECT_EQ(empty.GetStartingRow(0), -1);
    EXPECT_EQ(empty.GetEndRow(0), -1);

    ExcelPreviewData store;
    store.AddData(0, 0, QStringLiteral("t1"), 1); // a table of one row, at the top
    store.AddData(0, 1, QStringLiteral("t1b"), 1);
    store.CreateRow(1); // an empty row
    store.AddData(2, 1, QStringLiteral("no column 0"), 2);
    store.AddData(3, 0, QStringLiteral("t3"), 3);
    // A cell of table 1 in a row that column 0 gives to table 3. It must not stretch table 1 down
    // to row 3, so GetEndRow(1) stays 0.
    store.AddData(3, 1, QStringLiteral("t1 cell"), 1);
    store.AddData(4, 0, QStringLiteral("t3"), 3);
    EXPECT_EQ(store.GetStartingRow(1), 0);
    EXPECT_EQ(store.GetEndRow(1), 0);
    EXPECT_EQ(store.GetStartingRow(2), -1) << "only column 0 names the table";
    EXPECT_EQ(store.GetEndRow(2), -1);
    EXPECT_EQ(store.GetStartingRow(3), 3);
    EXPECT_EQ(store.GetEndRow(3), 4);

    // Removal looks at the cells of all columns, unlike the search: (3, 1) goes while (3, 0)
    // stays. The remaining rows keep their numbers, hence a count of 5 for three rows.
    store.RemoveDataWithDesignator(1);
    EXPECT_EQ(store.RowKeys(), (QList<int>{2, 3, 4})) << "emptied and empty rows go, as holes";
    EXPECT_EQ(store.RowCount(), 5);
    EXPECT_FALSE(store.ContainsData(3, 1));
    EXPECT_EQ(store.Data(3, 0).toString(), QStringLiteral("t3"));
}

TEST(ExcelPreviewDataTest, InsertingAStore)
{
    ExcelPreviewData store;
    FillRows(store, {0, 1});
    ExcelPreviewData other;
    other.SetData(0, 2, QStringLiteral("o"), {Named("DejaVu Sans")}, 9);
    other.AddData(2, 0, QStringLiteral("p"), 9);
    // The other store counts three rows, its hole included, so r1 moves from 1 to 4. Rows 0 and 2
    // of the other store arrive at 1 and 3, leaving a hole at 2, with fonts and designators
    // intact.
    EXPECT_TRUE(store.Insert(1, other));
    EXPECT_EQ(store.RowKeys(), (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(store.Data(1, 2).toString(), QStringLiteral("o"));
    EXPECT_EQ(store.FontList(1, 2).size(), 1);
    EXPECT_EQ(store.Designator(3, 0), 9u);
    EXPECT_EQ(store.Data(4, 0).toString(), QStringLiteral("r1"));
    EXPECT_EQ(store.ColumnCount(), 3);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
