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
// unruled and framed), and a
// table of words with empty cells whose rows keep one pitch.
// TableRowsFixtures.py draws each table and checks the CSV and the XLSX
// (python3-openpyxl) cell by cell against the table it drew.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Corvanta::TestSupport::ScratchDir;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/TableRowsFixtures.py";

TEST(TableRowsPeers, EachTableRowIsOneSheetRowAndWrappedCellsAreOneCell)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ScratchDir dir;
    for (const char* kind :
         {"numbers", "numbers-framed", "numbers-grouped", "numbers-pairs", "wrapped", "wrapped-framed", "records",
          "records-framed", "records-foot", "records-centred", "records-centred-framed", "sparse"}) {
        SCOPED_TRACE(kind);
        const std::string pdf = dir / (std::string(kind) + ".pdf");
        const TestTools::Result made = TestTools::Run({"/usr/bin/python3", kScript, "make", kind, pdf});
        ASSERT_EQ(made.status, 0) << made.output;
        for (const char* format : {"csv", "xlsx"}) {
            SCOPED_TRACE(format);
            const std::string out = dir / (std::string(kind) + "." + format);
            const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
            ASSERT_EQ(converted.status, 0) << converted.output;
            const TestTools::Result checked = TestTools::Run({"/usr/bin/python3", kScript, "check", kind, out});
            EXPECT_EQ(checked.status, 0) << checked.output;
        }
    }
}

} // namespace
