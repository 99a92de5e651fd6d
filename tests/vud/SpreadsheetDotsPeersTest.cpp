// Dots are text in every spreadsheet output as pdftotext reads them (a plot
// drawn with dots, a row of dots on a line of its own, an ellipsis opening
// a line, a fill-in line after a label), and so is a lone minus sign on its
// line; only a leader between two words of a row is the gap between their
// cells. Each case is a page in Helvetica, 11 points, written by the test.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using SpreadsheetTextReaders::Undotted;

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

std::string At(double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "BT /F1 11 Tf %.2f %.2f Td (", x, y);
    return at + text + ") Tj ET\n";
}

// A curve of single dots, 8 points apart, under a title.
std::string Plot()
{
    std::string content = At(72, 720, "Results of the run");
    for (int i = 0; i < 40; ++i)
        content += At(100 + 8 * i, 600 + 40 * std::sin(i / 5.0), ".");
    return content;
}

struct Case {
    const char* name;
    std::string content;
    // The dots lead from one word of the row to another: the gap between
    // two cells, left out.
    bool leader = false;
};

std::size_t DotCount(const std::vector<std::string>& words)
{
    std::size_t n = 0;
    for (const std::string& w : words)
        n += static_cast<std::size_t>(std::count(w.begin(), w.end(), '.'));
    return n;
}


TEST(SpreadsheetDotsPeers, EverySpreadsheetKeepsTheDotsAndSignsThePageShows)
{
    const std::string missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = {
        {"a plot drawn with dots", Plot()},
        {"a row of dots on a line of its own",
         At(72, 700, "Before") + At(72, 680, std::string(40, '.')) + At(72, 660, "After")},
        {"a minus sign alone on its line", At(72, 700, "Before") + At(72, 680, "-") + At(72, 660, "After")},
        {"an ellipsis opening a line",
         At(72, 700, "Wait") + At(72, 680, "... It follows from this") + At(72, 660, "End")},
        {"a fill-in line after a label", At(72, 700, "Name") + At(110, 700, std::string(50, '.')) + At(72, 680, "Date")},
        {"a leader between a title and its page", At(72, 700, "Concept index") + At(146, 700, std::string(100, '.')) +
                                                       At(460, 700, "32"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {c.content}));
        // The page's words in the order they are drawn, which is the
        // reading order here (pdftotext without -raw reads a lone minus
        // sign between two lines as a hyphenation).
        const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", "-raw", pdf, "-"}).output);
        ASSERT_GT(DotCount(peer) + static_cast<std::size_t>(std::count(peer.begin(), peer.end(), "-")), 0u)
            << Shown(peer);
        SpreadsheetTextReaders::CheckEachFormat(pdf, dir, [&](const std::string&, const std::vector<std::string>& read) {
            EXPECT_EQ(Undotted(read), Undotted(peer));
            EXPECT_EQ(DotCount(read), c.leader ? 0u : DotCount(peer));
        });
    }
}

} // namespace
