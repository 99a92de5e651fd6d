// Signs that a font draws under or over the letter before them with an
// advance of 0 (Bengali vowel signs of a Type 3 font whose codes read as
// ASCII letters, a ToUnicode mark of a Type 3 font, the same through a
// Type 1, a TrueType and a composite font) belong to that letter: every
// format keeps them after it, as pdftotext reads them. A Type 3 glyph
// without an advance still has the height of the font's glyphs. Junk without
// advance stays out: a blank of width 0 adds no space, and a sign outside
// the clip is not read.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct Line {
    const char* what;
    // The font resource and the string it shows (codes as bytes).
    const char* font;
    std::string codes;
    // The words as pdftotext reads them (UTF-8).
    const char* words;
};

// Codes of every font: C, o, k with an advance of 600; u and U without one,
// drawn under and over the glyph before them; the blank without one; codes
// 1 and 2 (Type 3 only) the Bengali letter KA and its vowel sign U.
const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"Type 3 sign under its letter", "/T3", "Cuok", "Cuok"},
        {"Type 3 signs over and under", "/T3", "kUCuk", "kUCuk"},
        {"Type 3 mark of its map", "/T3", "\x01\x02k", "\xE0\xA6\x95\xE0\xA7\x81k"},
        {"Type 1 sign under its letter", "/F1", "Cuok", "Cuok"},
        {"TrueType sign under its letter", "/TT", "kUCuo", "kUCuo"},
        {"composite font sign under its letter", "/CID", "Cuok", "Cuok"},
        {"a blank without advance", "/T3", "Co k", "Cok"},
    };
    return lines;
}

// The Type 3 glyph procedures: a box, or a bar under or over the glyph
// before (drawn left of the origin, without advance).
const std::map<char, std::string>& Procs()
{
    static const std::map<char, std::string> procs = {
        {'C', "600 0 0 0 500 700 d1 50 0 450 700 re f"},
        {'o', "600 0 0 0 500 500 d1 50 0 450 500 re f"},
        {'k', "600 0 0 0 500 700 d1 50 0 450 700 re f"},
        {'u', "0 0 -500 -250 -100 0 d1 -500 -250 400 200 re f"},
        {'U', "0 0 -500 750 -100 900 d1 -500 750 400 150 re f"},
        {' ', "0 0 d0"},
        {'\x01', "600 0 0 0 500 700 d1 50 0 450 700 re f"},
        {'\x02', "0 0 -500 -250 -100 0 d1 -500 -250 400 200 re f"},
    };
    return procs;
}

int Width(char c)
{
    return c == 'u' || c == 'U' || c == ' ' || c == '\x02' ? 0 : 600;
}

std::string Hex(int code, int digits)
{
    char out[8];
    std::snprintf(out, sizeof out, digits == 2 ? "<%02X>" : "<%04X>", static_cast<unsigned>(code));
    return out;
}

std::string ToUnicode(int digits)
{
    std::string entries;
    int count = 0;
    for (const auto& [c, proc] : Procs()) {
        const int unicode = c == '\x01' ? 0x0995 : c == '\x02' ? 0x09C1 : static_cast<unsigned char>(c);
        entries += Hex(static_cast<unsigned char>(c), digits) + " " + Hex(unicode, 4) + "\n";
        ++count;
    }
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
           "/Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange " +
           Hex(0, digits) + " " + (digits == 2 ? "<FF>" : "<FFFF>") + " endcodespacerange " + std::to_string(count) +
           " beginbfchar\n" + entries + "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
}

// A PDF string of `codes`, two bytes a code for the composite font.
std::string Shown(const std::string& codes, bool twoBytes)
{
    std::string out = "<";
    for (const char c : codes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, twoBytes ? "%04X" : "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += hex;
    }
    return out + ">";
}

std::string Fixture()
{
    std::ostringstream content;
    int y = 740;
    for (const Line& line : Lines()) {
        content << "BT " << line.font << " 12 Tf 72 " << y << " Td "
                << Shown(line.codes, line.font == std::string("/CID")) << " Tj ET\n";
        y -= 30;
    }
    // A sign without advance outside the clip, after a word inside it.
    content << "q 72 " << y - 5 << " 40 20 re W n BT /T3 12 Tf 72 " << y << " Td <436F> Tj 200 0 Td <75> Tj ET Q\n";

    const int first = 1, last = 'u';
    std::string widths, differences, procs;
    int proc = 20;
    for (int c = first; c <= last; ++c) {
        const auto p = Procs().find(static_cast<char>(c));
        widths += std::to_string(p == Procs().end() ? 0 : Width(static_cast<char>(c))) + " ";
    }
    std::vector<std::pair<int, std::string>> streams;
    for (const auto& [c, body] : Procs()) {
        const std::string name = "g" + std::to_string(static_cast<unsigned char>(c));
        differences += std::to_string(static_cast<unsigned char>(c)) + " /" + name + " ";
        procs += "/" + name + " " + std::to_string(proc) + " 0 R ";
        streams.emplace_back(proc++, body);
    }
    std::string simpleWidths;
    for (int c = 32; c <= last; ++c)
        simpleWidths += std::to_string(Width(static_cast<char>(c))) + " ";

    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /T3 5 0 R "
                "/F1 9 0 R /TT 10 0 R /CID 12 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Object(5, "<< /Type /Font /Subtype /Type3 /FontBBox [-500 -250 600 900] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs 6 0 R /Encoding 7 0 R /FirstChar " +
                    std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths [" + widths +
                    "] /ToUnicode 8 0 R >>");
    w.Object(6, "<< " + procs + ">>");
    w.Object(7, "<< /Type /Encoding /Differences [" + differences + "] >>");
    w.Stream(8, "", ToUnicode(2));
    w.Object(9,
             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar " +
                 std::to_string(last) + " /Widths [" + simpleWidths + "] >>");
    w.Object(10,
             "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar " +
                 std::to_string(last) + " /Widths [" + simpleWidths + "] /FontDescriptor 11 0 R >>");
    w.Object(11, "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [-500 -250 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    w.Object(12, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [13 0 R] "
                 "/ToUnicode 14 0 R >>");
    w.Object(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /DW 600 /W [85 [0] 117 [0]] "
                 "/CIDToGIDMap /Identity >>");
    w.Stream(14, "", ToUnicode(4));
    w.Object(15,
             "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [-500 -250 1000 900] /ItalicAngle 0 "
             "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    for (const auto& [n, body] : streams)
        w.Stream(n, "", body);
    return w.Finish();
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Words;

TEST(ZeroWidthSignsPeers, SignsWithoutAdvanceStayWithTheirLetterInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "signs.pdf";
    WriteFile(pdf, Fixture());

    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const Line& line : Lines())
        EXPECT_TRUE(HoldsLine(peer, Words(line.words)))
            << "pdftotext reads " << line.what << " otherwise: " << FormatTextReaders::Shown(peer);

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        const std::string letters = FormatTextReaders::Unspaced(read[i]);
        for (const Line& line : Lines()) {
            // Every letter and sign, in order; and the words as words, but in
            // HTML, which sets a run of another script's font apart (read as
            // a word of its own).
            EXPECT_NE(letters.find(FormatTextReaders::Unspaced(Words(line.words))), std::string::npos) << line.what;
            if (std::string(formats[i].name) != "html") {
                EXPECT_TRUE(HoldsLine(read[i], Words(line.words))) << line.what;
            }
        }
        // The word inside the clip is read, the sign outside it is not.
        EXPECT_TRUE(HoldsLine(read[i], {"Co"}));
        EXPECT_EQ(std::count(read[i].begin(), read[i].end(), "u"), 0) << "the clipped sign";
        EXPECT_EQ(std::count(read[i].begin(), read[i].end(), "Cou"), 0) << "the clipped sign";
    }
}

} // namespace
