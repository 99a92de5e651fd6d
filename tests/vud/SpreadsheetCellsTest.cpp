// Cell values of the spreadsheet conversions: number formats chosen from the
// text, typed grid cells, percent fractions, the number tests, CSV fields
// (read back by Python's csv module) and preview rows.

#include "PageModelTestSupport.h"

#include "converter/output/MiniExcel.h"
#include "converter/output/PDF2Spreadsheet.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Corvanta::VUD;
using PageModelTest::TestDocument;

// One text as it goes into the format choice and what must come out of it. The column string is
// the type forced on the column, and an empty one leaves the choice to the text.
struct FormatCase {
    std::u16string text;
    bool isNumber;
    std::string column;
    // The call edits its text in place, so the result is checked along with the format:
    // "$1,234.50" comes back as "1,234.50" because the sign has moved into the format.
    std::u16string textAfter;
    std::string format;
};

TEST(SpreadsheetCells, FormatsChosenFromTheText)
{
    // The digits after the point set the zeros of the format: "1,234.5" gives "#,##0.0", while the
    // five decimals of "3.14159" give an empty format. Leading zeros, as in "007", or a column of
    // type "@" give the text format. Pound and yen signs are single bytes in the format, and the
    // euro sign becomes E. A soft hyphen at the end turns into a plain minus.
    const FormatCase cases[] = {
        {u"$1,234.50", true, "", u"1,234.50", "$#,##0.00"},
        {u"\u20ac15", true, "", u"15", "E#,##0"},
        {u"\u20ac15.20", true, "", u"15.20", "E#,##0.00"},
        {u"\u00a3 2.50", true, "", u"2.50", "\xA3#,##0.00"},
        {u"\u00a57", true, "", u"7", "\xA5#,##0"},
        {u"007", true, "", u"007", "@"},
        {u"0.50", true, "", u"0.50", "0.00"},
        {u"3.14159", true, "", u"3.14159", ""},
        {u"12.5%", true, "", u"12.5%", "0.0%"},
        {u"40%", true, "", u"40%", "0%"},
        {u"(1,200)", true, "", u"(1,200)", "#,##0;(#,##0)"},
        {u"($3.50)", true, "", u"(3.50)", "$#,##0.00;($#,##0.00)"},
        {u"(3.14159)", true, "", u"(3.14159)", ""},
        {u"1 200", true, "", u"1200", "0"},
        {u"1,234.5", true, "", u"1,234.5", "#,##0.0"},
        {u"12", true, "@", u"12", "@"},
        {u"12", true, "D", u"12", "0"},
        {u"abc", false, "", u"abc", "@"},
        {u"5\u00ad", true, "", u"5-", "0"},
    };
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    for (const FormatCase& c : cases) {
        std::u16string text = c.text;
        // A start value that no case expects, so an empty format, as for "3.14159", can be told
        // from a format that was never written.
        std::string format = "unset";
        writer.GetTokenFontPaddedText_Excel_Auto21(text, c.column, c.isNumber, &format);
        EXPECT_EQ(format, c.format) << std::string(c.text.begin(), c.text.end());
        EXPECT_TRUE(text == c.textAfter) << std::string(c.text.begin(), c.text.end());
    }
    std::u16string empty;
    std::string format = "unset";
    // Empty text leaves the format argument untouched, so a caller must give it a start value.
    writer.GetTokenFontPaddedText_Excel_Auto21(empty, "", true, &format);
    EXPECT_EQ(format, "unset");
}

TEST(SpreadsheetCells, TypedGridCells)
{
    struct Case {
        std::u16string text;
        int type;
        double value;
        std::string format;
    } cases[] = {
        {u"$1,234.50", ExcelCell::Number, 1234.5, "$#,##0.00"},
        {u"(1,200)", ExcelCell::Number, -1200, "#,##0;(#,##0)"},
        {u"0.50", ExcelCell::Number, 0.5, "0.00"},
        {u"3.14159", ExcelCell::Number, 3.14159, "General"},
        {u"007", ExcelCell::Text, 0, "General"},
        {u"\u20ac15.20", ExcelCell::Number, 15.2, "E#,##0.00"},
        {u"12.5%", ExcelCell::Number, 0.125, "0.0%"},
        {u"Total", ExcelCell::Text, 0, "General"},
    };
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    CMiniExcel grid(false);
    unsigned row = 0;
    for (const Case& c : cases) {
        std::u16string text = c.text;
        std::string format;
        // "007" is passed as a number although a text cell is expected: the "@" format chosen for
        // its leading zeros is what makes it text.
        writer.GetTokenFontPaddedText_Excel_Auto21(text, "", c.type == ExcelCell::Number || text == u"007", &format);
        // A percent cell stores the fraction and leaves the sign to the format, so "12.5%" must
        // become "0.125" before the cell is made.
        if (format.find('%') != std::string::npos && format.find('%') != 0) {
            std::u16string adjusted;
            AdjustToPercentFormat(adjusted, text, format);
            text = adjusted;
        }
        // The row counts from 0 but the column from 1: column 2 is read back at index 1 of the
        // row.
        writer.MiniExcelCellNew(grid, row, 2, text, format, 24, 1, nullptr);
        const ExcelCell& cell = grid.Rows()[row][1];
        const std::string name(c.text.begin(), c.text.end());
        EXPECT_EQ(cell.type, c.type) << name;
        if (c.type == ExcelCell::Number) {
            EXPECT_DOUBLE_EQ(cell.value, c.value) << name;
        }
        // Both the "@" chosen for "007" and "Total" and the empty format of "3.14159" end up as
        // "General" in the grid.
        EXPECT_EQ(grid.Formats()[cell.formatIndex], c.format) << name;
        EXPECT_EQ(grid.Fonts()[cell.fontIndex].name, c.type == ExcelCell::Number ? "Arial" : "Times New Roman");
        // 24 lies above 22 and below 25, so the height is 24 * 10 - 5 = 235.
        EXPECT_EQ(grid.Fonts()[cell.fontIndex].height, 235) << "24 half points";
        EXPECT_EQ(grid.Fonts()[cell.fontIndex].style, 1);
        ++row;
    }
    // Heights from half points: at least 16, ten times below 25 (less 5 above
    // 22), nine times from 25.
    const std::pair<int, int> heights[] = {{10, 160}, {22, 220}, {23, 225}, {25, 225}, {40, 360}};
    // 10 is raised to 16 and gives 160. 23 and 25 meet at 225, once as 23 * 10 - 5 and once as 25
    // * 9.
    for (const auto& [halfPoints, height] : heights) {
        std::u16string text = u"x";
        writer.MiniExcelCellNew(grid, row, 1, text, "@", halfPoints, 0, nullptr);
        EXPECT_EQ(grid.Fonts()[grid.Rows()[row][0].fontIndex].height, height) << halfPoints;
        ++row;
    }
}

TEST(SpreadsheetCells, PercentFractionsAndNumberTests)
{
    // Parentheses make the fraction negative, thousands commas are dropped, and text without a
    // number gives 0: "(3.25%)" becomes -0.0325 and "1,234.5%" becomes 12.345.
    const std::tuple<std::u16string, std::string, std::u16string> percents[] = {
        {u"12.5%", "0.0%", u"0.125"},     {u"40%", "0%", u"0.4"}, {u"(3.25%)", "0.00%", u"-0.0325"},
        {u"1,234.5%", "0.0%", u"12.345"}, {u"x%", "0%", u"0"},
    };
    for (const auto& [in, format, expected] : percents) {
        // The old content must be replaced, not added to.
        std::u16string out = u"old";
        AdjustToPercentFormat(out, in, format);
        EXPECT_TRUE(out == expected) << std::string(in.begin(), in.end()) << " -> "
                                     << std::string(out.begin(), out.end());
    }
    // 2 means points as thousands separators, 1 means digits with at most a decimal comma, 0 means
    // neither. "1.234" counts as 2 because three digits follow the point, while "1.5" gives 0.
    const std::pair<std::u16string, int> european[] = {
        {u"1.234,56", 2}, {u"1.234", 2},   {u"12,5", 1}, {u"1234", 1},
        {u"1.5", 0},      {u"1,234.5", 0}, {u"", 0},     {u"a,5", 0},
    };
    for (const auto& [text, expected] : european)
        EXPECT_EQ(PDF2Spreadsheet::IsNumberWithPoints_And_Decimal_Comma(text), expected)
            << std::string(text.begin(), text.end());
    // Three digits after the comma read as a thousands group, so "1,234" is no decimal comma, but
    // "12,5" and "1,2345" are.
    const std::pair<std::u16string, bool> commas[] = {
        {u"12,5", true}, {u"1,234", false}, {u"1,2345", true}, {u"1.5", false}, {u"", false}, {u"a,5", false},
    };
    for (const auto& [text, expected] : commas)
        EXPECT_EQ(PDF2Spreadsheet::IsNumberWith_Decimal_Commas(text), expected)
            << std::string(text.begin(), text.end());
    // Blanks between digits make a number cell only as thousands separators.
    const std::pair<std::u16string, bool> blanks[] = {
        {u"1 234", true},         {u"12 345 678", true}, {u"1 234.5", true},     {u"12  345", true},
        {u"$ 12", true},          {u"(1 200)", true},    {u"12 %", true},        {u"1234", true},
        {u"1 0.25 0", false},     {u"12 34", false},     {u"1234 567", false},   {u"1 234 56", false},
        {u"0.5 123", false},      {u"1 1 0 0", false},   {u"1 2345", false},     {u"15.00128 1 1", false},
    };
    // The first group may have one to three digits and the later ones need exactly three, so "1234
    // 567" and "12 34" fail. Two blanks in a row count as one separator, and blanks next to a
    // currency or percent sign do no harm.
    for (const auto& [text, expected] : blanks)
        EXPECT_EQ(BlanksAreGroupSeparators(text), expected) << std::string(text.begin(), text.end());
}

TEST(SpreadsheetCells, CsvFieldsReadBackUnchanged)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    // Cells are given by row and column, both from 1, in reading order. Quotes inside a field are
    // doubled, and the field is quoted because of them and the comma.
    writer.CSVCell(1, 1, u"a \"b\", c", false);
    // The thousands comma of a number is dropped, so the field needs no quotes.
    writer.CSVCell(1, 2, u"1,234", false);
    // Column 3 is skipped and must still appear as an empty field, or the text would slide one
    // column to the left.
    writer.CSVCell(1, 4, u"say \"hi\"", false);
    writer.CSVCell(2, 2, u"two\nlines", false);
    writer.CSVCell(2, 3, u"caf\u00e9", false);
    // The last argument asks for quotes that the text itself does not need. Row 3 was skipped and
    // becomes an empty line.
    writer.CSVCell(4, 1, u"forced", true);
    writer.CSVCell(4, 2, u"", false);
    EXPECT_EQ(writer.CSVText(),
              "\"a \"\"b\"\", c\",1234,,\"say \"\"hi\"\"\"\n,\"two\nlines\",caf\xc3\xa9\n\n\"forced\",");

    if (TestTools::Run({"/usr/bin/python3", "-c", "import csv"}).status != 0)
        GTEST_SKIP() << "python3 missing";
    Corvanta::TestSupport::ScratchDir dir;
    Corvanta::TestSupport::WriteFile(dir / "f.csv", writer.CSVText());
    // Opening with newline='' keeps the line feed inside the quoted field as it is, and the JSON
    // output is pure ASCII, so it compares as a plain string.
    const TestTools::Result r = TestTools::Run(
        {"/usr/bin/python3", "-c",
         "import csv,sys,json\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
         "sys.stdout.write(json.dumps(rows, ensure_ascii=True))",
         dir / "f.csv"},
        TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.output, "[[\"a \\\"b\\\", c\", \"1234\", \"\", \"say \\\"hi\\\"\"], [\"\", \"two\\nlines\", "
                        "\"caf\\u00e9\"], [], [\"forced\", \"\"]]");
}

TEST(SpreadsheetCells, PreviewRowsPadSkippedColumns)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Table table;
    // Rows and columns count from 1. Row 0 of the table stays empty, while column 1 is stored at
    // index 0.
    writer.TableCell(table, 1, 3, u"c");
    writer.TableCell(table, 1, 4, u"d");
    writer.TableCell(table, 2, 1, u"a");
    writer.TableCell(table, 2, 3, u"\u00e9");
    // Rows are padded up to their own last cell and not to a common width: row 2 has three cells,
    // row 1 has four.
    const Table expected = {{}, {L"", L"", L"c", L"d"}, {L"a", L"", L"\u00e9"}};
    EXPECT_EQ(table, expected);
}

} // namespace

namespace {

TEST(SpreadsheetCells, CellNamesAndColumnTypeTexts)
{
    TestDocument doc({{612, 792, 0}});
    const PDF2Spreadsheet writer(&doc);
    // Letters count in base 26 without a zero: 28 = 26 + 2 is AB and 702 = 26 * 26 + 26 is ZZ.
    // Columns and rows below 1 are raised to 1, so (0, -3) gives A1.
    const struct {
        int column, row;
        const wchar_t* name;
    } names[] = {{1, 0, L"A1"}, {26, 4, L"Z4"}, {27, 0, L"AA1"}, {28, 9, L"AB9"}, {702, 1, L"ZZ1"}, {0, -3, L"A1"}};
    for (const auto& n : names)
        EXPECT_TRUE(writer.GetCellNameW(n.column, n.row) == n.name) << n.column << "," << n.row;
    EXPECT_EQ(ColumnTypeEnumToStr(VertLine::Default), "D");
    EXPECT_EQ(ColumnTypeEnumToStr(VertLine::Text), "@");
    EXPECT_EQ(ColumnTypeEnumToStr(VertLine::Skip), "-");
    try {
        // A value with no text of its own must throw, not return some default string.
        ColumnTypeEnumToStr(static_cast<VertLine::ColumnType>(7));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
    }
}

} // namespace
