// Dot leaders of a table of contents reach every format that writes the
// text as it flows with the dots the page draws, as pdftotext reads them:
// the layout takes a leader off its title (the word-processor formats draw
// it again as a tab's leader), and the text-flow writers give it back.
//
// The fixture draws, in Times-Roman:
// - page 1: entries as TeX sets them: the title, one dot every 4.4 points
//   on a grid across the line (each dot drawn on its own, with a word gap
//   between two), and the page number;
// - page 2: entries as LibreOffice sets a tab's dot leader: the dots run
//   together in one string right after the title, the page number right
//   after the dots;
// - page 3: index entries as TeX sets them, a title in a typewriter font,
//   then one string of dots kerned a word gap apart (dots 0.285 em wide,
//   every 5.53 points in 9 points), the second entry's leader running on
//   to a line of dots alone before the page numbers.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Words;
using FormatTextReaders::Unspaced;
using FormatTextReaders::InOrder;
using FormatTextReaders::Shown;

struct Entry {
    const char* title;
    const char* page;
};
const Entry kEntries[] = {
    {"Introduction", "1"},   {"Structure handling", "2"}, {"Simple parsing", "4"},
    {"Library notes", "12"}, {"Concept index", "32"},
};

std::string At(double x, double y)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.2f %.2f", x, y);
    return at;
}

// Times-Roman's widths at 10 points of what the fixture's titles hold.
double TitleWidth(const std::string& s)
{
    const std::string chars = " CILSabcdeghilmnoprstuxy";
    const double widths[] = {250, 667, 333, 611, 556, 444, 500, 444, 500, 444, 500,
                             500, 278, 278, 778, 500, 500, 500, 333, 389, 278, 500, 500, 500};
    double w = 0.0;
    for (const char c : s)
        w += widths[chars.find(c)] / 100.0;
    return w;
}

// TeX's leaders: dots on a grid of 4.4 points, each in a string of its own.
std::string SpacedDotsPage()
{
    std::string content = "BT /F1 14 Tf " + At(72, 720) + " Td (Table of Contents) Tj ET\n";
    double y = 690;
    for (const Entry& e : kEntries) {
        content += "BT /F1 10 Tf " + At(72, y) + " Td (" + e.title + ") Tj ET\n";
        for (double x = 4.4 * (static_cast<int>((72 + TitleWidth(e.title)) / 4.4) + 2); x < 498; x += 4.4)
            content += "BT /F1 10 Tf " + At(x, y) + " Td (.) Tj ET\n";
        content += "BT /F1 10 Tf " + At(503, y) + " Td (" + e.page + ") Tj ET\n";
        y -= 14;
    }
    return content;
}

// LibreOffice's tab leader: a run of dots that touches the title and the
// number.
std::string RunTogetherDotsPage()
{
    std::string content = "BT /F1 14 Tf " + At(72, 720) + " Td (Contents) Tj ET\n";
    double y = 690;
    for (const Entry& e : kEntries) {
        const double end = 72 + TitleWidth(e.title);
        const int dots = static_cast<int>((500 - end) / 2.5);
        content += "BT /F1 10 Tf " + At(72, y) + " Td (" + e.title + ") Tj ET\n";
        content += "BT /F1 10 Tf " + At(end, y) + " Td (" + std::string(static_cast<std::size_t>(dots), '.') +
                   ") Tj ET\n";
        content += "BT /F1 10 Tf " + At(end + 2.5 * dots, y) + " Td (" + e.page + ") Tj ET\n";
        y -= 14;
    }
    return content;
}

// One string of `n` dots of F3, each a word gap after the one before.
std::string KernedDots(int n)
{
    std::string dots = "[(.)";
    for (int i = 1; i < n; ++i)
        dots += " -331 (.)";
    return dots + "] TJ";
}

// TeX's index: leaders of kerned dots after titles in Courier; the second
// leader goes on on the next line, a line of dots alone.
std::string IndexPage()
{
    const std::string size = " 8.9664 Tf ";
    std::string content = "BT /F1 14 Tf " + At(72, 720) + " Td (Index) Tj ET\n";
    content += "BT /F2" + size + At(72, 700) + " Td (\\\\seq_put_right:Nn) Tj /F3" + size + "96.06 0 Td " +
               KernedDots(14) + " ET\n";
    content += "BT /F1" + size + At(250.3, 700) + " Td (12) Tj ET\n";
    content += "BT /F2" + size + At(72, 689.04) + " Td (\\\\seq_put_right_with_a_long_name:Nn) Tj /F3" + size +
               "187.5 0 Td " + KernedDots(4) + " -171.07 -10.96 Td " + KernedDots(12) + " ET\n";
    content += "BT /F1" + size + At(159.6, 678.08) + " Td (3, 6, 7, 189) Tj ET\n";
    return content;
}

// The pages, each with the fonts F1 (Times-Roman), F2 (Courier) and F3
// (Times-Roman whose point is 0.285 em wide, as Latin Modern's).
std::string FixturePdf()
{
    PDFSourceTest::PdfWriter w;
    const std::vector<std::string> pages = {SpacedDotsPage(), RunTogetherDotsPage(), IndexPage()};
    std::string kids;
    for (std::size_t p = 0; p < pages.size(); ++p)
        kids += std::to_string(10 + 2 * p) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 46 /LastChar 46 /Widths [285] >>");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const int page = static_cast<int>(10 + 2 * p);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p]);
    }
    return w.Finish();
}
const int kPages = 3;
// The dots each page draws, at least.
const int kDrawnDots[kPages] = {301, 301, 30};

// The standard output of a program that must succeed.
std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

// Each page converted alone to every text-flow format gives the words of
// pdftotext, dots included: each of TeX's dots a word of its own (on a line
// of dots alone too), a title with LibreOffice's dots and the page number
// they touch one word. A slide has no tab leaders: it gives the leader's
// dots after the title as the page draws them.
TEST(DotLeadersPeers, EveryTextFlowFormatGivesTheDotsAsDrawn)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // The formats that write the text as it flows (the others draw a
    // leader as a tab's), and the slide formats.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::TextFlowFormats(
        {"txt", "html", "xml", "odp", "pptx", "rtf-simple"}, {FormatTextReaders::kTxtMemory});
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    for (int page = 1; page <= kPages; ++page) {
        const std::string p = std::to_string(page);
        const std::string one = dir / ("page" + p + ".pdf");
        Output({"qpdf", pdf, "--pages", pdf, p, "--", one});
        const std::vector<std::string> peer = Words(Output({"pdftotext", one, "-"}));
        const std::string drawn = Unspaced(peer);
        ASSERT_GE(std::count(drawn.begin(), drawn.end(), '.'), kDrawnDots[page - 1])
            << "page " << page << ": the fixture draws its dots";
        ScratchDir out;
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(one, out, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(std::string(formats[i].name) + ", page " + p + ": " + Shown(read[i]));
            // The XML document gives its properties, then each line's text
            // followed by its words.
            if (std::string(formats[i].name) == "xml") {
                EXPECT_TRUE(InOrder(peer, read[i]));
            } else if (std::string(formats[i].name) == "pptx" && page == 2) {
                // The slide sets the page numbers in boxes of their own
                // (the layout takes them as a column beside the titles):
                // each reads as a word of its own after the dots.
                EXPECT_EQ(Unspaced(read[i]), Unspaced(peer));
            } else {
                EXPECT_EQ(read[i], peer);
            }
        }
    }
}

// The word-processor formats draw a leader after its title as a tab's; a
// line of a leader's dots alone is text, its dots as pdftotext reads them,
// never run together into one word.
TEST(DotLeadersPeers, WordProcessorsGiveALineOfDotsAloneAsDrawn)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormats({"docx", "docx-frames", "odt", "rtf", "rtf-frames"});
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    const std::string index = dir / "index.pdf";
    Output({"qpdf", pdf, "--pages", pdf, std::to_string(kPages), "--", index});
    const std::vector<std::string> peer = Words(Output({"pdftotext", index, "-"}));
    auto undotted = [](const std::vector<std::string>& words) {
        std::vector<std::string> kept;
        std::copy_if(words.begin(), words.end(), std::back_inserter(kept),
                     [](const std::string& w) { return w.find_first_not_of('.') != std::string::npos; });
        return kept;
    };
    ASSERT_GE(std::count(peer.begin(), peer.end(), "."), 12) << "the line of dots alone reads dot by dot: " << Shown(peer);
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(index, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        EXPECT_EQ(undotted(read[i]), undotted(peer));
        EXPECT_TRUE(std::none_of(read[i].begin(), read[i].end(),
                                 [](const std::string& w) { return w.find("..") != std::string::npos; }));
        EXPECT_GE(std::count(read[i].begin(), read[i].end(), "."), 12);
    }
}

// A drawing places each token where the page draws it: a title's token
// carries the dots drawn after it, as many as pdftotext reads on the page,
// where they went missing from every drawing.
TEST(DotLeadersPeers, ADrawingShowsTheDotsAsDrawn)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    for (int page = 1; page <= kPages; ++page) {
        const std::string p = std::to_string(page);
        const std::string one = dir / ("page" + p + ".pdf");
        Output({"qpdf", pdf, "--pages", pdf, p, "--", one});
        const std::string drawn = Unspaced(Words(Output({"pdftotext", one, "-"})));
        ScratchDir out;
        const std::vector<std::vector<std::string>> read =
            FormatTextReaders::ConvertAndRead(one, out, {FormatTextReaders::kDxf});
        ASSERT_EQ(read.size(), 1u);
        std::string ours = Unspaced(read[0]);
        SCOPED_TRACE("page " + p + ": " + Shown(read[0]));
        EXPECT_EQ(std::count(ours.begin(), ours.end(), '.'), std::count(drawn.begin(), drawn.end(), '.'));
        std::string letters = drawn;
        for (std::string* s : {&ours, &letters}) {
            s->erase(std::remove(s->begin(), s->end(), '.'), s->end());
            std::sort(s->begin(), s->end());
        }
        EXPECT_EQ(ours, letters);
    }
}

// The searchable PDF's text layer holds the page's dots again, after the
// page's own text.
TEST(DotLeadersPeers, SearchableTextLayerGivesTheDotsAsDrawn)
{
    for (const char* tool : {"pdftotext", "qpdf"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "contents.pdf";
    WriteFile(pdf, FixturePdf());
    const std::string out = dir / "layer.pdf";
    // Every page goes through recognition, so every page gets its layer.
    Output({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, out});
    for (int page = 1; page <= kPages; ++page) {
        const std::string p = std::to_string(page);
        const std::string drawn = Unspaced(Words(Output({"pdftotext", "-raw", "-f", p, "-l", p, pdf, "-"})));
        const std::string layered = Unspaced(Words(Output({"pdftotext", "-raw", "-f", p, "-l", p, out, "-"})));
        EXPECT_EQ(layered, drawn + drawn) << "page " << page;
    }
}

} // namespace
