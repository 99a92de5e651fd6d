// East Asian punctuation set in half its em. A full-width comma, stop or
// closing bracket inks the left half of its em box, an opening bracket or
// quote the right half; Chinese and Japanese TeX packages squeeze the blank
// half away, so the next character starts inside the punctuation's box, or
// an opening bracket's box starts over the character before. Every writer
// must keep every character in its word, as pdftotext reads the page. The
// glyph positions are those of real pages (ctex's manual, set in SimSun;
// pxbabel's, set in HaranoAji Mincho), each line moved to the left margin.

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

// Codes of the page's font and their characters; the CJK characters are a
// full em wide, the Latin letters as in the page's font.
struct Code {
    char code;
    unsigned character;
    int width; // thousandths of the font size
};
const std::vector<Code> kCodes = {
    {'a', 0x6807, 1000}, {'b', 0x9898, 1000}, {'c', 0xFF0C, 1000}, {'d', 0xFF08, 1000}, {'g', 0x0067, 556},
    {'h', 0x201D, 1000}, {'j', 0x3001, 1000}, {'k', 0x201C, 1000}, {'l', 0x7B2C, 1000}, {'n', 0x006E, 525},
    {'o', 0x306E, 1000}, {'p', 0x300C, 1000}, {'q', 0x548C, 1000}, {'r', 0x0072, 525}, {'u', 0x0075, 525},
    {'w', 0x9EC4, 1000}, {'T', 0x0054, 613},
};

struct Case {
    const char* name;
    std::vector<Placed> glyphs;
    std::string word; // UTF-8
};

std::vector<Case> Cases()
{
    return {
        {"a comma squeezed to half its em before a Latin word",
         {{'a', 72.00}, {'b', 82.50}, {'c', 93.00}, {'r', 97.84}, {'u', 103.35}, {'n', 108.86}},
         "\xe6\xa0\x87\xe9\xa2\x98\xef\xbc\x8crun"},
        {"an opening bracket whose box starts over the letter before",
         {{'g', 72.00}, {'r', 77.99}, {'d', 77.71}, {'T', 88.21}},
         "gr\xef\xbc\x88T"},
        {"a closing quote, an enumeration comma and an opening quote each squeezed",
         {{'w', 72.00}, {'h', 82.50}, {'j', 88.17}, {'k', 88.41}, {'l', 98.91}},
         "\xe9\xbb\x84\xe2\x80\x9d\xe3\x80\x81\xe2\x80\x9c\xe7\xac\xac"},
        {"an opening bracket set in its whole em, a little kerned",
         {{'o', 72.00}, {'p', 82.15}, {'q', 92.64}},
         "\xe3\x81\xae\xe3\x80\x8c\xe5\x92\x8c"},
    };
}

std::string PunctuationPdf(const std::vector<Case>& cases)
{
    std::vector<std::vector<Placed>> lines;
    for (const Case& c : cases)
        lines.push_back(c.glyphs);
    std::vector<int> widths;
    std::vector<MappedFontPage::MapEntry> map;
    for (char code = 'A'; code <= 'z'; ++code) {
        const auto it = std::find_if(kCodes.begin(), kCodes.end(), [&](const Code& k) { return k.code == code; });
        widths.push_back(it == kCodes.end() ? 0 : it->width);
        if (it != kCodes.end())
            map.push_back({code, it->character});
    }
    return MappedFontPage::Page(MappedFontPage::PlacedLines(10.5, lines, 30), 'A', widths,
                                MappedFontPage::BfChars(map));
}

TEST(SqueezedPunctuation, EveryWriterKeepsEachCharacterInItsWord)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = Cases();
    ScratchDir dir;
    const std::string pdf = dir / "punctuation.pdf";
    WriteFile(pdf, PunctuationPdf(cases));

    // The oracle: pdftotext reads every character, in order (it breaks
    // some of these lines after the punctuation).
    const std::string peer = FormatTextReaders::Unspaced(FormatTextReaders::Words(FormatTextReaders::PeerText(pdf)));
    for (const Case& c : cases)
        EXPECT_NE(peer.find(c.word), std::string::npos) << c.name << ": pdftotext gives " << peer;

    // The HTML as a browser shows it: the writer gives the punctuation
    // and the ideographs runs of their own, which go on without a blank.
    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "html", "html-inline"),
        [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            for (const Case& c : cases)
                EXPECT_NE(std::find(words.begin(), words.end(), c.word), words.end()) << c.name;
        });
}

} // namespace
