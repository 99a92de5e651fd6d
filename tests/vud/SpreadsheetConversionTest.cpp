// Spreadsheet conversions of Ghostscript table pages through vudconvert: the
// Excel 2.1 file read by python3-xlrd, the CSV file by Python's csv module,
// both holding the table's cells in their rows and columns; and the driver's
// refusals (an existing output path).

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// Two pages: a table of four rows and four columns, then one of two rows.
const char* const kTablePages = R"(%!PS
/Helvetica findfont 11 scalefont setfont
/row { /y exch def /cells exch def 0 1 cells length 1 sub { /i exch def 72 i 120 mul add y moveto cells i get show } for } def
[(Item) (Qty) (Price) (Share)] 700 row
[(Cafe) (12) ($1,234.50) (12.5%)] 684 row
[(Tea) (7) ($3.10) (40%)] 668 row
[(Total) (19) ((1,200)) (0.50)] 652 row
showpage
[(Item) (Qty) (Price) (Share)] 700 row
[(Milk) (3) ($0.99) (5%)] 684 row
showpage
)";

// Runs the driver and returns what it printed. The exit status is dropped, so the tests tell
// success by an empty string and failure by the error name.
std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {VUDCONVERT_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return TestTools::Run(command, TestTools::ErrorOutput::Passed).output;
}

// The rows of a sheet or CSV file, cells as Python's repr, trailing empty
// cells dropped.
std::string PythonRows(const std::string& script, const std::string& path)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c", script, path}, TestTools::ErrorOutput::Passed);
    // A function that returns a value cannot use ASSERT, so a failed script is reported here and
    // the output is still compared by the caller.
    EXPECT_EQ(r.status, 0);
    return r.output;
}

// The repr shows the type of a cell: numbers come back as floats, so a number cell prints 12.0 and
// a text cell '12'. Rows are read to the full width of the sheet, hence the trimming at the end;
// an empty row prints [].
const char* const kXlrdRows = R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(s.nrows):
    cells = [s.cell(r, c).value for c in range(s.ncols)]
    while cells and cells[-1] == '':
        cells.pop()
    print(repr(cells))
)";

// Fields are strings throughout, as CSV has no types. The utf-8-sig codec takes off a byte-order
// mark, which would otherwise stick to the first cell.
const char* const kCsvRows = R"(
import sys, csv
for cells in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')):
    while cells and cells[-1] == '':
        cells.pop()
    print(repr(cells))
)";

class SpreadsheetConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can
        // rely on t.pdf being there.
        for (const char* tool : {"ps2pdf"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " missing";
        if (TestTools::Run({"/usr/bin/python3", "-c", "import xlrd"}).status != 0)
            GTEST_SKIP() << "python3-xlrd missing";
        // The input is made anew for each test, since gtest builds a fresh fixture, and with it a
        // fresh directory, every time.
        WriteFile(m_dir / "t.ps", kTablePages);
        ASSERT_EQ(TestTools::PdfFromPostScript(m_dir / "t.ps", m_dir / "t.pdf", {"-dCompatibilityLevel=1.4"}).status,
                  0);
    }
    ScratchDir m_dir;
};

TEST_F(SpreadsheetConversion, ExcelAndCsvHoldTheTableCells)
{
    ASSERT_EQ(Vudconvert({"xls", m_dir / "t.pdf", m_dir / "t.xls"}), "");
    // Signs and separators are gone from the values: "$1,234.50" is 1234.5, "12.5%" is the
    // fraction 0.125 and "(1,200)" is -1200. One empty row parts the two pages.
    EXPECT_EQ(PythonRows(kXlrdRows, m_dir / "t.xls"), "['Item', 'Qty', 'Price', 'Share']\n"
                                                      "['Cafe', 12.0, 1234.5, 0.125]\n"
                                                      "['Tea', 7.0, 3.1, 0.4]\n"
                                                      "['Total', 19.0, -1200.0, 0.5]\n"
                                                      "[]\n"
                                                      "['Item', 'Qty', 'Price', 'Share']\n"
                                                      "['Milk', 3.0, 0.99, 0.05]\n");

    ASSERT_EQ(Vudconvert({"csv", m_dir / "t.pdf", m_dir / "t.csv"}), "");
    // The three bytes are the UTF-8 byte-order mark. It is checked on the raw file because the
    // reading script drops it.
    EXPECT_EQ(ReadFile(m_dir / "t.csv").substr(0, 3), "\xEF\xBB\xBF");
    // In CSV the currency sign, percent sign and parentheses stay in the text, and the thousands
    // comma alone is removed: "(1,200)" becomes (1200).
    EXPECT_EQ(PythonRows(kCsvRows, m_dir / "t.csv"), "['Item', 'Qty', 'Price', 'Share']\n"
                                                     "['Cafe', '12', '$1234.50', '12.5%']\n"
                                                     "['Tea', '7', '$3.10', '40%']\n"
                                                     "['Total', '19', '(1200)', '0.50']\n"
                                                     "[]\n"
                                                     "['Item', 'Qty', 'Price', 'Share']\n"
                                                     "['Milk', '3', '$0.99', '5%']\n");

    // One page of a range.
    ASSERT_EQ(Vudconvert({"-p", "2-2", "xls", m_dir / "t.pdf", m_dir / "p2.xls"}), "");
    // With page 2 alone, its first row is the first row of the sheet; no separator row comes
    // before it.
    EXPECT_EQ(PythonRows(kXlrdRows, m_dir / "p2.xls"),
              "['Item', 'Qty', 'Price', 'Share']\n['Milk', 3.0, 0.99, 0.05]\n");
}

// The fixed-position conversions put every token at its row and column:
// XML Spreadsheet 2003 (all strings, one empty row element between pages),
// Excel 2.1 through the plain dump and CSV without a byte-order mark, four
// empty rows between pages.
TEST_F(SpreadsheetConversion, FixedPositionSheetsHoldEveryToken)
{
    ASSERT_EQ(Vudconvert({"xml2003", m_dir / "t.pdf", m_dir / "t.xml"}), "");
    const std::string xml = ReadFile(m_dir / "t.xml");
    // The table opens with an empty row element before the first row of the page.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                             "<?mso-application progid=\"Excel.Sheet\"?>\n"
                             "<Workbook\n"
                             "\txmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                             "\txmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                             "<Worksheet ss:Name=\"Sheet1\">\n"
                             "<Table>\n<Row></Row>\n";
    EXPECT_EQ(xml.substr(0, head.size()), head);
    // The price keeps its dollar sign and comma because each cell is written as a string. The cell
    // index counts from 1.
    const std::string row = "\n<Row>\n<Cell ss:Index=\"1\"><Data ss:Type=\"String\">Cafe</Data></Cell>"
                            "<Cell ss:Index=\"2\"><Data ss:Type=\"String\">12</Data></Cell>"
                            "<Cell ss:Index=\"3\"><Data ss:Type=\"String\">$1,234.50</Data></Cell>"
                            "<Cell ss:Index=\"4\"><Data ss:Type=\"String\">12.5%</Data></Cell>\n</Row>\n";
    EXPECT_NE(xml.find(row), std::string::npos) << xml;
    // Page 1 ends with its separator, which page 2's first cell closes.
    EXPECT_NE(xml.find("0.50</Data></Cell>\n</Row><Row>\n\n</Row>\n\n<Row>\n<Cell ss:Index=\"1\"><Data "
                       "ss:Type=\"String\">Item"),
              std::string::npos)
        << xml;
    // The last page ends with a separator as well, with nothing after it but the closing tags.
    const std::string tail = "5%</Data></Cell>\n</Row><Row>\n\n</Row>\n\n</Table>\n</Worksheet>\n</Workbook>\n";
    // Has to stop the test: with a shorter file the unsigned subtraction below would wrap around
    // and substr would throw.
    ASSERT_GE(xml.size(), tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    // The parse is an extra check that runs where the tool is installed; the comparisons above do
    // not depend on it.
    if (TestTools::HaveProgram("xmllint")) {
        EXPECT_EQ(TestTools::Run({"xmllint", "--noout", m_dir / "t.xml"}).status, 0);
    }

    // Pages 2 and 3 of a document whose page 1 is not selected.
    WriteFile(m_dir / "three.ps",
              std::string(kTablePages) + "72 700 moveto (a<b&c) show\n72 600 moveto (x) show\nshowpage\n");
    ASSERT_EQ(
        TestTools::PdfFromPostScript(m_dir / "three.ps", m_dir / "three.pdf", {"-dCompatibilityLevel=1.4"}).status, 0);
    ASSERT_EQ(Vudconvert({"-p", "2-3", "xml2003", m_dir / "three.pdf", m_dir / "p23.xml"}), "");
    const std::string part = ReadFile(m_dir / "p23.xml");
    // "Cafe" stands on page 1 alone and "Milk" on page 2 alone, so the two checks show which pages
    // were written.
    EXPECT_EQ(part.find("Cafe"), std::string::npos);
    EXPECT_NE(part.find("Milk"), std::string::npos);
    // The text a<b&c has to be escaped, or the file would not be well-formed XML.
    EXPECT_NE(part.find(">a&lt;b&amp;c</Data>"), std::string::npos) << part;
    if (TestTools::HaveProgram("xmllint")) {
        EXPECT_EQ(TestTools::Run({"xmllint", "--noout", m_dir / "p23.xml"}).status, 0);
    }

    ASSERT_EQ(Vudconvert({"fixed-csv", m_dir / "t.pdf", m_dir / "fixed.csv"}), "");
    // The whole file is compared, so it has neither a byte-order mark nor a line feed at the end.
    // Of the six line feeds after 0.50 the first ends the row and the other five make empty rows.
    EXPECT_EQ(ReadFile(m_dir / "fixed.csv"), "Item,Qty,Price,Share\nCafe,12,$1234.50,12.5%\nTea,7,$3.10,40%\n"
                                             "Total,19,(1200),0.50\n\n\n\n\n\nItem,Qty,Price,Share\n"
                                             "Milk,3,$0.99,5%");
    ASSERT_EQ(Vudconvert({"fixed-xls", m_dir / "t.pdf", m_dir / "fixed.xls"}), "");
    // Percent cells stay text in this conversion, '12.5%' and not 0.125, while dollar amounts and
    // "(1,200)" still become numbers. The five empty rows match those of the CSV file.
    EXPECT_EQ(PythonRows(kXlrdRows, m_dir / "fixed.xls"), "['Item', 'Qty', 'Price', 'Share']\n"
                                                          "['Cafe', 12.0, 1234.5, '12.5%']\n"
                                                          "['Tea', 7.0, 3.1, '40%']\n"
                                                          "['Total', 19.0, -1200.0, 0.5]\n"
                                                          "[]\n[]\n[]\n[]\n[]\n"
                                                          "['Item', 'Qty', 'Price', 'Share']\n"
                                                          "['Milk', 3.0, 0.99, '5%']\n");
}

// Two blocks far apart keep one empty row between them; a rotated word
// makes no cell, whether or not rotated tokens take part in the layout.
TEST_F(SpreadsheetConversion, DistantBlocksAndRotatedWords)
{
    // Alpha and Beta are 14 points apart, Far is 286 points below Beta. The size of the gap does
    // not matter: it gives one empty row. The turned word at height 600 falls inside that gap.
    WriteFile(m_dir / "blocks.ps", "%!PS\n/Helvetica findfont 11 scalefont setfont\n"
                                   "72 700 moveto (Alpha) show 200 700 moveto (1) show\n"
                                   "72 686 moveto (Beta) show 200 686 moveto (2) show\n"
                                   "72 400 moveto (Far) show 200 400 moveto (3) show\n"
                                   "gsave 400 600 translate 90 rotate 0 0 moveto (Turned) show grestore\n"
                                   "showpage\n");
    ASSERT_EQ(
        TestTools::PdfFromPostScript(m_dir / "blocks.ps", m_dir / "blocks.pdf", {"-dCompatibilityLevel=1.4"}).status,
        0);
    // With rotated tokens taking part, the turned word makes a row of its own
    // that stays empty.
    const std::pair<const char*, const char*> cases[] = {{"false", "Alpha,1\nBeta,2\n\nFar,3"},
                                                         {"true", "Alpha,1\nBeta,2\n\n\nFar,3"}};
    // Options are passed to the driver as name=value. With "true" there are two empty lines before
    // Far: one for the gap and one for the row of the turned word.
    for (const auto& c : cases) {
        ASSERT_EQ(Vudconvert({"-o", std::string("RotTokensToExcel=") + c.first, "csv", m_dir / "blocks.pdf",
                              m_dir / "blocks.csv"}),
                  "");
        EXPECT_EQ(ReadFile(m_dir / "blocks.csv"), std::string("\xEF\xBB\xBF") + c.second) << c.first;
        // The next round writes to the same path, and the driver refuses a path that already
        // exists.
        std::filesystem::remove(m_dir / "blocks.csv");
    }
}

TEST_F(SpreadsheetConversion, ExistingOutputIsRefused)
{
    for (const char* format : {"xls", "xlsx", "ods", "csv", "xml2003", "fixed-xls", "fixed-csv"}) {
        // Written again for each format, so that one format overwriting the file cannot spoil the
        // check of the next.
        WriteFile(m_dir / "there", "keep");
        EXPECT_EQ(Vudconvert({format, m_dir / "t.pdf", m_dir / "there"}), "ERR_FILE_SAVE\n") << format;
        // The refusal must come before the file is opened for writing, or its old content would be
        // lost.
        EXPECT_EQ(ReadFile(m_dir / "there"), "keep");
    }
    EXPECT_FALSE(Exists(m_dir / "none.ods"));
}

} // namespace
