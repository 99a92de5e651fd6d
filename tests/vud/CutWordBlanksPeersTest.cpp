// A run of words that the layout cuts into two columns, at a blank the glyph
// assembly read inside it, keeps that one blank: the plain-text writer does
// not widen it to the next column's start, and every format reads the words
// as pdftotext does. A mark set a thin space or a word space after its word
// lies where the lines below start their second column (a French question
// mark in a list of figures, over the leaders of the entries below); set a
// column gap apart it starts that column, as the lines below do.
//
// Ghostscript makes the PDF of a PostScript page per case, in Times-Roman.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Case {
    const char* what;
    // The gap before the mark, points at 12 points.
    double gap;
    // Whether the mark starts the second column, as the lines below do
    // their second entries; otherwise it follows its word after one blank.
    bool column;
};
const Case kCases[] = {
    {"a thin space", 2.0, false},
    {"a word space", 3.5, false},
    {"a column gap", 12.0, true},
};

// The second column starts at this x on every line.
constexpr double kColumn = 200.0;

std::string PostScript()
{
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Times-Roman findfont 12 scalefont setfont\n";
    for (const Case& c : kCases) {
        char first[160];
        std::snprintf(first, sizeof first,
                      "(pourquoi pas) stringwidth pop %.2f exch sub %.2f sub 700 moveto (pourquoi pas) show\n"
                      "%.2f 700 moveto (?) show\n",
                      kColumn, c.gap, kColumn);
        ps += first;
        const char* rows[][2] = {
            {"first entry", "value one"},
            {"second entry", "value two"},
            {"third entry", "value three"},
            {"fourth entry", "value four"},
        };
        double y = 686;
        for (const auto& row : rows) {
            char line[160];
            std::snprintf(line, sizeof line, "72 %.0f moveto (%s) show %.2f %.0f moveto (%s) show\n", y, row[0],
                          kColumn, y, row[1]);
            ps += line;
            y -= 14;
        }
        ps += "showpage\n";
    }
    return ps;
}

// The lines of `text`, without a byte-order mark.
std::vector<std::string> TextLines(std::string text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

TEST(CutWordBlanksPeers, ABlankInsideAWordRunStaysOneBlankInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "cut.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "cut.ps", PostScript(), pdf).status, 0);
    const std::vector<std::string> lines = {"pourquoi pas ?", "first entry", "value one", "fourth entry",
                                            "value four"};
    for (std::size_t p = 0; p < std::size(kCases); ++p) {
        const std::string page = std::to_string(p + 1);
        const std::vector<std::string> peer = FormatTextReaders::Words(
            TestTools::Run({"pdftotext", "-f", page, "-l", page, pdf, "-"}).output);
        // Set a column gap apart the mark is read with its column.
        const char* const question = kCases[p].column ? "pourquoi pas" : "pourquoi pas ?";
        ASSERT_TRUE(FormatTextReaders::HoldsLine(peer, FormatTextReaders::Words(question)))
            << kCases[p].what << ": pdftotext gives " << FormatTextReaders::Shown(peer);
    }

    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory});
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        for (const std::string& line : lines)
            EXPECT_TRUE(FormatTextReaders::HoldsLine(read[i], FormatTextReaders::Words(line))) << line;
        if (std::string(formats[i].reader) != "txt")
            continue;
        // The text file as written: each page's first line, and where the
        // mark stands in it.
        const std::vector<std::string> text =
            TextLines(ReadFile(dir / (std::string(formats[i].name) + "." + formats[i].extension)));
        std::vector<std::string> firsts;
        std::vector<std::size_t> columns;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (text[k].find("pourquoi") != std::string::npos) {
                firsts.push_back(text[k]);
                // The next line's second entry.
                columns.push_back(k + 1 < text.size() ? text[k + 1].find("value") : std::string::npos);
            }
        ASSERT_EQ(firsts.size(), std::size(kCases));
        for (std::size_t p = 0; p < std::size(kCases); ++p) {
            SCOPED_TRACE(kCases[p].what);
            if (kCases[p].column) {
                EXPECT_EQ(firsts[p].find('?'), columns[p]) << firsts[p];
            } else {
                EXPECT_EQ(firsts[p], "pourquoi pas ?");
            }
        }
    }
}

} // namespace
