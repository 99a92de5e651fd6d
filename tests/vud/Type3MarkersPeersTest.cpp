// The markers of a plot, glyphs of a Type 3 font without advances that a
// plotting package places one by one, are words of their own however close
// together they stand: markers above each other at one place, a plot's
// markers a point apart, large markers an em apart, and a marker beside its
// label or at its start, read one word each in every format, as pdftotext
// reads them, and the layers of one marker drawn at one place one word. Each
// case draws letters of its own on a PostScript page that Ghostscript makes
// a PDF of.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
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
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// A case: PostScript that draws it ("M" sets the marker font at the size on
// the stack, "R" Times-Roman at 10 points) and the words a reader gives, each
// as often as it is listed.
struct Case {
    const char* what;
    const char* drawn;
    std::vector<std::string> words;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"markers a point and a half above each other at one place",
         "0.996264 M 344.92 403.77 moveto (b) show 346.52 402.41 moveto (b) show 344.92 402.25 moveto (b) show",
         {"b", "b", "b"}},
        {"the markers of a plot a point apart",
         "0.996264 M 344.92 304.61 moveto (c) show 343.32 305.03 moveto (c) show 346.52 303.53 moveto (c) show "
         "344.92 303.77 moveto (c) show 344.92 302.25 moveto (c) show",
         {"c", "c", "c", "c", "c"}},
        {"large markers an em apart", "28.35 M 72 700 moveto (l) show 100.4 700 moveto (l) show 128.7 700 moveto (l) show",
         {"l", "l", "l"}},
        {"a marker drawn in two layers after its label",
         "R 72 600 moveto (triangle:) show 7.17 M 120 601.5 moveto (u) show 120 601.5 moveto (t) show",
         {"triangle:", "ut"}},
        {"a marker drawn at the start of its label", "R 72 400 moveto (x=0) show 3.99 M 72 400 moveto (f) show",
         {"x=0", "f"}},
        {"a label beside its marker",
         "11.96 M 72 500 moveto (e) show /Times-Italic findfont 9.96 scalefont setfont 79.3 496.6 moveto (I) show",
         {"e", "I"}},
    };
    return cases;
}

// A marker font as plotting packages define one: every glyph a dot without
// an advance, a box of two units around it.
std::string Page()
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [595 842] >> setpagedevice\n"
          "/Markers 8 dict begin\n"
          "/FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [-1000 -1000 1000 1000] def\n"
          "/Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for\n";
    for (const char letter : std::string("bcefltu"))
        ps << "Encoding " << static_cast<int>(letter) << " /" << letter << " put\n";
    ps << "/BuildGlyph { exch begin 0 0 -500 -500 500 500 setcachedevice newpath 0 0 250 0 360 arc fill end } def\n"
          "/BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def\n"
          "currentdict end definefont pop\n"
          "/M { /Markers findfont exch scalefont setfont } def\n"
          "/R { /Times-Roman findfont 10 scalefont setfont } def\n";
    for (const Case& c : Cases())
        ps << c.drawn << "\n";
    ps << "showpage\n";
    return ps.str();
}

TEST(Type3MarkersPeers, EachMarkerOfAPlotIsAWordOfItsOwnInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "page.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", Page(), pdf).status, 0);

    // Every word of the case as often as it is listed.
    const auto reads = [](const std::vector<std::string>& words, const Case& c) {
        for (const std::string& word : c.words)
            if (std::count(words.begin(), words.end(), word) != std::count(c.words.begin(), c.words.end(), word))
                return false;
        return true;
    };
    const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
    for (const Case& c : Cases())
        EXPECT_TRUE(reads(peer, c)) << "pdftotext, " << c.what << ": " << Shown(peer);

    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    FormatTextReaders::CheckEachFormat(
        pdf, dir, formats, [&reads](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            for (const Case& c : Cases())
                EXPECT_TRUE(reads(words, c)) << c.what;
        });
}

} // namespace
