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
#include <string>
#include <vector>

namespace {

using SpreadsheetTextReaders::Undotted;

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::TextAt;

// A curve of single dots, 8 points apart, under a title.
std::string Plot()
{
    std::string content = TextAt(72, 720, "Results of the run");
    for (int i = 0; i < 40; ++i)
        content += TextAt(100 + 8 * i, 600 + 40 * std::sin(i / 5.0), ".");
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
         TextAt(72, 700, "Before") + TextAt(72, 680, std::string(40, '.')) + TextAt(72, 660, "After")},
        {"a minus sign alone on its line", TextAt(72, 700, "Before") + TextAt(72, 680, "-") + TextAt(72, 660, "After")},
        {"an ellipsis opening a line",
         TextAt(72, 700, "Wait") + TextAt(72, 680, "... It follows from this") + TextAt(72, 660, "End")},
        {"a fill-in line after a label",
         TextAt(72, 700, "Name") + TextAt(110, 700, std::string(50, '.')) + TextAt(72, 680, "Date")},
        {"a leader between a title and its page",
         TextAt(72, 700, "Concept index") + TextAt(146, 700, std::string(100, '.')) + TextAt(460, 700, "32"), true},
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
        SpreadsheetTextReaders::CheckEachFormat(pdf, dir,
                                                [&](const std::string&, const std::vector<std::string>& read) {
                                                    EXPECT_EQ(Undotted(read), Undotted(peer));
                                                    EXPECT_EQ(DotCount(read), c.leader ? 0u : DotCount(peer));
                                                });
    }
}

} // namespace
