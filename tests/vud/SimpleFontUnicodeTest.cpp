// Where the characters of a simple font (one byte a code) come from, as
// pdftotext and MuPDF read them, through every kind of simple font and the
// writers that keep the text as UTF-8:
// - a ToUnicode map written with a two-byte code space, as groff's gropdf
//   writes every font's map, still answers for the font's codes, over the
//   glyph names. gropdf maps its "minus" glyph (code 0xAD) to the
//   hyphen-minus and its ligatures to their letters; without the map an
//   option "-f" of every groff manual page reads "−f" (U+2212);
// - without a map, glyph names that spell their character ("uni2212",
//   "u1F600", "uni004200430044"), as subset and Type 3 fonts name glyphs,
//   give it, beyond U+FFFF too; before, their codes were taken for the
//   characters (control codes, dropped);
// - glyph names of variants and ligatures ("one.prop", "a.sc", "f_f_i",
//   "uni0044_e.sc"), as TeX's fonts name their proportional figures and
//   small capitals, give the characters of their parts, as pdftotext reads
//   them; before, "TST-101 ... July 22, 2018" lost its figures.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// Codes 0x41-0x43 to X Y Z (a range), 0xAD to "-", 0x8C to "f" "i".
const char kWideMap[] = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                        "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 "
                        "def 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                        "2 beginbfrange <0041> <0043> <0058> <00ad> <00ad> <002d> endbfrange\n"
                        "1 beginbfchar <008c> <00660069> endbfchar\n"
                        "endcmap CMapName currentdict /CMap defineresource pop end end";

// The font's glyph names: "minus" at 0xAD, "fi" at 0x8C, A B C as they are.
const char kDifferences[] = "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [140 /fi 173 /minus] >>";

// The text of the wide map's fixture: "ABC", the minus and "f", the fi
// ligature and "x".
const char kWideMapText[] = "BT /F1 24 Tf 72 700 Td (ABC \\255f \\214x) Tj ET";

std::string Fixture(const std::string& font, const std::string& content = kWideMapText)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "10 0 R >> >> >>");
    w.Stream(4, "", content);
    w.Object(10, font);
    w.Stream(11, "", kWideMap);
    w.Object(12, kDifferences);
    // The Type 3 font's glyph: a box.
    w.Stream(13, "", "600 0 0 0 500 700 d1 0 0 500 700 re f");
    return w.Finish();
}

// The file name ending vudconvert writes for a format.
std::string Extension(const std::string& format)
{
    return format == "txt-memory" ? ".txt" : "." + format;
}

// `pdf` converted to each writer that keeps the text as UTF-8 where it can
// be found whole, each output's text with its format's name; the outputs are
// named after `file`.
std::vector<std::pair<std::string, std::string>> WriterTexts(const std::string& pdf, const ScratchDir& dir,
                                                             const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string format : {"txt", "txt-memory", "html", "csv"}) {
        const std::string out = dir / (file + "-" + format + Extension(format));
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        EXPECT_EQ(r.status, 0) << format << ": " << r.output;
        texts.emplace_back(format, r.status == 0 ? ReadFile(out) : std::string());
    }
    return texts;
}

struct FontCase {
    const char* name;
    // The outputs' file name.
    const char* file;
    std::string dictionary;
};

TEST(SimpleFontWideMap, TheMapAnswersForEveryKindOfSimpleFontInEveryTextWriter)
{
    const std::string widths = " /FirstChar 32 /LastChar 173 /Widths [" + [] {
        std::string w;
        for (int c = 32; c <= 173; ++c)
            w += "600 ";
        return w;
    }() + "]";
    const FontCase fonts[] = {
        {"Type 1", "type1",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 12 0 R /ToUnicode 11 0 R >>"},
        {"TrueType", "truetype",
         "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding 12 0 R /ToUnicode 11 0 R" + widths + " >>"},
        {"Type 3", "type3",
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] "
         "/CharProcs << /A 13 0 R /B 13 0 R /C 13 0 R /minus 13 0 R /f 13 0 R /fi 13 0 R /x 13 0 R "
         "/space 13 0 R >> /Encoding << /Type /Encoding /Differences [32 /space 65 /A /B /C 102 /f 120 /x "
         "140 /fi 173 /minus] >> /Resources << >> /ToUnicode 11 0 R" +
             widths + " >>"},
    };
    ScratchDir dir;
    for (const FontCase& font : fonts) {
        SCOPED_TRACE(font.name);
        const std::string pdf = dir / "wide.pdf";
        WriteFile(pdf, Fixture(font.dictionary));
        if (TestTools::HaveProgram("pdftotext")) {
            const TestTools::Result peer = TestTools::Run({"pdftotext", "-q", pdf, "-"});
            EXPECT_NE(peer.output.find("XYZ -f fix"), std::string::npos) << "pdftotext: " << peer.output;
        }
        for (const auto& [format, text] : WriterTexts(pdf, dir, font.file)) {
            SCOPED_TRACE(format);
            EXPECT_NE(text.find("XYZ -f fix"), std::string::npos) << text;
            EXPECT_EQ(text.find("\xE2\x88\x92"), std::string::npos) << "a minus sign (U+2212) where the map says '-'";
        }
    }
}

// Codes 1 to 9, each followed by a space (code 8): é, minus, grinning face,
// ü, the fi ligature, B C D, mathematical bold A, and "uni00E9.sc" (a
// small capital é by its suffix).
const char kSpelledNames[] =
    "[1 /uni00E9 /uni2212 /u1F600 /u00FC /uniFB01 /uni004200430044 /u1D400 /space /uni00E9.sc]";

TEST(SimpleFontGlyphNames, NamesThatSpellTheirCharacterGiveItInEveryTextWriter)
{
    const std::string encoding = std::string("<< /Type /Encoding /Differences ") + kSpelledNames + " >>";
    const std::string widths = " /FirstChar 1 /LastChar 9 /Widths [600 600 600 600 600 600 600 600 600]";
    std::string procs;
    for (const char* name :
         {"uni00E9", "uni2212", "u1F600", "u00FC", "uniFB01", "uni004200430044", "u1D400", "space", "uni00E9.sc"})
        procs += std::string("/") + name + " 13 0 R ";
    const FontCase fonts[] = {
        {"Type 1", "type1",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encoding + widths + " >>"},
        {"TrueType", "truetype",
         "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding " + encoding + widths + " >>"},
        {"Type 3", "type3",
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] "
         "/CharProcs << " +
             procs + ">> /Encoding " + encoding + " /Resources << >>" + widths + " >>"},
    };
    const std::string content = "BT /F1 24 Tf 72 700 Td <010802080308040805080608070809> Tj ET";
    // Each character as UTF-8; the ligature may be written as its letters.
    const char* expected[] = {"\xC3\xA9", "\xE2\x88\x92", "\xF0\x9F\x98\x80", "\xC3\xBC", "BCD", "\xF0\x9D\x90\x80"};
    ScratchDir dir;
    for (const FontCase& font : fonts) {
        SCOPED_TRACE(font.name);
        const std::string pdf = dir / "names.pdf";
        WriteFile(pdf, Fixture(font.dictionary, content));
        if (TestTools::HaveProgram("pdftotext")) {
            const std::string peer = TestTools::Run({"pdftotext", "-q", pdf, "-"}).output;
            for (const char* c : expected)
                EXPECT_NE(peer.find(c), std::string::npos) << "pdftotext: " << peer;
        }
        for (const auto& [format, text] : WriterTexts(pdf, dir, font.file)) {
            SCOPED_TRACE(format);
            for (const char* c : expected)
                EXPECT_NE(text.find(c), std::string::npos) << c << " in " << text;
            EXPECT_TRUE(text.find("\xEF\xAC\x81") != std::string::npos || text.find("fi") != std::string::npos)
                << "the fi ligature in " << text;
            // The suffixed name: é again.
            EXPECT_NE(text.find("\xC3\xA9", text.find("\xC3\xA9") + 1), std::string::npos) << text;
        }
    }
}

// TeX's names of arrows, control pictures and Greek and Cyrillic letters
// that no Adobe list holds: each gives its own character, never a letter
// of another script (the hook arrow was read as a Hebrew accent).
TEST(SimpleFontGlyphNames, TeXNamesOfArrowsAndLettersGiveTheirOwnCharacters)
{
    const char* names[] = {"arrowhookright", "arrownortheast", "spaceopenbox", "kappa1", "Zhebreve"};
    const char* expected[] = {"\xE2\x86\xAA", "\xE2\x86\x97", "\xE2\x90\xA3", "\xCF\xB0", "\xD3\x81"};
    std::string differences = "[1";
    std::string procs;
    for (const char* name : names) {
        differences += std::string(" /") + name;
        procs += std::string("/") + name + " 13 0 R ";
    }
    differences += " 32 /space]";
    procs += "/space 13 0 R ";
    const std::string encoding = "<< /Type /Encoding /Differences " + differences + " >>";
    std::string widths = " /FirstChar 1 /LastChar 32 /Widths [";
    for (int c = 1; c <= 32; ++c)
        widths += "600 ";
    widths += "]";
    const FontCase fonts[] = {
        {"Type 1", "type1",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encoding + widths + " >>"},
        {"Type 3", "type3",
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " +
             procs + ">> /Encoding " + encoding + " /Resources << >>" + widths + " >>"},
    };
    const std::string content = "BT /F1 24 Tf 72 700 Td <0120022003200420052020> Tj ET";
    ScratchDir dir;
    for (const FontCase& font : fonts) {
        SCOPED_TRACE(font.name);
        const std::string pdf = dir / (std::string(font.file) + "-tex-names.pdf");
        WriteFile(pdf, Fixture(font.dictionary, content));
        for (const auto& [format, text] : WriterTexts(pdf, dir, font.file)) {
            SCOPED_TRACE(format);
            for (const char* c : expected)
                EXPECT_NE(text.find(c), std::string::npos) << c << " in " << text;
            for (const char* wrong : {"\xD6\x93", "\xD6\x80", "\xCC\xB9"})
                EXPECT_EQ(text.find(wrong), std::string::npos) << "a letter of another script in " << text;
        }
    }
}

// Glyph names of every form, each code of the font (from 1 on) drawn with a
// space after it: the text each gives, "" where no rule names a character
// (the code is then taken, a control code that no writer keeps).
struct NameCase {
    const char* name;
    const char* text;
};
const NameCase kNameForms[] = {
    {"bogusname", ""},    {".notdef", ""},
    {".sc", ""},          {"one", "1"},
    {"one.prop", "1"},    {"zero.oldstyle", "0"},
    {"eight.prop", "8"},  {"a.sc", "a"},
    {"f_f_i", "ffi"},     {"T_h", "Th"},
    {"uni0041.alt", "A"}, {"u1F600.alt", "\xF0\x9F\x98\x80"},
    {"f_i.liga", "fi"},   {"uni0042_uni0043", "BC"},
    {"f_bogus_i", "fi"},  {"uni0044_e.sc", "De"},
};

// The fixture's font of each kind with the names of kNameForms, and the
// content that draws them; without the names of characters beyond U+FFFF
// when `supplementary` is false.
struct NameFormsFixture {
    std::vector<FontCase> fonts;
    std::string content;
    std::vector<std::string> words;
};

NameFormsFixture NameForms(bool supplementary = true)
{
    NameFormsFixture f;
    std::string differences = "[1";
    std::string procs = "/space 13 0 R ";
    std::string widths = " /FirstChar 1 /LastChar 32 /Widths [";
    f.content = "BT /F1 24 Tf 72 700 Td <";
    char hex[16];
    int code = 1;
    for (const NameCase& c : kNameForms) {
        if (!supplementary && static_cast<unsigned char>(c.text[0]) >= 0xF0)
            continue;
        differences += std::string(" /") + c.name;
        procs += std::string("/") + c.name + " 13 0 R ";
        std::snprintf(hex, sizeof hex, "%02X20", code++);
        f.content += hex;
        if (*c.text)
            f.words.push_back(c.text);
    }
    f.content += "> Tj ET";
    differences += " 32 /space]";
    for (int c = 1; c <= 32; ++c)
        widths += "600 ";
    widths += "]";
    const std::string encoding = "<< /Type /Encoding /Differences " + differences + " >>";
    f.fonts = {
        {"Type 1", "type1",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encoding + widths + " >>"},
        {"TrueType", "truetype",
         "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding " + encoding + widths + " >>"},
        {"Type 3", "type3",
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " +
             procs + ">> /Encoding " + encoding + " /Resources << >>" + widths + " >>"},
    };
    return f;
}

TEST(SimpleFontGlyphNames, VariantAndLigatureNamesGiveTheirPartsAsPdftotextReadsThem)
{
    const NameFormsFixture fixture = NameForms();
    ScratchDir dir;
    for (const FontCase& font : fixture.fonts) {
        SCOPED_TRACE(font.name);
        const std::string pdf = dir / (std::string(font.file) + ".pdf");
        WriteFile(pdf, Fixture(font.dictionary, fixture.content));
        if (TestTools::HaveProgram("pdftotext")) {
            const std::vector<std::string> peer =
                FormatTextReaders::Words(TestTools::Run({"pdftotext", "-q", pdf, "-"}).output);
            EXPECT_TRUE(FormatTextReaders::InOrder(fixture.words, peer))
                << "pdftotext: " << FormatTextReaders::Shown(peer);
        }
        const std::string out = dir / (std::string(font.file) + ".txt");
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "txt", pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        std::string text = ReadFile(out);
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        const std::vector<std::string> words = FormatTextReaders::Words(text);
        EXPECT_EQ(words, fixture.words) << FormatTextReaders::Shown(words);
    }
}

TEST(SimpleFontGlyphNames, VariantAndLigatureNamesReachEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    // Characters beyond U+FFFF through every writer are another matter:
    // the names here are those of the basic plane.
    const NameFormsFixture fixture = NameForms(false);
    ScratchDir dir;
    const std::string pdf = dir / "names.pdf";
    WriteFile(pdf, Fixture(fixture.fonts.front().dictionary, fixture.content));
    // The XML document read as its blocks' values, its text once.
    FormatTextReaders::CheckEachFormat(
        pdf, dir,
        FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory, FormatTextReaders::kDxf}), "xml",
            "xml-blocks"),
        [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            EXPECT_EQ(words, fixture.words);
        });
}

} // namespace
