// Spreadsheet conversions of hostile pages through vudconvert: a page of 300
// columns in every spreadsheet format, 70,000 rows of a generated table, and writes that fail part-way
// (RLIMIT_FSIZE), which end with ERR_FILE_IO and leave no file.

#include "SpreadsheetTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {VUDCONVERT_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return TestTools::Run(command, TestTools::ErrorOutput::Passed).output;
}

std::string Python(const std::string& script, const std::string& path)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c", script, path}, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << script;
    return r.output;
}

// PAGES pages of ROWS rows: "r<n>" and the number n.
std::string TablePages(int pages, int rows)
{
    std::string ps = "%!PS\n/Helvetica findfont 9 scalefont setfont\n";
    int n = 0;
    for (int p = 0; p < pages; ++p) {
        int y = 760;
        for (int r = 0; r < rows; ++r, y -= 14) {
            ++n;
            ps += "40 " + std::to_string(y) + " moveto (r" + std::to_string(n) + ") show 200 " + std::to_string(y) +
                  " moveto (" + std::to_string(n) + ") show\n";
        }
        ps += "showpage\n";
    }
    return ps;
}

class SpreadsheetHostile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestTools::HaveProgram("ps2pdf"))
            GTEST_SKIP() << "ps2pdf missing";
        if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd"}).status != 0)
            GTEST_SKIP() << "python3-openpyxl or python3-xlrd missing";
    }
    std::string Pdf(const std::string& name, const std::string& ps)
    {
        WriteFile(m_dir / (name + ".ps"), ps);
        EXPECT_EQ(
            TestTools::PdfFromPostScript(m_dir / (name + ".ps"), m_dir / (name + ".pdf"), {"-dCompatibilityLevel=1.4"})
                .status,
            0);
        return m_dir / (name + ".pdf");
    }
    ScratchDir m_dir;
};

// A row of 300 words set apart, which the layout gives a column each: every
// format keeps every word in its own column as far as its sheet reaches (an
// Excel 2.1 sheet has 256 columns), and the words beyond stand as the lines
// of the last cell.
TEST_F(SpreadsheetHostile, AWidePageKeepsEveryCellInEveryFormat)
{
    if (!SpreadsheetTextReaders::Missing().empty())
        GTEST_SKIP() << SpreadsheetTextReaders::Missing() << " missing";
    constexpr int kCells = 300;
    std::string ps = "%!PS\n<< /PageSize [9100 200] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
    for (int c = 0; c < kCells; ++c)
        ps += std::to_string(10 + c * 30) + " 150 moveto (c" + std::to_string(c) + ") show " +
              std::to_string(10 + c * 30) + " 130 moveto (" + std::to_string(c) + ") show\n";
    const std::string pdf = Pdf("wide", ps + "showpage\n");
    const auto sheets = SpreadsheetTextReaders::RowsOfEachFormat(pdf, m_dir);
    for (const std::string& format : SpreadsheetTextReaders::Formats()) {
        SCOPED_TRACE(format);
        const int kept = format == "xls" || format == "fixed-xls" ? 256 : kCells;
        const auto found = sheets.find(format);
        ASSERT_NE(found, sheets.end());
        for (const std::string prefix : {"c", ""}) {
            SCOPED_TRACE("row of \"" + prefix + "0\"");
            const auto row = std::find_if(found->second.begin(), found->second.end(),
                                          [&](const auto& r) { return !r.empty() && r[0] == prefix + "0"; });
            ASSERT_NE(row, found->second.end());
            std::vector<std::string> expected;
            for (int c = 0; c + 1 < kept; ++c)
                expected.push_back(prefix + std::to_string(c));
            std::string last;
            for (int c = kept - 1; c < kCells; ++c)
                last += (last.empty() ? "" : "|") + prefix + std::to_string(c);
            expected.push_back(last);
            EXPECT_EQ(row->size(), expected.size());
            EXPECT_EQ(row->back(), expected.back());
            EXPECT_TRUE(*row == expected);
        }
    }
}

TEST_F(SpreadsheetHostile, SeventyThousandRowsFillAnXlsxSheet)
{
    const std::string pdf = Pdf("big", TablePages(1400, 50));
    ASSERT_EQ(Vudconvert({"xlsx", pdf, m_dir / "big.xlsx"}), "");
    EXPECT_EQ(Python("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                     "rows = [r for r in ws.iter_rows(values_only=True) if any(v is not None for v in r)]\n"
                     "print(len(rows), rows[0], rows[-1], ws.max_row)",
                     m_dir / "big.xlsx"),
              "70000 ('r1', 1.0) ('r70000', 70000.0) 71399\n");
}

// An Excel 2.1 sheet holds 16,384 rows, BIFF2's own limit (python3-xlrd
// refuses a file with more, and the format has one sheet per file): a
// conversion that needs more fails before any file is made, naming the
// limit; one that fills the sheet to its last row is read whole. Two pages
// of 50 rows with N rows between them need 100 + N rows.
TEST_F(SpreadsheetHostile, Excel21RowLimit)
{
    const std::string pdf = Pdf("rows", TablePages(5, 50));
    ASSERT_EQ(Vudconvert({"-o", "NumOfRowsBetweenPagesExcel=16284", "-p", "1-2", "xls", pdf, m_dir / "full.xls"}), "");
    EXPECT_EQ(Python("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "print(s.nrows, s.cell(0, 0).value, s.cell(49, 0).value, s.cell(16334, 0).value, "
                     "s.cell(16383, 0).value)",
                     m_dir / "full.xls"),
              "16384 r1 r50 r51 r100\n");

    const TestTools::Result over = TestTools::Run(
        {VUDCONVERT_PATH, "-o", "NumOfRowsBetweenPagesExcel=16285", "-p", "1-2", "xls", pdf, m_dir / "over.xls"});
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.output, "ERR_OUT_DOC_CANNOT_FIT_DATA\nvudconvert: An Excel 2.1 sheet holds at most 16384 rows; "
                           "this one needs 16385 (a spreadsheet format of more rows takes it)\n");
    EXPECT_FALSE(Exists(m_dir / "over.xls"));
    // Far past the sheet, where the page loop's own limit (65,000 rows
    // before a further page) is met first.
    EXPECT_EQ(Vudconvert({"-o", "NumOfRowsBetweenPagesExcel=32700", "xls", pdf, m_dir / "fails.xls"}),
              "ERR_OUT_DOC_CANNOT_FIT_DATA\n");
    EXPECT_FALSE(Exists(m_dir / "fails.xls"));
    // The other spreadsheet formats take the same rows.
    ASSERT_EQ(Vudconvert({"-o", "NumOfRowsBetweenPagesExcel=16285", "-p", "1-2", "xlsx", pdf, m_dir / "over.xlsx"}),
              "");
}

TEST_F(SpreadsheetHostile, WritesFailingPartWayLeaveNoFile)
{
    const std::string pdf = Pdf("table", TablePages(20, 50));
    for (const char* format : {"csv", "xls", "xlsx", "ods", "xml2003", "fixed-csv", "fixed-xls"}) {
        const std::string out = m_dir / (std::string("out.") + format);
        // The limit is set in the child alone, with SIGXFSZ ignored so that
        // writes fail instead of ending the program.
        const TestTools::Result r = TestTools::Run(
            {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\"", VUDCONVERT_PATH, format, pdf, out},
            TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.output, "ERR_FILE_IO\n") << format;
        EXPECT_FALSE(Exists(out)) << format;
    }
}

} // namespace
