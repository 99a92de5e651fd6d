// Two independent columns of text on a page are read one after the other,
// in every format that writes the text as it flows, as pdftotext reads
// them and as the word-processor formats write them; a table's rows stay
// its reading order.
//
// The fixture draws, in Helvetica:
// - page 1: a heading, two columns of 14 prose lines whose baselines are
//   the same row for row, and a line across the page below them;
// - page 2: the same with the right column 5 points lower and its lines
//   a little further apart, so that no row holds a line of each column;
// - page 3: an option table of two columns (short option names, a few
//   words of description), whose rows are its reading order.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

const char* const kWords[] = {"river",  "stone",  "cloud",   "maple",   "quiet",  "lantern", "harbor", "meadow",
                              "copper", "violet", "orchard", "thunder", "pebble", "willow",  "amber",  "falcon",
                              "garden", "silver", "candle",  "marble",  "forest", "winter",  "summer", "basket",
                              "ribbon", "shadow", "ember",   "crystal", "valley", "timber",  "beacon", "hollow",
                              "saddle", "mirror", "puzzle",  "jasper",  "ladder", "tunnel",  "walnut", "breeze"};
constexpr int kColumnLines = 14;

// The lines of one column: the side's name, then six words, the first
// numbered by its line.
std::vector<std::string> ColumnLines(const std::string& side, int seed)
{
    const int n = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    std::vector<std::string> lines;
    int k = seed;
    for (int i = 1; i <= kColumnLines; ++i) {
        std::string line = side;
        for (int j = 0; j < 6; ++j, k += 7)
            line += " " + std::string(kWords[k % n]) + (j == 0 ? std::to_string(i) : "");
        lines.push_back(line);
    }
    return lines;
}

const char* const kHeading = "Two columns of prose";
const char* const kClosing = "A closing line spans the page below both columns and ends it.";

struct OptionRow {
    const char* option;
    const char* description;
};
const OptionRow kOptions[] = {
    {"-c, --check", "checks the syntax only"},
    {"-o, --output=FILE", "output file"},
    {"-n, --name=NAME", "array name"},
    {"-h, --help", "display this help and exit"},
    {"-v, --version", "output version information and exit"},
};

std::string Text(double size, double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.1f %.1f", x, y);
    return "BT /F1 " + std::to_string(static_cast<int>(size)) + " Tf " + at + " Td (" + text + ") Tj ET\n";
}

// A page of two columns; the right one `lower` points lower, its lines
// `spacing` apart (the left column's are 14 apart).
std::string ColumnsPage(double lower, double spacing)
{
    std::string content = Text(16, 72, 740, kHeading);
    const std::vector<std::string> west = ColumnLines("West", 1), east = ColumnLines("East", 3);
    for (int i = 0; i < kColumnLines; ++i)
        content += Text(10, 72, 710 - i * 14.0, west[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kColumnLines; ++i)
        content += Text(10, 320, 710 - lower - i * spacing, east[static_cast<std::size_t>(i)]);
    return content + Text(10, 72, 480, kClosing);
}

std::string OptionsPage()
{
    std::string content = Text(14, 72, 740, "Options") + Text(10, 72, 715, "The program takes these options:");
    double y = 690;
    for (const OptionRow& row : kOptions) {
        content += Text(10, 101, y, row.option) + Text(10, 227, y, row.description);
        y -= 13.1;
    }
    return content + Text(10, 72, 610, "Report bugs to the list.");
}

std::string FixturePdf()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R] /Count 3 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string pages[] = {ColumnsPage(0, 14), ColumnsPage(5, 14.6), OptionsPage()};
    for (int p = 0; p < 3; ++p) {
        const int page = 4 + 2 * p;
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p]);
    }
    return w.Finish();
}

// The fixture's text in reading order, one entry per line, of its first
// `pages` pages.
std::vector<std::string> ReadingOrder(int pages = 3)
{
    std::vector<std::string> lines;
    for (int page = 0; page < std::min(pages, 2); ++page) {
        lines.push_back(kHeading);
        for (const std::string& l : ColumnLines("West", 1))
            lines.push_back(l);
        for (const std::string& l : ColumnLines("East", 3))
            lines.push_back(l);
        lines.push_back(kClosing);
    }
    if (pages < 3)
        return lines;
    lines.push_back("Options");
    lines.push_back("The program takes these options:");
    for (const OptionRow& row : kOptions)
        lines.push_back(std::string(row.option) + " " + row.description);
    lines.push_back("Report bugs to the list.");
    return lines;
}

// The first of `lines` that `words` does not hold in order (each line's
// words one after the other, each line after the one before it), or "".
std::string FirstLineOutOfOrder(const std::vector<std::string>& words, const std::vector<std::string>& lines)
{
    auto from = words.begin();
    for (const std::string& line : lines) {
        const std::vector<std::string> wanted = Words(line);
        const auto at = std::search(from, words.end(), wanted.begin(), wanted.end());
        if (at == words.end())
            return line;
        from = at + static_cast<std::ptrdiff_t>(wanted.size());
    }
    return "";
}

struct Converted {
    ScratchDir dir;
    std::string pdf;
    std::vector<FormatTextReaders::Format> formats;
    std::vector<std::vector<std::string>> read;
};

// The fixture converted to every format once, for all tests here.
const Converted& Conversions()
{
    static const std::unique_ptr<Converted> converted = [] {
        auto c = std::make_unique<Converted>();
        c->pdf = c->dir / "columns.pdf";
        WriteFile(c->pdf, FixturePdf());
        c->formats = {
            {"txt", "txt", "txt"},    {"txt-memory", "txt", "txt"}, {"html", "html", "html"},
            {"xml", "xml", "xml"},    {"odp", "odp", "odp"},        {"rtf-simple", "rtf", "soffice"},
            {"docx", "docx", "docx"}, {"odt", "odt", "odt"},        {"rtf", "rtf", "soffice"},
        };
        c->read = FormatTextReaders::ConvertAndRead(c->pdf, c->dir, c->formats);
        return c;
    }();
    return *converted;
}

std::string Shown(const std::vector<std::string>& words)
{
    std::string shown;
    for (const std::string& w : words)
        shown += w + ' ';
    return shown;
}

TEST(ColumnReadingOrderPeers, EveryTextFlowFormatReadsColumnsOneAfterTheOther)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const Converted& c = Conversions();
    ASSERT_EQ(c.read.size(), c.formats.size());

    // The oracle reads each column down, one after the other (and the
    // table column by column, which costs its words' share of the
    // similarity).
    const TestTools::Result peer = TestTools::Run({"pdftotext", c.pdf, "-"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    const std::vector<std::string> peerWords = Corvanta::TestSupport::NormalisedWordsOf(peer.output);
    EXPECT_EQ(FirstLineOutOfOrder(peerWords, ReadingOrder(2)), "") << peer.output;
    const std::vector<std::string> order = ReadingOrder();

    for (std::size_t i = 0; i < c.formats.size(); ++i) {
        const std::string format = c.formats[i].name;
        SCOPED_TRACE(format + ": " + Shown(c.read[i]));
        // The word-processor formats write the option table as a section
        // of two newspaper columns, which shows it as the page does; the
        // formats that write the text as it flows keep its rows.
        const bool wordProcessor = format == "docx" || format == "odt" || format == "rtf";
        EXPECT_EQ(FirstLineOutOfOrder(c.read[i], wordProcessor ? ReadingOrder(2) : order), "");
        // The XML document gives every line's text and then its words.
        if (format != "xml") {
            EXPECT_GE(Corvanta::TestSupport::Similarity(c.read[i], peerWords), 0.95);
        }
    }
}

// The searchable PDF's text layer, read in content order after the page's
// own text: the markers that begin the lines of the two columns come in
// the page's content order, then the layer's, all of the left column first.
TEST(ColumnReadingOrderPeers, SearchableTextLayerReadsColumnsOneAfterTheOther)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "columns.pdf";
    WriteFile(pdf, FixturePdf());
    const std::string out = dir / "layer.pdf";
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "searchable-pdf", pdf, out});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto markers = [](const std::string& pdf, int page) {
        const std::string p = std::to_string(page);
        const TestTools::Result text = TestTools::Run({"pdftotext", "-raw", "-f", p, "-l", p, pdf, "-"});
        EXPECT_EQ(text.status, 0) << text.output;
        std::string sides;
        for (const std::string& w : Words(text.output))
            if (w == "West" || w == "East")
                sides += w[0];
        return sides;
    };
    const std::string layer = std::string(kColumnLines, 'W') + std::string(kColumnLines, 'E');
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(markers(out, page), markers(pdf, page) + layer) << "page " << page;
}

} // namespace
