// A thin space (a sixth of an em, as siunitx and \, set it) between a
// number and its unit, or between a word and the figure after it, parts
// them in every format, as pdftotext and mutool read them, whatever the
// token's first gap measured: a font change inside the number, a small
// kern after the first letter, a first gap a little wider than letters
// touch. Letter-spaced words with figures in them ("A4", "3D") stay whole.
// The text is placed by kerning, without space characters, as TeX writes
// it; once down the page, and once in each of two columns side by side
// (the page's text then reaches the writers as columns).

#include "FormatTextReaders.h"
#include "UniformTimesPage.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Line {
    const char* what;
    // What the text object shows after "BT /F1 10 Tf x y Td"; THIN stands
    // for the thin space's kerning.
    const char* shown;
    // The words as a reader gives them.
    const char* words;
};

// A sixth of an em in thousandths.
constexpr const char* kThin = "-166.67";

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"a number whose point is in a font of its own",
         "(4) Tj /F2 10 Tf (.) Tj /F1 10 Tf [(33) THIN (mm) -333 (wide) -333 (is) -333 (the) -333 (slot)] TJ",
         "4.33 mm wide is the slot"},
        {"a number whose first figure is in a font of its own",
         "/F2 10 Tf (4) Tj /F1 10 Tf [(00) THIN (MHz) -333 (is) -333 (the) -333 (clock)] TJ", "400 MHz is the clock"},
        {"a bracketed quantity",
         "[(The) -333 (coil) -333 (has) -333] TJ /F2 10 Tf (\\() Tj /F1 10 Tf [(24) THIN (H\\)) -333 (in) -333 "
         "(all)] TJ",
         "The coil has (24 H) in all"},
        {"a word before a figure",
         "/F2 10 Tf (\\() Tj /F1 10 Tf [(Type) THIN (3\\)) -333 (fonts) -333 (are) -333 (drawn)] TJ",
         "(Type 3) fonts are drawn"},
        {"an abbreviation before a figure",
         "/F2 10 Tf (N) Tj /F1 10 Tf [(o) THIN (5) -333 (is) -333 (the) -333 (last) -333 (one)] TJ",
         "No 5 is the last one"},
        {"a number kerned after its first figure",
         "[(4) -20 (2) THIN (kg) -333 (of) -333 (flour) -333 (it) -333 "
         "(takes)] TJ",
         "42 kg of flour it takes"},
        {"a first gap wider than touching letters",
         "[(x) -80 (y) -333 (is) -333 (24) THIN (H) -333 (in) -333 (all)] TJ", "xy is 24 H in all"},
    };
    return lines;
}

// Letter-spaced words, from 0.06 to 0.15 em apart, whose figures stay in
// their words.
const std::vector<int>& Tracks()
{
    static const std::vector<int> tracks = {60, 100, 150};
    return tracks;
}
constexpr const char* kSpaced = "PAPER A4 IN 3D";

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Each letter of `text` `track` thousandths of an em after the one before,
// the words a third of an em further apart.
std::string LetterSpaced(const std::string& text, int track)
{
    std::ostringstream out;
    out << "[";
    std::istringstream words(text);
    std::string word;
    bool first = true;
    while (words >> word) {
        if (!first)
            out << " " << -(333 + track) << " ";
        for (std::size_t i = 0; i < word.size(); ++i)
            out << (i ? " " + std::to_string(-track) + " " : "") << "(" << word[i] << ")";
        first = false;
    }
    out << "] TJ";
    return out.str();
}

// The lines in `columns` columns, each column holding all of them.
std::string Fixture(int columns)
{
    std::ostringstream content;
    for (int column = 0; column < columns; ++column) {
        const int x = 72 + 248 * column;
        double y = 700.0;
        for (const Line& line : Lines()) {
            content << "BT /F1 10 Tf " << x << " " << y << " Td " << Replace(line.shown, "THIN", kThin) << " ET\n";
            y -= 20.0;
        }
        for (const int track : Tracks()) {
            content << "BT /F1 10 Tf " << x << " " << y << " Td " << LetterSpaced(kSpaced, track) << " ET\n";
            y -= 20.0;
        }
    }
    return UniformTimesPage::Page(content.str(), {{"F1", "Times-Roman", "", ""}, {"F2", "Times-Italic", "", ""}});
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// How often `words` holds `line` as consecutive words.
std::size_t Occurrences(const std::vector<std::string>& words, const std::vector<std::string>& line)
{
    std::size_t count = 0;
    for (auto at = std::search(words.begin(), words.end(), line.begin(), line.end()); at != words.end();
         at = std::search(at + 1, words.end(), line.begin(), line.end()))
        ++count;
    return count;
}

TEST(ThinSpacesPeers, AThinSpaceBetweenAFigureAndALetterPartsThemInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    for (const int columns : {1, 2}) {
        SCOPED_TRACE(std::to_string(columns) + " column(s)");
        ScratchDir dir;
        const std::string pdf = dir / "thin.pdf";
        WriteFile(pdf, Fixture(columns));

        const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
        for (const Line& line : Lines())
            EXPECT_TRUE(HoldsLine(peer, Words(line.words))) << "pdftotext, " << line.what << ": " << Shown(peer);
        EXPECT_TRUE(HoldsLine(peer, Words(kSpaced))) << "pdftotext: " << Shown(peer);

        // The XML document read once by its blocks' values (its other elements
        // repeat the words), HTML as a browser shows its runs (a run of another
        // font goes on without a blank). A spreadsheet writes a number of a cell
        // of its own as a number, which its reader gives with its decimals.
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html",
            "html-inline");
        FormatTextReaders::CheckEachFormat(
            pdf, dir, formats,
            [columns](const FormatTextReaders::Format&, const std::vector<std::string>& read) {
                std::vector<std::string> words = read;
                for (std::string& word : words) {
                    const std::size_t point = word.find(".000000");
                    if (point != std::string::npos && point + 7 == word.size() && point > 0 &&
                        std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(point),
                                    [](char c) { return c >= '0' && c <= '9'; }))
                        word.resize(point);
                }
                for (const Line& line : Lines())
                    EXPECT_TRUE(HoldsLine(words, Words(line.words))) << line.what;
                EXPECT_EQ(Occurrences(words, Words(kSpaced)), columns * Tracks().size()) << "letter-spaced words";
            });
    }
}

} // namespace
