// A table cell of many wrapped lines keeps all its words in every
// spreadsheet output: where the lines would take an Excel 2.1 cell beyond
// its 255 characters, the lines that do not fit go on in the rows below
// instead of being cut off. The page, in Helvetica, is written by the test.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Words;

std::string At(double x, double y, double size, const std::string& text)
{
    char at[80];
    std::snprintf(at, sizeof at, "BT /F1 %.1f Tf %.2f %.2f Td (", size, x, y);
    return at + text + ") Tj ET\n";
}

std::vector<std::string> Sorted(std::vector<std::string> words)
{
    std::sort(words.begin(), words.end());
    return words;
}

TEST(SpreadsheetLongCellsPeers, EveryLineOfALongCellIsKept)
{
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    // Five lines of 60 characters under the heading of the second column.
    const char* const lines[] = {
        "The first line of a long description that wraps in its cell",
        "and goes on over a second line of the same cell of the table",
        "then a third line that still belongs to the description here",
        "a fourth line that is the same cell's text once again today",
        "and a fifth line closing the long description of the entry",
    };
    std::string content = At(72, 700, 11, "Item") + At(200, 700, 11, "Description") + At(72, 684, 11, "Alpha");
    double y = 684;
    for (const char* line : lines) {
        content += At(200, y, 9, line);
        y -= 11;
    }
    content += At(72, y - 6, 11, "Beta") + At(200, y - 6, 9, "Short text");
    ScratchDir dir;
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {content}));
    const std::vector<std::string> peer = Sorted(Words(FormatTextReaders::PeerText(pdf)));
    ASSERT_GT(peer.size(), 55u);
    SpreadsheetTextReaders::CheckEachFormat(pdf, dir, [&](const std::string&, const std::vector<std::string>& read) {
        EXPECT_EQ(Sorted(read), peer);
    });
}

} // namespace
