// A paragraph that opens with a large initial letter set down beside its
// first lines (a drop cap, as LaTeX's lettrine and the French typography
// packages set it): the letter is kept, and the words of the lines beside it
// stay apart in every format, as pdftotext reads them. Drawn in fonts of
// one family at sizes of two and three lines, the small letters beside the
// big one before it or after it in the content.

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

struct Paragraph {
    const char* what;
    // The big letter and its size in points; it stands on the baseline of
    // line `lines` of the text beside it.
    const char* letter;
    double size;
    int lines;
    // The big letter is drawn after the lines beside it.
    bool letterLast;
    std::vector<const char*> text;
};

const std::vector<Paragraph>& Paragraphs()
{
    static const std::vector<Paragraph> paragraphs = {
        {"a letter of two lines",
         "T",
         20,
         2,
         false,
         {"his is a test of the large letter", "and the words beside it stay apart", "as do the words under it"}},
        {"a letter of three lines",
         "W",
         29,
         3,
         false,
         {"hen the letter is taller still", "each line beside it keeps", "its own words and spaces", "to the end"}},
        {"a letter drawn after the text beside it",
         "Q",
         20,
         2,
         true,
         {"uite a different order here", "for the words beside it", "and for the line under it"}},
    };
    return paragraphs;
}

// The text beside the letters: 9 points on an 11-point leading.
constexpr double kText = 9.0;
constexpr double kLeading = 11.0;

std::string Fixture()
{
    std::ostringstream content;
    double top = 740.0;
    for (const Paragraph& p : Paragraphs()) {
        // Half an em per glyph: the letter is half its size wide.
        const double indent = 72.0 + 0.5 * p.size + 3.0;
        std::ostringstream letter;
        letter << "BT /F1 " << p.size << " Tf 72 " << top - kLeading * (p.lines - 1) << " Td (" << p.letter
               << ") Tj ET\n";
        if (!p.letterLast)
            content << letter.str();
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            const double x = static_cast<int>(i) < p.lines ? indent : 72.0;
            content << "BT /F1 " << kText << " Tf " << x << " " << top - kLeading * static_cast<double>(i) << " Td ("
                    << p.text[i] << ") Tj ET\n";
        }
        if (p.letterLast)
            content << letter.str();
        top -= kLeading * static_cast<double>(p.text.size()) + 36.0;
    }
    return UniformTimesPage::Page(content.str(), {{"F1", "Times-Roman", "", ""}});
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

TEST(DropCapPeers, TheLinesBesideALargeInitialLetterKeepTheirWordsInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "dropcap.pdf";
    WriteFile(pdf, Fixture());

    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const Paragraph& p : Paragraphs())
        for (const char* line : p.text)
            EXPECT_TRUE(HoldsLine(peer, Words(line))) << "pdftotext, " << p.what << ": " << Shown(peer);

    // The XML document read once by its blocks' values (its other elements
    // repeat the words).
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks");
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        for (const Paragraph& p : Paragraphs()) {
            EXPECT_NE(std::find(read[i].begin(), read[i].end(), p.letter), read[i].end()) << p.what << ": the letter";
            for (const char* line : p.text)
                EXPECT_TRUE(HoldsLine(read[i], Words(line))) << p.what << ": " << line;
        }
    }
}

} // namespace
