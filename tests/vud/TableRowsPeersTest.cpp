// A spreadsheet conversion gives one sheet row per table row and joins the
// lines of a wrapped cell into that cell, however the table is ruled:
// numeric tables of 30 rows (unruled; framed with column rules and only a
// heading rule, so that each grid cell holds 30 lines; a rule under every
// fifth row; a rule under every second row and no column rules), items
// whose descriptions wrap into up to three lines (unruled and framed), and
// records whose addresses wrap (the second line under the record, framed,
// or the first line above it as a cell set at the foot of its row; each
// address centred in its column and the other cells centred in the row's
// height, so that they stand between the two lines of a wrapped address,
// unruled and framed), a
// table of words with empty cells whose rows keep one pitch, and a
// statistical table whose indicators (a label and figures each) and section
// headings stand at nearly one pitch, unruled or between rules section by
// section, drawn as a grid whose cells hold two or four indicators led by
// dots to their figures, or set from right to left in one framed cell
// under headings: each indicator and each heading is a row.
// TableRowsFixtures.py draws each table and checks the output of every
// spreadsheet writer (CSV, XLSX by python3-openpyxl, ODS, XLS by
// python3-xlrd, fixed-position CSV and XML Spreadsheet 2003) cell by cell
// against the table it drew.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/TableRowsFixtures.py";

// Every spreadsheet writer with the extension of its file: the automatic
// ones and the fixed-position ones (CSV, XML Spreadsheet 2003).
const std::vector<std::pair<std::string, std::string>> kSheetFormats = {
    {"csv", "csv"}, {"xlsx", "xlsx"}, {"ods", "ods"}, {"xls", "xls"}, {"fixed-csv", "csv"}, {"xml2003", "xml"}};

TEST(TableRowsPeers, EachTableRowIsOneSheetRowAndWrappedCellsAreOneCell)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl or python3-xlrd is not installed";
    ScratchDir dir;
    for (const char* kind :
         {"numbers", "numbers-framed", "numbers-grouped", "numbers-pairs", "wrapped", "wrapped-framed", "records",
          "records-framed", "records-foot", "records-centred", "records-centred-framed", "sparse", "indicators",
          "indicators-ruled", "indicators-leaders", "indicators-rtl"}) {
        SCOPED_TRACE(kind);
        const std::string pdf = dir / (std::string(kind) + ".pdf");
        const TestTools::Result made = TestTools::Run({"/usr/bin/python3", kScript, "make", kind, pdf});
        ASSERT_EQ(made.status, 0) << made.output;
        // Every spreadsheet writer. The Excel 2.1 conversion leaves the lines
        // of a cell centred in its row as rows of their own.
        const bool centred = std::string(kind).rfind("records-centred", 0) == 0;
        for (const auto& [format, extension] : kSheetFormats) {
            // Excel 2.1 holds Windows-1252 text only: no Hebrew labels.
            if ((centred || std::string(kind) == "indicators-rtl") && format == "xls")
                continue;
            SCOPED_TRACE(format);
            const std::string out = dir / (std::string(kind) + "-" + format + "." + extension);
            const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
            ASSERT_EQ(converted.status, 0) << converted.output;
            const TestTools::Result checked = TestTools::Run({"/usr/bin/python3", kScript, "check", kind, out});
            EXPECT_EQ(checked.status, 0) << checked.output;
        }
    }
}

// Two real statistical tables: each indicator and each section heading is
// one sheet row in every spreadsheet writer, as the table's expected CSV
// gives it (tests/data/tables/README says what the files hold).
TEST(TableRowsPeers, RealStatisticalTablesGiveEachIndicatorARow)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl or python3-xlrd is not installed";
    ScratchDir dir;
    const std::string data = std::string(CORVANTA_TEST_DATA) + "/tables/";
    for (const char* name : {"district_health", "indictb1h_14"}) {
        SCOPED_TRACE(name);
        for (const auto& [format, extension] : kSheetFormats) {
            // Excel 2.1 holds Windows-1252 text only: no Hebrew labels.
            if (format == "xls" && std::string(name) == "indictb1h_14")
                continue;
            SCOPED_TRACE(format);
            const std::string out = dir / (std::string(name) + "-" + format + "." + extension);
            const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, format, data + name + ".pdf", out});
            ASSERT_EQ(converted.status, 0) << converted.output;
            const TestTools::Result checked =
                TestTools::Run({"/usr/bin/python3", kScript, "check-expected", data + name + "-expected.csv", out});
            EXPECT_EQ(checked.status, 0) << checked.output;
        }
    }
}

} // namespace
