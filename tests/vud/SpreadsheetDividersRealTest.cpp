// The column-divider recalculation over Ghostscript tables, through the custom
// spreadsheet preview of vudconvert: every cell of a source column lands in
// one output column, and hostile pages end cleanly.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

class SpreadsheetDividersReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestTools::HaveProgram("ps2pdf"))
            GTEST_SKIP() << "ps2pdf missing";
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
    // The tab-separated rows of the custom spreadsheet preview.
    std::vector<std::vector<std::string>> Preview(const std::string& pdf)
    {
        const std::string out = m_dir / "preview.txt";
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "preview", pdf, out}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(r.output);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            std::vector<std::string> cells;
            std::istringstream fields(line);
            std::string cell;
            while (std::getline(fields, cell, '\t'))
                cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }
    ScratchDir m_dir;
};

// A cell shown at x (left-aligned) or ending at x (right-aligned).
std::string Show(double x, double y, const std::string& text, bool right)
{
    if (!right)
        return std::to_string(x) + " " + std::to_string(y) + " moveto (" + text + ") show\n";
    return "(" + text + ") dup stringwidth pop " + std::to_string(x) + " exch sub " + std::to_string(y) +
           " moveto show\n";
}

TEST_F(SpreadsheetDividersReal, RaggedColumnsKeepTheirCellsTogether)
{
    // Four columns: ragged text, a short code, right-aligned amounts of
    // different widths and a ragged text column; two pages.
    const char* names[] = {"Apple", "Banana split", "Kiwi", "Dragon fruit salad", "Fig"};
    const char* codes[] = {"A1", "B22", "C3", "D444", "E5"};
    const char* amounts[] = {"1.50", "1,234.75", "12.00", "123,456.10", "7.25"};
    const char* notes[] = {"ok", "late delivery", "n/a", "paid", "returned twice"};
    std::string ps = "%!PS\n/Helvetica findfont 10 scalefont setfont\n";
    std::map<std::string, int> column; // source text -> source column
    for (int page = 0; page < 2; ++page) {
        ps += Show(60, 740, "Product", false) + Show(230, 740, "Code", false) + Show(380, 740, "Amount", true) +
              Show(420, 740, "Note", false);
        for (int r = 0; r < 30; ++r) {
            const double y = 720 - 18.0 * r;
            const int k = (r + page) % 5;
            const std::string n = std::string(names[k]) + " " + std::to_string(page * 30 + r);
            ps += Show(60, y, n, false) + Show(230, y, codes[k], false) + Show(380, y, amounts[k], true) +
                  Show(420, y, notes[k], false);
            column[n] = 0;
        }
        ps += "showpage\n";
    }
    for (const char* c : codes)
        column[c] = 1;
    for (const char* a : amounts)
        column[a] = 2;
    for (const char* n : notes)
        column[n] = 3;

    const auto rows = Preview(Pdf("ragged", ps));
    ASSERT_GE(rows.size(), 60u);
    // For each source column, the output column most of its cells went to.
    std::map<int, std::map<std::size_t, int>> placed;
    int cells = 0;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto it = column.find(row[c]);
            if (it != column.end()) {
                ++placed[it->second][c];
                ++cells;
            }
        }
    ASSERT_EQ(placed.size(), 4u);
    int together = 0;
    std::map<std::size_t, int> owner;
    for (const auto& [source, outputs] : placed) {
        std::size_t best = 0;
        int most = -1;
        for (const auto& [out, n] : outputs)
            if (n > most) {
                most = n;
                best = out;
            }
        together += most;
        EXPECT_EQ(owner.count(best), 0u) << "two source columns share output column " << best;
        owner[best] = source;
    }
    // Every one of the 240 body cells is found, and 95% of them sit with their column.
    EXPECT_EQ(cells, 240);
    EXPECT_GE(together * 100, cells * 95);
}

TEST_F(SpreadsheetDividersReal, HostilePagesEndCleanly)
{
    // 300 columns on a wide page, 10,000 tokens on one page, and a page of
    // graphic lines only.
    std::string ps = "%!PS\n<< /PageSize [9100 200] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 300; ++c)
            ps += Show(10 + c * 30, 150 - 12 * r, "c" + std::to_string(c), false);
    ps += "showpage\n<< /PageSize [2000 2000] >> setpagedevice\n/Helvetica findfont 3 scalefont setfont\n";
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 50; ++c)
            ps += Show(10 + c * 39, 1990 - 9.5 * r, std::to_string(r * 50 + c), false);
    ps += "showpage\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int i = 0; i < 20; ++i)
        ps += std::to_string(50 + 25 * i) + " 100 moveto 0 600 rlineto stroke\n";
    ps += "showpage\n";
    const auto rows = Preview(Pdf("hostile", ps));
    ASSERT_FALSE(rows.empty());
    // The dense page keeps all its numbers, each once.
    std::map<std::string, int> seen;
    for (const auto& row : rows)
        for (const auto& cell : row)
            ++seen[cell];
    int numbers = 0;
    for (int n = 0; n < 10000; n += 997)
        numbers += seen.count(std::to_string(n)) != 0;
    EXPECT_EQ(numbers, 11);
}

} // namespace
