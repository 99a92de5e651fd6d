// Spreadsheet conversions of hostile pages through vudconvert: a page of 300
// columns, 70,000 rows of a generated table, and writes that fail part-way
// (RLIMIT_FSIZE), which end with ERR_FILE_IO and leave no file.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(TestTools::Run({"ps2pdf", m_dir / (name + ".ps"), m_dir / (name + ".pdf")}).status, 0);
        return m_dir / (name + ".pdf");
    }
    ScratchDir m_dir;
};

TEST_F(SpreadsheetHostile, AWidePageKeepsItsFirst255Columns)
{
    std::string ps = "%!PS\n<< /PageSize [9100 200] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
    for (int c = 0; c < 300; ++c)
        ps += std::to_string(10 + c * 30) + " 150 moveto (c" + std::to_string(c) + ") show " +
              std::to_string(10 + c * 30) + " 130 moveto (" + std::to_string(c) + ") show\n";
    const std::string pdf = Pdf("wide", ps + "showpage\n");
    ASSERT_EQ(Vudconvert({"xls", pdf, m_dir / "wide.xls"}), "");
    EXPECT_EQ(Python("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "print(s.ncols, s.cell(0, 0).value, s.cell(0, s.ncols - 1).value)",
                     m_dir / "wide.xls"),
              "255 c0 c254\n");
    ASSERT_EQ(Vudconvert({"xlsx", pdf, m_dir / "wide.xlsx"}), "");
    EXPECT_EQ(Python("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                     "rows = list(ws.iter_rows(values_only=True))\n"
                     "print(len(rows[0]), rows[0][0], rows[0][-1], rows[1][-1])",
                     m_dir / "wide.xlsx"),
              "255 c0 c254 254.0\n");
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

// Excel 2.1 sheets of this writer address 65,536 rows (python3-xlrd reads
// BIFF2 sheets of 16,384 rows only; LibreOffice reads them all): a page
// crossing row 65531 ends there with the limit message once; more than 65,000
// rows before a further page that is not the last fail.
TEST_F(SpreadsheetHostile, Excel21RowLimit)
{
    for (const char* tool : {"soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    const std::string pdf = Pdf("rows", TablePages(5, 50));
    ASSERT_EQ(Vudconvert({"-o", "NumOfRowsBetweenPagesExcel=32700", "-p", "1-3", "xls", pdf, m_dir / "limit.xls"}), "");
    ASSERT_EQ(TestTools::Run({"timeout", "300", "soffice", "-env:UserInstallation=file://" + m_dir / "profile",
                              "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                              m_dir / "lo", m_dir / "limit.xls"})
                  .status,
              0);
    std::vector<std::string> lines;
    {
        std::ifstream in(m_dir / "lo/limit.csv");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 65533u);
    EXPECT_EQ(lines[0], "r1,1");
    EXPECT_EQ(lines[49], "r50,50");
    EXPECT_EQ(lines[32750], "r51,51");
    EXPECT_EQ(lines[65500], "r101,101");
    EXPECT_EQ(lines[65528], "r129,129");
    EXPECT_EQ(lines[65529], ",");
    EXPECT_EQ(lines[65532], "Amount of rows exceeds the limit (page 3),");
    EXPECT_EQ(Vudconvert({"-o", "NumOfRowsBetweenPagesExcel=32700", "xls", pdf, m_dir / "fails.xls"}),
              "ERR_OUT_DOC_CANNOT_FIT_DATA\n");
    EXPECT_FALSE(Exists(m_dir / "fails.xls"));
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
