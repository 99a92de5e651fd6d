// Combining marks drawn without an advance of their own (Thai vowels and
// tone marks, Devanagari signs, Hebrew points, a Latin combining accent)
// through the glyph list, layout analysis and every writer: a page whose font
// maps its codes to those characters through a ToUnicode map is converted
// with vudconvert, and each output format's own reader must give every word
// with its marks after their base characters, as pdftotext reads the page.

#include "FormatTextReaders.h"
#include "MappedFontPage.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using MappedFontPage::Placed;

// Codes A to R of the page's font and the characters its map gives them;
// the marks have the width 0. M is a mark the map gives a second mark with,
// O one it gives a letter with, Q a piece of a cluster without advance and
// without a map entry of its own.
const char* const kMap = "17 beginbfchar <41> <0E01> <42> <0E34> <43> <0E32> <44> <0E48> <45> <0065> <46> <0301>\n"
                         "<47> <05D0> <48> <05B8> <49> <0915> <4A> <0947> <4B> <0902> <4C> <05D1>\n"
                         "<4D> <09480902> <4E> <0939> <4F> <0E490E33> <50> <091A> <52> <0916> endbfchar\n";
const int kWidths[] = {600, 0, 500, 0, 556, 0, 600, 0, 620, 0, 0, 600, 0, 600, 0, 600, 0, 600};
// Thai: ko kai with sara i, sara aa with mai ek; a second word with the mark
// inside it; a Latin e with a combining acute; Devanagari ka with the vowel
// sign e and the anusvara; Hebrew alef with qamats before bet.
// The Hebrew word stands on a line of its own.
// The third line draws its spaces first, in another font (as LibreOffice
// does), each where a word with a mark at its end stops: the row's order
// puts them between the words' letters and their last marks.
// The fourth line: Devanagari "kha ra virama ca" whose cluster "ra virama
// ca" is drawn as a glyph with an advance and one without (a reph), under a
// replacement text that leaves its last letter to no glyph with a width;
// ha with a glyph that maps to two marks; ko kai with a glyph without
// advance that maps to mai tho and sara am.
const char* const kShown = "(ABCD ABAC EF IJK) Tj 0 -40 Td (GHL) Tj ET "
                           "BT /F2 20 Tf 84 620 Td ( ) Tj 17 0 Td ( ) Tj ET "
                           "BT /F1 20 Tf 72 620 Td (AB) Tj 17 0 Td (AD) Tj 17 0 Td (IJ) Tj ET "
                           "BT /F1 20 Tf 72 580 Td (R) Tj /Span << /ActualText <FEFF0930094D091A> >> BDC (PQ) Tj EMC "
                           "( NM AO)";
// The words every reader must give, UTF-8.
const std::vector<std::string> kWords = {
    "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\xb2\xe0\xb9\x88",
    "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\x81\xe0\xb8\xb2",
    "e\xcc\x81",
    "\xe0\xa4\x95\xe0\xa5\x87\xe0\xa4\x82",
    "\xe0\xb8\x81\xe0\xb8\xb4",
    "\xe0\xb8\x81\xe0\xb9\x88",
    "\xe0\xa4\x95\xe0\xa5\x87",
    "\xe0\xa4\x96\xe0\xa4\xb0\xe0\xa5\x8d\xe0\xa4\x9a",
    "\xe0\xa4\xb9\xe0\xa5\x88\xe0\xa4\x82",
    "\xe0\xb8\x81\xe0\xb9\x89\xe0\xb8\xb3",
};
// The Hebrew word as pdftotext reads it: from right to left, the point
// (drawn at the pen position after alef, where bet starts) read with bet;
// the drawing (CAD) keeps the letters in the order of the content, the
// point after its letter.
const std::string kHebrew = "\xd7\x91\xd6\xb8\xd7\x90";
const std::string kHebrewDrawn = "\xd7\x90\xd7\x91\xd6\xb8";

std::string MarksPdf()
{
    std::vector<int> widths = {278};
    for (int c = 0x21; c < 0x41; ++c)
        widths.push_back(0);
    for (const int w : kWidths)
        widths.push_back(w);
    return MappedFontPage::Page(std::string("BT /F1 20 Tf 72 700 Td ") + kShown + " Tj ET", 32, widths,
                                std::string(kMap) + "1 beginbfrange <20> <20> <0020> endbfrange\n",
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
}

TEST(CombiningMarksPeers, MarksReachEveryFormatAfterTheirBase)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, MarksPdf());

    // The oracle: pdftotext gives the same words.
    const std::vector<std::string> peer = FormatTextReaders::Words(FormatTextReaders::PeerText(pdf));
    for (const std::string& word : kWords)
        EXPECT_NE(std::find(peer.begin(), peer.end(), word), peer.end()) << "pdftotext lacks " << word;
    // pdftotext wraps the right-to-left word in embedding marks (U+202B,
    // U+202C), which are not part of the word.
    std::string peerHebrew;
    for (const std::string& word : peer)
        peerHebrew += " " + word;
    for (const char* mark : {"\xe2\x80\xab", "\xe2\x80\xac"})
        for (std::size_t at; (at = peerHebrew.find(mark)) != std::string::npos;)
            peerHebrew.erase(at, 3);
    EXPECT_NE((peerHebrew + " ").find(" " + kHebrew + " "), std::string::npos)
        << "pdftotext reads the Hebrew word otherwise:" << peerHebrew;

    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kDxf}),
        [](const FormatTextReaders::Format& format, const std::vector<std::string>& words) {
            // Each word once and in order.
            auto from = words.begin();
            for (const std::string& word : kWords) {
                const auto at = std::find(from, words.end(), word);
                EXPECT_NE(at, words.end()) << "lacks " << word;
                if (at != words.end())
                    from = at + 1;
            }
            const std::string& hebrew = std::string(format.name) == "dxf" ? kHebrewDrawn : kHebrew;
            EXPECT_NE(std::find(words.begin(), words.end(), hebrew), words.end()) << "lacks the pointed Hebrew word";
        });
}

// Arabic marks in the two drawing orders of right-to-left pages: a page
// drawn from left to right, each letter's marks drawn just before it (as
// XeTeX and LibreOffice draw), and a page drawn in reading order from right
// to left, each letter's marks drawn just after it (as LuaTeX draws). A
// mark's own x says little: the font's anchors place a mark's origin over
// the neighbouring letter as often as over its own. Two words, "bismi"
// (beh kasra seen sukun meem kasra) and "lahu" (lam fatha heh damma), the
// space between them not drawn; each line the same words.
const char* const kArabicMap = "9 beginbfchar <41> <0628> <42> <0633> <43> <0645> <44> <0644> <45> <0647> "
                               "<46> <0650> <47> <0652> <48> <064E> <49> <064F> endbfchar\n";
// Left to right: "lahu" (heh, lam) then "bismi" (meem, seen, beh), marks first.
const std::vector<Placed> kLeftToRight = {{'I', 103}, {'E', 100}, {'H', 110}, {'D', 108}, {'F', 123},
                                          {'C', 120}, {'G', 127}, {'B', 128}, {'F', 137}, {'A', 138}};
// Reading order: beh, seen, meem, then lam, heh, each followed by its mark.
const std::vector<Placed> kReadingOrder = {{'A', 138},   {'F', 137.5}, {'B', 128},   {'G', 127.2}, {'C', 120},
                                           {'F', 119.3}, {'D', 108},   {'H', 107.3}, {'E', 100},   {'I', 99.3}};
const std::string kBismi = "\xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90";
const std::string kLahu = "\xd9\x84\xd9\x8e\xd9\x87\xd9\x8f";

std::string ArabicMarksPdf(const std::vector<const std::vector<Placed>*>& lines)
{
    std::vector<std::vector<Placed>> drawn;
    for (const std::vector<Placed>* line : lines)
        drawn.push_back(*line);
    return MappedFontPage::Page(MappedFontPage::PlacedLines(20, drawn, 40), 65, {300, 500, 400, 300, 400, 0, 0, 0, 0},
                                kArabicMap);
}

// The text without blanks and without pdftotext's embedding marks.
std::string Letters(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\xe2\x80\xab") == 0 || text.compare(i, 3, "\xe2\x80\xac") == 0) {
            i += 2;
            continue;
        }
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\f' && text[i] != '\t' && text[i] != '\r')
            out += text[i];
    }
    return out;
}

TEST(CombiningMarksPeers, RightToLeftMarksStayWithTheLetterTheyWereDrawnWith)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        std::vector<const std::vector<Placed>*> lines;
    };
    const std::vector<Case> cases = {
        {"drawn left to right, marks before their letter", {&kLeftToRight}},
        {"drawn in reading order, marks after their letter", {&kReadingOrder}},
        {"both lines on one page", {&kLeftToRight, &kReadingOrder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "arabic.pdf";
        WriteFile(pdf, ArabicMarksPdf(c.lines));
        std::string truth;
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            truth += kBismi + kLahu;
        // The oracle: pdftotext reads the same letters in the same order
        // (it parts some words at a mark).
        EXPECT_EQ(Letters(FormatTextReaders::PeerText(pdf)), truth);
        // (The drawing keeps the order of the content: it is not read here.)
        FormatTextReaders::CheckEachFormat(
            pdf, dir, FormatTextReaders::TextFlowFormats(),
            [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                // Every Arabic word the reader gives is one of the two,
                // whole, with its marks in reading order after their
                // letters, and each stands once per line at least (the XML
                // writer gives a line's text and its words). The order of
                // the words of a right-to-left line that the layout keeps
                // as tokens of their own is not looked at here.
                std::size_t bismi = 0;
                std::size_t lahu = 0;
                for (const std::string& w : words) {
                    if (w.find('\xd8') == std::string::npos && w.find('\xd9') == std::string::npos)
                        continue;
                    EXPECT_TRUE(w == kBismi || w == kLahu) << "a word with its marks misplaced or lost: " << w;
                    bismi += w == kBismi;
                    lahu += w == kLahu;
                }
                EXPECT_GE(bismi, c.lines.size());
                EXPECT_GE(lahu, c.lines.size());
            });
    }
}

} // namespace
