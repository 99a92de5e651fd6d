// Lines set close to the foot of the page (a line 18 points above it, a
// footer of two words far apart, the last row of a ruled table) reach every
// format once, as pdftotext reads them: a writer that sets a footer line in
// a frame anchored in a paragraph gives each word once, and so must the
// readers that read the frame's paragraph inside the paragraph. Each case is
// a page in Helvetica, 11 points, written by the test.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::StrokedLine;
using PDFSourceTest::TextAt;

TEST(PageFootLinesPeers, EveryFormatGivesTheLinesAtThePageFootOnce)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::string body = TextAt(72, 720, "Body text at the top of the page");
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> words; // the words near the foot
    } cases[] = {
        {"a line 18 points above the foot",
         body + TextAt(72, 18, "Footline eighteen points up"),
         {"Footline", "eighteen", "points", "up"}},
        {"a footer of two words far apart",
         body + TextAt(72, 18, "Leftfoot") + TextAt(420, 18, "Rightfoot"),
         {"Leftfoot", "Rightfoot"}},
        {"the last row of a ruled table near the foot",
         body + "0.5 w\n" + StrokedLine(72, 50, 232, 50) + StrokedLine(72, 34, 232, 34) + StrokedLine(72, 18, 232, 18) +
             StrokedLine(72, 50, 72, 18) + StrokedLine(162, 50, 162, 18) + StrokedLine(232, 50, 232, 18) +
             TextAt(76, 38, "Rowone") + TextAt(166, 38, "Cellone") + TextAt(76, 22, "Rowtwo") +
             TextAt(166, 22, "Celltwo"),
         {"Rowone", "Cellone", "Rowtwo", "Celltwo"}},
    };
    std::vector<std::string> pages;
    for (const auto& c : cases)
        pages.push_back(c.content);
    ScratchDir dir;
    const std::string pdf = dir / "foot.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", pages));
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const auto& c : cases)
        for (const std::string& w : c.words)
            ASSERT_EQ(std::count(peer.begin(), peer.end(), w), 1) << "pdftotext, " << c.name << ": " << Shown(peer);

    // The XML document read once by its blocks' values (its other elements
    // repeat the words).
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks");
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        for (const auto& c : cases)
            for (const std::string& w : c.words)
                EXPECT_EQ(std::count(read[i].begin(), read[i].end(), w), 1) << c.name << ": " << w;
    }
}

} // namespace
