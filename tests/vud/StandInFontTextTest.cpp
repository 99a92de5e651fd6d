// Simple fonts without a program of their own, drawn by the installed font
// that stands in for them: TrueType and Type 1 fonts named ArialMT (Liberation
// Sans stands in) and Helvetica (Nimbus Sans), with /Flags 4 (symbolic, as
// many form fillers write it) and 32, in WinAnsiEncoding, MacRomanEncoding
// and /Differences over either base (or none), showing accented letters.
// Each is rendered by dodrender and pdftoppm and must agree with it where
// the letters are (pdftoppm hints TrueType outlines, which moves edges by a
// pixel, so the share of differing pixels may be larger than the usual
// metric allows, but no region of them), must be drawn exactly as the same
// text in the plain WinAnsiEncoding /Flags 32 font is, and must convert to
// the characters pdftotext reads.

#include "PDFSourceTestSupport.h"

#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using PDFSourceTest::PdfWriter;

// "Lucía ünïcödé María José" in UTF-8, and as the codes of each encoding.
const char kText[] = "Luc\xC3\xAD"
                     "a \xC3\xBC"
                     "n\xC3\xAF"
                     "c\xC3\xB6"
                     "d\xC3\xA9 Mar\xC3\xAD"
                     "a Jos\xC3\xA9";
const char kWinAnsi[] = "Luc\xED"
                        "a \xFC"
                        "n\xEF"
                        "c\xF6"
                        "d\xE9 Mar\xED"
                        "a Jos\xE9";
const char kMacRoman[] = "Luc\x92"
                         "a \x9F"
                         "n\x95"
                         "c\x9A"
                         "d\x8E Mar\x92"
                         "a Jos\x8E";
const char kDifferenceCodes[] = "Luc\x01"
                                "a \x02"
                                "n\x03"
                                "c\x04"
                                "d\x05 Mar\x01"
                                "a Jos\x05";
const char kDifferences[] = "/Differences [1 /iacute /udieresis /idieresis /odieresis /eacute]";

struct EncodingCase {
    const char* name;
    const char* encoding; // the font's /Encoding value
    const char* codes;
};

const EncodingCase kEncodings[] = {
    {"WinAnsi", "/WinAnsiEncoding", kWinAnsi},
    {"MacRoman", "/MacRomanEncoding", kMacRoman},
    {"DifferencesOverWinAnsi",
     "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [1 /iacute "
     "/udieresis /idieresis /odieresis /eacute] >>",
     kDifferenceCodes},
    {"DifferencesAlone", "<< /Type /Encoding /Differences [1 /iacute /udieresis /idieresis /odieresis /eacute] >>",
     kDifferenceCodes},
};

// The text as a PDF literal string.
std::string Literal(const std::string& codes)
{
    std::string out = "(";
    for (const char c : codes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '(' || c == ')' || c == '\\') {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string FontFile(const std::string& subtype, const std::string& baseFont, int flags, const std::string& encoding,
                     const std::string& codes)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 360 60] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 24 Tf 8 20 Td " + Literal(codes) + " Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /" + subtype + " /BaseFont /" + baseFont + " /Encoding " + encoding +
                    " /FontDescriptor 6 0 R >>");
    w.Object(6, "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " + std::to_string(flags) +
                    " /FontBBox [-200 -250 1100 950] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 "
                    "/StemV 80 >>");
    return w.Finish();
}

std::string WithoutBomAndEnd(std::string text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(StandInFontText, AccentedLettersDrawAndConvertAsOtherReadersShowThem)
{
    for (const char* program : {"pdftoppm", "pdftotext"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    if (!Corvanta::TestSupport::Exists("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    ScratchDir dir;
    const auto render = [&](const std::string& pdf, const std::string& name, bool ours) {
        const std::string path = dir / (name + ".pdf");
        Corvanta::TestSupport::WriteFile(path, pdf);
        const TestTools::Result r =
            ours ? TestTools::Run({DODRENDER_PATH, "-r", "72", "-singlefile", path, dir / (name + "-dod")})
                 : TestTools::Run({"pdftoppm", "-r", "72", "-singlefile", "-png", path, dir / (name + "-poppler")});
        EXPECT_EQ(r.status, 0) << name << ": " << r.output;
        if (ours) {
            EXPECT_EQ(r.output, "") << name << ": the render reported errors";
        }
        Corvanta::TestSupport::Image image;
        EXPECT_TRUE(Corvanta::TestSupport::ReadPng(dir / (name + (ours ? "-dod.png" : "-poppler.png")), image)) << name;
        return image;
    };
    for (const char* subtype : {"TrueType", "Type1"})
        for (const char* baseFont : {"ArialMT", "Helvetica"}) {
            // The same letters in the plain font, which every path reads alike.
            const std::string plainName = std::string(subtype) + "-" + baseFont + "-plain";
            const Corvanta::TestSupport::Image plain =
                render(FontFile(subtype, baseFont, 32, "/WinAnsiEncoding", kWinAnsi), plainName, true);
            for (const int flags : {4, 32})
                for (const EncodingCase& encoding : kEncodings) {
                    const std::string name =
                        std::string(subtype) + "-" + baseFont + "-" + std::to_string(flags) + "-" + encoding.name;
                    SCOPED_TRACE(name);
                    const std::string pdf = FontFile(subtype, baseFont, flags, encoding.encoding, encoding.codes);
                    const Corvanta::TestSupport::Image ours = render(pdf, name, true);
                    const Corvanta::TestSupport::Image theirs = render(pdf, name, false);
                    const Corvanta::TestSupport::Comparison c =
                        Corvanta::TestSupport::CompareImages(ours, theirs, 48, 0.03, 0.001);
                    EXPECT_TRUE(c.agrees) << "against pdftoppm: " << c.Describe();
                    EXPECT_TRUE(ours.pixels == plain.pixels) << "drawn otherwise than in the plain font";

                    const TestTools::Result text =
                        TestTools::Run({"pdftotext", dir / (name + ".pdf"), "-"}, TestTools::ErrorOutput::Passed);
                    ASSERT_EQ(text.status, 0);
                    ASSERT_EQ(WithoutBomAndEnd(text.output), kText) << "the fixture reads otherwise in pdftotext";
                    const TestTools::Result converted =
                        TestTools::Run({VUDCONVERT_PATH, "txt", dir / (name + ".pdf"), dir / (name + ".txt")});
                    ASSERT_EQ(converted.status, 0) << converted.output;
                    EXPECT_EQ(WithoutBomAndEnd(Corvanta::TestSupport::ReadFile(dir / (name + ".txt"))), kText);
                }
        }
}

} // namespace
