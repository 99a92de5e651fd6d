// Pages that the file turns (/Rotate 0, 90, 180 and 270, as qpdf sets it)
// over one content of three horizontal lines and one line drawn at 90
// degrees: vudconvert's plain text, DOCX (as python3-docx reads it) and ODT
// (as python3-odf reads it) hold the
// horizontal lines word for word as pdftotext reads the source, whichever
// way the page is shown; without the automatic rotation the conversion page
// keeps the rotation pdfinfo reports.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kPage = "%!PS\n"
                          "/Helvetica findfont 12 scalefont setfont\n"
                          "72 720 moveto (The first line of ordinary words runs across the page) show\n"
                          "72 704 moveto (and a second line of ordinary words follows right under it) show\n"
                          "72 688 moveto (while the third line closes this short paragraph of text.) show\n"
                          "gsave 500 300 translate 90 rotate 0 0 moveto (Sideways label reads upward) show grestore\n"
                          "showpage\n";
const std::set<std::string> kSideways = {"Sideways", "label", "reads", "upward"};

std::vector<std::string> WordsBesideSideways(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        if (!kSideways.count(w))
            words.push_back(w);
    return words;
}

std::string Missing()
{
    for (const char* tool : {"gs", "qpdf", "pdftotext", "pdfinfo"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx, odf"}).status != 0)
        return "python3-docx or python3-odf";
    return "";
}

TEST(TurnedPagesPeers, TurnedPagesConvertTheirLinesAsPdftotextReadsThem)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string upright = dir / "r0.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", kPage, upright).status, 0);
    for (const unsigned rotation : {0u, 90u, 180u, 270u}) {
        SCOPED_TRACE("/Rotate " + std::to_string(rotation));
        const std::string pdf = dir / ("r" + std::to_string(rotation) + ".pdf");
        if (rotation != 0) {
            ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+" + std::to_string(rotation), upright, pdf}).status, 0);
        }
        const std::vector<std::string> truth = WordsBesideSideways(TestTools::Run({"pdftotext", pdf, "-"}).output);
        ASSERT_EQ(truth.size(), 31u);

        // The page as the file shows it.
        unsigned shown = 999;
        std::istringstream info(TestTools::Run({"pdfinfo", pdf}).output);
        for (std::string line; std::getline(info, line);)
            std::sscanf(line.c_str(), "Page rot: %u", &shown);
        EXPECT_EQ(shown, rotation);
        const TestTools::Result dump =
            TestTools::Run({VUDDUMP_PATH, "-q", "-opt", "UseAutoRotation=false", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(dump.status, 0) << dump.output;
        const TestTools::Result pages = TestTools::Run({VUDDUMP_PATH, "-opt", "UseAutoRotation=false", pdf});
        unsigned page = 0, width = 0, length = 0, rotated = 999;
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(pages.output.c_str(), "page\t%u\t%u\t%u\t%d\t%d\t%u", &page, &width, &length, &x, &y,
                              &rotated),
                  6)
            << pages.output;
        EXPECT_EQ(rotated, rotation);

        struct Output {
            const char* format;
            const char* name;
        } outputs[] = {{"txt", "out.txt"}, {"docx", "out.docx"}, {"odt", "out.odt"}};
        for (const Output& o : outputs) {
            SCOPED_TRACE(o.format);
            const std::string out = dir / (std::to_string(rotation) + o.name);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, o.format, pdf, out});
            ASSERT_EQ(r.status, 0) << r.output;
            std::string text;
            if (std::string(o.format) == "txt")
                text = Corvanta::TestSupport::ReadFile(out);
            else if (std::string(o.format) == "docx")
                text = TestTools::Run({"/usr/bin/python3", "-c",
                                       "import sys, docx\n"
                                       "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))\n",
                                       out})
                           .output;
            else
                text = TestTools::Run({"/usr/bin/python3", "-c",
                                       "import sys\n"
                                       "from odf.opendocument import load\n"
                                       "from odf import text, teletype\n"
                                       "for p in load(sys.argv[1]).getElementsByType(text.P):\n"
                                       "    print(teletype.extractText(p))\n",
                                       out})
                           .output;
            // The byte-order mark of the text file is no word.
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
                text.erase(0, 3);
            EXPECT_EQ(WordsBesideSideways(text), truth) << text;
        }
    }
}

} // namespace

namespace {

// The words of a conversion as a reader of its format finds them: the text
// of a plain-text or CSV file, the body text of HTML, the text of XML, the
// text parts of DOCX, PPTX and ODF packages, and the cells of XLSX.
const char* const kWordsOf = R"PY(import sys, csv, io, re, zipfile
from html.parser import HTMLParser
from xml.etree import ElementTree as ET
fmt, path = sys.argv[1], sys.argv[2]
def xml_text(data):
    return ' '.join(ET.fromstring(data).itertext())
if fmt == 'txt':
    text = open(path, encoding='utf-8-sig').read()
elif fmt == 'csv':
    text = ' '.join(f for row in csv.reader(io.StringIO(open(path, encoding='utf-8-sig').read())) for f in row)
elif fmt == 'html':
    class Body(HTMLParser):
        parts, skip = [], 0
        def handle_starttag(self, tag, attrs):
            self.skip += tag in ('script', 'style', 'title')
        def handle_endtag(self, tag):
            self.skip -= tag in ('script', 'style', 'title')
        def handle_data(self, data):
            if not self.skip:
                self.parts.append(data)
    p = Body()
    p.feed(open(path, encoding='utf-8').read())
    text = ' '.join(p.parts)
elif fmt == 'xml':
    text = xml_text(open(path, 'rb').read())
elif fmt == 'xlsx':
    import openpyxl
    def cell(v):
        return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
    text = ' '.join(cell(c.value) for ws in openpyxl.load_workbook(path).worksheets for row in ws.iter_rows()
                    for c in row if c.value is not None)
else:
    z = zipfile.ZipFile(path)
    names = {'docx': [n for n in z.namelist() if n == 'word/document.xml'],
             'pptx': [n for n in z.namelist() if re.match(r'ppt/slides/slide\d+\.xml$', n)]}.get(fmt, ['content.xml'])
    text = ' '.join(xml_text(z.read(n)) for n in names)
# A no-break space is a blank between words, as every reader takes it.
print(" ".join(text.split()))
)PY";

std::multiset<std::string> WordBag(const std::string& text)
{
    std::istringstream in(text);
    std::multiset<std::string> words;
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

// The words of `wanted` that `bag` lacks (each as often as it lacks it).
std::vector<std::string> Lacking(const std::vector<std::string>& wanted, std::multiset<std::string> bag)
{
    std::vector<std::string> lacking;
    for (const std::string& w : wanted) {
        const auto at = bag.find(w);
        if (at == bag.end())
            lacking.push_back(w);
        else
            bag.erase(at);
    }
    return lacking;
}

std::vector<std::string> Split(const std::vector<std::string>& lines)
{
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words.push_back(w);
    }
    return words;
}

} // namespace

// Pages with text both across and up the page, as the file shows them
// (/Rotate 0) and as a producer's automatic page rotation turns them
// (/Rotate 90 where most of their glyphs read upward, as Ghostscript's
// pdfwrite sets it). A few turned lines beside upright text (two lines
// beside a one-line caption, turned column headings over a table, an axis
// label of a figure) leave the page as its content is drawn, so the upright
// lines stay text in every writer, also in those that put turned text into
// the page picture (HTML, XML, ODT, PPTX, ODP) or leave it out (the
// spreadsheets). A table set turned on a portrait page, beside an upright
// folio, still turns, and its rows are text everywhere.
TEST(TurnedPagesPeers, BodyTextStaysTextInEveryWriter)
{
    std::string missing = Missing();
    if (missing.empty() && TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        missing = "python3-openpyxl";
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Line {
        double x, y;
        bool turned;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        // The rotation the conversion page ends with, from the page as drawn.
        unsigned rotation;
        // The same where the file shows the page turned by 90 degrees.
        unsigned rotationShown;
    };
    const std::vector<Case> cases = {
        {"one line beside two turned lines",
         {{72, 720, false, "Figure two shows the measured values"},
          {300, 100, true, "The first turned line of ordinary words runs up the page beside the figure"},
          {320, 100, true, "and a second turned line of ordinary words follows right beside it too"}},
         0,
         0},
        {"turned column headings",
         {{110, 520, true, "Temperature at the inlet of the first stage"},
          {170, 520, true, "Temperature at the outlet of the last stage"},
          {230, 520, true, "Pressure in the main line before the valve"},
          {290, 520, true, "Flow through the bypass around the pump"},
          {72, 500, false, "Run 1     21.5     33.5     1.25     0.75"},
          {72, 485, false, "Run 2     22.5     34.5     1.35     0.85"},
          {72, 470, false, "Run 3     21.25    32.5     1.15     0.65"},
          {72, 455, false, "Run 4     23.5     35.5     1.45     0.95"},
          {72, 430, false, "Table 2: Readings"}},
         0,
         0},
        {"turned axis label",
         {{100, 285, false, "0"},
          {200, 285, false, "5"},
          {300, 285, false, "10"},
          {395, 285, false, "15"},
          {85, 320, true, "Signal amplitude measured at the probe in millivolts"},
          {100, 260, false, "Figure 3"}},
         0,
         0},
        {"landscape table",
         {{150, 100, true, "Alpha station  north ridge  measured  12.25  13.75  14.5"},
          {170, 100, true, "Beta station  east valley  measured  11.25  12.5  12.75"},
          {190, 100, true, "Gamma station  south coast  estimated  10.5  10.75  11.25"},
          {210, 100, true, "Delta station  west plain  measured  13.25  13.5  14.25"},
          {230, 100, true, "Epsilon station  high pass  estimated  9.75  10.25  10.5"},
          {250, 100, true, "Zeta station  river mouth  measured  12.75  12.25  12.5"},
          {270, 100, true, "Eta station  old harbour  measured  11.75  12.5  13.25"},
          {290, 100, true, "Theta station  lake shore  estimated  10.25  10.75  11.5"},
          {300, 40, false, "7"}},
         90,
         90},
        // A landscape page of one sentence, its running head and folio set
        // across the page's edge: the sentence is the body where the file
        // shows it upright.
        {"one turned sentence beside a running head",
         {{300, 100, true,
           "Just to show you how to turn your page completely. If you want to turn one figure, use the option"},
          {99, 67, false, "Introduction"},
          {519, 67, false, "5"}},
         0,
         90},
    };
    const char* const formats[] = {"txt", "html", "xml", "docx", "odt", "pptx", "odp", "xlsx", "ods", "csv"};
    ScratchDir dir;
    WriteFile(dir / "words.py", kWordsOf);
    int n = 0;
    for (const Case& c : cases) {
        std::string program = "%!PS\n";
        std::vector<std::string> upright, turned;
        for (const Line& line : c.lines) {
            if (line.turned) {
                char at[96];
                std::snprintf(at, sizeof at, "gsave %.2f %.2f translate 90 rotate\n", line.x, line.y);
                program += at + TestTools::ShowText("Helvetica", 10, 0, 0, line.text) + "grestore\n";
                turned.push_back(line.text);
            } else {
                program += TestTools::ShowText("Helvetica", 10, line.x, line.y, line.text);
                upright.push_back(line.text);
            }
        }
        program += "showpage\n";
        const std::string drawn = dir / (std::to_string(++n) + "-0.pdf");
        ASSERT_EQ(
            TestTools::PdfFromProgram(dir / (std::to_string(n) + ".ps"), program, drawn, {"-dAutoRotatePages=/None"})
                .status,
            0);
        // As drawn, and as the producer shows it: most glyphs read upward.
        const std::string shown = dir / (std::to_string(n) + "-90.pdf");
        ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+90", drawn, shown}).status, 0);
        const std::vector<std::pair<unsigned, std::string>> files = {{0u, drawn}, {90u, shown}};
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(c.name) + ", /Rotate " + std::to_string(file.first));
            const std::string& pdf = file.second;
            const unsigned rotation = file.first == 0 ? c.rotation : c.rotationShown;
            // The lines that read upright once the page is turned as it should.
            const std::vector<std::string> kept = Split(rotation == 0 ? upright : turned);
            // Every word of the lines is one that pdftotext reads.
            const std::vector<std::string> source =
                Lacking(kept, WordBag(TestTools::Run({"pdftotext", pdf, "-"}).output));
            ASSERT_TRUE(source.empty()) << source.front();
            const TestTools::Result pages = TestTools::Run({VUDDUMP_PATH, pdf});
            unsigned page = 0, width = 0, length = 0, rotated = 999;
            int x = 0, y = 0;
            ASSERT_EQ(std::sscanf(pages.output.c_str(), "page\t%u\t%u\t%u\t%d\t%d\t%u", &page, &width, &length, &x, &y,
                                  &rotated),
                      6)
                << pages.output;
            EXPECT_EQ(rotated, rotation);
            for (const char* format : formats) {
                SCOPED_TRACE(format);
                const std::string out = dir / (std::to_string(n) + "-" + std::to_string(file.first) + "." + format);
                const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
                ASSERT_EQ(r.status, 0) << r.output;
                const TestTools::Result text = TestTools::Run({"/usr/bin/python3", dir / "words.py", format, out});
                ASSERT_EQ(text.status, 0) << text.output;
                const std::vector<std::string> lacking = Lacking(kept, WordBag(text.output));
                EXPECT_TRUE(lacking.empty())
                    << lacking.size() << " words lacking, the first \"" << lacking.front() << "\": " << text.output;
            }
        }
    }
}
