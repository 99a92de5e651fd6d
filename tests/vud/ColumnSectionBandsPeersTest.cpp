// Column sections of the word-processor writers as LibreOffice lays them
// out: pages of two or three columns of text with a band across all the
// columns in the middle (a shaded heading band, which leaves no ruling line
// behind, a framed box and a ruled table). The band ends the column section
// above it and the text below it is a column section of its own, so the
// band's row is written across the page; and in LibreOffice's PDF of the
// DOCX, the ODT and the RTF every column starts where it does on the source
// page (the first word of each column and of the band stands at its
// source height, all moved by the same amount), the page reads as the
// source page and the page count is kept.
//
// A reader sets the space before a column section's first paragraph above
// all the section's columns: written on that paragraph, it moved every later
// column, and everything after the section, down by that space.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::WordsOf;
using Corvanta::TestSupport::WriteFile;

// Columns of numbered lines, each column's lines led by a word of its own.
const char* const kColumnProcs = "%!PS\n"
                                 "<< /PageSize [612 792] >> setpagedevice\n"
                                 "/col { /w exch def /x exch def /y0 exch def /n exch def\n"
                                 "  0 1 n 1 sub { /i exch def x y0 i pitch mul sub moveto\n"
                                 "    w show ( words of the column ) show i 3 string cvs show (.) show } for } def\n"
                                 "/body { /Times-Roman findfont 9 scalefont setfont } def\n";

std::string TwoColumns(const std::string& band)
{
    return std::string(kColumnProcs) + "/pitch 12 def body 17 740 72 (North) col 17 740 320 (East) col\n" + band +
           "body 17 440 72 (South) col 17 440 320 (West) col\nshowpage\n";
}

std::string ThreeColumns(const std::string& band)
{
    return std::string(kColumnProcs) +
           "/pitch 11 def body 15 740 54 (North) col 12 740 230 (East) col 15 740 406 (Third) col\n" + band +
           "body 15 490 54 (South) col 15 490 230 (West) col 15 490 406 (Fourth) col\nshowpage\n";
}

const char* const kShadedBand = "0.8 setgray 72 470 468 40 rectfill 0 setgray\n"
                                "/Helvetica-Bold findfont 12 scalefont setfont 80 486 moveto (Shaded heading) show\n";
const char* const kFramedBand = "1 setlinewidth 72 470 468 40 rectstroke\n"
                                "/Helvetica-Bold findfont 12 scalefont setfont 80 486 moveto (Framed note) show\n";
const char* const kRuledTable = "0.5 setlinewidth\n"
                                "0 1 3 { /r exch def 72 520 r 20 mul sub moveto 468 0 rlineto stroke } for\n"
                                "0 1 3 { /c exch def 72 c 156 mul add 520 moveto 0 -60 rlineto stroke } for\n"
                                "/Helvetica findfont 9 scalefont setfont\n"
                                "0 1 2 { /r exch def 0 1 2 { /c exch def 76 c 156 mul add 506 r 20 mul sub moveto\n"
                                "  (Cell) show r 3 string cvs show c 3 string cvs show } for } for\n";
const char* const kWideShadedBand = "0.85 setgray 54 520 504 36 rectfill 0 setgray\n"
                                    "/Helvetica-Bold findfont 12 scalefont setfont 64 533 moveto (Shaded heading) "
                                    "show\n";

std::string Text(const std::string& pdf)
{
    return TestTools::Run({"pdftotext", "-enc", "UTF-8", pdf, "-"}, TestTools::ErrorOutput::Passed).output;
}

// The top of the first occurrence of each word on page 1, from pdftotext's
// word boxes.
std::map<std::string, double> FirstTops(const std::string& pdf)
{
    std::map<std::string, double> tops;
    const std::string boxes =
        TestTools::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"}, TestTools::ErrorOutput::Passed).output;
    static const std::regex word("yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        tops.emplace((*it)[2].str(), std::stod((*it)[1].str()));
    return tops;
}

// The band's row and the text of the section below it, as the word
// processor's layout sees them: column section numbers of the first
// token of each line that begins with `word`.
std::vector<int> SectionsOfLines(const std::string& pdf, const std::string& word)
{
    std::vector<int> sections;
    const std::string out = TestTools::Run({VUDLAYOUT_PATH, "read-wp", pdf}, TestTools::ErrorOutput::Passed).output;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int k = 0; k < 11; ++k) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() == 11 && line.compare(start, word.size(), word) == 0)
            sections.push_back(std::stoi(fields[6]));
    }
    return sections;
}

TEST(ColumnSectionBandsPeers, BandsEndTheColumnSectionsAndColumnsKeepTheirHeights)
{
    const std::string missing = TestTools::MissingProgram({"gs", "pdftotext", "pdfinfo", "soffice", "timeout"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string ps;
        // The first word of each column and of the band.
        std::vector<std::string> starts;
        // The first word of the band's row.
        const char* band;
    } cases[] = {
        {"shaded-band", TwoColumns(kShadedBand), {"North", "East", "Shaded", "South", "West"}, "Shaded"},
        {"framed-band", TwoColumns(kFramedBand), {"North", "East", "Framed", "South", "West"}, "Framed"},
        {"ruled-table", TwoColumns(kRuledTable), {"North", "East", "Cell00", "South", "West"}, "Cell00"},
        {"three-columns",
         ThreeColumns(kWideShadedBand),
         {"North", "East", "Third", "Shaded", "South", "West", "Fourth"},
         "Shaded"},
    };
    const char* const formats[] = {"docx", "odt", "rtf"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / (std::string(c.name) + ".pdf");
        ASSERT_EQ(TestTools::PdfFromProgram(dir / (std::string(c.name) + ".ps"), c.ps, pdf).status, 0);
        ASSERT_EQ(TestTools::PdfPageCount(pdf), 1u);

        // The band's row is in no column section; the text below it is in
        // a section of its own, after the one above the band.
        const std::vector<int> band = SectionsOfLines(pdf, c.band);
        ASSERT_EQ(band.size(), 1u);
        EXPECT_EQ(band.front(), 0);
        const std::vector<int> above = SectionsOfLines(pdf, "North");
        const std::vector<int> below = SectionsOfLines(pdf, "South");
        ASSERT_FALSE(above.empty());
        ASSERT_FALSE(below.empty());
        EXPECT_GT(above.front(), 0);
        EXPECT_GT(below.front(), above.front());

        std::vector<std::string> args =
            TestTools::SofficeCommand(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo"});
        for (const char* format : formats) {
            const std::string out = dir / (std::string(c.name) + "-" + format + "." + format);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
            ASSERT_EQ(r.status, 0) << format << ": " << r.output;
            args.push_back(out);
        }
        ASSERT_SOFFICE_RAN(TestTools::Run(args), dir / "profile");
        const std::map<std::string, double> source = FirstTops(pdf);
        for (const char* format : formats) {
            SCOPED_TRACE(format);
            const std::string back = dir / ("lo/" + std::string(c.name) + "-" + format + ".pdf");
            EXPECT_EQ(TestTools::PdfPageCount(back), 1u);
            EXPECT_GE(Similarity(WordsOf(Text(back)), WordsOf(Text(pdf))), 0.95) << Text(back);
            const std::map<std::string, double> shown = FirstTops(back);
            // Every start moved by as much as the first one.
            ASSERT_TRUE(shown.count(c.starts.front()) && source.count(c.starts.front()));
            const double shift = shown.at(c.starts.front()) - source.at(c.starts.front());
            for (const std::string& word : c.starts) {
                ASSERT_TRUE(source.count(word)) << word;
                ASSERT_TRUE(shown.count(word)) << word;
                EXPECT_NEAR(shown.at(word) - source.at(word), shift, 3.0) << word;
            }
        }
    }
}

} // namespace
