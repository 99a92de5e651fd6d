// A font that names no installed face is written as a face of its kind in
// every format that names fonts: a serif design as the serif family, a
// fixed-pitch one as the monospace family, any other as the sans family.
// TeX's fonts say none of this in their descriptors (Flags 4, symbolic,
// never serif or fixed pitch), so the serif families are known by their
// names and the typewriter faces by glyphs that all share one width (or,
// for a subset of a few glyphs, by the name of one of TeX's typewriter
// faces). Each output is read back by its own reader: python3-docx's
// package (the run's w:rFonts), python3-odf (the style's font face), the
// RTF font table, the slide's a:latin, the HTML class rules, openpyxl's
// cell fonts and ezdxf's MTEXT font codes. And the mail address set in
// another font inside brackets, a link that ends its font's run, keeps the
// closing bracket beside it in HTML. A presentation's text style of a
// typewriter font takes its width from that font's own text: a command set
// among braces of other faces does not lend it the scale of its whole word,
// so that a line of the typewriter font alone keeps its width on the slide.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "converter/FontNames.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

enum Kind { Serif, Typewriter, Sans };

struct FontCase {
    const char* font;
    const char* word;
    // The width of every glyph, 0 for the proportional widths below.
    int width;
    // Only the glyphs "a" to "f" (a subset too small to tell by widths).
    bool few;
    Kind kind;
    bool bold;
};

const FontCase kFonts[] = {
    {"ABCDEF+CMR10", "cmrword", 0, false, Serif, false},
    {"ABCDEF+CMBX12", "cmbxword", 0, false, Serif, true},
    {"ABCDEF+LMRoman10-Regular", "lmromanword", 0, false, Serif, false},
    {"ABCDEF+TeXGyreTermesX-Regular", "termesword", 0, false, Serif, false},
    {"ABCDEF+LibertinusSerif-Regular", "libertinusword", 0, false, Serif, false},
    {"ABCDEF+SFRM1000", "sfrmword", 0, false, Serif, false},
    {"ABCDEF+CMTT10", "cmttword", 525, false, Typewriter, false},
    {"ABCDEF+SourceCodePro-Regular", "codeword", 600, false, Typewriter, false},
    {"ABCDEF+LMMono12-Regular", "deadbeef", 525, true, Typewriter, false},
    {"ABCDEF+CMSS10", "cmssword", 0, false, Sans, false},
    {"ABCDEF+LMSans10-Regular", "lmsansword", 0, false, Sans, false},
    {"ABCDEF+LMMonoProp10-Regular", "propword", 0, false, Sans, false},
};

// Widths of a proportional design, in thousandths of the em.
int ProportionalWidth(int c)
{
    static const int lower[26] = {500, 556, 444, 556, 444, 306, 500, 556, 278, 306, 528, 278, 833,
                                  556, 500, 556, 528, 392, 394, 389, 556, 528, 722, 528, 528, 444};
    if (c >= 'a' && c <= 'z')
        return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z')
        return 680 + (c * 37) % 120;
    if (c >= '0' && c <= '9')
        return 500;
    return 278 + (c * 53) % 200;
}

// One line per font, its word in 14-point type; every font as TeX writes
// it, not embedded here: Flags 4 and an italic angle of 0.
std::string Fixture()
{
    PdfWriter w;
    std::string content, fonts;
    int n = 5, y = 740;
    for (const FontCase& f : kFonts) {
        const int first = f.few ? 'a' : 32, last = f.few ? 'f' : 122;
        std::string widths;
        for (int c = first; c <= last; ++c)
            widths += std::to_string(f.width ? f.width : ProportionalWidth(c)) + " ";
        w.Object(n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + f.font + " /FirstChar " +
                        std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths [" + widths +
                        "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(n + 1) + " 0 R >>");
        w.Object(n + 1, std::string("<< /Type /FontDescriptor /FontName /") + f.font +
                            " /Flags 4 /FontBBox [-40 -250 1000 750] /ItalicAngle 0 /Ascent 750 /Descent -250 "
                            "/CapHeight 683 /StemV 40 >>");
        content += "BT /F" + std::to_string(n) + " 14 Tf 72 " + std::to_string(y) + " Td (" + f.word + ") Tj ET\n";
        fonts += "/F" + std::to_string(n) + " " + std::to_string(n) + " 0 R ";
        n += 2;
        y -= 40;
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << " +
                    fonts + ">> >> >>");
    w.Stream(4, "", content);
    return w.Finish();
}

// Prints, for every word of each file given (reader name, path), the word,
// the font family its run names and "bold" or "plain", tab-separated.
const char* const kFaceReader = R"(
import sys, zipfile, re
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

def words(text, family, out, bold=False):
    for w in text.split():
        out.append((w, family.strip().strip('\'"'), bold))

def docx(path):
    w = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
    out = []
    for r in ET.fromstring(zipfile.ZipFile(path).read('word/document.xml')).iter(w + 'r'):
        fonts = r.find(w + 'rPr/' + w + 'rFonts')
        b = r.find(w + 'rPr/' + w + 'b')
        words(''.join(t.text or '' for t in r.findall(w + 't')), fonts.get(w + 'ascii', '') if fonts is not None else '',
              out, b is not None and b.get(w + 'val', 'true') not in ('0', 'false'))
    return out

def odf(path):
    from odf.opendocument import load
    from odf import style
    from odf.namespaces import STYLENS, FONS, SVGNS, TEXTNS, TABLENS, DRAWNS
    doc = load(path)
    faces = {f.getAttrNS(STYLENS, 'name'): f.getAttrNS(SVGNS, 'font-family') or f.getAttrNS(STYLENS, 'name')
             for f in doc.getElementsByType(style.FontFace)}
    styles = {}
    for root in (doc.automaticstyles, doc.styles):
        for s in root.getElementsByType(style.Style):
            family, bold = None, False
            for p in s.getElementsByType(style.TextProperties):
                name = p.getAttrNS(STYLENS, 'font-name')
                family = faces.get(name, name) if name else p.getAttrNS(FONS, 'font-family')
                bold = p.getAttrNS(FONS, 'font-weight') == 'bold'
            styles[s.getAttrNS(STYLENS, 'name')] = (family, bold, s.getAttrNS(STYLENS, 'parent-style-name'))
    def face(name):
        for _ in range(10):
            if not name:
                return None
            family, bold, parent = styles.get(name, (None, False, None))
            if family:
                return family, bold
            name = parent
    out = []
    def walk(node, current):
        if node.nodeType == node.TEXT_NODE:
            words(node.data, current[0], out, current[1])
            return
        if node.nodeType != node.ELEMENT_NODE:
            return
        for ns, attr in ((TEXTNS, 'style-name'), (TABLENS, 'style-name'), (DRAWNS, 'text-style-name')):
            try:
                found = face(node.getAttrNS(ns, attr))
            except Exception:
                found = None
            current = found or current
        for child in node.childNodes:
            walk(child, current)
    walk(doc.body, ('', False))
    return out

def rtf(path):
    data = open(path, 'rb').read().decode('latin-1')
    table = {m.group(1): m.group(2)
             for m in re.finditer(r'\{\\f(\d+)[^ ;{}]*(?:\\[a-z]+-?\d* ?)* ?([^;{}]*);\}', data)}
    out, stack, font, bold, skipped = [], [], None, False, None
    for m in re.finditer(r'\\([a-z]+)(-?\d+)? ?|\\\'[0-9a-f]{2}|\\([^a-z])|([{}])|([^\\{}\r\n]+)', data):
        word, num, sym, brace, text = m.groups()
        if brace == '{':
            stack.append((font, bold))
        elif brace == '}':
            font, bold = stack.pop() if stack else (None, False)
            if skipped is not None and len(stack) < skipped:
                skipped = None
        elif skipped is not None:
            continue
        elif sym == '*' or word in ('fonttbl', 'colortbl', 'stylesheet', 'info', 'pict'):
            skipped = len(stack)
        elif word == 'f' and num is not None:
            font = num
        elif word == 'b':
            bold = num != '0'
        elif word == 'plain':
            bold = False
        elif text:
            words(text, table.get(font, ''), out, bold)
    return out

def pptx(path):
    z = zipfile.ZipFile(path)
    a = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
    out = []
    for n in sorted(z.namelist()):
        if re.match(r'ppt/slides/slide\d+\.xml$', n):
            for r in ET.fromstring(z.read(n)).iter(a + 'r'):
                latin, rpr = r.find(a + 'rPr/' + a + 'latin'), r.find(a + 'rPr')
                words(''.join(t.text or '' for t in r.findall(a + 't')),
                      latin.get('typeface', '') if latin is not None else '', out,
                      rpr is not None and rpr.get('b') == '1')
    return out

def html(path):
    text = open(path, encoding='utf-8').read()
    classes = {}
    for m in re.finditer(r'[a-z]*\.(cls_\d+)\s*\{([^}]*)\}', text):
        family = re.search(r'font-family:([^;]*)', m.group(2))
        if family:
            classes[m.group(1)] = (family.group(1).split(',')[0], 'font-weight:bold' in m.group(2))
    class Reader(HTMLParser):
        out, stack, skip = [], [], 0
        def handle_starttag(self, tag, attrs):
            self.skip += tag in ('script', 'style')
            self.stack.append(classes.get(dict(attrs).get('class'), self.stack[-1] if self.stack else ('', False)))
        def handle_endtag(self, tag):
            self.skip -= tag in ('script', 'style')
            if self.stack:
                self.stack.pop()
        def handle_data(self, data):
            if not self.skip:
                current = self.stack[-1] if self.stack else ('', False)
                words(data, current[0], self.out, current[1])
    r = Reader()
    r.feed(text)
    return r.out

def xlsx(path):
    import openpyxl
    out = []
    for sheet in openpyxl.load_workbook(path):
        for row in sheet.iter_rows():
            for c in row:
                if c.value is not None:
                    words(str(c.value), c.font.name or '', out, bool(c.font.b))
    return out

def dxf(path):
    import ezdxf
    out = []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() == 'MTEXT':
            for m in re.finditer(r'\\f([^|;]*)[^;]*;([^{}\\]*)', e.text):
                words(m.group(2), m.group(1), out)
    return out

readers = {'docx': docx, 'odf': odf, 'rtf': rtf, 'pptx': pptx, 'html': html, 'xlsx': xlsx, 'dxf': dxf}
for i in range(1, len(sys.argv), 2):
    for word, family, bold in readers[sys.argv[i]](sys.argv[i + 1]):
        print(sys.argv[i + 1] + '\t' + word + '\t' + family + '\t' + ('bold' if bold else 'plain'))
)";

struct NamingFormat {
    const char* format;
    const char* extension;
    const char* reader;
    // Whether the format writes a run's weight.
    bool weights;
};

const NamingFormat kNamingFormats[] = {
    {"docx", "docx", "docx", true}, {"docx-frames", "docx", "docx", true}, {"rtf", "rtf", "rtf", true},
    {"rtf-frames", "rtf", "rtf", true}, {"rtf-simple", "rtf", "rtf", true},  {"odt", "odt", "odf", true},
    {"pptx", "pptx", "pptx", true},     {"odp", "odp", "odf", true},         {"html", "html", "html", true},
    {"xlsx", "xlsx", "xlsx", true},     {"ods", "ods", "odf", true},         {"dxf", "dxf", "dxf", false},
};

struct Face {
    std::string family;
    bool bold = false;
};

// The family each kind is written as; HTML names the serif one by its
// CSS name.
std::string FamilyOf(Kind kind, const std::string& format)
{
    switch (kind) {
    case Serif:
        return format == "html" ? "Times" : "Times New Roman";
    case Typewriter:
        return "Courier New";
    case Sans:
        break;
    }
    return "Arial";
}

TEST(FontKindFaces, EveryWriterNamesTheFaceOfTheFontsKind)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf, openpyxl, ezdxf"}).status != 0)
        GTEST_SKIP() << "python3-odf, python3-openpyxl or python3-ezdxf is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "kinds.pdf";
    WriteFile(pdf, Fixture());
    WriteFile(dir / "faces.py", kFaceReader);
    std::vector<std::string> read = {"/usr/bin/python3", dir / "faces.py"};
    for (const NamingFormat& f : kNamingFormats) {
        const std::string out = dir / (std::string(f.format) + "." + f.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, f.format, pdf, out});
        ASSERT_EQ(r.status, 0) << f.format << ": " << r.output;
        read.insert(read.end(), {f.reader, out});
    }
    const TestTools::Result r = TestTools::Run(read);
    ASSERT_EQ(r.status, 0) << r.output;
    // The face of each word, by file.
    std::map<std::string, std::map<std::string, Face>> faces;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 4)
            faces[fields[0]][fields[1]] = Face{fields[2], fields[3] == "bold"};
    }
    for (const NamingFormat& f : kNamingFormats) {
        const std::map<std::string, Face>& words = faces[dir / (std::string(f.format) + "." + f.extension)];
        for (const FontCase& font : kFonts) {
            SCOPED_TRACE(std::string(f.format) + ", " + font.font);
            const auto found = words.find(font.word);
            ASSERT_NE(found, words.end()) << "the word is not read back";
            EXPECT_EQ(found->second.family, FamilyOf(font.kind, f.format));
            if (f.weights) {
                EXPECT_EQ(found->second.bold, font.bold);
            }
        }
    }
}

// Names of fonts in real files and what they say of the design.
struct NameCase {
    const wchar_t* name;
    bool serif;
    bool typewriter;
    bool bold;
};

TEST(FontKindFaces, NamesTellSerifTypewriterAndBoldFaces)
{
    const NameCase names[] = {
        // TeX's serif faces.
        {L"PWNLKT+CMR10", true, false, false},
        {L"ECEDAZ+CMBX12", true, false, true},
        {L"CMB10", true, false, true},
        {L"CMTI10", true, false, false},
        {L"CMCSC10", true, false, false},
        {L"SFRM1000", true, false, false},
        {L"SFBX1440", true, false, true},
        {L"LMRoman10-Regular", true, false, false},
        {L"LMRomanDemi10-Regular", true, false, true},
        {L"LMRomanCaps10-Regular", true, false, false},
        {L"TeXGyreTermesX-Bold", true, false, true},
        {L"TeXGyrePagella-Italic", true, false, false},
        {L"LinLibertineT", true, false, false},
        {L"LinLibertineTB", true, false, true},
        {L"LibertinusSerif-Semibold", true, false, true},
        {L"URWPalladioL-Medi", true, false, true},
        {L"CharterBT-Roman", true, false, false},
        {L"XCharter-Roman", true, false, false},
        {L"Utopia-Regular", true, false, false},
        {L"EBGaramond-Regular", true, false, false},
        {L"NotoSerif-Regular", true, false, false},
        {L"CMUSerif-Roman", true, false, false},
        // Typewriter faces: no serif face, whatever their letters have.
        {L"HASPPL+CMTT12", false, true, false},
        {L"CMSLTT10", false, true, false},
        {L"SFTT1000", false, true, false},
        {L"LMMono10-Regular", false, true, false},
        {L"LMMonoLt10-Bold", false, true, true},
        {L"TeXGyreCursor-Regular", false, true, false},
        {L"t1xtt", false, true, false},
        {L"Inconsolatazi4-Regular", false, true, false},
        {L"BeraSansMono-Roman", false, true, false},
        // Sans faces, and Latin Modern's proportional typewriter.
        {L"CMSS10", false, false, false},
        {L"CMSSBX10", false, false, true},
        {L"SFSS1000", false, false, false},
        {L"LMSans10-Bold", false, false, true},
        {L"TeXGyreHeros-Regular", false, false, false},
        {L"LibertinusSans-Regular", false, false, false},
        {L"LinBiolinumTB", false, false, true},
        {L"LMMonoProp10-Regular", false, false, false},
        {L"CMUBright-Roman", false, false, false},
        {L"URWGothicL-Demi", false, false, true},
        // Neither: math symbols, and names whose letters only look alike.
        {L"CMSY10", false, false, false},
        {L"Academicons", false, false, false},
        {L"MonotypeCorsiva", false, false, false},
        {L"ABOLDX+Helvetica", false, false, false},
    };
    for (const NameCase& n : names) {
        SCOPED_TRACE(std::string(n.name, n.name + std::wcslen(n.name)));
        EXPECT_EQ(Corvanta::VUD::IsSerifFontName(n.name), n.serif);
        EXPECT_EQ(Corvanta::VUD::IsTypewriterFontName(n.name), n.typewriter);
        EXPECT_EQ(Corvanta::VUD::IsBoldFontName(n.name), n.bold);
    }
}

// "write to (help@example.org) today": the brackets and words in
// Times-Roman, the address in Courier under a link.
std::string MailLinkFixture()
{
    PdfWriter w;
    const std::string content = "BT /R 12 Tf 72 700 Td (write to \\() Tj ET\n"
                                "BT /C 12 Tf 115.99 700 Td (help@example.org) Tj ET\n"
                                "BT /R 12 Tf 231.19 700 Td (\\) today) Tj ET\n";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [7 0 R] "
                "/Resources << /Font << /R 5 0 R /C 6 0 R >> >> >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    w.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    w.Object(7, "<< /Type /Annot /Subtype /Link /Rect [116 696 231 710] /Border [0 0 0] "
                "/A << /S /URI /URI (mailto:help@example.org) >> >>");
    return w.Finish();
}

TEST(FontKindFaces, ALinkThatEndsItsFontsRunKeepsTheNextRunBesideItInHtml)
{
    ScratchDir dir;
    const std::string pdf = dir / "mail.pdf";
    WriteFile(pdf, MailLinkFixture());
    const TestTools::Result peer = TestTools::Run({"pdftotext", pdf, "-"});
    ASSERT_NE(peer.output.find("(help@example.org)"), std::string::npos) << peer.output;
    const std::vector<FormatTextReaders::Format> formats = {{"html", "html", "html-inline"}};
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_EQ(read.size(), 1u);
    SCOPED_TRACE(FormatTextReaders::Shown(read[0]));
    EXPECT_TRUE(FormatTextReaders::HoldsLine(read[0], FormatTextReaders::Words("write to (help@example.org) today")));
    const std::string html = Corvanta::TestSupport::ReadFile(dir / "html.html");
    EXPECT_NE(html.find("mailto:help@example.org"), std::string::npos) << "the address is no link";
}

// A slide of two TeX lines at 20 points: "\\begin{pdfdisplay}", the command
// in CMTT10, the braces in CMR10 and the name in CMTI10, one word; and far
// below it "\\SpecialCoor" in CMTT10 alone.
std::string TypewriterAmongOtherFacesFixture()
{
    PdfWriter w;
    const struct {
        int n;
        const char* font;
        bool mono;
    } fonts[] = {{5, "ABCDEF+CMTT10", true}, {7, "ABCDEF+CMR10", false}, {9, "ABCDEF+CMTI10", false}};
    std::string resources;
    std::map<int, std::vector<int>> widths;
    for (const auto& f : fonts) {
        std::string list;
        for (int c = 32; c <= 126; ++c) {
            widths[f.n].push_back(f.mono ? 525 : ProportionalWidth(c));
            list += std::to_string(widths[f.n].back()) + " ";
        }
        w.Object(f.n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + f.font +
                          " /FirstChar 32 /LastChar 126 /Widths [" + list +
                          "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(f.n + 1) + " 0 R >>");
        w.Object(f.n + 1, std::string("<< /Type /FontDescriptor /FontName /") + f.font +
                              " /Flags 4 /FontBBox [-40 -250 1000 750] /ItalicAngle 0 /Ascent 750 /Descent -250 "
                              "/CapHeight 683 /StemV 40 >>");
        resources += "/F" + std::to_string(f.n) + " " + std::to_string(f.n) + " 0 R ";
    }
    // Each piece set where the one before it ends.
    double x = 72;
    std::string content;
    const auto piece = [&](int n, const std::string& text, const std::string& shown, double y) {
        content += "BT /F" + std::to_string(n) + " 20 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" +
                   shown + ") Tj ET\n";
        for (const char c : text)
            x += widths[n][static_cast<std::size_t>(c - 32)] * 0.02;
    };
    piece(5, "\\begin", "\\\\begin", 400);
    piece(7, "{", "{", 400);
    piece(9, "pdfdisplay", "pdfdisplay", 400);
    piece(7, "}", "}", 400);
    x = 72;
    piece(5, "\\SpecialCoor", "\\\\SpecialCoor", 150);
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 720 540] /Contents 4 0 R /Resources << /Font << " +
                    resources + ">> >> >>");
    w.Stream(4, "", content);
    return w.Finish();
}

// The width of the first word `word` that `pdftotext -bbox` finds in `pdf`,
// 0 when there is none.
double WordWidth(const std::string& pdf, const std::string& word)
{
    const std::string boxes = TestTools::Run({"pdftotext", "-bbox", pdf, "-"}).output;
    const std::string tail = ">" + word + "</word>";
    const std::size_t at = boxes.find(tail);
    if (at == std::string::npos)
        return 0;
    const std::size_t start = boxes.rfind("<word", at);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    if (std::sscanf(boxes.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                    &xMax, &yMax) != 4)
        return 0;
    return xMax - xMin;
}

TEST(FontKindFaces, ATypewriterLineKeepsItsWidthOnTheSlideBesideWordsOfSeveralFaces)
{
    for (const char* tool : {"soffice", "timeout", "pdftotext"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    ScratchDir dir;
    const std::string pdf = dir / "typewriter.pdf";
    WriteFile(pdf, TypewriterAmongOtherFacesFixture());
    const double source = WordWidth(pdf, "\\SpecialCoor");
    ASSERT_GT(source, 100) << "the fixture's line is not read";
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "odp", pdf, dir / "slide.odp"});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_SOFFICE_RAN(
        TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo", dir / "slide.odp"}),
        dir / "profile");
    const double shown = WordWidth(dir / "lo/slide.pdf", "\\SpecialCoor");
    // LibreOffice's face (Liberation Mono) is an eighth wider than the
    // source's: the style's scale makes up for it.
    EXPECT_NEAR(shown, source, 0.03 * source);
}

} // namespace
