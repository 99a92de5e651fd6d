// A long table of two columns set in halves side by side, each half under
// the same headings ("Grade", "Points" four times across the page), is read
// half after half, each half row by row, in the formats that write a page's
// text as it flows, as mutool reads it (pdftotext reads it column after
// column, which tears each grade from its points). A table whose headings
// do not repeat is read row by row as before.
//
// The fixture, in PostScript through Ghostscript, draws in Times 10 points
// a line of text, under it the table (the halves 128 points apart, each
// half's headings in Times-Bold over three rows of a grade and its points,
// drawn half after half, as TeX draws one tabular after the other) and a
// line under the table; the second page the same lines around a table of
// four columns whose headings differ.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// The cells of the table, row by row across the page, in pairs of a grade
// and its points.
const char* const kCells[3][8] = {
    {"excellent", "15", "good", "11", "fair", "8", "poor", "5"},
    {"very good", "14", "good minus", "10", "fair minus", "7", "very poor", "4"},
    {"good plus", "13", "sound", "9", "weak", "6", "failed", "0"},
};
const char* const kAbove = "The grades of the test in one table:";
const char* const kBelow = "The last line under the table.";

std::string Page(const std::vector<std::string>& headings)
{
    std::string ps = "/Times-Roman findfont 10 selectfont 72 720 moveto (" + std::string(kAbove) + ") show\n";
    for (int h = 0; h < 4; ++h) {
        const int x = 72 + 128 * h;
        ps += "/Times-Bold findfont 10 selectfont " + std::to_string(x) + " 696 moveto (" + headings[2 * h] +
              ") show " + std::to_string(x + 70) + " 696 moveto (" + headings[2 * h + 1] + ") show\n";
        ps += "/Times-Roman findfont 10 selectfont\n";
        for (int r = 0; r < 3; ++r) {
            const int y = 682 - 14 * r;
            ps += std::to_string(x) + " " + std::to_string(y) + " moveto (" + kCells[r][2 * h] + ") show " +
                  std::to_string(x + 70) + " " + std::to_string(y) + " moveto (" + kCells[r][2 * h + 1] + ") show\n";
        }
    }
    return ps + "72 620 moveto (" + kBelow + ") show\nshowpage\n";
}

const std::vector<std::string> kRepeated = {"Grade", "Points", "Grade", "Points", "Grade", "Points", "Grade", "Points"};
const std::vector<std::string> kDistinct = {"Grade", "Points", "Class", "Count", "Level", "Score", "Rank", "Total"};

// The page's words in the order wanted: the line above, the table half
// after half (`halves`) or row by row, the line below.
std::vector<std::string> Wanted(const std::vector<std::string>& headings, bool halves)
{
    std::string text = std::string(kAbove) + " ";
    if (halves) {
        for (int h = 0; h < 4; ++h) {
            text += headings[2 * h] + " " + headings[2 * h + 1] + " ";
            for (int r = 0; r < 3; ++r)
                text += std::string(kCells[r][2 * h]) + " " + kCells[r][2 * h + 1] + " ";
        }
    } else {
        for (const std::string& heading : headings)
            text += heading + " ";
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                text += std::string(kCells[r][c]) + " ";
    }
    return Words(text + kBelow);
}

TEST(TableHalvesPeers, ATableSetInHalvesSideBySideReadsHalfAfterHalf)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        const std::vector<std::string>& headings;
        bool halves;
    };
    const Case cases[] = {
        {"headings repeated once per half", kRepeated, true},
        {"headings that do not repeat", kDistinct, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "table.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "table.ps", "%!PS\n" + Page(c.headings), pdf).status, 0);
        const std::vector<std::string> wanted = Wanted(c.headings, c.halves);
        // mutool reads the table as the page draws it: half after half.
        const TestTools::Result peer =
            TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(peer.status, 0) << peer.output;
        if (c.halves) {
            ASSERT_EQ(Corvanta::TestSupport::NormalisedWordsOf(peer.output), wanted) << peer.output;
        }
        // The XML file read block by block, as its text flows.
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "rtf-simple"}, {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_EQ(read.size(), formats.size());
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            EXPECT_EQ(read[i], wanted) << Shown(read[i]);
        }
    }
}

} // namespace
