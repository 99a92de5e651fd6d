// List items whose label (a number, a bracketed letter, a bullet, a short
// label) is set larger than the words after it, on a baseline of its own a
// little higher or lower than theirs, as enumitem-style lists, slides and
// posters set them: the words keep the spaces their gaps show, in every
// format, and in the text file the label and its words read as pdftotext
// reads them, on one line. The words are placed by kerning, without space
// characters, as TeX writes them.

#include "FormatTextReaders.h"
#include "UniformTimesPage.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Item {
    const char* what;
    // The label as the content writes it, and as a reader gives it.
    const char* label;
    const char* shown;
    int glyphs;
    double size;
    // How far the words' baseline lies above the label's (below when
    // negative), in points.
    double rise;
    const char* text;
};

const std::vector<Item>& Items()
{
    static const std::vector<Item> items = {
        {"a number with its words raised", "1.", "1.", 2, 20, 6, "Sample instruction with some words after it"},
        {"a short label with its words raised", "Q:", "Q:", 2, 20, 5, "Which words follow the question mark"},
        {"a number of two figures, words a little raised", "12.", "12.", 3, 20, 4,
         "Another item whose words stay apart"},
        {"a bracketed letter with its words lowered", "(b)", "(b)", 3, 18, -4,
         "A label of three glyphs before the text"},
        {"a bullet with its words raised", "\\225", "\xE2\x80\xA2", 1, 20, 5, "Bullets mark the items of this list"},
    };
    return items;
}

// The words: 12 points, a third of an em apart.
constexpr double kText = 12.0;

std::string Fixture()
{
    std::ostringstream content;
    double y = 700.0;
    for (const Item& item : Items()) {
        content << "BT /F1 " << item.size << " Tf 72 " << y << " Td (" << item.label << ") Tj ET\n";
        // Half an em per glyph; the words start half their em after the
        // label, as a list sets its label apart.
        const double start = 72.0 + 0.5 * item.size * item.glyphs + 0.5 * kText;
        std::istringstream words(item.text);
        std::string word;
        content << "BT /F1 " << kText << " Tf " << start << " " << y + item.rise << " Td [";
        bool first = true;
        while (words >> word) {
            if (!first)
                content << " -400 ";
            content << "(" << word << ")";
            first = false;
        }
        content << "] TJ ET\n";
        y -= 40.0;
    }
    // Codes up to the bullet's.
    return UniformTimesPage::Page(content.str(), {{"F1", "Times-Roman", "WinAnsiEncoding", ""}}, 149);
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

std::vector<std::string> LabelAndWords(const Item& item)
{
    std::vector<std::string> line = Words(item.text);
    line.insert(line.begin(), item.shown);
    return line;
}

TEST(LargeLabelsPeers, WordsBesideALargeLabelOnABaselineOfTheirOwnKeepTheirSpacesInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "labels.pdf";
    WriteFile(pdf, Fixture());

    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const Item& item : Items())
        EXPECT_TRUE(HoldsLine(peer, LabelAndWords(item))) << "pdftotext, " << item.what << ": " << Shown(peer);

    // The XML document read once by its blocks' values (its other elements
    // repeat the words).
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks");
    FormatTextReaders::CheckEachFormat(
        pdf, dir, formats, [&peer](const FormatTextReaders::Format& format, const std::vector<std::string>& read) {
            // A spreadsheet reads a number label as its number.
            const std::string name = format.name;
            const bool sheet = name == "ods" || name == "xlsx";
            for (const Item& item : Items()) {
                if (!sheet || !std::isdigit(static_cast<unsigned char>(item.shown[0]))) {
                    EXPECT_NE(std::find(read.begin(), read.end(), item.shown), read.end())
                        << item.what << ": the label";
                }
                EXPECT_TRUE(HoldsLine(read, Words(item.text))) << item.what;
            }
            // The text file reads as pdftotext: each label, then its words.
            if (std::string(format.name) == "txt") {
                EXPECT_EQ(Shown(read), Shown(peer));
            }
        });
}

} // namespace
