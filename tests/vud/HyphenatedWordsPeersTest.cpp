// A word that the page hyphenates at the end of a line reads as one word in
// the formats that write the text as it flows, as pdftotext reads it: the
// hyphen is dropped and the rest of the word joins the first part. A hyphen
// before a figure or a capital is part of the word and stays, and with the
// option KeepHyphens every hyphen stays where the page sets it.
//
// The fixture, written in PostScript and made a PDF by Ghostscript, draws
// in Times-Roman 11 points:
// - a paragraph whose lines end in "con-" and "inter-" (the next lines
//   going on in small letters) and in "UTF-" before a line starting "8";
// - a narrow column in which "com-", "bi-" and "nation" stand one under
//   the other (a word broken over three lines);
// - two columns of prose side by side, the left one's last line ending
//   "pre-" and the right one starting "lude": the hyphen at a column's foot
//   stays.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using FormatTextReaders::Shown;

const char* const kPage = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Times-Roman findfont 11 selectfont
/at { 3 1 roll moveto show } def
72 700 (The reading of a page keeps every word whole where the con-) at
72 686 (sumption of lines breaks them, and the writer joins the parts) at
72 672 (again, as readers of the text expect: a long word like inter-) at
72 658 (national stays one word, and a name like the encoding UTF-) at
72 644 (8 keeps its hyphen where the next part starts with a figure.) at
72 600 (A narrow column: com-) at
72 586 (bi-) at
72 572 (nation) at
72 558 (ends here.) at
)";

// Two columns of twelve lines of prose each, 14 points apart, the left
// one's last line ending "pre-", the right one's first starting "lude".
std::string TwoColumns()
{
    const char* const words[] = {"every",  "line", "of",    "these", "columns", "runs",
                                 "across", "its",  "width", "as",    "prose",   "does"};
    std::string ps;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 12; ++i) {
            std::string line = c == 1 && i == 0 ? "lude" : "the";
            const std::size_t length = c == 0 && i == 11 ? 20 : 34;
            for (int k = 0; line.size() < length; ++k)
                line += std::string(" ") + words[(i + k + c) % 12];
            if (c == 0 && i == 11)
                line += " a word's pre-";
            ps += std::to_string(c == 0 ? 72 : 330) + " " + std::to_string(480 - 14 * i) + " (" + line + ") at\n";
        }
    return ps;
}

// The words of `words` up to and with the first `last`.
std::vector<std::string> UpTo(const std::vector<std::string>& words, const std::string& last)
{
    const auto at = std::find(words.begin(), words.end(), last);
    return std::vector<std::string>(words.begin(), at == words.end() ? at : at + 1);
}

bool Holds(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(HyphenatedWordsPeers, AWordHyphenatedAtALineEndReadsWholeInEveryTextFlowFormat)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "gs or pdftotext is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "hyphens.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "hyphens.ps", kPage + TwoColumns() + "showpage\n", pdf).status, 0);
    const std::vector<std::string> peer = Corvanta::TestSupport::NormalisedWordsOf(FormatTextReaders::PeerText(pdf));
    // The oracle joins the words broken at line ends.
    for (const char* joined : {"consumption", "international", "combination"})
        ASSERT_TRUE(Holds(peer, joined)) << Shown(peer);

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"hyphens of line ends dropped",
         {},
         {"consumption", "international", "combination", "UTF-", "8", "pre-", "lude"},
         {"con-", "sumption", "inter-", "national", "com-", "bi-", "nation", "prelude"}},
        {"hyphens kept",
         {"KeepHyphens=true"},
         {"con-", "sumption", "inter-", "com-", "bi-", "nation"},
         {"consumption"}},
    };
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "xml", "html"}, {FormatTextReaders::kTxtMemory}), "xml",
        "xml-blocks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir out;
        FormatTextReaders::CheckEachFormat(
            pdf, out, formats,
            [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                for (const std::string& w : c.present)
                    EXPECT_TRUE(Holds(words, w)) << w;
                for (const std::string& w : c.absent)
                    EXPECT_FALSE(Holds(words, w)) << w;
                if (c.options.empty()) {
                    // Up to the columns, which pdftotext reads row by row
                    // (joining "pre-" and the right column's word on its
                    // row); where it joins "UTF-" and "8" as "UTF8" the
                    // page's hyphen stays.
                    EXPECT_GE(Corvanta::TestSupport::Similarity(UpTo(words, "here."), UpTo(peer, "here.")), 0.95)
                        << Shown(peer);
                }
            },
            c.options);
    }
}

} // namespace
