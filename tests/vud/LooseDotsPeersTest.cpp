// Dots that are no leader of a word (an ellipsis or a single point standing
// apart, a row of dots far from its title) are text: every writer gives
// them as pdftotext reads the page. With DotsAfterToken off a row of dots
// stays text too, unless it leads to a token drawn before it, whose leader
// it then is: the word-processor formats draw that leader as a tab, the
// formats that write the text as it flows give its dots.
//
// Each case is a page in Helvetica, 11 points, written by the test.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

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
using FormatTextReaders::Shown;
using FormatTextReaders::InOrder;
using FormatTextReaders::Unspaced;

std::string At(double x, const std::string& text, double y = 700)
{
    char at[64];
    std::snprintf(at, sizeof at, "BT /F1 11 Tf %.2f %.2f Td (", x, y);
    return at + text + ") Tj ET\n";
}

std::string Dots(double from, double to)
{
    return std::string(static_cast<std::size_t>((to - from) / 3.058), '.');
}

struct Case {
    const char* name;
    std::string content;
    bool dotsAfterToken;
    // The dots lead to a token drawn before them: the word-processor
    // formats draw them as a tab's leader.
    bool leader;
    // The words split as pdftotext splits them (else the characters are
    // compared): with DotsAfterToken off the word keeps the first three
    // dots of a leader, the rest are a word of their own.
    bool words = true;
};

bool DotsOnly(const std::string& w)
{
    return w.find_first_not_of('.') == std::string::npos;
}

// The dots of `words`, in words of dots or ending a word.
std::size_t Dots(const std::vector<std::string>& words)
{
    std::size_t n = 0;
    for (const std::string& w : words)
        n += w.size() - std::min(w.size(), w.find_last_not_of('.') + 1);
    return n;
}

// `s` with every run of more than three dots cut to three.
std::string ThreeDots(const std::string& s)
{
    std::string out;
    std::size_t run = 0;
    for (const char c : s) {
        run = c == '.' ? run + 1 : 0;
        if (run <= 3)
            out += c;
    }
    return out;
}

std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

TEST(LooseDotsPeers, EveryWriterGivesDotsThatAreNoLeaderAsText)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = {
        {"an ellipsis standing apart", At(72, "Wait") + At(140, "...") + At(180, "what"), true, false},
        {"a point standing apart", At(72, "Total") + At(150, ".") + At(200, "42"), true, false},
        {"a row of dots far from its title", At(72, "Introduction") + At(170, Dots(170, 500)) + At(520, "12"), true,
         false},
        {"a row of dots far from its title, DotsAfterToken off",
         At(72, "Introduction") + At(170, Dots(170, 500)) + At(520, "12"), false, false},
        {"a leader apart from title and number, DotsAfterToken off",
         At(72, "Concept index") + At(146, Dots(146, 500)) + At(520, "32"), false, false, false},
        {"an ellipsis standing apart, DotsAfterToken off", At(72, "Wait") + At(140, "...") + At(180, "what"), false,
         false},
        // The row's glyphs are put in reading order first: the number goes
        // after the dots, which are text as in the case above.
        {"a leader drawn after its number, DotsAfterToken off",
         At(520, "32") + At(72, "Concept index") + At(146, Dots(146, 500)), false, false, false},
        // A number set a little below the line is not moved: the dots
        // lead to it.
        {"a leader drawn after its number a little below the line, DotsAfterToken off",
         At(520, "32", 698.8) + At(72, "Concept index") + At(146, Dots(146, 500)), false, true, false},
    };
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::TextFlowFormats(
        {"txt", "html", "xml", "odp", "docx", "odt", "rtf", "csv", "xlsx", "rtf-simple"},
        {FormatTextReaders::kTxtMemory});
    // The formats that draw a leader as a tab's (or leave it out).
    auto drawsLeaders = [](const std::string& f) {
        return f == "docx" || f == "odt" || f == "rtf" || f == "csv" || f == "xlsx";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {c.content}));
        const std::vector<std::string> peer = Words(Output({"pdftotext", pdf, "-"}));
        ASSERT_TRUE(std::any_of(peer.begin(), peer.end(), DotsOnly)) << "the page draws dots apart: " << Shown(peer);
        std::vector<std::string> undotted;
        std::copy_if(peer.begin(), peer.end(), std::back_inserter(undotted),
                     [](const std::string& w) { return !DotsOnly(w); });
        const std::vector<std::string> options = {std::string("DotsAfterToken=") + (c.dotsAfterToken ? "true" : "false")};
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats, options);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const std::string format = formats[i].name;
            SCOPED_TRACE(format + ": " + Shown(read[i]));
            const bool tab = c.leader && drawsLeaders(format);
            const std::vector<std::string>& wanted = tab ? undotted : peer;
            // The XML document gives its properties, then each line's text
            // followed by its words.
            if (format == "xml" && c.words) {
                EXPECT_TRUE(InOrder(wanted, read[i]));
            } else if (format == "xml") {
                EXPECT_TRUE(InOrder(undotted, read[i]));
                EXPECT_EQ(Dots(read[i]), 2 * Dots(peer));
            } else if (c.words) {
                EXPECT_EQ(read[i], wanted);
            } else if (tab) {
                // The word keeps the leader's first three dots.
                EXPECT_EQ(Unspaced(read[i]), ThreeDots(Unspaced(peer)));
            } else {
                EXPECT_EQ(Unspaced(read[i]), Unspaced(wanted));
            }
        }
        // The searchable PDF's text layer: the page's characters again.
        const std::string layered = dir / "layered.pdf";
        // (Every page goes through recognition, so every page gets its layer.)
        std::vector<std::string> convert = {VUDCONVERT_PATH, "-o",      options[0],    "-o",
                                            "OCRMode=2",     "searchable-pdf", pdf, layered};
        Output(convert);
        // The page's characters as drawn, then the layer's in reading order.
        const std::string drawn = Unspaced(Words(Output({"pdftotext", "-raw", pdf, "-"})));
        EXPECT_EQ(Unspaced(Words(Output({"pdftotext", "-raw", layered, "-"}))), drawn + Unspaced(peer))
            << "searchable-pdf";
    }
}

} // namespace
