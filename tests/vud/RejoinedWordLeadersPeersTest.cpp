// A word of a table of contents that the layout cuts into two cells (the
// dots of the leaders of the lines above and below stand on one grid, and
// two of its columns cross the word "TikZ") is one word again in every
// format, and keeps the dot leader that follows it to its page number, as
// pdftotext reads it: the rejoined word took the leader of its right part
// away with that part.
//
// Ghostscript makes the PDF of a PostScript page: three lines of a TeX table
// of contents, each glyph of Times-Roman placed where TeX set it.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// A line: its baseline from the top of the page, its words and where each
// starts, where its leader's first dot stands, and its page number.
struct Line {
    double y;
    std::vector<std::pair<double, std::string>> words;
    double firstDot;
    const char* page;
};

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {369.43, {{86.94, "Using"}, {118.14, "\\pgfspectra"}}, 177.66, "29"},
        {381.38, {{86.94, "Using"}, {118.14, "\\pgfspectrashade"}, {208.13, "in"}, {220.65, "Tik"}, {235.51, "Z"}},
         246.44, "32"},
        {405.29, {{86.94, "Using"}, {118.14, "\\pgfspectrarainbow"}}, 220.65, "50"},
    };
    return lines;
}

// The leaders' dots stand on one grid up to here.
constexpr double kDotStep = 8.5978;
constexpr double kLastDot = 487.2;

// The advances TeX gave the glyphs (the i of "Tik" is italic).
double Advance(char c, const std::string& word)
{
    static const std::map<char, double> advances = {
        {'0', 6.33}, {'2', 6.33}, {'3', 6.33}, {'5', 6.33}, {'9', 6.33}, {'T', 6.78}, {'U', 7.28}, {'Z', 6.09},
        {'\\', 4.52}, {'a', 5.98}, {'b', 6.21}, {'c', 5.18}, {'d', 6.21}, {'e', 5.93}, {'f', 3.5},  {'g', 6.21},
        {'h', 6.3},  {'i', 2.73}, {'k', 4.87}, {'n', 6.3},  {'o', 6.04}, {'p', 6.21}, {'r', 4.24}, {'s', 5.18},
        {'t', 3.93}, {'w', 8.15}};
    if (word == "Tik" && c == 'i')
        return 2.38;
    const auto it = advances.find(c);
    return it == advances.end() ? 5.0 : it->second;
}

std::string PostScript()
{
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Times-Roman findfont 9.96 scalefont setfont\n";
    const auto glyph = [&ps](double x, double y, char c) {
        char line[96];
        std::snprintf(line, sizeof line, "%.2f %.2f moveto (%s%c) show\n", x, 792 - y, c == '\\' ? "\\" : "", c);
        ps += line;
    };
    for (const Line& line : Lines()) {
        for (const auto& word : line.words) {
            double x = word.first;
            for (const char c : word.second) {
                glyph(x, line.y, c);
                x += Advance(c, word.second);
            }
        }
        for (double x = line.firstDot; x < kLastDot; x += kDotStep)
            glyph(x, line.y, '.');
        double x = 502.27;
        for (const char* c = line.page; *c; ++c) {
            glyph(x, line.y, *c);
            x += Advance(*c, line.page);
        }
    }
    return ps + "showpage\n";
}

TEST(RejoinedWordLeadersPeers, AWordCutIntoTwoCellsKeepsItsLeaderInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "toc.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "toc.ps", PostScript(), pdf).status, 0);

    // The dots right after the word that ends in "Z" ("TikZ", or "Z" where
    // the word is read in two).
    const auto leaderAfterZ = [](const std::vector<std::string>& words) -> long {
        auto at = std::find_if(words.begin(), words.end(),
                               [](const std::string& w) { return !w.empty() && w.back() == 'Z'; });
        long dots = 0;
        if (at != words.end())
            for (++at; at != words.end() && *at == "."; ++at)
                ++dots;
        return dots;
    };
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    const long dots = leaderAfterZ(peer);
    ASSERT_GT(dots, 20) << Shown(peer);

    // A format that writes leaders (those of the lines above and below the
    // cut word) writes that of the cut word as the peer reads it.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    FormatTextReaders::CheckEachFormat(
        pdf, dir, formats, [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            const bool leaders = std::find(words.begin(), words.end(), ".") != words.end();
            EXPECT_EQ(leaderAfterZ(words), leaders ? dots : 0);
        });
}

} // namespace
