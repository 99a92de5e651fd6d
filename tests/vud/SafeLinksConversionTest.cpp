// Which links of a PDF stay links in the outputs that write links (HTML,
// DOCX and RTF in each of their layouts that writes links): only http, https and mailto
// addresses without an attachment, and places inside the document; a
// script, inline data, a local file or an unknown scheme converts as the
// text it covers. Fixture: a page written by the test, one word a line,
// each under a link annotation of its own. Links and text are read back by
// Python's own parsers (html.parser, zipfile with xml.etree, a regular
// expression over the RTF fields).

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

struct LinkCase {
    const char* word;
    std::string action; // the annotation's /A, or /Dest entries
    const char* target; // the link the outputs keep; null for none
};

// PDF literal strings of the addresses: "\\" and parentheses escaped.
std::string Literal(const std::string& text)
{
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

std::string Uri(const std::string& uri)
{
    return "/A << /S /URI /URI " + Literal(uri) + " >>";
}

const std::vector<LinkCase>& Cases()
{
    static const std::vector<LinkCase> cases = {
        {"Amber", Uri("javascript:alert(document.cookie)"), nullptr},
        {"Birch", Uri("vbscript:msgbox(1)"), nullptr},
        {"Cedar", Uri("data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg=="), nullptr},
        {"Delta", Uri("file:///etc/passwd"), nullptr},
        {"Ember", Uri("  \t JaVaScRiPt:alert(1)"), nullptr},
        {"Fable", Uri("JaVa&#x09;ScRiPt:alert(1)"), nullptr},
        {"Grove", Uri("java script&#58;alert(1)"), nullptr},
        {"Haven", Uri("smb://host/share"), nullptr},
        {"Irises", Uri("https://example.org/safe?a=1&b=2"), "https://example.org/safe?a=1&b=2"},
        {"Jasper", Uri("  HTTPS://Example.org/Upper"), "HTTPS://Example.org/Upper"},
        {"Kestrel", Uri("mailto:someone@example.org"), "mailto:someone@example.org"},
        {"Lotus", Uri("mailto:someone@example.org?attach=/etc/passwd"), nullptr},
        {"Maple", Uri("#chapter2"), "#chapter2"},
        // A go-to action is no web link: its text converts without one.
        {"Nutmeg", "/A << /S /GoTo /D [3 0 R /Fit] >>", nullptr},
    };
    return cases;
}

std::string Fixture()
{
    PDFSourceTest::PdfWriter w;
    std::string content;
    std::string annots;
    const std::vector<LinkCase>& cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double y = 740.0 - 44.0 * static_cast<double>(i);
        char line[160];
        std::snprintf(line, sizeof line, "BT /F1 14 Tf 72 %.0f Td (%s) Tj ET\n", y, cases[i].word);
        content += line;
        const int object = 10 + static_cast<int>(i);
        annots += std::to_string(object) + " 0 R ";
        char rect[96];
        std::snprintf(rect, sizeof rect, "/Rect [66 %.0f 200 %.0f]", y - 5, y + 16);
        w.Object(object, std::string("<< /Type /Annot /Subtype /Link ") + rect + " /Border [0 0 0] " +
                             cases[i].action + " >>");
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 "
                "0 R >> >> /Annots [" +
                    annots + "] >>");
    w.Stream(4, "", content);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

// Prints "LINK <target>\t<text>" for every link of the output and "TEXT
// <text>" once.
const char* const kReader = R"PY(
import html.parser, re, sys, zipfile
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
links, text = [], ''
if kind == 'html':
    class P(html.parser.HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.open, self.text, self.parts = None, '', []
        def handle_starttag(self, tag, attrs):
            if tag == 'a':
                href = dict(attrs).get('href')
                if href is not None:
                    self.open = [href, '']
        def handle_endtag(self, tag):
            if tag == 'a' and self.open is not None:
                links.append(tuple(self.open)); self.open = None
        def handle_data(self, data):
            self.parts.append(data)
            if self.open is not None:
                self.open[1] += data
    p = P(); p.feed(open(path, encoding='utf-8', errors='replace').read()); text = ' '.join(p.parts)
elif kind == 'docx':
    W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
    R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
    z = zipfile.ZipFile(path)
    rels = {}
    for r in ET.fromstring(z.read('word/_rels/document.xml.rels')):
        rels[r.get('Id')] = r.get('Target')
    doc = ET.fromstring(z.read('word/document.xml'))
    for h in doc.iter(W + 'hyperlink'):
        target = rels.get(h.get(R + 'id')) if h.get(R + 'id') else '#' + (h.get(W + 'anchor') or '')
        links.append((target, ''.join(t.text or '' for t in h.iter(W + 't'))))
    for f in doc.iter(W + 'fldSimple'):
        m = re.search(r'HYPERLINK\s+"([^"]*)"', f.get(W + 'instr') or '')
        if m:
            links.append((m.group(1), ''.join(t.text or '' for t in f.iter(W + 't'))))
    for i in doc.iter(W + 'instrText'):
        m = re.search(r'HYPERLINK\s+"([^"]*)"', i.text or '')
        if m:
            links.append((m.group(1), ''))
    text = ' '.join(t.text or '' for t in doc.iter(W + 't'))
else:
    data = open(path, encoding='latin-1').read()
    for m in re.finditer(r'HYPERLINK\s+"([^"]*)"[^{}]*\}\}\{\\fldrslt\s*\{(.*?)\}\}', data, re.S):
        shown = re.sub(r'\\[a-z]+-?\d* ?|[{}]', '', m.group(2))
        links.append((m.group(1), shown))
    if len(links) != len(re.findall(r'HYPERLINK', data)):
        print('UNREAD HYPERLINK FIELD')
    text = re.sub(r'\\[a-z]+-?\d* ?|[{}]', ' ', data)
for target, shown in links:
    print('LINK ' + target.strip() + '\t' + ' '.join(shown.split()))
print('TEXT ' + ' '.join(text.split()))
)PY";

TEST(SafeLinksConversion, OnlySafeSchemesAndPlacesInTheDocumentAreLinksInEveryLinkWriter)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import html.parser, zipfile"}).status != 0)
        GTEST_SKIP() << "needs /usr/bin/python3";
    ScratchDir dir;
    const std::string pdf = dir / "links.pdf";
    std::ofstream(pdf, std::ios::binary) << Fixture();
    std::map<std::string, std::string> expected;
    for (const LinkCase& c : Cases())
        if (c.target)
            expected[c.word] = c.target;

    const struct {
        const char* format;
        const char* reader;
        const char* extension;
    } formats[] = {
        {"html", "html", "html"}, {"docx", "docx", "docx"}, {"docx-frames", "docx", "docx"},
        {"rtf", "rtf", "rtf"},    {"rtf-frames", "rtf", "rtf"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string out = dir / (std::string("out-") + f.format + "." + f.extension);
        const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, f.format, pdf, out});
        ASSERT_EQ(converted.status, 0) << converted.output;
        const TestTools::Result read =
            TestTools::Run({"/usr/bin/python3", "-c", kReader, f.reader, out});
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output.find("UNREAD"), std::string::npos) << read.output;

        std::map<std::string, std::string> found; // the word a link shows -> its target
        std::string text;
        std::istringstream lines(read.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("LINK ", 0) == 0) {
                const std::size_t tab = line.find('\t');
                ASSERT_NE(tab, std::string::npos) << line;
                const std::string target = line.substr(5, tab - 5);
                std::string shown = line.substr(tab + 1);
                while (!shown.empty() && shown.back() == ' ')
                    shown.pop_back();
                EXPECT_EQ(found.count(shown), 0u) << "two links show " << shown;
                found[shown] = target;
            } else if (line.rfind("TEXT ", 0) == 0) {
                text = line.substr(5);
            }
        }
        EXPECT_EQ(found, expected) << read.output;
        // Every word converts, whether it keeps its link or not.
        for (const LinkCase& c : Cases())
            EXPECT_NE(text.find(c.word), std::string::npos) << c.word << " missing from: " << text;
        // No refused address is written anywhere in the output as a target.
        for (const char* refused : {"javascript", "JaVaScRiPt", "vbscript", "data:text", "file:", "smb:", "attach="})
            EXPECT_EQ(read.output.find(refused), std::string::npos) << refused;
    }
}

} // namespace
