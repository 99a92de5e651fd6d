// Glyphs drawn without an advance of their own reach every output format as
// pdftotext reads them. LibreOffice's vertical Japanese gives most glyphs a
// width of 0 and places each one with its own Tm; a damaged vertical font
// gives glyphs no vertical displacement; a broken Latin font has widths of 0
// throughout. Each such glyph stands for its character, a second copy drawn
// over it (fake bold) is dropped, glyphs piled on one spot are all kept, a
// kana drawn a little below the ideograph before it is kept beside it, and
// a spacing accent without advance sits on its letter instead of standing
// beside it as a character of its own.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// Codes 1 to 12 of the Japanese fonts.
const unsigned kChars[] = {0x65E5, 0x672C, 0x8A9E, 0x7E26, 0x66F8, 0x304D,
                           0x306E, 0x6587, 0x7AE0, 0x6771, 0x4EAC, 0x90FD};

std::string Code(unsigned n, bool twoBytes)
{
    char out[8];
    std::snprintf(out, sizeof out, twoBytes ? "<%04X>" : "<%02X>", n);
    return out;
}

std::string ToUnicode(bool twoBytes)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def\n"
                       "1 begincodespacerange " +
                       Code(0, twoBytes) + " " + (twoBytes ? "<FFFF>" : "<FF>") +
                       " endcodespacerange\n12 beginbfchar\n";
    for (unsigned n = 1; n <= 12; ++n) {
        char target[8];
        std::snprintf(target, sizeof target, "<%04X>", kChars[n - 1]);
        cmap += Code(n, twoBytes) + " " + target + "\n";
    }
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream";
}

// Codes first to last of `font`, each shown with its own Tm down a column
// at x from y, 15 pt apart.
std::string Column(const std::string& font, unsigned first, unsigned last, double x, double y, bool twoBytes)
{
    std::string out = "BT /" + font + " 12 Tf\n";
    for (unsigned n = first; n <= last; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "1 0 0 1 %.2f %.2f Tm ", x, y - 15.0 * (n - first));
        out += line + Code(n, twoBytes) + " Tj\n";
    }
    return out + "ET\n";
}

// Upright text set glyph by glyph, as LibreOffice writes vertical Japanese:
// a simple font whose widths are all 0, two columns, the first drawn a
// second time 0.3 pt to the right, and two glyphs piled on one spot.
const std::string kUpright = Column("F1", 1, 9, 500, 700, false) + Column("F1", 1, 9, 500.3, 700, false) +
                             Column("F1", 10, 12, 470, 700, false) +
                             "BT /F1 12 Tf 1 0 0 1 440 700 Tm <0A> Tj 1 0 0 1 440 699.5 Tm <0B> Tj ET";
// Upright text set glyph by glyph as LibreOffice writes vertical Japanese
// in a proportional font: the ideographs have width 0, the kana き and の an
// advance, and each column piles its glyphs as LibreOffice's layout does
// (the positions of the first glyphs of four columns of its export): a kana
// is drawn 0.7 to 4.4 pt below the glyph before it and over most of it. In
// a fifth column a kana lies only 0.4 pt below an ideograph; in the last
// two a kana is drawn over an ideograph of a column read before the one
// drawn last.
// `glyphs`: code and baseline of each glyph of a column at x, in the order
// drawn.
std::string Piled(double x, const std::string& glyphs)
{
    std::string out = "BT /F6 12 Tf\n";
    std::istringstream in(glyphs);
    unsigned code = 0;
    for (std::string y; in >> code >> y;) {
        char line[64];
        std::snprintf(line, sizeof line, "1 0 0 1 %.2f %s Tm ", x, y.c_str());
        out += line + Code(code, false) + " Tj\n";
    }
    return out + "ET\n";
}
const std::string kProportional =
    Piled(524, "1 766.789 2 765.389 3 765.189 6 760.789 4 743.489 5 742.889 7 740.689 6 728.989") +
    Piled(507.7, "2 766.089 7 763.989 6 749.189 7 736.389 6 722.489 7 710.489 6 709.789 7 682.789") +
    Piled(491.4, "7 768.289 6 753.789 7 740.989 6 739.889 4 709.789 7 707.489 6 694.689 7 680.089") +
    Piled(475.2, "9 766.289 6 764.389 10 747.289 7 729.489 11 701.589 6 698.689 7 684.989 6 669.389") +
    Piled(440, "10 766.8 11 765.4 12 750.0 7 749.6") + Piled(200, "1 566.789 2 565.389") +
    Piled(183.7, "2 566.089 7 563.989");
// Vertical writing through an Identity-V font whose vertical displacements
// are 0, the first glyph drawn twice; and through one whose displacements
// are the default em, in one string per column.
const std::string kVertical =
    Column("F2", 1, 9, 500, 700, true) + Column("F2", 1, 1, 500, 700, true) + Column("F2", 10, 12, 470, 700, true);
const std::string kVerticalWithAdvance = "BT /F5 12 Tf 1 0 0 1 500 700 Tm <000100020003000400050006000700080009> Tj "
                                         "1 0 0 1 470 700 Tm <000A000B000C> Tj ET";

// Latin in a font whose widths are all 0, set glyph by glyph and drawn
// twice, and an acute accent of that font over the e of a word.
std::string Latin()
{
    std::string page = "BT /F3 12 Tf";
    for (const double shift : {0.0, 0.3})
        for (int i = 0; i < 6; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, " 1 0 0 1 %.1f 700 Tm (%c) Tj", 72 + 8 * i + shift, "Placed"[i]);
            page += line;
        }
    return page + " ET\nBT /F4 12 Tf 72 650 Td (cafe) Tj ET BT /F3 12 Tf 1 0 0 1 91.3 650 Tm (\\302) Tj ET";
}

// A document of one page per content.
std::string Fixture(const std::vector<std::string>& contents)
{
    std::string zeros;
    for (int i = 0; i < 224; ++i)
        zeros += " 0";
    PdfWriter w;
    std::string kids;
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(20 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    w.Object(10, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 1 /LastChar 12 /Widths [0 0 0 0 0 "
                 "0 0 0 0 0 0 0] /ToUnicode 16 0 R >>");
    w.Object(11, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-V /DescendantFonts [12 0 R] "
                 "/ToUnicode 17 0 R >>");
    w.Object(12, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 13 0 R /W [1 12 0] /W2 [1 12 0 500 880] "
                 "/CIDToGIDMap /Identity >>");
    w.Object(13, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    w.Object(14, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 255 /Widths [" + zeros +
                     " ] >>");
    w.Object(15, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.Object(18, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-V /DescendantFonts [19 0 R] "
                 "/ToUnicode 17 0 R >>");
    w.Object(19, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 13 0 R /DW 1000 /CIDToGIDMap /Identity >>");
    w.Object(9, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 1 /LastChar 12 /Widths [0 0 0 0 0 "
                "1142 1142 0 0 0 0 0] /ToUnicode 16 0 R >>");
    w.Object(16, ToUnicode(false));
    w.Object(17, ToUnicode(true));
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const int page = static_cast<int>(20 + 2 * i);
        const std::string fonts = "/F1 10 0 R /F2 11 0 R /F3 14 0 R /F4 15 0 R /F5 18 0 R /F6 9 0 R";
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << " + fonts + " >> >> >>");
        w.Stream(page + 1, "", contents[i]);
    }
    return w.Finish();
}

// Prints, for the text of a file (or pdftotext's reading of a PDF; with
// `layer`, the invisible text layer of a PDF as mutool reads it) with
// markup removed, entities and the escapes of RTF and DXF decoded, composed
// (NFC): how often each Japanese character of the fixture occurs, one
// "U+XXXX N" line each, then "words" and those of the fixture's Latin words
// that the text holds (white space left out), and "accent N" for spacing
// acute accents.
const char kCount[] = R"py(
import sys, zipfile, subprocess, re, unicodedata, html, glob, os
path, layer = sys.argv[1], sys.argv[2] == 'layer'
if layer:
    # The glyphs of invisible text, in the order they are drawn.
    trace = subprocess.run(['mutool', 'trace', path], capture_output=True).stdout.decode('utf-8', 'replace')
    text = ''.join(html.unescape(g) for block in re.findall(r'<ignore_text.*?</ignore_text>', trace, re.S)
                   for g in re.findall(r'<g unicode="([^"]*)"', block))
elif path.endswith('.dxf') and not os.path.exists(path):
    # One drawing per page: NAME_N.dxf, in the code page the header names.
    text = ' '.join(open(p, 'rb').read().decode('cp1252', 'replace') for p in sorted(glob.glob(path[:-4] + '_*.dxf')))
elif path.endswith('.rtf'):
    text = open(path, 'rb').read().decode('cp1252', 'replace')
elif path.endswith('.pdf'):
    text = subprocess.run(['pdftotext', '-q', path, '-'], capture_output=True).stdout.decode('utf-8', 'replace')
elif zipfile.is_zipfile(path):
    with zipfile.ZipFile(path) as z:
        text = ' '.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist()
                        if n.endswith('.xml') and not re.search(r'(styles|settings|meta|theme|fontTable|docProps|Master|Layout)', n))
else:
    text = open(path, 'rb').read().decode('utf-8', 'replace')
if path.endswith('.rtf'):
    text = re.sub(r'\\u(-?\d+) ?\??', lambda m: chr(int(m.group(1)) % 65536), text)
    text = re.sub(r"\\'([0-9a-fA-F]{2})", lambda m: bytes([int(m.group(1), 16)]).decode('cp1252'), text)
if path.endswith('.dxf'):
    text = re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), text)
# The XML document gives each block's text once more beside its words.
text = re.sub(r'<blockvalue[^>]*>[^<]*</blockvalue>', ' ', text)
if path.endswith(('.xml', '.html', '.docx', '.odt', '.pptx', '.odp', '.xlsx', '.ods')):
    text = html.unescape(re.sub(r'<[^>]*>', ' ', text))
text = unicodedata.normalize('NFC', text)
for c in sys.argv[3:]:
    print('U+%04X %d' % (int(c, 16), text.count(chr(int(c, 16)))))
# Letters set glyph by glyph read as one word or as spaced letters.
letters = re.sub(r'\s+', '', text)
print('words ' + ' '.join(w for w in ('Placed', 'caf\u00e9') if w in letters))
print('accent %d' % text.count('\u00b4'))
)py";

std::string Count(const std::string& path, bool layer = false)
{
    std::vector<std::string> args = {"/usr/bin/python3", "-c", kCount, path, layer ? "layer" : "text"};
    for (const unsigned c : kChars) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", c);
        args.push_back(hex);
    }
    return TestTools::Run(args, TestTools::ErrorOutput::Passed).output;
}

// Converts `pdf` to every format that writes text and expects each to hold
// every Japanese character as often as pdftotext reads it, the Latin words
// and no accent of their own.
void ExpectEveryFormatAsPdftotext(const ScratchDir& dir, const std::string& pdf)
{
    const std::string expected = Count(pdf);
    // Excel 2.1 has no Unicode and is left out. The searchable PDF holds
    // the page and its text layer; the layer is read on its own, since
    // pdftotext drops a glyph of the layer that lies on the same glyph of
    // the page.
    const char* const formats[][2] = {
        {"txt", "txt"},
        {"html", "html"},
        {"xml", "xml"},
        {"docx", "docx"},
        {"docx-frames", "docx"},
        {"odt", "odt"},
        {"pptx", "pptx"},
        {"odp", "odp"},
        {"xlsx", "xlsx"},
        {"ods", "ods"},
        {"xml2003", "xml"},
        {"csv", "csv"},
        {"rtf", "rtf"},
        {"rtf-frames", "rtf"},
        {"rtf-simple", "rtf"},
        {"dxf", "dxf"},
        {"searchable-pdf", "pdf"},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format[0]);
        const std::string out = dir / (std::string("out-") + format[0] + "." + format[1]);
        const bool layer = std::string(format[0]) == "searchable-pdf";
        // The copy gets its layer where the page goes through recognition:
        // every page here.
        std::vector<std::string> convert = {VUDCONVERT_PATH, format[0], pdf, out};
        if (layer)
            convert.insert(convert.begin() + 1, {"-o", "OCRMode=2"});
        const TestTools::Result r = TestTools::Run(convert);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Count(out, layer), expected);
    }
}

int Occurrences(const std::string& counts, const std::string& character)
{
    std::istringstream in(counts);
    for (std::string name; in >> name;) {
        if (name == character) {
            int n = 0;
            in >> n;
            return n;
        }
        in.ignore(1000, '\n');
    }
    return -1;
}

TEST(GlyphsWithoutAdvancePeers, UprightTextSetGlyphByGlyphReachesEveryFormat)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("mutool") ||
        TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status)
        GTEST_SKIP() << "pdftotext, mutool or python3 is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "no-advance.pdf";
    WriteFile(pdf, Fixture({kUpright, Latin(), kProportional}));
    // The oracle reads the column drawn twice once and both piled glyphs;
    // the Latin letters read as their word and the accent sits on its e.
    // On the proportional page it reads every glyph: each kana and the
    // ideograph it is drawn over.
    const std::string expected = Count(pdf);
    EXPECT_EQ(Occurrences(expected, "U+65E5"), 3) << expected;
    EXPECT_EQ(Occurrences(expected, "U+6771"), 4) << expected;
    EXPECT_EQ(Occurrences(expected, "U+8A9E"), 2) << expected;
    EXPECT_EQ(Occurrences(expected, "U+90FD"), 2) << expected;
    EXPECT_EQ(Occurrences(expected, "U+304D"), 12) << expected;
    EXPECT_EQ(Occurrences(expected, "U+306E"), 14) << expected;
    ASSERT_NE(expected.find("words Placed caf\xC3\xA9\n"), std::string::npos) << expected;
    ASSERT_NE(expected.find("accent 0\n"), std::string::npos) << expected;
    ExpectEveryFormatAsPdftotext(dir, pdf);
}

TEST(GlyphsWithoutAdvancePeers, VerticalWritingReachesEveryFormat)
{
    // The automatic rotation turns these pages so that their glyphs stand
    // upright; the formats that draw turned text into the page picture
    // must still write it as text.
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("mutool") ||
        TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status)
        GTEST_SKIP() << "pdftotext, mutool or python3 is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "vertical.pdf";
    WriteFile(pdf, Fixture({kVertical, kVerticalWithAdvance}));
    const std::string expected = Count(pdf);
    EXPECT_EQ(Occurrences(expected, "U+65E5"), 2) << expected;
    EXPECT_EQ(Occurrences(expected, "U+90FD"), 2) << expected;
    ExpectEveryFormatAsPdftotext(dir, pdf);
}

} // namespace
