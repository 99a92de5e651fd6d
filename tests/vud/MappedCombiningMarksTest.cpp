// A ToUnicode entry that maps one code to a base letter followed by
// combining marks (as LibreOffice writes "<46> <006E0303>") stands for the
// whole sequence: every output format writes the accented letter, as
// pdftotext reads it, through a simple font and a composite one alike.
// LibreOffice's replacement text for a Thai vowel it draws in pieces (a
// mark, a nikhahit without advance and a sara aa) gives the word once, with
// no letter of the pieces' own added. An entry of several letters (a "ct"
// ligature, an Arabic lam-alef) gives every letter. A code that the map of
// an Adobe-Identity font leaves out (XeTeX's Devanagari conjuncts) gives no
// character, as pdftotext reads it, instead of the letter its glyph number
// happens to be.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// A code's map entry: the code (1 to 31) and its UTF-16 units in hex.
struct Entry {
    int code;
    const char* units;
};

// Codes 1 to 4: "e" with an acute accent, "n" with a tilde, "a" with a
// diaeresis, "o" with a circumflex and a dot below (two marks).
const Entry kMarks[] = {{1, "00650301"}, {2, "006E0303"}, {3, "00610308"}, {4, "006F03020323"}};
// "été ñandu ärger p" + o with two marks + "t", in the codes above.
const char kMarkCodes[] = "0174012002616E647520037267657220700474";

// Codes 1 to 5: a "ct" ligature (no Unicode character of its own), an
// Arabic lam-alef ligature, alef, ba, ain and mim.
const Entry kLetters[] = {{1, "00630074"}, {2, "06440627"}, {3, "0627"}, {4, "0628"}, {5, "0639"}, {6, "0645"}};
// "fa" + ct + " " + the Arabic word "بالعالم" in logical order: ba, lam-alef,
// ain, lam-alef, mim.
const char kLetterCodes[] = "666101200402050206";

// Codes 1 to 4: ka, the vowel sign i, ta and the vowel sign aa.
const Entry kDevanagari[] = {{1, "0915"}, {2, "093F"}, {3, "0924"}, {4, "093E"}};

// The map of `entries`; printable ASCII codes map to themselves.
std::string ToUnicode(bool twoBytes, const Entry* entries, std::size_t count)
{
    const auto code = [twoBytes](int n) {
        char out[8];
        std::snprintf(out, sizeof out, twoBytes ? "<%04X>" : "<%02X>", n);
        return std::string(out);
    };
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                       "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange " +
                       code(0) + " " + (twoBytes ? "<FFFF>" : "<FF>") + " endcodespacerange\n";
    cmap += std::to_string(count) + " beginbfchar\n";
    for (std::size_t k = 0; k < count; ++k)
        cmap += code(entries[k].code) + " <" + entries[k].units + ">\n";
    cmap += "endbfchar\n1 beginbfrange\n" + code(0x20) + " " + code(0x7E) + " <0020>\nendbfrange\n";
    cmap += "endcmap CMapName currentdict /CMap defineresource pop end end";
    return "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream";
}

std::string TwoByteCodes(const char* codes)
{
    std::string out;
    for (std::size_t k = 0; codes[k]; k += 2)
        out += std::string("00") + codes[k] + codes[k + 1];
    return out;
}

// "कि", the glyph 0x0441 that the map leaves out, "त", then on line 2
// "का", through an Adobe-Identity font with the map of kDevanagari. Read
// as a character, glyph 0x0441 is the Cyrillic letter es.
std::string UnmappedGlyphFixture()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F2 "
                "12 0 R >> >> >>");
    w.Stream(4, "", "BT /F2 14 Tf 72 700 Td <0001000204410003> Tj ET\nBT /F2 14 Tf 72 650 Td <00010004> Tj ET");
    w.Object(12, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [13 0 R] "
                 "/ToUnicode 14 0 R >>");
    w.Object(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /DW 600 /CIDToGIDMap /Identity >>");
    w.Object(14, ToUnicode(true, kDevanagari, 4));
    w.Object(15, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /MissingWidth 600 >>");
    return w.Finish();
}

// `codes` on line 1 through a simple font, on line 2 through a composite
// one, both with the map of `entries`.
template <std::size_t N> std::string Fixture(const Entry (&entries)[N], const char* codes)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "10 0 R /F2 12 0 R >> >> >>");
    w.Stream(4, "", std::string("BT /F1 14 Tf 72 700 Td <") + codes + "> Tj ET\nBT /F2 14 Tf 72 650 Td <" +
                        TwoByteCodes(codes) + "> Tj ET");
    // Every code 600 wide, so that no reader takes two glyphs for one.
    std::string widths;
    for (int c = 1; c <= 126; ++c)
        widths += " 600";
    w.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 126 /Widths [" + widths +
                     " ] /ToUnicode 11 0 R >>");
    w.Object(11, ToUnicode(false, entries, N));
    w.Object(12, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [13 0 R] "
                 "/ToUnicode 14 0 R >>");
    w.Object(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /DW 600 /CIDToGIDMap /Identity >>");
    w.Object(14, ToUnicode(true, entries, N));
    w.Object(15, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /MissingWidth 600 >>");
    return w.Finish();
}

// "น้ำใจ ภาษา" as LibreOffice subsets and draws it: codes 1 no nu, 2 mai
// tho (mapped to the cluster mai tho with sara am), 3 the nikhahit (no map
// entry) and 4 the sara aa (mapped, as when the word "ภาษา" used that glyph
// first) that sara am is drawn with, 5 sara ai maimalai, 6 cho chan, 7 pho
// samphao, 8 so rusi. Mai tho and the nikhahit have no advance; the
// replacement text of the cluster spans its three glyphs.
std::string ThaiFixture()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "10 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 12 Tf 72 700 Td <01> Tj /Span << /ActualText <FEFF0E490E33> >> BDC [<02> -7 <03> -57 "
                    "<04>] TJ EMC <0506> Tj ( ) Tj <07040804> Tj ET");
    std::string widths = "[683 0 0 561 488 585 659 659";
    for (int c = 9; c < 32; ++c)
        widths += " 0";
    widths += " 278]";
    w.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 32 /Widths " + widths +
                     " /ToUnicode 11 0 R >>");
    w.Stream(11, "",
             "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def\n"
             "1 begincodespacerange <00> <FF> endcodespacerange\n"
             "8 beginbfchar <01> <0E19> <02> <0E490E33> <04> <0E32> <05> <0E43> <06> <0E08> <07> <0E20> <08> <0E29> "
             "<20> <0020> endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end");
    return w.Finish();
}

// The text of an output file or of pdftotext's reading of a PDF, with
// markup removed, the escapes of RTF and DXF decoded, composed (NFC) as
// one line of words.
const char kExtract[] = R"(
import sys, zipfile, subprocess, re, unicodedata
path = sys.argv[1]
if path.endswith('.pdf'):
    text = subprocess.run(['pdftotext', '-q', path, '-'], capture_output=True).stdout.decode('utf-8', 'replace')
elif zipfile.is_zipfile(path):
    with zipfile.ZipFile(path) as z:
        text = ' '.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist() if n.endswith('.xml'))
else:
    text = open(path, 'rb').read().decode('utf-8', 'replace')
if path.endswith('.rtf'):
    text = re.sub(r'\\u(-?\d+)\??', lambda m: chr(int(m.group(1)) % 65536), text)
if path.endswith('.dxf'):
    text = re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), text)
if path.endswith(('.xml', '.html', '.docx', '.odt', '.pptx', '.odp', '.xlsx', '.ods')):
    text = re.sub(r'<[^>]*>', ' ', text)
sys.stdout.write(unicodedata.normalize('NFC', text))
)";

// Every format with Unicode text (Excel 2.1 has none and is left out),
// the format's name and its file extension.
const char* const kFormats[][2] = {
    {"txt", "txt"},        {"html", "html"},       {"xml", "xml"},         {"docx", "docx"},
    {"docx-frames", "docx"}, {"odt", "odt"},       {"pptx", "pptx"},       {"odp", "odp"},
    {"xlsx", "xlsx"},      {"ods", "ods"},         {"xml2003", "xml"},     {"csv", "csv"},
    {"rtf", "rtf"},        {"rtf-frames", "rtf"},  {"rtf-simple", "rtf"},  {"dxf", "dxf"},
    {"searchable-pdf", "pdf"},
};

// The text kExtract reads from `path`.
std::string Extract(const std::string& path)
{
    return TestTools::Run({"/usr/bin/python3", "-c", kExtract, path}, TestTools::ErrorOutput::Passed).output;
}

// Converts `pdf` to format `format` in `dir` and gives the text of the
// output, or an empty string after a failed conversion (reported).
std::string Converted(const ScratchDir& dir, const std::string& pdf, const char* const format[2])
{
    const std::string out = dir / (std::string("out-") + format[0] + "." + format[1]);
    // The searchable copy lays its words only over pages that go through
    // recognition: every page here.
    std::vector<std::string> convert = {VUDCONVERT_PATH, format[0], pdf, out};
    if (std::string(format[0]) == "searchable-pdf")
        convert.insert(convert.begin() + 1, {"-o", "OCRMode=2"});
    const TestTools::Result r = TestTools::Run(convert);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.status == 0 ? Extract(out) : std::string();
}

// The text of the plain text in memory (its file), the spreadsheet text or
// the table preview (standard output) of `pdf`; empty after a failure.
std::string LineText(const ScratchDir& dir, const std::string& pdf, const std::string& format)
{
    const std::string out = dir / (format + ".txt");
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
    EXPECT_EQ(r.status, 0) << r.output;
    if (r.status != 0)
        return std::string();
    return format == "txt-memory" ? Corvanta::TestSupport::ReadFile(out) : r.output;
}

TEST(MappedCombiningMarks, EveryFormatWritesTheAccentedLetters)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "python3 missing";
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, Fixture(kMarks, kMarkCodes));
    // Composed: U+00E9, U+00F1, U+00E4, and o with circumflex and dot
    // below (U+1ED9).
    const std::string words[] = {"\xC3\xA9t\xC3\xA9", "\xC3\xB1""andu", "\xC3\xA4rger", "p\xE1\xBB\x99t"};
    const std::string read = Extract(pdf);
    for (const std::string& word : words)
        ASSERT_NE(read.find(word), std::string::npos) << "pdftotext: " << read;
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format[0]);
        const std::string text = Converted(dir, pdf, format);
        // Each word on both lines.
        for (const std::string& word : words) {
            const std::size_t first = text.find(word);
            EXPECT_NE(first, std::string::npos) << word << "\n" << text;
            if (first != std::string::npos) {
                EXPECT_NE(text.find(word, first + word.size()), std::string::npos) << word << "\n" << text;
            }
        }
    }
}

TEST(MappedCombiningMarks, TheTextFormatsKeepTheLinesAsPdftotextReadsThem)
{
    // Decomposed as the map gives them, in order, each line whole: the
    // plain text in memory, the spreadsheet text and the table preview.
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, Fixture(kMarks, kMarkCodes));
    const std::string line = "e\xCC\x81te\xCC\x81 n\xCC\x83""andu a\xCC\x88rger po\xCC\x82\xCC\xA3t";
    for (const char* format : {"txt-memory", "csv-text", "preview"}) {
        SCOPED_TRACE(format);
        const std::string text = LineText(dir, pdf, format);
        const std::size_t first = text.find(line);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(line, first + line.size()), std::string::npos) << text;
    }
}

TEST(MappedCombiningMarks, AVowelDrawnInPiecesIsWrittenOnce)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "python3 missing";
    ScratchDir dir;
    const std::string pdf = dir / "thai.pdf";
    WriteFile(pdf, ThaiFixture());
    // The words as pdftotext reads them. The fault gave the first with
    // the sara aa glyph's own letter after sara am, or with sara am lost
    // to the nikhahit and sara aa in its place.
    const std::string words[] = {"\xe0\xb8\x99\xe0\xb9\x89\xe0\xb8\xb3\xe0\xb9\x83\xe0\xb8\x88",
                                 "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2"};
    const std::string read = Extract(pdf);
    for (const std::string& word : words)
        ASSERT_NE(read.find(word), std::string::npos) << "pdftotext: " << read;
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format[0]);
        const std::string text = Converted(dir, pdf, format);
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
    for (const char* format : {"txt-memory", "csv-text", "preview"}) {
        SCOPED_TRACE(format);
        const std::string text = LineText(dir, pdf, format);
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
}

TEST(MappedCombiningMarks, ALigatureGlyphGivesEveryLetter)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "python3 missing";
    ScratchDir dir;
    const std::string pdf = dir / "letters.pdf";
    WriteFile(pdf, Fixture(kLetters, kLetterCodes));
    // Each line has "fact" and two alefs, both inside lam-alef glyphs (the
    // order of the Arabic letters is the writers' own).
    const std::string alef = "\xd8\xa7";
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    };
    const std::string read = Extract(pdf);
    ASSERT_EQ(count(read, "fact"), 2u) << "pdftotext: " << read;
    ASSERT_EQ(count(read, alef), 4u) << "pdftotext: " << read;
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format[0]);
        const std::string text = Converted(dir, pdf, format);
        EXPECT_GE(count(text, "fact"), 2u) << text;
        EXPECT_GE(count(text, alef), 4u) << text;
    }
    for (const char* format : {"txt-memory", "csv-text", "preview"}) {
        SCOPED_TRACE(format);
        const std::string text = LineText(dir, pdf, format);
        EXPECT_EQ(count(text, "fact"), 2u) << text;
        EXPECT_EQ(count(text, alef), 4u) << text;
    }
}

TEST(MappedCombiningMarks, ACodeTheMapOfAnIdentityFontLeavesOutIsNoCharacter)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "python3 missing";
    ScratchDir dir;
    const std::string pdf = dir / "unmapped.pdf";
    WriteFile(pdf, UnmappedGlyphFixture());
    const std::string words[] = {"\xe0\xa4\x95\xe0\xa4\xbf", "\xe0\xa4\xa4", "\xe0\xa4\x95\xe0\xa4\xbe"};
    const std::string es = "\xd1\x81";
    const std::string read = Extract(pdf);
    for (const std::string& word : words)
        ASSERT_NE(read.find(word), std::string::npos) << "pdftotext: " << read;
    ASSERT_EQ(read.find(es), std::string::npos) << "pdftotext: " << read;
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format[0]);
        const std::string text = Converted(dir, pdf, format);
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
        EXPECT_EQ(text.find(es), std::string::npos) << text;
    }
    for (const char* format : {"txt-memory", "csv-text", "preview"}) {
        SCOPED_TRACE(format);
        const std::string text = LineText(dir, pdf, format);
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
        EXPECT_EQ(text.find(es), std::string::npos) << text;
    }
}

} // namespace
