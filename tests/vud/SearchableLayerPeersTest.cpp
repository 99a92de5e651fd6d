// The searchable PDF's text layer read by pdftotext (plain, -layout, -bbox)
// and MuPDF gives each page's words and the blanks between them as the page
// itself gives them, each word inside the box of the word it covers. The
// layer's font is not embedded: readers lay its codes out with the widths of
// its /W, which must be the widths the layer scaled each word by.
//
// The pages of the fixture draw a sentence of Latin words, digits and
// points; accented letters; Greek, Cyrillic and Chinese words (a simple font
// with a ToUnicode map); a dot leader that runs together with its title and
// page number, the number near the right edge of the page; TeX's spaced dots.
// Each page is read from a copy of the output whose page content keeps only
// the layer (the drawn text blanked out), against the source page.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// The characters of font F2, codes 1, 2, ... in this order (UTF-8).
const std::vector<std::string> kOtherLetters = {
    "Κ", "α", "λ", "η", "μ", "έ", "ρ", " ", "κ", "ό", "σ", "ε", "П", "р", "и", "в", "т", "е", "м", "中", "文", "字",
};

// `text` (UTF-8) as a hex string of F2's codes.
std::string OtherCodes(const std::string& text)
{
    std::string codes = "<";
    for (std::size_t i = 0; i < text.size();) {
        bool found = false;
        for (std::size_t k = 0; k < kOtherLetters.size() && !found; ++k) {
            const std::string& c = kOtherLetters[k];
            if (text.compare(i, c.size(), c) == 0) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(k + 1));
                codes += hex;
                i += c.size();
                found = true;
            }
        }
        if (!found) {
            ADD_FAILURE() << "no code for " << text.substr(i);
            return codes + ">";
        }
    }
    return codes + ">";
}

// UTF-16 hex of one UTF-8 character of the two- and three-byte forms.
std::string Utf16Hex(const std::string& c)
{
    unsigned v = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) {
    } else if (c.size() == 2) {
        v = ((v & 0x1F) << 6) | (static_cast<unsigned char>(c[1]) & 0x3F);
    } else {
        v = ((v & 0x0F) << 12) | ((static_cast<unsigned char>(c[1]) & 0x3F) << 6) |
            (static_cast<unsigned char>(c[2]) & 0x3F);
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", v);
    return hex;
}

std::string Text(const char* font, double size, double x, double y, const std::string& shown)
{
    char at[96];
    std::snprintf(at, sizeof at, "BT /%s %.1f Tf %.2f %.2f Td ", font, size, x, y);
    return at + shown + " Tj ET\n";
}

// Helvetica's width at 11 points of the characters of `s` that the
// leader page draws.
double HelveticaWidth(const std::string& s)
{
    const std::string chars = " .0123456789CINcdeinoprstux";
    const int widths[] = {278, 278, 556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 722, 278,
                          722, 500, 556, 556, 222, 556, 556, 556, 333, 500, 278, 556, 500};
    double w = 0;
    for (const char c : s) {
        const std::size_t k = chars.find(c);
        EXPECT_NE(k, std::string::npos) << c;
        w += k == std::string::npos ? 0 : widths[k] * 11.0 / 1000.0;
    }
    return w;
}

struct PageCase {
    const char* name;
    std::string content;
};

std::vector<PageCase> Pages()
{
    std::vector<PageCase> pages;
    pages.push_back({"sentence", Text("F1", 11, 72, 720, "(Simple parsing of the file is done in 3.5 steps.)") +
                                     Text("F1", 11, 72, 700, "(Call 555-0199 at 10.30, or 12:45; 7 x 8 = 56.)")});
    pages.push_back({"accented letters", Text("F1", 11, 72, 720, "(Caf\\351 na\\357ve r\\351sum\\351 \\340 la cr\\350me.)") +
                                             Text("F1", 11, 72, 700, "(\\311t\\351 \\374ber S\\370ren \\361and\\372.)")});
    pages.push_back({"Greek, Cyrillic and Chinese", Text("F2", 12, 72, 720, OtherCodes("Καλημέρα κόσμε")) +
                                                         Text("F2", 12, 72, 700, OtherCodes("Привет мир")) +
                                                         Text("F2", 12, 72, 680, OtherCodes("中文 文字"))});
    // LibreOffice's tab leader: dots that touch the title and the number,
    // the number ending near the right edge of the page.
    std::string leader;
    double y = 720;
    for (const char* title : {"Concept index", "Introduction", "Notes"}) {
        const double end = 72 + HelveticaWidth(title);
        const int dots = static_cast<int>((588 - end) / HelveticaWidth("."));
        leader += Text("F1", 11, 72, y, std::string("(") + title + ")");
        leader += Text("F1", 11, end, y, "(" + std::string(static_cast<std::size_t>(dots), '.') + ")");
        leader += Text("F1", 11, end + dots * HelveticaWidth("."), y, "(32)");
        y -= 16;
    }
    pages.push_back({"run-together leader", leader});
    // TeX's leader: one dot every 4.4 points, each drawn on its own.
    std::string spaced = Text("F1", 11, 72, 720, "(Simple parsing)");
    for (double x = 4.4 * 36; x < 560; x += 4.4)
        spaced += Text("F1", 11, x, 720, "(.)");
    spaced += Text("F1", 11, 566, 720, "(4)");
    pages.push_back({"spaced leader", spaced});
    return pages;
}

std::string FixturePdf(const std::vector<PageCase>& pages)
{
    std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                      "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 "
                      "def 1 begincodespacerange <00> <FF> endcodespacerange\n" +
                      std::to_string(kOtherLetters.size()) + " beginbfchar\n";
    std::string widths;
    for (std::size_t k = 0; k < kOtherLetters.size(); ++k) {
        char code[8];
        std::snprintf(code, sizeof code, "<%02X> ", static_cast<unsigned>(k + 1));
        map += code + ("<" + Utf16Hex(kOtherLetters[k]) + ">\n");
        widths += kOtherLetters[k] == " " ? "278 " : kOtherLetters[k].size() == 3 ? "1000 " : "600 ";
    }
    map += "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end";

    PdfWriter w;
    std::string kids;
    for (std::size_t p = 0; p < pages.size(); ++p)
        kids += std::to_string(10 + 2 * p) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    // A gray picture for the scanned pages (the other pages leave it unused).
    w.Stream(6, "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string(16, '\xC0'));
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 1 /LastChar " +
                    std::to_string(kOtherLetters.size()) + " /Widths [" + widths + "] /ToUnicode 5 0 R >>");
    w.Stream(5, "", map);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const int page = static_cast<int>(10 + 2 * p);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject << /Im1 6 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p].content);
    }
    return w.Finish();
}

// The standard output of a program that must succeed.
std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << args[0];
    return r.output;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The non-empty lines of `text`, each with its runs of blanks made one.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string joined;
        for (const std::string& w : Words(line))
            joined += (joined.empty() ? "" : " ") + w;
        if (!joined.empty())
            lines.push_back(joined);
    }
    return lines;
}

struct Box {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Box> Boxes(const std::string& html)
{
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Box> boxes;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        boxes.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return boxes;
}

// A copy of the searchable PDF `layered` whose page contents keep only the
// text layer: in qpdf's QDF form (contents uncompressed, one operator
// after another) everything before the layer's own "q ... BT 3 Tr" is
// blanked, byte for byte, so that the file's offsets stay right.
std::string LayerOnly(const std::string& layered, const ScratchDir& dir)
{
    const std::string qdf = dir / "layer-qdf.pdf";
    Output({"qpdf", "--qdf", "--object-streams=disable", layered, qdf});
    std::string data = ReadFile(qdf);
    int layers = 0;
    for (std::size_t at = data.find("BT 3 Tr"); at != std::string::npos; at = data.find("BT 3 Tr", at + 1)) {
        const std::size_t layer = data.rfind("Q q ", at);
        const std::size_t stream = data.rfind("stream\n", at);
        if (layer == std::string::npos || stream == std::string::npos || layer < stream)
            continue;
        for (std::size_t i = stream + 7; i < layer + 2; ++i)
            if (data[i] != '\n' && data[i] != '\r')
                data[i] = ' ';
        ++layers;
    }
    EXPECT_GT(layers, 0) << "no text layer found";
    const std::string out = dir / "layer-only.pdf";
    WriteFile(out, data);
    return out;
}

TEST(SearchableLayerPeers, EveryReaderGivesTheLayerAsThePageWithItsWordsInTheirBoxes)
{
    for (const char* tool : {"pdftotext", "qpdf", "mutool"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    const std::vector<PageCase> pages = Pages();
    ScratchDir dir;
    const std::string pdf = dir / "pages.pdf";
    WriteFile(pdf, FixturePdf(pages));
    const std::string layered = dir / "layered.pdf";
    {
        // Every page goes through recognition, so every page gets its layer.
        const TestTools::Result r =
            TestTools::Run({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, layered});
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const std::string layer = LayerOnly(layered, dir);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string p = std::to_string(i + 1);
        SCOPED_TRACE(std::string(pages[i].name) + " (page " + p + ")");
        const std::vector<std::string> page = Words(Output({"pdftotext", "-f", p, "-l", p, pdf, "-"}));
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(Words(Output({"pdftotext", "-f", p, "-l", p, layer, "-"})), page) << "pdftotext";
        EXPECT_EQ(Lines(Output({"pdftotext", "-layout", "-f", p, "-l", p, layer, "-"})),
                  Lines(Output({"pdftotext", "-layout", "-f", p, "-l", p, pdf, "-"})))
            << "pdftotext -layout";
        EXPECT_EQ(Words(Output({"mutool", "draw", "-q", "-F", "txt", "-o", "-", layer, p})), page) << "mutool";

        const std::vector<Box> drawn = Boxes(Output({"pdftotext", "-bbox", "-f", p, "-l", p, pdf, "-"}));
        const std::vector<Box> laid = Boxes(Output({"pdftotext", "-bbox", "-f", p, "-l", p, layer, "-"}));
        EXPECT_EQ(laid.size(), drawn.size());
        for (std::size_t k = 0; k < std::min(laid.size(), drawn.size()); ++k) {
            const Box& a = laid[k];
            const Box& b = drawn[k];
            // The layer scales a word by a whole percentage, rounded down.
            const double slack = 0.5 + 0.011 * (b.xMax - b.xMin);
            EXPECT_EQ(a.text, b.text);
            EXPECT_NEAR(a.xMin, b.xMin, 0.5) << b.text;
            EXPECT_NEAR(a.xMax, b.xMax, slack) << b.text;
            EXPECT_TRUE(a.yMin < b.yMax && b.yMin < a.yMax) << b.text << ": " << a.yMin << "-" << a.yMax << " against "
                                                            << b.yMin << "-" << b.yMax;
        }
    }
}

// A searchable copy adds words only to pages that go through recognition;
// a page that carries its text, drawn or as a scan's invisible layer, keeps
// it as it is: each page of the copy reads as the source page, every word
// once, also in a document that mixes such pages with a scan without text.
TEST(SearchableLayerPeers, ACopyOfPagesThatCarryTheirTextGivesEachWordOnce)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string picture = "q 612 0 0 792 0 0 cm /Im1 Do Q\n";
    const std::string text = Text("F1", 11, 72, 720, "(Simple parsing of the file is done in steps.)") +
                             Text("F2", 12, 72, 700, OtherCodes("Привет мир"));
    const std::string scan = picture + "BT 3 Tr ET\n" + "BT 3 Tr /F1 11 Tf 72 720 Td (Scanned words of a letter.) Tj ET\n" +
                             "BT 3 Tr /F1 11 Tf 72 700 Td (Second line of the scan.) Tj ET\n";
    const std::string textOverPicture = picture + Text("F1", 11, 72, 720, "(A caption drawn over a photo.)");
    struct Case {
        const char* name;
        std::vector<PageCase> pages;
    };
    const std::vector<Case> cases = {
        {"a page of text", {{"text", text}}},
        {"a scan with its invisible text layer", {{"scan", scan}}},
        {"text drawn over a picture", {{"caption", textOverPicture}}},
        {"a mixed document",
         {{"text", text}, {"scan", scan}, {"scan without text", picture}, {"caption", textOverPicture}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "source.pdf";
        WriteFile(pdf, FixturePdf(c.pages));
        const std::string copy = dir / "copy.pdf";
        Output({VUDCONVERT_PATH, "searchable-pdf", pdf, copy});
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            const std::string p = std::to_string(i + 1);
            SCOPED_TRACE(c.pages[i].name);
            EXPECT_EQ(Words(Output({"pdftotext", "-f", p, "-l", p, copy, "-"})),
                      Words(Output({"pdftotext", "-f", p, "-l", p, pdf, "-"})));
        }
        EXPECT_EQ(Words(Output({"pdftotext", copy, "-"})), Words(Output({"pdftotext", pdf, "-"})));
    }
}

} // namespace
