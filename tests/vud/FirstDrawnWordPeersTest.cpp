// The word a page draws first stays whole when the page draws more text to
// its left on the same line later (a label drawn before the plot around
// it, a page number drawn before its title): every format, the
// spreadsheets included, gives the line's words as pdftotext reads them,
// never the first letter apart from the rest of the word.
//
// Each case is a page in Helvetica, 11 points, written by the test.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SpreadsheetTextReaders::Undotted;

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::InOrder;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::TextAt;

TEST(FirstDrawnWordPeers, EveryFormatKeepsTheFirstWordWhole)
{
    std::string missing = FormatTextReaders::Missing();
    if (missing.empty())
        missing = SpreadsheetTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"a dot drawn over the first letter of the label", TextAt(200, 700, "plot") + TextAt(199, 700, ".")},
        {"dots of a plot drawn left of the label",
         TextAt(200, 700, "plot") + TextAt(180, 700, ".") + TextAt(150, 702, ".")},
        {"a word drawn before the word left of it", TextAt(300, 700, "Second") + TextAt(72, 700, "First")},
        {"a page number drawn before its title", TextAt(520, 700, "32") + TextAt(72, 700, "Concept index")},
    };
    std::vector<FormatTextReaders::Format> flowFormats;
    for (const FormatTextReaders::Format& f : FormatTextReaders::TextFlowFormats())
        if (std::string(f.name) != "ods")
            flowFormats.push_back(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {c.content}));
        const std::vector<std::string> peer = Undotted(Words(FormatTextReaders::PeerText(pdf)));
        ASSERT_FALSE(peer.empty());
        // The spreadsheet readers below read an ODS number cell by its
        // value (its text is the value with six decimals).
        FormatTextReaders::CheckEachFormat(
            pdf, dir, flowFormats, [&](const FormatTextReaders::Format& f, const std::vector<std::string>& read) {
                // The XML document gives its properties, then each
                // line's text followed by its words.
                if (std::string(f.name) == "xml")
                    EXPECT_TRUE(InOrder(peer, Undotted(read))) << Shown(peer);
                else
                    EXPECT_EQ(Undotted(read), peer);
            });
        SpreadsheetTextReaders::CheckEachFormat(
            pdf, dir,
            [&](const std::string&, const std::vector<std::string>& read) { EXPECT_EQ(Undotted(read), peer); });
    }
}

} // namespace
