// A table ruled with drawn lines keeps one sheet cell per ruled cell in
// every spreadsheet output: the lines of a cell are that cell's lines, and a
// row of the table is one sheet row, a cell of one line set in the middle of
// a taller row (a heading beside two-line headings) included. Where the
// drawing parts the lines of a row (a rule that runs beyond the table's
// frame) the lines stay rows, and so do the rows of a ruled table of
// one-line cells and the lines of text outside tables; a row whose every cell
// has its lines on the same rows is a row of such cells. A heading shaded in
// the same ruled row as the first item (no rule between them, the shading
// ends there) is a row of its own, in the sheets as in the word processors'
// tables. Words of one ruled cell that the layout set in columns of their
// own (an amount and its currency) are that cell's text, in reading order;
// a frame without column rules keeps the columns of the table it frames. Each case is a page in Helvetica, 11 points,
// written by the test.

#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "converter/Page.h"
#include "converter/PageRangeProps.h"
#include "converter/Section.h"
#include "converter/Util/StringConv.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::StrokedLine;
using PDFSourceTest::TextAt;
using SpreadsheetTextReaders::Rows;

// The rules of a grid whose top left corner is at (left, top), with the
// columns' widths and the rows' heights, every cell framed.
std::string Grid(double left, double top, const std::vector<double>& widths, const std::vector<double>& heights)
{
    double right = left, bottom = top;
    for (double w : widths)
        right += w;
    for (double h : heights)
        bottom -= h;
    std::string s = "0.5 w\n";
    double y = top;
    s += StrokedLine(left, y, right, y);
    for (double h : heights) {
        y -= h;
        s += StrokedLine(left, y, right, y);
    }
    double x = left;
    s += StrokedLine(x, top, x, bottom);
    for (double w : widths) {
        x += w;
        s += StrokedLine(x, top, x, bottom);
    }
    return s;
}

// A grid of two columns whose first ruled row holds a heading shaded cell
// by cell above the first item; two more items below.
std::string ShadedHeadingGrid()
{
    return Grid(72, 700, {90, 70}, {38, 19, 19}) + "0.8 g 72.25 681.25 89.5 18.5 re f 162.25 681.25 69.5 18.5 re f 0 g\n" +
           TextAt(76, 687, "Item") + TextAt(166, 687, "Qty") + TextAt(76, 667, "pen") + TextAt(166, 667, "2") +
           TextAt(76, 648, "ink") + TextAt(166, 648, "5") + TextAt(76, 629, "cap") + TextAt(166, 629, "9");
}

// Whether `rows` holds `expected` as rows one after the other.
bool HoldsInOrder(const Rows& rows, const Rows& expected)
{
    return std::search(rows.begin(), rows.end(), expected.begin(), expected.end()) != rows.end();
}

std::string Shown(const Rows& rows)
{
    std::string s;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            s += (i ? " | " : "") + row[i];
        s += "\n";
    }
    return s;
}

TEST(SpreadsheetRuledCellsPeers, EachRuledCellIsOneCellInEverySheet)
{
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const struct {
        const char* name;
        std::string content;
        Rows rows;
    } cases[] = {
        {"cells of several lines, a paragraph break among them, and a one-line heading set in the middle of "
         "its row",
         Grid(72, 700, {90, 70, 200}, {32, 64, 19}) + TextAt(76, 680, "Name") + TextAt(166, 688, "Size") +
             TextAt(166, 675, "[bytes]") + TextAt(236, 680, "Notes") + TextAt(76, 656, "alpha") +
             TextAt(166, 656, "16") + TextAt(236, 656, "first line of a note") +
             TextAt(236, 643, "that wraps onto two") + TextAt(236, 619, "and a second paragraph") +
             TextAt(76, 591, "beta") + TextAt(166, 591, "8") + TextAt(236, 591, "one line"),
         {{"Name", "Size|[bytes]", "Notes"},
          {"alpha", "16", "first line of a note|that wraps onto two|and a second paragraph"},
          {"beta", "8", "one line"}}},
        {"one-line cells",
         Grid(72, 700, {90, 70}, {19, 19, 19}) + TextAt(76, 687, "x1") + TextAt(166, 687, "10") +
             TextAt(76, 668, "x2") + TextAt(166, 668, "20") + TextAt(76, 649, "x3") + TextAt(166, 649, "30"),
         {{"x1", "10"}, {"x2", "20"}, {"x3", "30"}}},
        {"every cell of a row with lines on the same rows",
         Grid(72, 700, {90, 70}, {19, 32, 19}) + TextAt(76, 687, "Key") + TextAt(166, 687, "Value") +
             TextAt(76, 668, "gamma") + TextAt(166, 668, "3") + TextAt(76, 655, "delta") + TextAt(166, 655, "4") +
             TextAt(76, 630, "eps") + TextAt(166, 630, "5"),
         {{"Key", "Value"}, {"gamma|delta", "3|4"}, {"eps", "5"}}},
        {"a rule between two lines that runs beyond the frame",
         Grid(72, 700, {90, 70}, {19, 32, 19}) + StrokedLine(72, 664, 272, 664) + TextAt(76, 687, "Key") +
             TextAt(166, 687, "Value") + TextAt(76, 668, "zeta") + TextAt(166, 668, "6") + TextAt(76, 653, "eta") +
             TextAt(76, 630, "theta") + TextAt(166, 630, "7"),
         {{"Key", "Value"}, {"zeta", "6"}, {"eta"}, {"theta", "7"}}},
        {"lines of text outside tables",
         TextAt(72, 700, "A line of text") + TextAt(72, 687, "and the line below it") + TextAt(72, 660, "p") +
             TextAt(166, 660, "1") + TextAt(72, 647, "q") + TextAt(166, 647, "2"),
         {{"A line of text"}, {"and the line below it"}, {"p", "1"}, {"q", "2"}}},
        {"amounts and their currency set apart in one ruled cell",
         Grid(72, 700, {90, 90, 90}, {19, 19, 19, 19}) + TextAt(76, 687, "Item") + TextAt(166, 687, "Unit") +
             TextAt(220, 687, "price") + TextAt(256, 687, "Total") + TextAt(76, 668, "pen") +
             TextAt(166, 668, "25.00") + TextAt(222, 668, "EUR") + TextAt(256, 668, "50") + TextAt(76, 649, "ink") +
             TextAt(166, 649, "10.00") + TextAt(222, 649, "EUR") + TextAt(256, 649, "10") + TextAt(76, 630, "cap") +
             TextAt(166, 630, "5.00") + TextAt(222, 630, "EUR") + TextAt(256, 630, "15"),
         {{"Item", "Unit price", "Total"},
          {"pen", "25.00 EUR", "50"},
          {"ink", "10.00 EUR", "10"},
          {"cap", "5.00 EUR", "15"}}},
        {"columns inside a frame without column rules",
         Grid(72, 700, {270}, {19, 19, 19}) + TextAt(76, 687, "Name") + TextAt(200, 687, "Size") +
             TextAt(76, 668, "alpha") + TextAt(200, 668, "12") + TextAt(76, 649, "beta") + TextAt(200, 649, "7"),
         {{"Name", "Size"}, {"alpha", "12"}, {"beta", "7"}}},
        {"a heading shaded in the first item's ruled row", ShadedHeadingGrid(),
         {{"Item", "Qty"}, {"pen", "2"}, {"ink", "5"}, {"cap", "9"}}},
    };
    std::vector<std::string> pages;
    for (const auto& c : cases)
        pages.push_back(c.content);
    ScratchDir dir;
    const std::string pdf = dir / "tables.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", pages));
    for (const auto& read : SpreadsheetTextReaders::RowsOfEachFormat(pdf, dir))
        for (const auto& c : cases)
            EXPECT_TRUE(HoldsInOrder(read.second, c.rows)) << read.first << ", " << c.name << ":\n"
                                                           << Shown(read.second);
}

// An Excel 2.1 cell holds 255 characters: the lines of a ruled cell that
// would take it beyond them go on in the rows below there (none lost); in
// the other outputs the cell is one cell.
TEST(SpreadsheetRuledCellsPeers, ACellLongerThanAnExcel21CellKeepsItsLinesThere)
{
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<std::string> lines = {
        "The first line of a long description that wraps in its cell",
        "and goes on over a second line of the same cell of the table",
        "then a third line that still belongs to the description here",
        "a fourth line that is the same cell's text once again today",
        "and a fifth line closing the long description of the entry",
    };
    std::string content = Grid(72, 700, {60, 360}, {19, 70, 19}) + TextAt(76, 687, "Item") +
                          TextAt(136, 687, "Description") + TextAt(76, 668, "Alpha") + TextAt(76, 598, "Beta") +
                          TextAt(136, 598, "Short text");
    std::string cell;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        content += TextAt(136, 668 - 12 * static_cast<double>(i), lines[i]);
        cell += (i ? "|" : "") + lines[i];
    }
    ASSERT_GT(cell.size(), 255u);
    ScratchDir dir;
    const std::string pdf = dir / "long.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {content}));
    for (const auto& read : SpreadsheetTextReaders::RowsOfEachFormat(pdf, dir)) {
        Rows rows = {{"Item", "Description"}, {"Alpha", cell}, {"Beta", "Short text"}};
        if (read.first == "xls" || read.first == "fixed-xls")
            rows = {{"Item", "Description"},
                    {"Alpha", lines[0] + "|" + lines[1] + "|" + lines[2] + "|" + lines[3]},
                    {lines[4]},
                    {"Beta", "Short text"}};
        EXPECT_TRUE(HoldsInOrder(read.second, rows)) << read.first << ":\n" << Shown(read.second);
    }
}

// The word processors' tables of the shaded heading's grid: python3-docx
// reads the DOCX table, and the RTF's through LibreOffice's DOCX of it.
TEST(SpreadsheetRuledCellsPeers, AShadedHeadingIsARowOfItsOwnInTheWordProcessorsTables)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        GTEST_SKIP() << "python3-docx is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "shaded.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {ShadedHeadingGrid()}));
    WriteFile(dir / "table.py", "import sys, docx\n"
                                "for t in docx.Document(sys.argv[1]).tables:\n"
                                "    for r in t.rows:\n"
                                "        print(' | '.join(c.text.strip().replace('\\n', '/') for c in r.cells))\n");
    const std::string expected = "Item | Qty\npen | 2\nink | 5\ncap | 9\n";
    const std::string docx = dir / "shaded.docx";
    ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "docx", pdf, docx}).status, 0);
    EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "table.py", docx}).output, expected) << "docx";
    if (!TestTools::HaveProgram("soffice") || !TestTools::HaveProgram("timeout"))
        return;
    const std::string rtf = dir / "shaded-rtf.rtf";
    ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "rtf", pdf, rtf}).status, 0);
    const TestTools::Result lo =
        TestTools::Soffice(dir / "profile", {"--convert-to", "docx", "--outdir", dir / "lo", rtf});
    ASSERT_SOFFICE_RAN(lo, dir / "profile");
    EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "table.py", dir / "lo/shaded-rtf.docx"}).output, expected)
        << "rtf";
}

} // namespace
// The custom mode over a ruled table of two columns: a column line that the
// user puts through the two blanks of "Item1  Part1" divides the cell where
// the range's split setting cuts at two blanks, in every output of the mode
// (the join of a ruled cell's columns leaves a word the user cut); never
// split, the words stay one cell. Words of their own that only the mode's
// automatic lines set apart in one ruled cell are that cell's text there too.
class SpreadsheetRuledCellsCustom : public PDFSourceTest::PDFSource {};

TEST_F(SpreadsheetRuledCellsCustom, AWordTheUserCutAtAColumnLineStaysCutInEveryOutputOfTheCustomMode)
{
    using Corvanta::VUD::PageRangeProps;
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    std::string cutPage = Grid(72, 700, {200, 200}, {30, 30, 30, 30});
    std::string apartPage = Grid(72, 700, {90, 90, 90}, {19, 19, 19});
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        cutPage += TextAt(82, 710 - 30 * n, "Item" + k + "  Part" + k) + TextAt(282, 710 - 30 * n, k + k);
    }
    for (int n = 1; n <= 3; ++n) {
        const double y = 706 - 19 * n;
        apartPage += TextAt(76, y, "item" + std::to_string(n)) + TextAt(166, y, std::to_string(n) + "5.00") +
                     TextAt(222, y, "EUR") + TextAt(256, y, std::to_string(n));
    }
    const struct {
        const char* name;
        const std::string& content;
        int line; // the user's column line, 0 for none
        PageRangeProps::SplitMode mode;
        Rows rows;
    } cases[] = {
        {"a line through the blanks, cut at two blanks",
         cutPage,
         112,
         PageRangeProps::SplitAt2Spaces,
         {{"Item1", "Part1", "11"}, {"Item2", "Part2", "22"}, {"Item3", "Part3", "33"}, {"Item4", "Part4", "44"}}},
        {"the same line, never cut",
         cutPage,
         112,
         PageRangeProps::SplitNever,
         {{"Item1 Part1", "11"}, {"Item2 Part2", "22"}, {"Item3 Part3", "33"}, {"Item4 Part4", "44"}}},
        {"amounts and their currency, words of their own, cut at two blanks",
         apartPage,
         0,
         PageRangeProps::SplitAt2Spaces,
         {{"item1", "15.00 EUR", "1"}, {"item2", "25.00 EUR", "2"}, {"item3", "35.00 EUR", "3"}}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(++number);
        auto doc = OpenBytes(PDFSourceTest::PagesInStandardFont("Helvetica", {c.content}));
        doc->SelectAllPages();
        doc->EnableCustSpreadsheetMode(Corvanta::VUD::Document::ForecastEachPage, nullptr);
        Corvanta::VUD::Page& page = *doc->GetPage(1);
        std::size_t section = 0;
        while (section < page.GetNumberOfSections() && page.IsSkippedSection(section))
            ++section;
        ASSERT_LT(section, page.GetNumberOfSections());
        if (c.line)
            page.AddVertLine(section, c.line, Corvanta::VUD::VertLine::Default);
        page.SetSplitMode(c.mode);

        std::vector<std::string> args;
        const auto out = [&](const std::string& format, const std::string& ext) {
            const std::string path = scratch / (name + "-" + format + "." + ext);
            args.push_back(format);
            args.push_back(path);
            return path;
        };
        std::wstring text;
        doc->ConvertToCSVPreview(text, nullptr, Corvanta::VUD::PageRange{0, 0});
        WriteFile(out("csv-text", "csv"), Corvanta::VUD::ToU8(text));
        Corvanta::VUD::Table table;
        doc->ConvertToTablePreview(table, nullptr, Corvanta::VUD::PageRange{0, 0});
        std::string preview;
        for (const auto& row : table) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::wstring cell = row[i];
                std::replace(cell.begin(), cell.end(), L'\n', L'\u2028');
                preview += (i ? "\t" : "") + Corvanta::VUD::ToU8(cell);
            }
            preview += "\n";
        }
        WriteFile(out("preview", "txt"), preview);
        const auto wide = [](const std::string& path) { return std::wstring(path.begin(), path.end()); };
        doc->ConvertToCSV(wide(out("csv", "csv")), nullptr);
        doc->ConvertToMSExcel2007(wide(out("xlsx", "xlsx")), nullptr);
        doc->ConvertToOOoCalc(wide(out("ods", "ods")), nullptr);
        doc->ConvertToMSExcel21(wide(out("xls", "xls")), nullptr, Corvanta::VUD::Document::MSExcel21_Auto);
        const std::map<std::string, Rows> formats = SpreadsheetTextReaders::RowsOf(args, scratch);
        ASSERT_EQ(formats.size(), 6u);
        for (const auto& format : formats)
            EXPECT_TRUE(HoldsInOrder(format.second, c.rows)) << format.first << ":\n" << Shown(format.second);
    }
}

