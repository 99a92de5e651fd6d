// Lines that fit on their page stay whole in LibreOffice's reading of the
// word-processor outputs:
// - a justified right-to-left paragraph of vowelled Arabic (Amiri, made by
//   LibreOffice from a flat ODT): the marks on its letters take no room of
//   their own and its letters join, so a writer that measures them as
//   isolated letters with marks of their own sets the line's pieces at
//   scales that make them run over or wrap;
// - two lines of code in a narrowed Courier whose second line is the
//   paragraph's last and borrows the first line's scale (Ghostscript): every
//   format sets it at the scale that fits, none wider than its room;
// - a label and a strip lower than one line of their text (30 x 10 and
//   144 x 12 points, Ghostscript), which simple RTF too keeps on one page.
// In LibreOffice's PDF of every output the page count, the number of lines
// and the words (for Arabic its letters, whose marks pdftotext splits off
// differently in each reading) are the source's, and no line ends right of
// the source's text. And a justified Chinese paragraph, which the writers
// flow as one paragraph for the reader to wrap: no line end becomes a blank
// between two Chinese letters in any format (LibreOffice's text export of
// each output).

#include "FontTestSupport.h"
#include "LibreOfficePrints.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// A flat ODT page of `width` x `height` points with 36-point margins whose
// paragraphs take the style P1 given by `paragraph` and `text`.
std::string OdtPage(const std::string& font, int width, int height, const std::string& paragraph,
                    const std::string& text, const std::vector<std::string>& paragraphs)
{
    const std::string decls = "<style:font-face style:name=\"" + font + "\" svg:font-family=\"'" + font + "'\"/>";
    const std::string styles =
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"" + std::to_string(width) +
        "pt\" fo:page-height=\"" + std::to_string(height) +
        "pt\" fo:margin-top=\"36pt\" fo:margin-bottom=\"36pt\" fo:margin-left=\"36pt\" "
        "fo:margin-right=\"36pt\"/></style:page-layout>"
        "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties " +
        paragraph + "/><style:text-properties " + text + "/></style:style>";
    const std::string master = "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>";
    std::string body;
    for (const std::string& p : paragraphs)
        body += "<text:p text:style-name=\"P1\">" + p + "</text:p>";
    return VUDTest::FlatODT(decls, styles, body, master);
}

const char kArabic[] =
    "\xD9\x83\xD9\x8E\xD8\xA7\xD9\x86\xD9\x8E \xD8\xA3\xD9\x8E\xD8\xA8\xD9\x8F\xD9\x88 "
    "\xD9\xB1\xD9\x84\xD9\x92\xD9\x87\xD9\x8F\xD8\xB0\xD9\x8E\xD9\x8A\xD9\x92\xD9\x84\xD9\x90 "
    "\xD8\xA3\xD9\x8E\xD9\x87\xD9\x92\xD8\xAF\xD9\x8E\xD9\x89 \xD8\xA5\xD9\x90\xD9\x84\xD9\x8E\xD9\x89 "
    "\xD9\x85\xD9\x8F\xD9\x88\xD9\x8E\xD9\x8A\xD9\x92\xD8\xB3\xD9\x8D "
    "\xD8\xAF\xD9\x8E\xD8\xAC\xD9\x8E\xD8\xA7\xD8\xAC\xD9\x8E\xD8\xA9\xD9\x8B. "
    "\xD9\x88\xD9\x8E\xD9\x83\xD9\x8E\xD8\xA7\xD9\x86\xD9\x8E\xD8\xAA\xD9\x92 "
    "\xD8\xAF\xD9\x8E\xD8\xAC\xD9\x8E\xD8\xA7\xD8\xAC\xD9\x8E\xD8\xAA\xD9\x8F\xD9\x87\xD9\x8F "
    "\xD9\xB1\xD9\x84\xD9\x91\xD9\x8E\xD8\xAA\xD9\x90\xD9\x8A "
    "\xD8\xA3\xD9\x8E\xD9\x87\xD9\x92\xD8\xAF\xD9\x8E\xD8\xA7\xD9\x87\xD9\x8E\xD8\xA7 "
    "\xD8\xAF\xD9\x8F\xD9\x88\xD9\x86\xD9\x8E \xD9\x85\xD9\x8E\xD8\xA7 \xD9\x83\xD9\x8E\xD8\xA7\xD9\x86\xD9\x8E "
    "\xD9\x8A\xD9\x8F\xD8\xAA\xD9\x91\xD9\x8E\xD8\xAE\xD9\x8E\xD8\xB0\xD9\x8F "
    "\xD9\x84\xD9\x90\xD9\x85\xD9\x8F\xD9\x88\xD9\x8E\xD9\x8A\xD9\x92\xD8\xB3\xD9\x8D. "
    "\xD9\x88\xD9\x8E\xD8\xA8\xD9\x90\xD8\xAD\xD9\x8F\xD8\xB3\xD9\x92\xD9\x86\xD9\x90 "
    "\xD8\xAE\xD9\x8F\xD9\x84\xD9\x8F\xD9\x82\xD9\x90\xD9\x87\xD9\x90 "
    "\xD8\xA3\xD9\x8E\xD8\xB8\xD9\x92\xD9\x87\xD9\x8E\xD8\xB1\xD9\x8E "
    "\xD9\xB1\xD9\x84\xD8\xAA\xD9\x91\xD9\x8E\xD8\xB9\xD9\x8E\xD8\xAC\xD9\x91\xD9\x8F\xD8\xA8\xD9\x8E "
    "\xD9\x85\xD9\x90\xD9\x86\xD9\x92 \xD8\xB3\xD9\x90\xD9\x85\xD9\x8E\xD9\x86\xD9\x90\xD9\x87\xD9\x8E\xD8\xA7 "
    "\xD9\x88\xD9\x8E\xD8\xB7\xD9\x90\xD9\x8A\xD8\xA8\xD9\x90 "
    "\xD9\x84\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x90\xD9\x87\xD9\x8E\xD8\xA7. "
    "\xD9\x88\xD9\x8E\xD9\x83\xD9\x8E\xD8\xA7\xD9\x86\xD9\x8E "
    "\xD9\x8A\xD9\x8F\xD8\xB9\xD9\x92\xD8\xB1\xD9\x8E\xD9\x81\xD9\x8F "
    "\xD8\xA8\xD9\x90\xD9\xB1\xD9\x84\xD9\x92\xD8\xA5\xD9\x90\xD9\x85\xD9\x92\xD8\xB3\xD9\x8E\xD8\xA7\xD9\x83\xD9\x90 "
    "\xD9\xB1\xD9\x84\xD8\xB4\xD9\x91\xD9\x8E\xD8\xAF\xD9\x90\xD9\x8A\xD8\xAF\xD9\x90.";

const char kChinese[] =
    "\xE9\x99\xA4\xE4\xBA\x86\xE4\xB8\xAD\xE6\x96\x87\xE5\xA5\x97\xE8\xA3\x85\xEF\xBC\x8C\xE8\xBF\x98"
    "\xE5\x88\xB6\xE4\xBD\x9C\xE4\xBA\x86\xE5\x87\xA0\xE4\xB8\xAA\xE7\x9B\xB8\xE5\x85\xB3\xE7\x9A\x84"
    "\xE5\xAE\x89\xE8\xA3\x85\xE5\x8C\x85\xEF\xBC\x8C\xE5\x85\xB6\xE4\xB8\xAD\xE5\x8C\x85\xE5\x90\xAB"
    "\xE4\xBA\x86\xE5\x87\xA0\xE7\xA7\x8D\xE5\xB8\xB8\xE7\x94\xA8\xE7\x9A\x84\xE4\xB8\xAD\xE6\x96\x87"
    "\xE5\xAD\x97\xE4\xBD\x93\xE7\x9A\x84\xE5\xAD\x97\xE5\xBA\x93\xE5\x92\x8C\xE7\x9B\xB8\xE5\xBA\x94"
    "\xE7\x9A\x84\xE9\x85\x8D\xE7\xBD\xAE\xE6\x96\x87\xE4\xBB\xB6\xE3\x80\x82\xE5\x9C\xA8\xE6\xB2\xA1"
    "\xE6\x9C\x89\xE5\xAE\x89\xE8\xA3\x85\xE8\xBF\x99\xE4\xBA\x9B\xE5\xAD\x97\xE4\xBD\x93\xE6\x97\xB6"
    "\xEF\xBC\x8C\xE7\xB3\xBB\xE7\xBB\x9F\xE7\xBC\xBA\xE7\x9C\x81\xE4\xBD\xBF\xE7\x94\xA8\xE5\x8F\xA6"
    "\xE5\xA4\x96\xE7\x9A\x84\xE5\xAD\x97\xE5\xBA\x93\xE3\x80\x82\xE5\x85\xB3\xE4\xBA\x8E\xE4\xB8\xA4"
    "\xE7\xA7\x8D\xE5\xAD\x97\xE5\xBA\x93\xE7\x9A\x84\xE5\xB7\xAE\xE5\x88\xAB\xEF\xBC\x8C\xE5\x8F\x82"
    "\xE8\xA7\x81\xE4\xB8\x8B\xE4\xB8\x80\xE4\xB8\xAA\xE9\x97\xAE\xE9\xA2\x98\xE3\x80\x82";

// A word of pdftotext's box output.
struct Word {
    double xMin, yMax, xMax;
    std::string text;
};

std::vector<Word> WordBoxes(const std::string& pdf)
{
    std::vector<Word> words;
    const std::string out = TestTools::Run({"pdftotext", "-bbox", pdf, "-"}).output;
    static const std::regex word(
        R"re(<word xMin="(-?[\d.]+)" yMin="-?[\d.]+" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[3]), std::stod((*it)[2]), (*it)[4]});
    return words;
}

// The number of text lines of a one-page PDF: word boxes stand on one line
// when their bottoms lie within `gap` points (pdftotext gives a mark that it
// splits off its letter the box of its line).
unsigned LineCount(const std::vector<Word>& words, double gap)
{
    std::vector<double> bottoms;
    for (const Word& w : words)
        bottoms.push_back(w.yMax);
    std::sort(bottoms.begin(), bottoms.end());
    unsigned lines = 0;
    for (std::size_t i = 0; i < bottoms.size(); ++i)
        if (i == 0 || bottoms[i] - bottoms[i - 1] > gap)
            ++lines;
    return lines;
}

double RightmostEnd(const std::vector<Word>& words)
{
    double right = 0;
    for (const Word& w : words)
        right = std::max(right, w.xMax);
    return right;
}

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < text.size(); ++k)
            v = (v << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(v);
        i += n;
    }
    return out;
}

// The Arabic letters of a text, marks, blanks and direction marks left out,
// counted.
std::map<char32_t, int> ArabicLetters(const std::string& text)
{
    std::map<char32_t, int> letters;
    for (char32_t c : CodePoints(text))
        if (c >= 0x0621 && c <= 0x06FF && !(c >= 0x064B && c <= 0x065F) && c != 0x0670)
            ++letters[c];
    return letters;
}

bool Chinese(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFF60);
}

} // namespace

TEST(WrappedLinesPeers, LinesKeepTheirRoomInEveryFormat)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "soffice", "timeout", "fc-list"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    if (TestTools::Run({"fc-list", "Amiri"}).output.empty())
        GTEST_SKIP() << "Amiri is not installed (scripts/setup installs fonts-hosny-amiri)";
    ScratchDir dir;
    struct Case {
        const char* name;
        // A flat ODT for LibreOffice, or PostScript for Ghostscript.
        std::string odt, ps;
        bool arabic = false;
        // Simple RTF, which flows the text with margins of its own, keeps
        // the lines of a page no wider than its text area.
        bool simpleRtf = false;
    };
    const std::string vowelled(kArabic);
    const std::vector<Case> cases = {
        {"arabic",
         OdtPage("Amiri", 300, 330, "fo:text-align=\"justify\" style:writing-mode=\"rl-tb\" fo:margin-bottom=\"6pt\"",
                 "style:font-name=\"Amiri\" fo:font-size=\"13pt\" style:font-name-complex=\"Amiri\" "
                 "style:font-size-complex=\"13pt\" fo:hyphenate=\"false\"",
                 {vowelled, vowelled}),
         "", true},
        {"code", "",
         "%!PS\n<< /PageSize [226 120] >> setpagedevice\n/Courier findfont [9 0 0 11 0 0] makefont setfont\n"
         "20 90 moveto (xaxis\\(graph\\(exp, -1, 1\\), Ticks\\(1,2\\)\\);) show\n"
         "20 77 moveto (yaxis\\(graph\\(exp, -1, 1\\), Ticks\\(12\\)\\);) show\n"
         "20 40 moveto (More text after it.) show\nshowpage\n"},
        {"label", "",
         "%!PS\n<< /PageSize [30 10] >> setpagedevice\n/Helvetica findfont 12 scalefont setfont\n"
         "1 2 moveto (Ab) show 15 2 moveto (Cd) show\nshowpage\n",
         false, true},
        {"strip", "",
         "%!PS\n<< /PageSize [144 12] >> setpagedevice\n/Helvetica findfont 14 scalefont setfont\n"
         "2 1 moveto (Tiny strip label) show\nshowpage\n",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibreOfficePrints::Outputs outputs = {{"docx", "docx.docx"}, {"rtf", "rtf.rtf"}, {"odt", "odt.odt"}};
        if (c.simpleRtf)
            outputs.push_back({"rtf-simple", "rtf-simple.rtf"});
        const fs::path at = dir / c.name;
        fs::create_directory(at);
        const std::string pdf = at / "page.pdf";
        if (!c.odt.empty()) {
            ScratchDir scratch;
            if (!VUDTest::ExportWithLibreOffice(scratch, c.odt, pdf))
                return;
        } else {
            WriteFile(at / "page.ps", c.ps);
            ASSERT_EQ(TestTools::PdfFromPostScript(at / "page.ps", pdf).status, 0);
        }
        ASSERT_EQ(TestTools::PdfPageCount(pdf), 1u);
        const std::vector<Word> sourceWords = WordBoxes(pdf);
        const std::string sourceText = TestTools::Run({"pdftotext", pdf, "-"}).output;
        const unsigned sourceLines = LineCount(sourceWords, 6);
        // Each fixture has lines to lose.
        ASSERT_GE(sourceLines, c.simpleRtf ? 1u : 3u);
        const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(at.string(), pdf, outputs);
        ASSERT_EQ(printed.size(), outputs.size());
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            SCOPED_TRACE(outputs[n].first);
            const std::string& shown = printed[n];
            EXPECT_EQ(TestTools::PdfPageCount(shown), 1u);
            const std::vector<Word> words = WordBoxes(shown);
            const std::string text = TestTools::Run({"pdftotext", shown, "-"}).output;
            EXPECT_EQ(LineCount(words, 6), sourceLines);
            if (c.arabic)
                EXPECT_EQ(ArabicLetters(text), ArabicLetters(sourceText));
            else
                EXPECT_EQ(NormalisedWordsOf(text), NormalisedWordsOf(sourceText));
            if (!c.simpleRtf) {
                EXPECT_LE(RightmostEnd(words), RightmostEnd(sourceWords) + 3);
            }
        }
    }
}

TEST(WrappedLinesPeers, ChineseLineEndsJoinWithoutBlanks)
{
    for (const char* tool : {"pdftotext", "soffice", "timeout", "fc-list"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    const std::string font = "WenQuanYi Zen Hei";
    if (TestTools::Run({"fc-list", font}).output.empty())
        GTEST_SKIP() << font << " is not installed (scripts/setup installs fonts-wqy-zenhei)";
    ScratchDir dir;
    const std::string pdf = dir / "chinese.pdf";
    if (!VUDTest::ExportWithLibreOffice(dir,
                                        OdtPage(font, 300, 300, "fo:text-align=\"justify\"",
                                                "style:font-name=\"" + font +
                                                    "\" fo:font-size=\"11pt\" style:font-name-asian=\"" + font +
                                                    "\" style:font-size-asian=\"11pt\" fo:hyphenate=\"false\"",
                                                {std::string(kChinese) + kChinese}),
                                        pdf))
        return;
    // The paragraph takes several lines.
    ASSERT_GE(LineCount(WordBoxes(pdf), 6), 3u);
    std::vector<char32_t> source;
    for (int n = 0; n < 2; ++n)
        for (char32_t c : CodePoints(kChinese))
            source.push_back(c);
    const LibreOfficePrints::Outputs outputs = {
        {"docx", "docx.docx"}, {"rtf", "rtf.rtf"}, {"odt", "odt.odt"}, {"rtf-simple", "rtf-simple.rtf"}};
    std::vector<std::string> soffice = TestTools::SofficeCommand(
        dir / "profile", {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir / "txt"});
    for (const auto& output : outputs) {
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, output.first, pdf, dir / output.second});
        ASSERT_EQ(r.status, 0) << output.first << ": " << r.output;
        soffice.push_back(dir / output.second);
    }
    const TestTools::Result lo = TestTools::Run(soffice);
    ASSERT_SOFFICE_RAN(lo, dir / "profile");
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.first);
        std::ifstream in(dir / ("txt/" + output.second.substr(0, output.second.rfind('.')) + ".txt"));
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        // The letters, and whether a blank stands between two Chinese
        // letters (a line break kept beside it or not).
        std::vector<char32_t> letters;
        bool blank = false;
        for (char32_t c : CodePoints(text.str())) {
            if (c == U' ') {
                blank = true;
            } else if (c == 0x200B) {
                // The break a reader may take where the source's line ended.
            } else if (c != U'\n' && c != U'\r' && c != 0xFEFF) {
                EXPECT_FALSE(blank && !letters.empty() && Chinese(letters.back()) && Chinese(c))
                    << "a blank after letter " << letters.size();
                letters.push_back(c);
                blank = false;
            }
        }
        // Every letter kept, in order.
        EXPECT_EQ(letters, source);
    }
}

// The lines of a justified Japanese paragraph that the writers flow for the
// reader to wrap break where the source's lines break: the room left at the
// paragraph's right edge for the reader's own widths, with the letter
// spacing that rounds every letter narrower, was more than a letter, and
// LibreOffice pulled the next line's first letter up (the second line took
// the third line's first letter in DOCX, RTF and ODT). Checked on
// LibreOffice's PDF of each output as pdftotext reads it, without blanks,
// line by line. tests/data/layout/japanese-paragraphs-wrapped-by-the-reader.pdf
// holds page 1 of the documentation of the pxeveryshi package (pxeveryshi.pdf
// of Debian's texlive-lang-japanese), taken out with qpdf: an English
// abstract, then Japanese paragraphs of mixed Japanese and Latin words.
TEST(WrappedLinesPeers, JapaneseLinesBreakWhereTheSourcesBreak)
{
    for (const char* tool : {"pdftotext", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    const std::string pdf = std::string(CORVANTA_TEST_DATA) + "/layout/japanese-paragraphs-wrapped-by-the-reader.pdf";
    // The text as pdftotext reads it, without blanks, its lines joined by
    // "|".
    const auto lines = [](const std::string& file) {
        std::string out;
        std::istringstream text(TestTools::Run({"pdftotext", "-enc", "UTF-8", file, "-"}).output);
        for (std::string line; std::getline(text, line);) {
            line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\f'; }),
                       line.end());
            if (!line.empty())
                out += line + "|";
        }
        return out;
    };
    // The line ends of the first Japanese paragraph, each with the first
    // letters of the line after it: between two Japanese letters, and after
    // a Latin word.
    const std::vector<std::string> breaks = {
        "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC|\xE3\x81\x8C\xE5\x87\xBA\xE3\x81\xA6",
        "\xE3\x83\xBC\xE3\x82\xB8\xE3\x82\x92|\xE7\xB8\xA6\xE7\xB5\x84\xE3\x81\xA7",
        "everyshi|\xE3\x83\x91\xE3\x83\x83\xE3\x82\xB1"};
    const std::string source = lines(pdf);
    for (const std::string& b : breaks)
        ASSERT_NE(source.find(b), std::string::npos) << b;
    ScratchDir dir;
    const LibreOfficePrints::Outputs outputs = {{"docx", "docx.docx"}, {"rtf", "rtf.rtf"}, {"odt", "odt.odt"}};
    const std::vector<std::string> printed = LibreOfficePrints::ConvertAndPrint(dir.Path(), pdf, outputs);
    ASSERT_EQ(printed.size(), outputs.size());
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        SCOPED_TRACE(outputs[n].first);
        const std::string shown = lines(printed[n]);
        for (const std::string& b : breaks)
            EXPECT_NE(shown.find(b), std::string::npos) << b;
    }
}
