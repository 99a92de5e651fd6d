// A line of text far longer than any word keeps every word gap: a page whose
// one line holds 1,200 words (set word by word as typesetters do, without
// blank glyphs, or with blanks in the string) comes out of every format with
// the words pdftotext reads, in its order, none run together.
//
// Ghostscript makes the PDF: one wide page per case, Helvetica at 2 points.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

constexpr int kWords = 1200;

struct Case {
    const char* what;
    // Whether the words stand in one string with blanks between them;
    // otherwise each word is shown on its own, a small step after the last.
    bool blanks;
};
const Case kCases[] = {
    {"words set one by one", false},
    {"one string with blanks", true},
};

// Made-up words of one to three syllables, the same in every run.
std::vector<std::string> MadeUpWords()
{
    const char* const syllables[] = {"ka", "mo", "ri", "te", "su", "na", "lo", "pe", "vi", "da", "gu", "ze"};
    std::vector<std::string> words;
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    for (int i = 0; i < kWords; ++i) {
        std::string w;
        for (unsigned n = next() % 3 + 1; n > 0; --n)
            w += syllables[next() % std::size(syllables)];
        words.push_back(w);
    }
    return words;
}

std::string PostScript(const std::vector<std::string>& words)
{
    std::string ps = "%!PS\n<< /PageSize [7600 100] >> setpagedevice\n/Helvetica findfont 2 scalefont setfont\n";
    for (const Case& c : kCases) {
        ps += "20 50 moveto\n";
        if (c.blanks) {
            ps += "(";
            for (std::size_t i = 0; i < words.size(); ++i)
                ps += (i ? " " : "") + words[i];
            ps += ") show\n";
        } else {
            for (const std::string& w : words)
                ps += "(" + w + ") show 0.8 0 rmoveto\n";
        }
        ps += "showpage\n";
    }
    return ps;
}

// Where the words of `read` first depart from `peer`, read from where
// `peer`'s first word stands (a reader gives a document's date or title
// before it): "the same words" when `read` holds all of `peer` there.
std::string FirstDifference(const std::vector<std::string>& read, const std::vector<std::string>& peer)
{
    if (peer.empty())
        return "pdftotext reads nothing";
    const auto from = std::find(read.begin(), read.end(), peer.front());
    if (from == read.end())
        return "no word \"" + peer.front() + "\"";
    std::size_t i = 0;
    while (i < peer.size() && from + static_cast<std::ptrdiff_t>(i) != read.end() &&
           from[static_cast<std::ptrdiff_t>(i)] == peer[i])
        ++i;
    if (i == peer.size())
        return "the same words";
    const bool ended = from + static_cast<std::ptrdiff_t>(i) == read.end();
    return "word " + std::to_string(i + 1) + " reads \"" +
           (ended ? std::string() : from[static_cast<std::ptrdiff_t>(i)].substr(0, 60)) +
           "\" where pdftotext reads \"" + peer[i] + "\"";
}

TEST(LongLineWordsPeers, AThousandWordLineKeepsItsWordGapsInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::vector<std::string> words = MadeUpWords();
    ScratchDir dir;
    const std::string all = dir / "line.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "line.ps", PostScript(words), all).status, 0);

    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory});
    for (std::size_t p = 0; p < std::size(kCases); ++p) {
        SCOPED_TRACE(kCases[p].what);
        const std::string page = std::to_string(p + 1);
        const std::string pdf = dir / ("page" + page + ".pdf");
        ASSERT_EQ(TestTools::Run({"qpdf", all, "--pages", all, page, "--", pdf}).status, 0);
        const std::vector<std::string> peer = FormatTextReaders::Words(FormatTextReaders::PeerText(pdf));
        ASSERT_EQ(peer, words) << "pdftotext gives " << FormatTextReaders::Shown(peer);
        ScratchDir out;
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, out, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i)
            EXPECT_EQ(FirstDifference(read[i], peer), "the same words") << formats[i].name;
    }
}

} // namespace
