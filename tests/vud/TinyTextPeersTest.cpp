// Text set smaller than a point reaches every output format as pdftotext
// reads it: the labels of a figure drawn along a curve in 0.9-pt type (as
// MetaPost places page numbers on a plot), single letters among them half a
// point wide, small print of 0.6 pt, words that
// a Form XObject's matrix shrinks below a point, and a Type 3 font drawn at
// 0.7 pt. The page shows each of them, so none is left out, and the formats
// that give text a size write each word as small as they can, not at the
// size of the text before it.
//
// The first fixture is PostScript made a PDF by Ghostscript; the second is
// written byte by byte.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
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
    w.Stream(12,
             "/Type /XObject /Subtype /Form /BBox [0 0 1000 100] /Matrix [0.1 0 0 0.1 0 0] /Resources << /Font "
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
    // The words of a font drawn at no size of its own (Type 3), which the
    // writers set at a size of their choosing.
    std::vector<std::string> unsized;
};

// Prints, for each pair of arguments (kind, path), the kind, then for each
// word of the file "word=size" with the largest size in points that a run
// of it has, and "*=size" with the smallest size of any word: "docx" the runs' w:sz, "pptx" the runs' a:rPr sz, "odf"
// the font size of the style of the element around the text (content.xml's automatic styles, then styles.xml).
const char* const kSizeReader = R"(
import sys, zipfile, re
import xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'
T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
FO = '{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}'
def add(sizes, text, size):
    for word in (text or '').split():
        if size is not None:
            sizes[word] = max(sizes.get(word, 0), size)
            sizes['*'] = min(sizes.get('*', size), size)
def docx(path, sizes):
    root = ET.fromstring(zipfile.ZipFile(path).read('word/document.xml'))
    for r in root.iter(W + 'r'):
        sz = r.find(W + 'rPr/' + W + 'sz')
        # A tab or a break inside the run stands between two words.
        text = ''.join((e.text or '') if e.tag == W + 't' else ' ' for e in r if e.tag in (W + 't', W + 'tab', W + 'br'))
        add(sizes, text, None if sz is None else int(sz.get(W + 'val')) / 2)
def pptx(path, sizes):
    z = zipfile.ZipFile(path)
    for n in z.namelist():
        if re.match(r'ppt/slides/slide\d+\.xml$', n):
            for r in ET.fromstring(z.read(n)).iter(A + 'r'):
                pr = r.find(A + 'rPr')
                add(sizes, ''.join(t.text or '' for t in r.iter(A + 't')),
                    None if pr is None or pr.get('sz') is None else int(pr.get('sz')) / 100)
def odf(path, sizes):
    z = zipfile.ZipFile(path)
    styles = {}
    for part in ('styles.xml', 'content.xml'):
        for st in ET.fromstring(z.read(part)).iter(S + 'style'):
            tp = st.find(S + 'text-properties')
            if tp is not None and tp.get(FO + 'font-size', '').endswith('pt'):
                styles[st.get(S + 'name')] = float(tp.get(FO + 'font-size')[:-2])
    def walk(e, size):
        size = styles.get(e.get(T + 'style-name'), size)
        add(sizes, e.text, size)
        for c in e:
            walk(c, size)
            add(sizes, c.tail, size)
    walk(ET.fromstring(z.read('content.xml')), None)
kinds = {'docx': docx, 'pptx': pptx, 'odf': odf}
for i in range(1, len(sys.argv), 2):
    sizes = {}
    kinds[sys.argv[i]](sys.argv[i + 1], sizes)
    print(sys.argv[i] + '\t' + ' '.join('%s=%g' % kv for kv in sizes.items()))
)";

// The file of each format that gives text a size, as ConvertAndRead left
// it in `dir`, with its kind for kSizeReader; the RTF flavours through
// LibreOffice's DOCX of them. The simple RTF sets every size of 9 points
// or less at 9, by design.
struct SizedFormat {
    const char* format;
    const char* kind;
    std::string file;
};
std::vector<SizedFormat> SizedFormats(const ScratchDir& dir)
{
    return {
        {"docx", "docx", dir / "docx.docx"},  {"docx-frames", "docx", dir / "docx-frames.docx"},
        {"rtf", "docx", dir / "lo/rtf.docx"}, {"rtf-frames", "docx", dir / "lo/rtf-frames.docx"},
        {"pptx", "pptx", dir / "pptx.pptx"},  {"odt", "odf", dir / "odt.odt"},
        {"odp", "odf", dir / "odp.odp"},
    };
}

// The largest size of each word of each file, in the order of `files`.
std::vector<std::map<std::string, double>> ReadSizes(const ScratchDir& dir, const std::vector<SizedFormat>& files)
{
    WriteFile(dir / "sizes.py", kSizeReader);
    std::vector<std::string> args = {"/usr/bin/python3", dir / "sizes.py"};
    for (const SizedFormat& f : files) {
        args.push_back(f.kind);
        args.push_back(f.file);
    }
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::map<std::string, double>> sizes;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, double> words;
        std::istringstream pairs(line.substr(line.find('\t') + 1));
        for (std::string pair; pairs >> pair;) {
            const std::size_t at = pair.rfind('=');
            if (at != std::string::npos)
                words[pair.substr(0, at)] = std::stod(pair.substr(at + 1));
        }
        sizes.push_back(words);
    }
    EXPECT_EQ(sizes.size(), files.size()) << r.output;
    return sizes;
}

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
        {"labels on a curve and small print", true, labels, {}},
        {"a shrinking form and a Type 3 font", false, {"shrunk", "by", "its", "form", "marks"}, {"marks"}},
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
            ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        } else {
            WriteFile(pdf, ShrunkWords());
        }
        const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
        for (const std::string& word : fixture.tinyWords)
            ASSERT_NE(std::find(peer.begin(), peer.end(), word), peer.end()) << word << ": " << Shown(peer);
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            std::vector<std::string> lost;
            for (const std::string& word : fixture.tinyWords)
                if (std::find(read[i].begin(), read[i].end(), word) == read[i].end())
                    lost.push_back(word);
            EXPECT_TRUE(lost.empty()) << formats[i].name << " lost " << Shown(lost) << "of " << Shown(read[i]);
        }
        // No tiny word is written larger than a point, the smallest size
        // Word, PowerPoint and LibreOffice show (the page's heading, the text
        // before the labels, is 12 points).
        const std::vector<SizedFormat> sized = SizedFormats(dir);
        const std::vector<std::map<std::string, double>> sizes = ReadSizes(dir, sized);
        ASSERT_EQ(sizes.size(), sized.size());
        for (std::size_t i = 0; i < sized.size(); ++i) {
            // Nor is any word smaller: a slide holds no size below a point.
            const auto smallest = sizes[i].find("*");
            ASSERT_NE(smallest, sizes[i].end()) << sized[i].format;
            EXPECT_GE(smallest->second, 1.0) << sized[i].format;
            for (const std::string& word : fixture.tinyWords) {
                if (std::find(fixture.unsized.begin(), fixture.unsized.end(), word) != fixture.unsized.end())
                    continue;
                const auto size = sizes[i].find(word);
                if (size == sizes[i].end())
                    ADD_FAILURE() << sized[i].format << ": no size for " << word;
                else
                    EXPECT_TRUE(size->second > 0 && size->second <= 1.0)
                        << sized[i].format << ": " << word << " at " << size->second << " pt";
            }
        }
    }
}

} // namespace
