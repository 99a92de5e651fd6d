// A spacing accent set over a letter that an index follows, as TeX sets a
// math accent (\bar G_1): the accent becomes the letter's combining mark,
// and every format keeps the mark on its letter, the word whole ("Ḡ1(q1)",
// as pdftotext reads it), never a blank between the letter and its mark
// (which a reader shows as a lone accent after a space). The page is
// Ghostscript's PDF of a PostScript program: a row per case, the accent
// drawn before or after its letter, raised over it.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

struct Case {
    const char* what;
    const char* label;
    bool accentFirst;
    bool index;
};

const std::vector<Case> kCases = {
    {"the accent drawn before its letter, an index after", "first", true, true},
    {"the accent drawn after its letter, an index after", "second", false, true},
    {"the accent drawn before its letter, no index", "third", true, false},
};

// One row at `y`: the label, the accented G (Times-Italic under a
// Times-Roman macron, \305 in the standard encoding), then its index 1 and
// "(q1)" when the case has one, else a plain word.
std::string Row(const Case& c, double y)
{
    char s[1600];
    std::snprintf(s, sizeof s,
                  "/Times-Roman findfont 10.91 scalefont setfont 72 %.2f moveto (%s ) show\n"
                  "currentpoint /y exch def /x exch def\n"
                  "%s"
                  "/Times-Italic findfont 10.91 scalefont setfont x y moveto (G) show\n"
                  "%s"
                  "%s",
                  y, c.label, c.accentFirst ? "x 2.47 add y 2.76 add moveto (\\305) show\n" : "",
                  c.accentFirst ? "" : "currentpoint x 2.47 add y 2.76 add moveto (\\305) show moveto\n",
                  c.index
                      ? "/Times-Roman findfont 7.97 scalefont setfont currentpoint 1.63 sub moveto (1) show\n"
                        "/Times-Roman findfont 10.91 scalefont setfont currentpoint 1.63 add moveto (\\(q) show\n"
                        "/Times-Roman findfont 7.97 scalefont setfont currentpoint 1.63 sub moveto (1) show\n"
                        "/Times-Roman findfont 10.91 scalefont setfont currentpoint 1.63 add moveto (\\) end) show\n"
                      : "/Times-Roman findfont 10.91 scalefont setfont ( end) show\n");
    return s;
}

// The word of a case as a reader gives it: G with U+0304, or the
// precomposed G with macron, and what follows it.
bool HoldsAccented(const std::vector<std::string>& words, const Case& c)
{
    const std::string tail = c.index ? "1(q1)" : "";
    for (const std::string& g : {std::string("G\xcc\x84"), std::string("\xe1\xb8\xa0")})
        if (FormatTextReaders::HoldsLine(words, {c.label, g + tail, "end"}))
            return true;
    return false;
}

TEST(AccentOverIndexedLetterPeers, TheAccentStaysOnItsLetterInEveryFormat)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    std::string program = "%!PS\n";
    double y = 700;
    for (const Case& c : kCases) {
        program += Row(c, y);
        y -= 40;
    }
    program += "showpage\n";
    const std::string pdf = dir / "accent.pdf";
    const TestTools::Result gs = TestTools::PdfFromProgram(dir / "accent.ps", program, pdf);
    ASSERT_EQ(gs.status, 0) << gs.output;
    // The oracle reads every case's word whole.
    const std::vector<std::string> peer = FormatTextReaders::Words(FormatTextReaders::PeerText(pdf));
    for (const Case& c : kCases)
        ASSERT_TRUE(HoldsAccented(peer, c)) << c.what << ": " << FormatTextReaders::Shown(peer);

    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "html", "html-inline"),
        [](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            for (const Case& c : kCases)
                EXPECT_TRUE(HoldsAccented(words, c)) << c.what;
        });
}

} // namespace
