// Tables, columns and drop capitals through vudconvert, judged by independent
// readers. python3-docx writes the sources (a bordered table with merged
// cells, numbers and text; a borderless tab-aligned list; a two-column and a
// three-column section between full-width paragraphs; a drop capital),
// LibreOffice turns them into PDF, and each is converted to docx,
// docx-frames, rtf, rtf-frames and odt. python3-docx reads the flowing DOCX's
// table (rows, columns, merges and cell words) and its sections' column
// counts; LibreOffice's rendering of that DOCX (pdftoppm) shows each rule of
// the source table; the words of every RTF and DOCX output (python3-docx
// for DOCX, LibreOffice and pdftotext for RTF) follow the source's with a
// similarity of at least 0.98; every ODT loads in python3-odf. Hostile
// pages (a footer line of 50 words, 300 copies of one word drawn over each
// other) convert to every format and give files the readers load.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::Words;
using Corvanta::TestSupport::WordsOf;

// The words without the drop capital's letter: a reader may give the
// letter's text box before its word, joined to it, or after the paragraph.
Words Joined(Words words)
{
    Words out;
    for (const std::string& w : words)
        if (w != "W")
            out.push_back(w == "With" ? "ith" : w);
    return out;
}

// A column page's closing paragraph comes after every word of its columns
// (the column words end in their paragraph's digit).
bool ClosingFollowsColumns(const Words& words)
{
    const auto closing = std::find(words.begin(), words.end(), "closing");
    if (closing == words.end())
        return false;
    return std::none_of(closing, words.end(), [](const std::string& w) {
        return !w.empty() && w.back() >= '0' && w.back() <= '9';
    });
}

std::string Missing()
{
    for (const char* tool : {"gs", "pdftotext", "pdftoppm", "soffice", "timeout", "xmllint"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    for (const char* module : {"docx", "odf", "PIL"})
        if (TestTools::Run({"/usr/bin/python3", "-c", std::string("import ") + module}).status != 0)
            return std::string("python3 module ") + module;
    return "";
}

// The sources, written by python3-docx: make.py KIND OUT.
const char* const kMakePy = R"PY(import sys, docx
from docx.shared import Pt
from docx.enum.section import WD_SECTION
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
kind, out = sys.argv[1], sys.argv[2]
d = docx.Document()
st = d.styles['Normal']; st.font.name = 'Liberation Serif'; st.font.size = Pt(11)
def columns(section, n):
    found = section._sectPr.xpath('./w:cols')
    if found:
        c = found[0]
    else:
        c = OxmlElement('w:cols'); section._sectPr.append(c)
    c.set(qn('w:num'), str(n)); c.set(qn('w:space'), '720')
greek = 'alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon phi chi psi omega'.split()
if kind == 'table':
    d.add_paragraph('Quarterly results of the northern region are listed below.')
    t = d.add_table(rows=5, cols=3); t.style = 'Table Grid'
    data = [['Item', 'Count', 'Price'], ['Apples', '12', '3.50'], ['Pears', '7', '4.25'], ['Plums', '30', '1.10'],
            ['Cherries', '125', '12.00']]
    for i, row in enumerate(data):
        for j, v in enumerate(row):
            t.cell(i, j).text = v
    t.cell(2, 0).merge(t.cell(3, 0)).text = 'Fruit'
    t.cell(0, 1).merge(t.cell(0, 2)).text = 'Numbers'
    d.add_paragraph('The table ends here and the text goes on after it.')
elif kind == 'tabs':
    d.add_paragraph('Price list of the shop')
    for a, b, c in [('Apples', '12', '3.50'), ('Pears', '7', '4.25'), ('Plums', '30', '1.10'),
                    ('Cherries', '125', '12.00'), ('Grapes', '9', '2.75')]:
        p = d.add_paragraph(); f = p.paragraph_format
        f.tab_stops.add_tab_stop(Pt(200)); f.tab_stops.add_tab_stop(Pt(320))
        p.add_run(a + '\t' + b + '\t' + c)
    d.add_paragraph('All prices are per kilogram and include the tax of the region.')
elif kind in ('cols2', 'cols3'):
    n = int(kind[-1])
    d.add_paragraph('A full width introduction paragraph that stands above the columns of this page.')
    columns(d.add_section(WD_SECTION.CONTINUOUS), n)
    for i in range(6):
        d.add_paragraph(' '.join(greek[(i * 5 + j) % len(greek)] + str(i) for j in range(40 if n == 2 else 30)))
    columns(d.add_section(WD_SECTION.CONTINUOUS), 1)
    d.add_paragraph('A closing full width paragraph after the columns.')
elif kind == 'dropcap':
    p = d.add_paragraph()
    frame = OxmlElement('w:framePr')
    for k, v in (('w:dropCap', 'drop'), ('w:lines', '3'), ('w:wrap', 'around'), ('w:vAnchor', 'text'),
                 ('w:hAnchor', 'text')):
        frame.set(qn(k), v)
    p._p.get_or_add_pPr().insert(0, frame)
    p.add_run('W').font.size = Pt(40)
    d.add_paragraph('ith a drop capital this paragraph opens, and its text runs on beside the large letter for '
                    'three lines and further below it so that the page shows a classic book opening.')
elif kind == 'rotated':
    # Two labels in text boxes, one reading upwards and one downwards, both
    # anchored in the last paragraph (where the converter puts the page's
    # positioned objects) so that the reading order is the same.
    d.add_paragraph('A paragraph of running text stands above two turned labels on this page.')
    p = d.add_paragraph('The text goes on below with another plain paragraph of words.')
    from docx.oxml import parse_xml
    for ident, left, flow, words in (('up', 40, ';mso-layout-flow-alt:bottom-to-top', 'Vertical caption'),
                                     ('down', 300, '', 'Downward note')):
        p._p.append(parse_xml(
            '<w:r xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
            'xmlns:v="urn:schemas-microsoft-com:vml"><w:pict><v:shape id="%s" type="#_x0000_t202" '
            'style="position:absolute;margin-left:%dpt;margin-top:40pt;width:20pt;height:120pt" stroked="f" '
            'filled="f"><v:textbox style="layout-flow:vertical%s" inset="0,0,0,0"><w:txbxContent><w:p><w:r>'
            '<w:t>%s</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>'
            % (ident, left, flow, words)))
d.save(out)
)PY";

// The readers: judge.py words DOCX | table DOCX | cols DOCX | rules PGM |
// odf ODT.
const char* const kJudgePy = R"PY(import sys, json, zipfile
from xml.etree import ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
what, path = sys.argv[1], sys.argv[2]
if what == 'words':
    # Every text of the body in document order: paragraphs, table cells,
    # text boxes and text paths.
    root = ET.fromstring(zipfile.ZipFile(path).read('word/document.xml'))
    # A shape's fallback form repeats its text: it is skipped.
    out = []
    def walk(e):
        if e.tag.endswith('}Fallback'):
            return
        if e.tag == W + 't' and e.text:
            out.append(e.text)
        elif e.tag in (W + 'tab', W + 'br', W + 'p'):
            out.append(' ')
        elif e.tag.endswith('}textpath'):
            out.append(' ' + e.get('string', '') + ' ')
        for child in e:
            walk(child)
    walk(root)
    print(''.join(out))
elif what == 'table':
    import docx
    doc = docx.Document(path)
    print(json.dumps([[[c.text for c in row.cells] for row in t.rows] for t in doc.tables]))
    print(json.dumps([[[id(c._tc) for c in row.cells] for row in t.rows] for t in doc.tables]))
elif what == 'cols':
    import docx
    print(json.dumps([s._sectPr.xpath('./w:cols/@w:num') for s in docx.Document(path).sections]))
elif what == 'rules':
    # Rows and columns of a 72 dpi grey page picture holding long dark runs.
    from PIL import Image
    im = Image.open(path).convert('L'); w, h = im.size; px = im.load()
    def longest(cells):
        best = run = 0
        for v in cells:
            run = run + 1 if v < 128 else 0
            best = max(best, run)
        return best
    rows = [y for y in range(h) if longest(px[x, y] for x in range(w)) >= 100]
    cols = [x for x in range(w) if longest(px[x, y] for y in range(h)) >= 40]
    print(json.dumps({'rows': rows, 'cols': cols}))
elif what == 'ink':
    # The dark pixels of a 72 dpi grey page picture inside a box (points).
    from PIL import Image
    im = Image.open(path).convert('L'); px = im.load()
    x0, y0, x1, y1 = (int(float(v)) for v in sys.argv[3:7])
    print(sum(1 for x in range(max(0, x0), min(im.size[0], x1)) for y in range(max(0, y0), min(im.size[1], y1))
              if px[x, y] < 128))
elif what == 'odf':
    from odf.opendocument import load
    load(path)
    print('ok')
elif what == 'odfcols':
    # The column counts of the styles of the document's sections.
    from odf.opendocument import load
    from odf import text, style
    doc = load(path)
    names = {s.getAttribute('stylename') for s in doc.getElementsByType(text.Section)}
    counts = []
    for st in doc.automaticstyles.getElementsByType(style.Style):
        if st.getAttribute('name') in names:
            for e in st.getElementsByType(style.Columns):
                counts.append(e.getAttribute('columncount'))
    print(json.dumps(sorted(counts)))
)PY";

std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << args.front() << " " << (args.size() > 1 ? args[1] : "") << "\n" << r.output;
    return r.output;
}

std::string Vudconvert(const std::string& format, const std::string& in, const std::string& out)
{
    const TestTools::Result r =
        TestTools::Run({"timeout", "120", VUDCONVERT_PATH, format, in, out}, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

struct Peers {
    ScratchDir dir;
    std::string profile = dir / "profile";
    std::string Judge(const std::string& what, const std::string& path, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = {"/usr/bin/python3", dir / "judge.py", what, path};
        args.insert(args.end(), more.begin(), more.end());
        return Output(args);
    }
    // LibreOffice turns every file into PDF in `out`.
    void ToPdf(const std::vector<std::string>& files, const std::string& out)
    {
        std::vector<std::string> args = TestTools::SofficeCommand(profile, {"--convert-to", "pdf", "--outdir", out});
        args.insert(args.end(), files.begin(), files.end());
        ASSERT_SOFFICE_RAN(TestTools::Run(args), profile);
    }
    std::string PdfText(const std::string& pdf) { return Output({"pdftotext", "-enc", "UTF-8", pdf, "-"}); }
    Peers()
    {
        std::filesystem::create_directory(dir / "parts");
        WriteFile(dir / "make.py", kMakePy);
        WriteFile(dir / "judge.py", kJudgePy);
    }
};

const std::vector<std::string> kKinds = {"table", "tabs", "cols2", "cols3", "dropcap"};
const std::vector<std::string> kFormats = {"docx", "docx-frames", "rtf", "rtf-frames", "odt", "pptx"};

// The share of `truth`'s words (with their counts) that `words` holds.
double Recall(const Words& words, const Words& truth)
{
    std::vector<std::string> have = words, want = truth;
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    std::vector<std::string> common;
    std::set_intersection(have.begin(), have.end(), want.begin(), want.end(), std::back_inserter(common));
    return want.empty() ? 1.0 : static_cast<double>(common.size()) / static_cast<double>(want.size());
}

std::string Extension(const std::string& format)
{
    return format.substr(0, format.find('-'));
}

// Every XML part of a package passes xmllint.
void ExpectWellFormed(Peers& p, const std::string& package)
{
    const std::string parts = p.dir / "parts";
    const std::string list = Output({"/usr/bin/python3", "-c",
                                     "import sys, os, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for i, n in enumerate(z.namelist()):\n"
                                     "    if n.endswith('.xml') or n.endswith('.rels'):\n"
                                     "        path = os.path.join(sys.argv[2], str(i) + '.xml')\n"
                                     "        open(path, 'wb').write(z.read(n)); print(path, n)\n",
                                     package, parts});
    std::istringstream in(list);
    for (std::string path, name; in >> path >> name;)
        EXPECT_EQ(TestTools::Run({"xmllint", "--noout", path}).status, 0) << package << " " << name;
}

} // namespace

TEST(WordTablesPeers, TablesColumnsAndDropCapitalsReadAsTheSource)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    Peers p;
    std::vector<std::string> sources;
    for (const std::string& kind : kKinds) {
        sources.push_back(p.dir / (kind + ".docx"));
        ASSERT_EQ(TestTools::Run({"/usr/bin/python3", p.dir / "make.py", kind, sources.back()}).status, 0) << kind;
    }
    p.ToPdf(sources, p.dir.Path());

    std::vector<std::string> viaOffice;
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        const std::string pdf = p.dir / (kind + ".pdf");
        const Words truth = WordsOf(p.Judge("words", p.dir / (kind + ".docx")));
        ASSERT_GT(truth.size(), 10u);
        for (const std::string& format : kFormats) {
            SCOPED_TRACE(format);
            const std::string out = p.dir / (kind + "-" + format + "." + Extension(format));
            ASSERT_EQ(Vudconvert(format, pdf, out), "");
            if (format == "odt") {
                EXPECT_EQ(p.Judge("odf", out), "ok\n");
                ExpectWellFormed(p, out);
                viaOffice.push_back(out);
            } else if (format == "pptx") {
                ExpectWellFormed(p, out);
                viaOffice.push_back(out);
            } else if (Extension(format) == "docx") {
                ExpectWellFormed(p, out);
                const std::string text = p.Judge("words", out);
                EXPECT_GE(Similarity(Joined(WordsOf(text)), Joined(truth)), 0.98) << text;
                if (kind == "cols2" || kind == "cols3") {
                    EXPECT_TRUE(ClosingFollowsColumns(WordsOf(text))) << text;
                }
                if (format == "docx")
                    viaOffice.push_back(out);
            } else {
                viaOffice.push_back(out);
            }
        }
    }
    p.ToPdf(viaOffice, p.dir / "lo");
    // Slides: every word of the page is on its slide (a slide's text boxes
    // have no reading order of their own).
    for (const std::string& kind : kKinds) {
        const std::string text = p.PdfText(p.dir / ("lo/" + kind + "-pptx.pdf"));
        EXPECT_GE(Recall(Joined(WordsOf(text)), Joined(WordsOf(p.PdfText(p.dir / (kind + ".pdf"))))), 0.98)
            << kind << "\n"
            << text;
    }
    // RTF and ODT as LibreOffice reads them, in the document's own order: imported
    // and saved as DOCX (pdftotext would read text blocks that stand side
    // by side in columns across the columns).
    std::vector<std::string> rtfs;
    for (const std::string& file : viaOffice)
        if (file.find(".rtf") != std::string::npos || file.find(".odt") != std::string::npos)
            rtfs.push_back(file);
    {
        std::vector<std::string> args =
            TestTools::SofficeCommand(p.profile, {"--convert-to", "docx", "--outdir", p.dir / "back"});
        args.insert(args.end(), rtfs.begin(), rtfs.end());
        ASSERT_SOFFICE_RAN(TestTools::Run(args), p.profile);
    }
    for (const std::string& file : rtfs) {
        const std::string name = file.substr(file.rfind('/') + 1);
        const std::string kind = name.substr(0, name.find('-'));
        const std::string text = p.Judge("words", p.dir / ("back/" + name.substr(0, name.rfind('.')) + ".docx"));
        EXPECT_GE(Similarity(Joined(WordsOf(text)), Joined(WordsOf(p.Judge("words", p.dir / (kind + ".docx"))))),
                  0.98)
            << name << "\n"
            << text;
        if (kind == "cols2" || kind == "cols3") {
            EXPECT_TRUE(ClosingFollowsColumns(WordsOf(text))) << name << "\n" << text;
        }
    }

    // The drop capital's letter is there, in its text box.
    {
        const Words words = WordsOf(p.Judge("words", p.dir / "dropcap-docx.docx"));
        EXPECT_TRUE(std::count(words.begin(), words.end(), "W") == 1 ||
                    std::count(words.begin(), words.end(), "With") == 1);
    }
    // The flowing DOCX's table: the source's rows, columns, merges and cell
    // words.
    {
        const std::string source = p.Judge("table", p.dir / "table.docx");
        const std::string converted = p.Judge("table", p.dir / "table-docx.docx");
        const std::string sourceCells = source.substr(0, source.find('\n'));
        EXPECT_EQ(converted.substr(0, converted.find('\n')), sourceCells);
        // The merges: the same cell object where the source has one.
        const auto shape = [](const std::string& ids) {
            // Ids differ between files; the pattern of equal ids does not.
            std::vector<std::string> items;
            std::string cur;
            for (char c : ids) {
                if (c >= '0' && c <= '9')
                    cur += c;
                else if (!cur.empty()) {
                    items.push_back(cur);
                    cur.clear();
                }
            }
            std::vector<std::size_t> first;
            for (const std::string& id : items)
                first.push_back(static_cast<std::size_t>(std::find(items.begin(), items.end(), id) - items.begin()));
            return first;
        };
        EXPECT_EQ(shape(converted.substr(converted.find('\n') + 1)), shape(source.substr(source.find('\n') + 1)));
    }
    // LibreOffice's rendering of that DOCX shows each rule of the source
    // table, the page aligned on the first line of text.
    {
        const auto rules = [&](const std::string& pdf, const std::string& stem) {
            Output({"pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf, stem});
            return p.Judge("rules", stem + "-1.pgm");
        };
        const auto numbers = [](const std::string& json, const std::string& key) {
            std::vector<int> out;
            const std::size_t from = json.find("\"" + key + "\": [");
            const std::size_t to = json.find(']', from);
            std::istringstream in(json.substr(from + key.size() + 5, to - from - key.size() - 5));
            for (std::string item; std::getline(in, item, ',');)
                out.push_back(std::stoi(item));
            return out;
        };
        const auto firstWordTop = [&](const std::string& pdf) {
            const std::string box = Output({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
            const std::size_t at = box.find("yMin=\"", box.find(">Quarterly<") - 120);
            return std::stod(box.substr(at + 6));
        };
        const std::string src = rules(p.dir / "table.pdf", p.dir / "src");
        const std::string out = rules(p.dir / "lo/table-docx.pdf", p.dir / "out");
        const int dy = static_cast<int>(firstWordTop(p.dir / "lo/table-docx.pdf") - firstWordTop(p.dir / "table.pdf"));
        for (const char* key : {"rows", "cols"}) {
            const std::vector<int> want = numbers(src, key), have = numbers(out, key);
            ASSERT_FALSE(want.empty()) << key;
            for (const int v : want) {
                const int shifted = std::string(key) == "rows" ? v + dy : v;
                const bool near = std::any_of(have.begin(), have.end(), [&](int h) { return std::abs(h - shifted) <= 2; });
                EXPECT_TRUE(near) << key << " " << v << " (shifted " << dy << ")\n" << out;
            }
        }
    }
    // Column pages: a section with the source's column count, in DOCX and
    // in ODT.
    for (const char* kind : {"cols2", "cols3"}) {
        const std::string cols = p.Judge("cols", p.dir / (std::string(kind) + "-docx.docx"));
        EXPECT_NE(cols.find(std::string("[\"") + kind[4] + "\"]"), std::string::npos) << kind << " " << cols;
        const std::string odf = p.Judge("odfcols", p.dir / (std::string(kind) + "-odt.odt"));
        EXPECT_EQ(odf, std::string("[\"") + kind[4] + "\"]\n") << kind;
    }
}

// Turned text: two labels drawn at 90 and 270 degrees. RTF and DOCX place
// them after the page's flow as a vertical text box and as word art
// (python3-docx finds the text box's words and the text path's string, in
// LibreOffice's import of the RTF too); ODT and slides paint them into the
// page picture. In every output LibreOffice's rendering shows each label at
// its place, and the other words follow the source's.
TEST(WordTablesPeers, TurnedLabelsKeepTheirTextAndPlace)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    Peers p;
    const std::string source = p.dir / "rotated.docx", pdf = p.dir / "rotated.pdf";
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", p.dir / "make.py", "rotated", source}).status, 0);
    p.ToPdf({source}, p.dir.Path());
    const Words truth = WordsOf(p.Judge("words", source));
    const Words labels = {"Vertical", "caption", "Downward", "note"};
    const auto withoutLabels = [&labels](const Words& words) {
        Words out;
        for (const std::string& w : words)
            if (std::find(labels.begin(), labels.end(), w) == labels.end())
                out.push_back(w);
        return out;
    };
    ASSERT_EQ(truth.size() - withoutLabels(truth).size(), labels.size());

    // Each label's box on the source page (points), widened by 3 points.
    struct Box {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    };
    std::vector<Box> boxes(2);
    {
        const std::string bbox = Output({"pdftotext", "-bbox", pdf, "-"});
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const std::size_t at = bbox.find(">" + labels[k] + "<");
            ASSERT_NE(at, std::string::npos) << labels[k];
            const std::size_t open = bbox.rfind("<word", at);
            double v[4];
            const char* keys[] = {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""};
            for (int i = 0; i < 4; ++i)
                v[i] = std::stod(bbox.substr(bbox.find(keys[i], open) + 6));
            Box& b = boxes[k / 2];
            b.x0 = std::min(b.x0, v[0] - 3);
            b.y0 = std::min(b.y0, v[1] - 3);
            b.x1 = std::max(b.x1, v[2] + 3);
            b.y1 = std::max(b.y1, v[3] + 3);
        }
    }
    const auto ink = [&](const std::string& page, const Box& b, const std::string& stem) {
        Output({"pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", page, stem});
        return std::stoi(p.Judge("ink", stem + "-1.pgm", {std::to_string(b.x0), std::to_string(b.y0),
                                                         std::to_string(b.x1), std::to_string(b.y1)}));
    };
    std::vector<int> sourceInk;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        sourceInk.push_back(ink(pdf, boxes[k], p.dir / ("src" + std::to_string(k))));
        ASSERT_GT(sourceInk.back(), 50) << labels[2 * k];
    }

    std::vector<std::string> outputs;
    for (const std::string& format : kFormats) {
        SCOPED_TRACE(format);
        const std::string out = p.dir / ("rotated-" + format + "." + Extension(format));
        ASSERT_EQ(Vudconvert(format, pdf, out), "");
        outputs.push_back(out);
        if (Extension(format) == "docx") {
            ExpectWellFormed(p, out);
            const std::string xml = Output({"/usr/bin/python3", "-c",
                                      "import sys, zipfile\n"
                                      "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())",
                                      out});
            // Upwards: a text box laid out bottom to top; downwards: word
            // art turned by 90 degrees.
            const std::size_t box = xml.find("mso-layout-flow-alt:bottom-to-top");
            ASSERT_NE(box, std::string::npos);
            EXPECT_NE(xml.find(">Vertical caption<", box), std::string::npos);
            const std::size_t art = xml.find("string=\"Downward note\"");
            ASSERT_NE(art, std::string::npos);
            EXPECT_NE(xml.rfind("rotation:90;", art), std::string::npos);
        }
    }
    p.ToPdf(outputs, p.dir / "lo");
    std::vector<std::string> imported;
    for (const std::string& out : outputs)
        if (out.find(".rtf") != std::string::npos || out.find(".odt") != std::string::npos)
            imported.push_back(out);
    {
        std::vector<std::string> args =
            TestTools::SofficeCommand(p.profile, {"--convert-to", "docx", "--outdir", p.dir / "back"});
        args.insert(args.end(), imported.begin(), imported.end());
        ASSERT_SOFFICE_RAN(TestTools::Run(args), p.profile);
    }
    // A label's words, one after the other, somewhere in `words`.
    const auto holds = [](const Words& words, const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == a && words[i + 1] == b)
                return true;
        return false;
    };
    for (const std::string& format : kFormats) {
        SCOPED_TRACE(format);
        const std::string stem = "rotated-" + format;
        // The labels are drawn at their place: at least half the source's
        // ink inside each label's box. LibreOffice's RTF import draws word
        // art turned by 90 or 270 degrees in the box as RTF states it for
        // such turns (height and width exchanged), so there only the text
        // box is looked for at its place.
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (Extension(format) == "rtf" && k == 1)
                continue;
            EXPECT_GE(ink(p.dir / ("lo/" + stem + ".pdf"), boxes[k], p.dir / (stem + std::to_string(k))),
                      sourceInk[k] / 2)
                << labels[2 * k];
        }
        if (format == "pptx") {
            const Words words = WordsOf(p.PdfText(p.dir / ("lo/" + stem + ".pdf")));
            EXPECT_GE(Recall(words, withoutLabels(truth)), 0.98);
            continue;
        }
        const Words words = WordsOf(p.Judge("words", Extension(format) == "docx" ? p.dir / (stem + ".docx")
                                                                               : p.dir / ("back/" + stem + ".docx")));
        // A positioned object has no place in the reading order: the flow's
        // words follow the source's, and each label is there as a whole
        // (RTF and DOCX as text, ODT in the page picture).
        EXPECT_GE(Similarity(withoutLabels(words), withoutLabels(truth)), 0.98);
        if (format != "odt") {
            EXPECT_TRUE(holds(words, "Vertical", "caption"));
            EXPECT_TRUE(holds(words, "Downward", "note"));
            EXPECT_EQ(words.size(), truth.size());
        }
    }
}

TEST(WordTablesPeers, HostilePagesEndCleanly)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    Peers p;
    // A footer line of 50 words, and one word drawn 300 times at one place
    // over a line of text.
    std::string ps = "%!PS\n/Times-Roman findfont 10 scalefont setfont\n";
    ps += "72 700 moveto (Some running text stands at the top of the page.) show\n";
    for (int i = 0; i < 50; ++i)
        ps += std::to_string(20 + 11 * i) + " 12 moveto (w" + std::to_string(i) + ") show\n";
    ps += "showpage\n/Times-Roman findfont 12 scalefont setfont\n";
    for (int i = 0; i < 300; ++i)
        ps += "100 400 moveto (COPY) show\n";
    ps += "100 380 moveto (A line of text below the copies.) show\nshowpage\n";
    const std::string pdf = p.dir / "h.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(p.dir / "h.ps", ps, pdf).status, 0);
    std::vector<std::string> rtfs;
    for (const std::string& format : kFormats) {
        SCOPED_TRACE(format);
        const std::string out = p.dir / ("h-" + format + "." + Extension(format));
        ASSERT_EQ(Vudconvert(format, pdf, out), "");
        if (format == "odt") {
            EXPECT_EQ(p.Judge("odf", out), "ok\n");
        }
        if (Extension(format) == "rtf")
            rtfs.push_back(out);
        else
            ExpectWellFormed(p, out);
    }
    p.ToPdf(rtfs, p.dir / "lo");
    for (const std::string& rtf : rtfs) {
        const std::string name = rtf.substr(rtf.rfind('/') + 1);
        const std::string text = p.PdfText(p.dir / ("lo/" + name.substr(0, name.rfind('.')) + ".pdf"));
        EXPECT_NE(text.find("w49"), std::string::npos) << name << "\n" << text;
        EXPECT_NE(text.find("below the copies"), std::string::npos) << name << "\n" << text;
    }
}
