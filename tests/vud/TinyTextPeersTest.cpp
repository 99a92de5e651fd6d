// Text set smaller than a point reaches every output format as pdftotext
// reads it: the labels of a figure drawn along a curve in 0.9-pt type (as
// MetaPost places page numbers on a plot), single letters among them half a
// point wide, small print of 0.6 pt, words that
// a Form XObject's matrix shrinks below a point, and a Type 3 font drawn at
// 0.7 pt. The page shows each of them, so none is left out.
//
// The first fixture is PostScript made a PDF by Ghostscript; the second is
// written byte by byte.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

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
using PDFSourceTest::PdfWriter;

// A heading in 12-pt Helvetica, 24 labels p1 to p24 in 0.9-pt Helvetica on
// a circle of radius 60 pt, the letters a to i in 0.9-pt Helvetica (each
// about 0.5 pt wide) on a circle of radius 30 pt, and a line of 0.6-pt small
// print.
const char* const kLabelsOnACurve = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 12 scalefont setfont
72 720 moveto (Labels of the figure below) show
/Helvetica findfont 0.9 scalefont setfont
0 1 23 { /i exch def
  gsave 300 500 translate i 15 mul rotate 60 0 moveto
  i 15 mul neg rotate (p) show i 1 add 10 string cvs show grestore } for
1 1 9 { /i exch def
  gsave 300 500 translate i 40 mul rotate 30 0 moveto
  i 40 mul neg rotate (abcdefghi) i 1 sub 1 getinterval show grestore } for
/Helvetica findfont 0.6 scalefont setfont
200 400 moveto (small print under one point) show
showpage
)";

// A heading in 12-pt Helvetica; a Form XObject whose matrix scales its
// 8-pt words by 0.1; words of a Type 3 font (each letter a filled square)
// at 0.7 pt.
std::string ShrunkWords()
{
    const std::string form = "BT /F1 8 Tf 0 0 Td (shrunk by its form) Tj ET";
    std::string procs, charProcs;
    int n = 20;
    for (const char* name : {"a", "k", "m", "r", "s"}) {
        charProcs += std::string("/") + name + " " + std::to_string(n) + " 0 R ";
        ++n;
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "10 0 R /T3 11 0 R >> /XObject << /X1 12 0 R >> >> >>");
    w.Stream(4, "",
             "BT /F1 12 Tf 72 720 Td (Words of the figure below) Tj ET\n"
             "q 1 0 0 1 200 500 cm /X1 Do Q\n"
             "BT /T3 0.7 Tf 200 450 Td (marks) Tj ET");
    w.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(11, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 600] /FontMatrix [0.001 0 0 0.001 0 0] "
                 "/CharProcs << " +
                     charProcs +
                     ">> /Encoding << /Type /Encoding /Differences [97 /a 107 /k 109 /m 114 /r 115 /s] >> "
                     "/FirstChar 97 /LastChar 115 /Widths [600 0 0 0 0 0 0 0 0 0 600 0 600 0 0 0 0 600 600] >>");
    w.Stream(12, "/Type /XObject /Subtype /Form /BBox [0 0 1000 100] /Matrix [0.1 0 0 0.1 0 0] /Resources << /Font "
                 "<< /F1 10 0 R >> >>",
             form);
    for (int k = 20; k < n; ++k)
        w.Stream(k, "", "600 0 0 0 600 600 d1 50 0 500 600 re f");
    return w.Finish();
}

struct Fixture {
    const char* name;
    bool postScript;
    std::vector<std::string> tinyWords;
};

TEST(TinyTextPeers, TextBelowOnePointReachesEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    std::vector<std::string> labels;
    for (int i = 1; i <= 24; ++i)
        labels.push_back("p" + std::to_string(i));
    for (const char letter : std::string("abcdefghi"))
        labels.push_back(std::string(1, letter));
    std::vector<std::string> small = {"small", "print", "under", "one", "point"};
    labels.insert(labels.end(), small.begin(), small.end());
    const std::vector<Fixture> fixtures = {
        {"labels on a curve and small print", true, labels},
        {"a shrinking form and a Type 3 font", false, {"shrunk", "by", "its", "form", "marks"}},
    };
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory, FormatTextReaders::kDxf});
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        if (fixture.postScript) {
            const std::string ps = dir / "page.ps";
            WriteFile(ps, kLabelsOnACurve);
            ASSERT_EQ(TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                      "-sOutputFile=" + pdf, ps})
                          .status,
                      0);
        } else {
            WriteFile(pdf, ShrunkWords());
        }
        const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
        for (const std::string& word : fixture.tinyWords)
            ASSERT_NE(std::find(peer.begin(), peer.end(), word), peer.end()) << word << ": " << Shown(peer);
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_EQ(read.size(), formats.size());
        for (std::size_t i = 0; i < formats.size(); ++i) {
            std::vector<std::string> lost;
            for (const std::string& word : fixture.tinyWords)
                if (std::find(read[i].begin(), read[i].end(), word) == read[i].end())
                    lost.push_back(word);
            EXPECT_TRUE(lost.empty()) << formats[i].name << " lost " << Shown(lost) << "of " << Shown(read[i]);
        }
    }
}

} // namespace
