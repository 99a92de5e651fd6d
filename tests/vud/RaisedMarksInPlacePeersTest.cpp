// Raised and lowered marks at the end of a line stay where the page sets
// them, after their word on its line, in every word-processor writer as
// LibreOffice lays the output out: an author's footnote marks ("*" and "1",
// each a raised run of its own font), a single raised mark, a lowered
// index ending a line, and marks at the start of the footnotes below.
//
// The fixture is a page of Times-Roman and Symbol lines written in
// PostScript and made a PDF by Ghostscript; the positions are read from
// LibreOffice's PDF of each output with pdftotext -bbox.

#include "LibreOfficePrints.h"
#include "support/BoxWords.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using TestTools::BoxWord;
using TestTools::BoxWords;
using TestTools::Shown;

const char* const kTitlePage = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/F { findfont exch scalefont setfont } def
18 /Times-Bold F 200 720 moveto (A Title of the Paper) show
12 /Times-Roman F 230 690 moveto (John Smith) show 8 /Symbol F 0 4.5 rmoveto (*) show 8 /Times-Roman F (1) show
12 /Times-Roman F 250 670 moveto (Jane Doe) show 8 /Times-Roman F 0 4.5 rmoveto (2) show
10 /Times-Roman F 72 620 moveto (Body text of the paper begins here and runs on for a while in one line.) show
72 608 moveto (It names a gas, carbon dioxide CO) show 7 /Times-Roman F 0 -2.5 rmoveto (2) show
10 /Times-Roman F 72 596 moveto (Body text of the paper continues here and runs on for a while in one line.) show
8 /Times-Roman F 72 100 moveto 0 3 rmoveto (*) show 0 -3 rmoveto ( Corresponding author.) show
72 90 moveto 0 3 rmoveto (1) show 0 -3 rmoveto ( First University.) show
showpage
)";

// `after` follows `word` on its line: both are one word, or `after` is a
// word of its own that starts at most `gap` points from where `word` ends
// and overlaps its line's height.
bool Follows(const std::vector<BoxWord>& words, const std::string& word, const std::string& after, double gap)
{
    for (const BoxWord& w : words) {
        if (w.text == word + after)
            return true;
        if (w.text != word)
            continue;
        for (const BoxWord& m : words)
            if (m.text == after && m.left > w.right - 1 && m.left - w.right < gap && m.top < w.bottom &&
                m.bottom > w.top)
                return true;
    }
    return false;
}

TEST(RaisedMarksInPlacePeers, MarksEndingALineStayAfterTheirWord)
{
    for (const char* tool : {"gs", "pdftotext", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "page.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", kTitlePage, pdf).status, 0);
    // The Symbol font's asterisk reads as U+2217.
    const std::string star = "\xE2\x88\x97";
    struct Pair {
        const char* word;
        std::string after;
        double gap; // points; a blank between them for the footnotes
    };
    const std::vector<Pair> pairs = {
        {"Smith", star + "1", 4}, {"Doe", "2", 4}, {"CO", "2", 4}, {"*", "Corresponding", 6}, {"1", "First", 6}};
    const std::vector<BoxWord> source = BoxWords(pdf);
    for (const Pair& p : pairs)
        ASSERT_TRUE(Follows(source, p.word, p.after, p.gap)) << p.word << p.after << ": " << Shown(source);
    // File names differ before their extension: LibreOffice names its PDF
    // after that part alone.
    const std::vector<std::pair<std::string, std::string>> outputs = {{"rtf", "page-rtf.rtf"},
                                                                      {"rtf-frames", "page-rtf-frames.rtf"},
                                                                      {"docx", "page-docx.docx"},
                                                                      {"docx-frames", "page-docx-frames.docx"},
                                                                      {"odt", "page-odt.odt"}};
    const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(dir.Path(), pdf, outputs);
    ASSERT_EQ(printed.size(), outputs.size());
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        const auto& output = outputs[n];
        SCOPED_TRACE(output.first);
        const std::vector<BoxWord> words = BoxWords(printed[n]);
        ASSERT_FALSE(words.empty());
        for (const Pair& p : pairs)
            EXPECT_TRUE(Follows(words, p.word, p.after, p.gap)) << p.word << p.after << ": " << Shown(words);
        // The line after a mark keeps its own line.
        bool jane = false;
        for (const BoxWord& w : words)
            jane = jane || w.text == "Jane";
        EXPECT_TRUE(jane) << Shown(words);
    }
}

} // namespace
