// Amounts in parentheses (an accounting negative, an equation number) are
// numbers of the sheet, negative, and a number that ends in its point
// ("3.") is a number too; the sheet shows both as the page does. A number
// with a parenthesis of its own ("12)", a list mark) is text. XLSX, ODS and
// Excel 2.1 files read back by LibreOffice with every cell as shown give
// the page's table cell for cell, and the cells hold numbers where they
// should (python3-openpyxl, python3-odf, python3-xlrd). Numbers set side
// by side in one cell ("1 0.25 0", the three parts of a colour) stay text in
// every spreadsheet output; blanks that group thousands ("1 234") still make
// a number. The text an ODS number cell carries is the page's text ("41",
// not "41.000000"), as LibreOffice shows the cells of ODS and XLSX.
//
// The page, in Helvetica, is written by the test.

#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const std::vector<std::vector<std::string>> kTable = {
    {"Item", "Amount", "Share"},      {"Cafe", "(1,200)", "(12.5%)"}, {"Tea", "(12.50)", "40%"},
    {"Milk", "($3.50)", "(3)"},       {"Total", "1,234", "(7)"},      {"Rate", "(0.125)", "(1,234.5)"},
    {"Fee", "(\u20AC15)", "\u20AC4"}, {"Item", "12)", "3."},          {"Page", "3.)", "1,234."},
};

// The page's string of a cell: parentheses escaped, the euro sign as byte
// 0x80 of WinAnsiEncoding.
std::string Drawn(const std::string& text)
{
    const std::string euro = "\u20AC";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, euro.size(), euro) == 0) {
            out += "\\200";
            i += euro.size() - 1;
        } else {
            out += (text[i] == '(' || text[i] == ')' ? "\\" : "") + std::string(1, text[i]);
        }
    }
    return out;
}

std::string Page(const std::vector<std::vector<std::string>>& table)
{
    std::string content;
    double y = 700;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            char at[80];
            std::snprintf(at, sizeof at, "BT /F1 11 Tf %.2f %.2f Td (", 72.0 + 120.0 * static_cast<double>(i), y);
            content += at + Drawn(row[i]) + ") Tj ET\n";
        }
        y -= 16;
    }
    return content;
}

// The cells of LibreOffice's CSV (cells as shown), one row a line, cells
// joined by "|".
const char* const kShown = R"(
import csv, sys
for r in csv.reader(open(sys.argv[1], encoding='utf-8', newline='')):
    print('|'.join(r))
)";

// "number" or "text" for each cell holding the page's text "(1,200)".
const char* const kKinds = R"(
import sys
fmt, path = sys.argv[1], sys.argv[2]
if fmt == 'xlsx':
    import openpyxl
    cells = [c.value for s in openpyxl.load_workbook(path) for row in s.iter_rows() for c in row]
    kinds = ['number' if isinstance(v, (int, float)) else 'text' for v in cells if v is not None]
elif fmt == 'ods':
    from odf.opendocument import load
    from odf import table
    kinds = ['number' if c.getAttribute('valuetype') in ('float', 'percentage', 'currency') else 'text'
             for c in load(path).getElementsByType(table.TableCell) if c.getAttribute('valuetype')]
else:
    import xlrd
    book = xlrd.open_workbook(path)
    kinds = ['number' if s.cell(r, c).ctype == 2 else 'text' for s in book.sheets() for r in range(s.nrows)
             for c in range(s.ncols) if s.cell(r, c).ctype in (1, 2)]
print(' '.join(kinds))
)";

TEST(SpreadsheetShownNumbersPeers, AmountsInParenthesesShowAsThePageDoes)
{
    for (const char* tool : {"soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf, xlrd"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl, python3-odf or python3-xlrd is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {Page(kTable)}));
    std::string expected;
    for (const auto& row : kTable) {
        std::string line;
        for (const std::string& cell : row)
            line += (line.empty() ? "" : "|") + cell;
        expected += line + "\n";
    }
    // The kind of each cell in the table's order.
    const std::string kinds = "text text text text number number text number number text number number text "
                              "number number text number number text number number text text number text text number";
    const char* const formats[] = {"xlsx", "ods", "xls"};
    std::vector<std::string> sheets;
    for (const char* format : formats) {
        const std::string out = dir / (std::string("sheet-") + format + "." + format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(r.status, 0) << format << ": " << r.output;
        sheets.push_back(out);
        WriteFile(dir / "kinds.py", kKinds);
        EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "kinds.py", format, out}).output, kinds + "\n") << format;
    }
    // Field 9 of the filter options: cell contents as shown.
    std::vector<std::string> office = TestTools::SofficeCommand(
        dir / "profile", {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true",
                          "--outdir", dir / "shown"});
    office.insert(office.end(), sheets.begin(), sheets.end());
    const TestTools::Result lo = TestTools::Run(office);
    ASSERT_SOFFICE_RAN(lo, dir / "profile");
    WriteFile(dir / "shown.py", kShown);
    for (const char* format : formats) {
        const std::string shown = dir / (std::string("shown/sheet-") + format + ".csv");
        EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "shown.py", shown}).output, expected) << format;
    }
}

TEST(SpreadsheetShownNumbersPeers, NumbersSideBySideInOneCellKeepTheirValues)
{
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<std::vector<std::string>> table = {
        {"Colour", "rgb", "Total"},     {"Red", "1 0.25002 0", "1 234"},  {"Green", "0.5 1 0", "12 345.5"},
        {"Blue", "1 1 0 0", "(1 200)"}, {"Grey", "15.00128 1 1", "$ 12"},
    };
    ScratchDir dir;
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {Page(table)}));
    // Read as one number, "1 0.25002 0" would be 10.25002 and "1 1 0 0"
    // 1100: each cell of parts is text, as the page sets it.
    const std::string kinds = "text text text text text number text text number text text number text text number";
    WriteFile(dir / "kinds.py", kKinds);
    for (const char* format : {"xlsx", "ods", "xls"}) {
        const std::string out = dir / (std::string("kinds-") + format + "." + format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(r.status, 0) << format << ": " << r.output;
        EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "kinds.py", format, out}).output, kinds + "\n") << format;
    }
    const std::vector<std::vector<std::string>> parts = {
        {"1", "0.25002", "0"}, {"0.5", "1", "0"}, {"1", "1", "0", "0"}, {"15.00128", "1", "1"}};
    SpreadsheetTextReaders::CheckEachFormat(pdf, dir, [&](const std::string&, const std::vector<std::string>& words) {
        for (const std::vector<std::string>& cell : parts)
            EXPECT_NE(std::search(words.begin(), words.end(), cell.begin(), cell.end()), words.end())
                << "the parts of \"" << cell[0] << " " << cell[1] << " ...\" are not kept";
    });
}

// Each cell's stored text in ODS (its text:p, as readers of the text see
// it), row by row, cells joined by "|".
const char* const kStoredTexts = R"(
import sys
from odf.opendocument import load
from odf import table, text, teletype
for r in load(sys.argv[1]).getElementsByType(table.TableRow):
    cells = ['\n'.join(teletype.extractText(p) for p in c.getElementsByType(text.P))
             for c in r.getElementsByType(table.TableCell)]
    if any(cells):
        print('|'.join(cells))
)";

TEST(SpreadsheetShownNumbersPeers, ANumberCellCarriesThePagesText)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf"}).status != 0)
        GTEST_SKIP() << "python3-odf is not installed";
    const std::vector<std::vector<std::string>> table = {
        {"Item", "Count", "Amount"}, {"Tea", "41", "1,234.50"}, {"Milk", "41.0", "(1,200)"},
        {"Rate", "12.5%", "0.125"},  {"Fee", "$3.50", "7"},
    };
    ScratchDir dir;
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {Page(table)}));
    WriteFile(dir / "stored.py", kStoredTexts);
    std::string expected;
    for (const auto& row : table) {
        std::string line;
        for (const std::string& cell : row)
            line += (line.empty() ? "" : "|") + cell;
        expected += line + "\n";
    }
    const std::string ods = dir / "stored-ods.ods";
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "ods", pdf, ods});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(TestTools::Run({"/usr/bin/python3", dir / "stored.py", ods}).output, expected);
    const std::string xlsx = dir / "stored-xlsx.xlsx";
    ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "xlsx", pdf, xlsx}).status, 0);
    // LibreOffice shows each cell as the page does ("41.0" by its format).
    if (!TestTools::HaveProgram("soffice") || !TestTools::HaveProgram("timeout"))
        return;
    const TestTools::Result lo = TestTools::Soffice(
        dir / "profile", {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true",
                          "--outdir", dir / "shown", ods, xlsx});
    ASSERT_SOFFICE_RAN(lo, dir / "profile");
    WriteFile(dir / "shown.py", kShown);
    for (const char* format : {"ods", "xlsx"})
        EXPECT_EQ(TestTools::Run(
                      {"/usr/bin/python3", dir / "shown.py", dir / (std::string("shown/stored-") + format + ".csv")})
                      .output,
                  expected)
            << format;
}

} // namespace
