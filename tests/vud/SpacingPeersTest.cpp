// Word spaces of lines whose start is unusual: indices set before their
// symbol (an isotope's mass number over its atomic number, a tensor's left
// indices), and a bullet or a dash followed by a one-letter word, on lines
// whose word spaces are narrow (a fifth or a quarter of the font size, as
// tight justified lines and narrow fonts set them). Every word stays apart
// and in its place in every text writer, as pdftotext reads the page.
//
// Each case is a page of Times-Roman lines written in PostScript, each word
// placed on its own a fixed gap after the one before, and made a PDF by
// Ghostscript. An italic word's italic correction before an upright
// bracket is no word space. Every character pdftotext reads is kept in every writer,
// also where two indices are drawn at one x (no index covers the other,
// whichever is drawn first). A dollar sign that touches the figure or bracket before it,
// as a formula's source in a listing has it ("$x=1$", "(p_1)$"), is part
// of that word, whether the line is drawn once or twice over itself.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// `W` shows a word in the current font and moves on by the gap G; `Pre`
// sets two indices in 7 points, one raised 3.6 points and one lowered 3,
// one over the other, and goes on after the longer one in 10 points (`Low`
// the same, drawing the lower one first); `Line` starts a line at the left
// margin; `It` shows a word in italics and moves on by its italic
// correction, a little under a tenth of the size, in the line's font.
const char* const kProcedures = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/F { FN findfont exch scalefont setfont } def
/W { show currentpoint exch G add exch moveto } def
/Two { /b exch def /a exch def /bd exch def /ad exch def currentpoint /py exch def /px exch def
  7 F px py ad add moveto a show currentpoint pop /e1 exch def
  px py bd add moveto b show currentpoint pop /e2 exch def
  10 F e1 e2 gt {e1} {e2} ifelse py moveto } def
/Pre { /lo exch def /hi exch def 3.6 -3 hi lo Two } def
/Low { /lo exch def /hi exch def -3 3.6 lo hi Two } def
/Line { 72 exch moveto S F } def
/It { /Times-Italic findfont S scalefont setfont show 0.094 S mul 0 rmoveto S F } def
)";

std::string Page(double size, double gap, const std::string& lines, const std::string& font = "Times-Roman")
{
    return std::string(kProcedures) + "/FN /" + font + " def /S " + std::to_string(size) + " def /G " +
           std::to_string(gap) + " def\n" + lines + "showpage\n";
}

// Lines of a formula's source in Courier, each drawn once, or twice 0.3
// points apart as a poor man's bold.
std::string Listing(bool twice)
{
    const std::vector<std::string> lines = {"\\li \\ElseIf $d_1 = 0$ and $\\proc{On-Segment}(p_3, p_4, p_1)$",
                                            "\\li \\ElseIf $d_2 = 0$ and $\\proc{On-Segment}(p_3, p_4, p_2)$",
                                            "\\setBold $dx=1$ then $H_2$ and \\unsetBold{}",
                                            "\\li \\Return \\const{true} at the end of the lines"};
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string y = std::to_string(700 - 14 * static_cast<int>(i));
        out += "72 " + y + " moveto (" + lines[i] + ") show\n";
        if (twice)
            out += "72.3 " + y + " moveto (" + lines[i] + ") show\n";
    }
    return out;
}

// The characters of `words`, in order of their bytes: the same for two
// readings that keep every character, whatever their word order.
std::string Characters(const std::vector<std::string>& words)
{
    std::string all;
    for (const std::string& w : words)
        all += w;
    std::sort(all.begin(), all.end());
    return all;
}

std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

TEST(SpacingPeers, WordsAfterIndicesAndBulletsStayApartAsPdftotextReadsThem)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    // Where a case sets indices, the writers that format them as raised
    // and lowered runs (HTML, the word processors) may read them as one
    // word with their symbol: there the sentences after the symbols are
    // read word for word, and elsewhere (`whole`) the text formats are read
    // whole. Indices stacked at one x read in the order drawn, each a word
    // of its own and apart from the symbol they stand before.
    struct Case {
        const char* name;
        std::string ps;
        std::vector<std::string> sentences;
        bool whole = true;
        // Words that stand apart in every writer.
        std::vector<std::string> apart = {};
    };
    const std::string rest = "(decays) W (to) W (nitrogen) W (in) W (a) W (few) W (thousand) W (years.) W\n";
    const std::string tensor = "(is) W (a) W (tensor) W (with) W (its) W (indices) W (set) W (before) W (it.) W\n";
    const std::string tight = "(A) W (single) W (dash) W (is) W (now) W (treated) W (as) W (a) W (minus) W (sign.) W "
                              "(This) W (is) W (consistent) W (with) W (the) W (behaviour) W\n";
    const std::string after = "660 Line (The) W (end) W (of) W (the) W (page) W (is) W (here.) W\n";
    const std::string decays = "decays to nitrogen in a few thousand years. The end of the page is here.";
    const std::string tensorWords = "is a tensor with its indices set before it. The end of the page is here.";
    const std::vector<Case> cases = {
        {"indices before a symbol a word space after a word",
         Page(10, 2.5, "700 Line (Carbon) W (14) (6) Pre (C) W " + rest + after),
         {decays},
         true,
         {"Carbon", "14", "6", "C"}},
        {"indices stacked lower first before a symbol after a word",
         Page(10, 2.5, "700 Line (The) W (isotope) W (14) (6) Low (C) W " + rest + after),
         {decays},
         false,
         {"isotope", "14", "6", "C"}},
        {"indices stacked lower first on a letter in a line",
         Page(10, 2.5, "700 Line (The) W (vector) W (x) show (14) (6) Low (is) W " + tensor.substr(7) + after),
         {"a tensor with its indices set before it. The end of the page is here."},
         false,
         {"vector", "14", "is"}},
        {"indices before a symbol at the start of a line",
         Page(10, 2.5, "700 Line (14) (6) Pre (C) W " + rest + after),
         {decays}},
        {"left indices of a tensor at the start of a line",
         Page(10, 2.5, "700 Line (a) (b) Pre (T) W " + tensor + after),
         {tensorWords}},
        {"a bullet and a one-letter word before narrow word spaces",
         Page(10.9, 2.16, "700 Line (\\267) show 5.07 0 rmoveto " + tight + after),
         {}},
        {"an asterisk and a one-letter word before narrow word spaces",
         Page(10.9, 2.16, "700 Line (*) show 4 0 rmoveto " + tight + after),
         {}},
        {"a bullet and the word I before narrow word spaces",
         Page(10.9, 2.16,
              "700 Line (\\267) show 4 0 rmoveto (I) W (think) W (this) W (is) W (consistent) W (with) W (the) W "
              "(behaviour) W (of) W (a) W (plus) W (sign) W (in) W (the) W (text.) W\n" +
                  after),
         {}},
        {"an italic word before an upright bracket or delimiter",
         Page(10, 3.3,
              "700 Line ({<) show (environment) W (name) It (>}) W (is) W (the) W (form.) W\n"
              "686 Line (\\\\k{) show (text) It (}) W (makes) W (the) W (accent.) W\n"
              "672 Line (The) W (options) W ([) show (key) It (]) W (and) W (\\() show (value) It (\\)) W (are) W "
              "(set,) W (as) W ([) show (key) It (],) W (says.) W\n" +
                  after),
         {}},
        {"the same narrow word spaces without the bullet", Page(10.9, 2.16, "700 Line " + tight + after), {}},
        {"a sign touching the figure or bracket before it in a listing",
         Page(10, 0, "10 F " + Listing(false), "Courier"),
         {}},
        {"the same listing drawn twice a little apart", Page(10, 0, "10 F " + Listing(true), "Courier"), {}},
    };
    const std::vector<FormatTextReaders::Format> formats = {
        {"txt", "txt", "txt"},    {"txt-memory", "txt", "txt"}, {"html", "html", "html-inline"},
        {"docx", "docx", "docx"}, {"odt", "odt", "odt"},        {"rtf", "rtf", "soffice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string ps = dir / "page.ps";
        const std::string pdf = dir / "page.pdf";
        WriteFile(ps, c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        const std::vector<std::string> peer = Words(Output({"pdftotext", pdf, "-"}));
        ASSERT_GE(peer.size(), 14u) << Shown(peer);
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const std::string format = formats[i].name;
            EXPECT_EQ(Characters(read[i]), Characters(peer))
                << format << ": " << Shown(read[i]) << "\npdftotext: " << Shown(peer);
            for (const std::string& word : c.apart)
                EXPECT_NE(std::find(read[i].begin(), read[i].end(), word), read[i].end())
                    << format << ": " << Shown(read[i]) << "\nword: " << word;
            if (c.sentences.empty() || (c.whole && (format == "txt" || format == "txt-memory"))) {
                EXPECT_EQ(read[i], peer) << format << ": " << Shown(read[i]) << "\npdftotext: " << Shown(peer);
                continue;
            }
            for (const std::string& sentence : c.sentences) {
                const std::vector<std::string> run = Words(sentence);
                EXPECT_NE(std::search(peer.begin(), peer.end(), run.begin(), run.end()), peer.end()) << sentence;
                EXPECT_NE(std::search(read[i].begin(), read[i].end(), run.begin(), run.end()), read[i].end())
                    << format << ": " << Shown(read[i]) << "\nsentence: " << sentence;
            }
        }
    }
}

} // namespace
