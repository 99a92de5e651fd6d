// A number read from a page reaches every spreadsheet format as the number
// it is: a page of labels beside lone numbers (made by Ghostscript) is
// converted to ODS, XLSX, XLS and CSV, and each format's own reader finds
// a number cell of the page's value ("1,000,000" is 1000000): python3-odf
// reads the cell's value and its shown text (the page's text),
// python3-openpyxl the stored value, python3-xlrd the value, Python's csv
// the field. The XML formats write the value in their fixed number of
// decimals, so the value, not its text, is compared.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Case {
    const char* label;
    const char* shown; // on the page
    const char* read;  // the value every reader must find, as Python prints it
};

const Case kCases[] = {
    {"Apples", "8", "8"},      {"Pears", "12.5", "12.5"}, {"Plums", "1234", "1234"},
    {"Figs", "-7", "-7"},      {"Limes", "0.05", "0.05"}, {"Dates", "1,000,000", "1000000"},
    {"Kiwis", "3.25", "3.25"},
};

// Prints, for each number cell of the output in reading order, the text its
// reader gives, one a line; "value|text" for ODS, whose cells hold both.
const char kReader[] = R"(
import csv, sys, zipfile
kind, path = sys.argv[1], sys.argv[2]
def plain(v):
    return repr(int(float(v))) if float(v).is_integer() else repr(float(v))
if kind == "ods":
    from odf import teletype
    from odf.opendocument import load
    from odf.table import TableCell
    for c in load(path).getElementsByType(TableCell):
        if c.getAttribute("valuetype") == "float":
            value, shown = c.getAttribute("value"), teletype.extractText(c)
            print(plain(value) + "|" + shown)
elif kind == "xlsx":
    import openpyxl
    for row in openpyxl.load_workbook(path).worksheets[0].iter_rows():
        for c in row:
            if isinstance(c.value, (int, float)):
                print(plain(c.value))
elif kind == "xls":
    import xlrd
    s = xlrd.open_workbook(path).sheet_by_index(0)
    for r in range(s.nrows):
        for c in range(s.ncols):
            if s.cell(r, c).ctype == xlrd.XL_CELL_NUMBER:
                print(plain(s.cell(r, c).value))
else:
    with open(path, encoding="utf-8-sig", newline="") as f:
        for row in list(csv.reader(f))[1:]:
            for field in row[1:]:
                print(plain(field))
)";

TEST(NumberCellText, EverySpreadsheetFormatKeepsTheNumberRead)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf, xlrd"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl, python3-odf or python3-xlrd missing";
    ScratchDir dir;
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 12 scalefont setfont\n"
                     "72 720 moveto (Item) show 220 720 moveto (Qty) show\n";
    int y = 700;
    for (const Case& c : kCases) {
        ps += "72 " + std::to_string(y) + " moveto (" + c.label + ") show 220 " + std::to_string(y) + " moveto (" +
              c.shown + ") show\n";
        y -= 20;
    }
    WriteFile(dir / "numbers.ps", ps + "showpage\n");
    ASSERT_EQ(TestTools::PdfFromPostScript(dir / "numbers.ps", dir / "numbers.pdf", {"-dNOSAFER"}).status, 0);
    WriteFile(dir / "reader.py", kReader);

    for (const char* format : {"ods", "xlsx", "xls", "csv"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("numbers.") + format);
        const TestTools::Result converted =
            TestTools::Run({VUDCONVERT_PATH, format, dir / "numbers.pdf", out}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(converted.status, 0) << converted.output;
        std::string expected;
        for (const Case& c : kCases)
            expected += std::string(c.read) + (format == std::string("ods") ? std::string("|") + c.shown : "") + "\n";
        const TestTools::Result read =
            TestTools::Run({"/usr/bin/python3", dir / "reader.py", format, out}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, expected);
    }
}

} // namespace
