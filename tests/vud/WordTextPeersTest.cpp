// Running text through vudconvert, judged by independent readers: a
// Ghostscript page of running text and a python3-docx document (aligned
// paragraphs, first-line indents, bold, italic, coloured and underlined runs,
// sizes from 8 to 24 points, Greek and Cyrillic, a word hyphenated at a line
// end, a bulleted and a numbered list) exported by LibreOffice are converted to RTF and DOCX in both
// flavours, ODT and PPTX; python3-docx (DOCX) and LibreOffice's PDF read by
// pdftotext (the others) must give the source's words in their order
// (word-sequence similarity of at least 0.98), and the frames flavours and
// slides must show 95% of the words within their size of their place.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

std::string Missing()
{
    for (const char* tool : {"gs", "pdftotext", "soffice", "timeout", "xmllint"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        return "python3-docx";
    return "";
}

const char* const kParagraphs[] = {
    "The quick brown fox jumps over the lazy dog while the farmer watches from the porch and the sun sets "
    "slowly behind the hills, painting the sky in shades of orange and red.",
    "A second paragraph follows with a first-line indent, so that its opening line starts further to the right "
    "than the lines that follow it in the same paragraph of the page.",
    "Centred text stands alone in the middle.",
    "Right-aligned text ends at the margin.",
    "Bold words, italic words, red words and underlined words mix in this line of the page.",
    "Greek \xce\xb1\xce\xbb\xcf\x86\xce\xac \xce\xb2\xce\xae\xcf\x84\xce\xb1 and Cyrillic "
    "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xbc\xd0\xb8\xd1\x80 stand beside Latin text.",
    "Small print of eight points closes the page after the larger heading.",
    // A soft hyphen where LibreOffice breaks the line: the page shows
    // "interna-" at the end of the line.
    "A sentence of ordinary words runs on until the long word at the end of the line interna\xc2\xadtionalization "
    "breaks with a hyphen and the paragraph goes on with more ordinary words after it.",
};

const char* const kDocxPy =
    "import sys, docx\n"
    "from docx.shared import Pt, RGBColor\n"
    "from docx.enum.text import WD_ALIGN_PARAGRAPH as A\n"
    "d = docx.Document()\n"
    "st = d.styles['Normal']; st.font.name = 'Liberation Serif'; st.font.size = Pt(12)\n"
    "texts = [l for l in open(sys.argv[2], encoding='utf-8').read().split('\\n') if l]\n"
    "h = d.add_paragraph(); r = h.add_run('Heading of the page'); r.font.size = Pt(24); r.bold = True\n"
    "p = d.add_paragraph(texts[0]); p.alignment = A.JUSTIFY\n"
    "p = d.add_paragraph(texts[1]); p.paragraph_format.first_line_indent = Pt(36)\n"
    "p = d.add_paragraph(texts[2]); p.alignment = A.CENTER\n"
    "p = d.add_paragraph(texts[3]); p.alignment = A.RIGHT\n"
    "p = d.add_paragraph()\n"
    "p.add_run('Bold words,').bold = True\n"
    "p.add_run(' ')\n"
    "p.add_run('italic words,').italic = True\n"
    "r = p.add_run(' red words'); r.font.color.rgb = RGBColor(200, 0, 0)\n"
    "p.add_run(' and ')\n"
    "p.add_run('underlined words').underline = True\n"
    "p.add_run(' mix in this line of the page.')\n"
    "d.add_paragraph(texts[5])\n"
    "p = d.add_paragraph(); r = p.add_run(texts[6]); r.font.size = Pt(8)\n"
    "d.add_paragraph(texts[7])\n"
    "for w in ('apples', 'pears', 'plums'):\n"
    "    d.add_paragraph('Bulleted item of ' + w, style='List Bullet')\n"
    "for w in ('first', 'second', 'third'):\n"
    "    d.add_paragraph('Numbered item, the ' + w, style='List Number')\n"
    "d.save(sys.argv[1])\n";

const char* const kRunningPs = "%!PS\n"
                               "/Times-Roman findfont 12 scalefont setfont\n"
                               "/y 720 def\n"
                               "[(The quick brown fox jumps over the lazy dog and keeps running across the field.)\n"
                               " (Another line of running text follows here so that the paragraph has several)\n"
                               " (lines that wrap at the right margin of the page like a normal document.)\n"
                               " (This is the last line of the first paragraph.)]\n"
                               "{ 72 y moveto show /y y 14 sub def } forall\n"
                               "/y y 20 sub def\n"
                               "[(Second paragraph starts after a gap and holds two lines of words that)\n"
                               " (should become a paragraph of their own in the converted document.)]\n"
                               "{ 72 y moveto show /y y 14 sub def } forall\n"
                               "showpage\n";

std::string Vudconvert(const std::string& format, const std::string& in, const std::string& out)
{
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, in, out}, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

// The paragraphs' text as python3-docx reads it, a line break element as
// a line end.
std::string DocxText(const std::string& docx)
{
    const TestTools::Result r = TestTools::Run(
        {"/usr/bin/python3", "-c",
         "import sys, docx\n"
         "from docx.oxml.ns import qn\n"
         "for p in docx.Document(sys.argv[1]).paragraphs:\n"
         "    print(''.join('\\n' if e.tag == qn('w:br') else (e.text or '') for e in p._p.iter(qn('w:t'), qn('w:br'))))\n",
         docx},
        TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// The words of a text, a word that a hyphen broke at a line end joined
// again (the word-sequence measure's reading of a hyphenated page), without
// the marks of list items ("1.", a bullet), which python3-docx's reading of
// the source leaves out.
Words JoinedWords(std::string text)
{
    for (std::size_t at = text.find("-\n"); at != std::string::npos; at = text.find("-\n", at)) {
        const bool letters = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1])) && at + 2 < text.size() &&
                             std::isalpha(static_cast<unsigned char>(text[at + 2]));
        if (letters)
            text.erase(at, 2);
        else
            ++at;
    }
    Words words;
    for (const std::string& w : WordsOf(text)) {
        const bool number = w.size() >= 2 && w.back() == '.' &&
                            std::all_of(w.begin(), w.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
        if (!number && w != "\xe2\x80\xa2" && w != "\xef\x82\xb7")
            words.push_back(w);
    }
    return words;
}

std::string PdfText(const std::string& pdf)
{
    return TestTools::Run({"pdftotext", "-enc", "UTF-8", pdf, "-"}, TestTools::ErrorOutput::Passed).output;
}

struct PlacedWord {
    std::string text;
    double x, top, bottom;
};

// The words of a PDF's first page with their boxes, by pdftotext -bbox.
std::vector<PlacedWord> PlacedWords(const std::string& pdf)
{
    const std::string xml =
        TestTools::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"},
                       TestTools::ErrorOutput::Passed)
            .output;
    std::vector<PlacedWord> words;
    const std::string open = "<word xMin=\"";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        PlacedWord w{};
        double xMax = 0;
        if (std::sscanf(xml.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.x,
                        &w.top, &xMax, &w.bottom) != 4)
            continue;
        const std::size_t from = xml.find('>', at) + 1;
        w.text = xml.substr(from, xml.find("</word>", from) - from);
        words.push_back(w);
    }
    return words;
}

// The share of the source's words that the output shows within their font
// size (the height of their box) of their place, the words paired in their
// order (longest common subsequence).
double PlacedShare(const std::vector<PlacedWord>& source, const std::vector<PlacedWord>& output,
                   std::string* misplaced = nullptr)
{
    if (source.empty())
        return 1.0;
    const std::size_t n = source.size(), m = output.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = source[i].text == output[j].text ? lcs[i + 1][j + 1] + 1
                                                          : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    int placed = 0;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (source[i].text == output[j].text) {
            const double size = source[i].bottom - source[i].top;
            if (std::fabs(source[i].x - output[j].x) <= size && std::fabs(source[i].bottom - output[j].bottom) <= size)
                ++placed;
            else if (misplaced && misplaced->size() < 2000)
                *misplaced += source[i].text + " at " + std::to_string(source[i].x) + ", " +
                              std::to_string(source[i].bottom) + " shown at " + std::to_string(output[j].x) + ", " +
                              std::to_string(output[j].bottom) + "\n";
            ++i;
            ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return placed / static_cast<double>(n);
}

// Converts `pdf` to every flavour of RTF and DOCX, to ODT and PPTX, compares
// the words that the readers give with `truth` and, for frames and slides,
// the words' places through LibreOffice's rendering; `whole`, when
// given, is a word each reader must give whole.
void ExpectWordsInEveryFormat(const ScratchDir& dir, const std::string& pdf, const Words& truth,
                              const std::string& whole = "")
{
    const auto expectWhole = [&whole](const Words& words, const std::string& what) {
        if (!whole.empty()) {
            EXPECT_NE(std::find(words.begin(), words.end(), whole), words.end()) << what << " lacks " << whole;
        }
    };
    const std::vector<std::string> formats = {"rtf", "rtf-frames", "docx", "docx-frames", "odt", "pptx"};
    // The outputs LibreOffice renders, and among them the flavours that
    // place their text where it stood (frames and slides).
    std::vector<std::string> rendered;
    std::vector<std::string> placed;
    for (const std::string& format : formats) {
        const bool isDocx = format.compare(0, 4, "docx") == 0;
        const std::string extension = isDocx              ? ".docx"
                                      : format == "odt"  ? ".odt"
                                      : format == "pptx" ? ".pptx"
                                                         : ".rtf";
        const std::string out = (dir / (format + extension));
        ASSERT_EQ(Vudconvert(format, pdf, out), "") << format;
        if (!isDocx || format == "docx-frames")
            rendered.push_back(out);
        if (isDocx) {
            const std::string text = DocxText(out);
            EXPECT_GE(Similarity(JoinedWords(text), truth), 0.98) << format << "\n" << text;
            expectWhole(JoinedWords(text), format);
        }
        if (format == "pptx" || format == "rtf-frames" || format == "docx-frames")
            placed.push_back(out);
    }
    const std::string profile = dir / "profile";
    std::vector<std::string> args =
        TestTools::SofficeCommand(profile, {"--convert-to", "pdf", "--outdir", (dir / "lo")});
    args.insert(args.end(), rendered.begin(), rendered.end());
    ASSERT_SOFFICE_RAN(TestTools::Run(args), profile);
    for (const std::string& file : rendered) {
        const std::string name = file.substr(file.rfind('/') + 1);
        const std::string back = dir / ("lo/" + name.substr(0, name.rfind('.')) + ".pdf");
        const std::string text = PdfText(back);
        EXPECT_GE(Similarity(JoinedWords(text), truth), 0.98) << name << "\n" << text;
        expectWhole(JoinedWords(text), name);
        std::string misplaced;
        if (std::find(placed.begin(), placed.end(), file) != placed.end()) {
            EXPECT_GE(PlacedShare(PlacedWords(pdf), PlacedWords(back), &misplaced), 0.95) << name << "\n" << misplaced;
        }
    }
}

} // namespace

TEST(WordTextPeers, GhostscriptRunningTextReadsAsThePage)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = (dir / "p.pdf");
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "p.ps", kRunningPs, pdf).status, 0);
    const Words truth = WordsOf(PdfText(pdf));
    ASSERT_GT(truth.size(), 50u);
    ExpectWordsInEveryFormat(dir, pdf, truth);
}

TEST(WordTextPeers, WordProcessorDocumentReadsAsTheSource)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    std::string lines;
    for (const char* p : kParagraphs)
        lines += std::string(p) + "\n";
    WriteFile(dir / "texts.txt", lines);
    WriteFile(dir / "make.py", kDocxPy);
    const std::string source = (dir / "source.docx");
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", (dir / "make.py"), source, (dir / "texts.txt")})
                  .status,
              0);
    const std::string profile = dir / "profile";
    ASSERT_SOFFICE_RAN(TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", dir.Path(), source}), profile);
    // Words as the word-sequence measure reads them: soft hyphens dropped.
    std::string text = DocxText(source);
    for (std::size_t at; (at = text.find("\xc2\xad")) != std::string::npos;)
        text.erase(at, 2);
    const Words truth = WordsOf(text);
    ASSERT_GT(truth.size(), 100u);
    // The hyphen at the line end is on the page, and the outputs give the
    // word whole.
    ASSERT_NE(TestTools::Run({"pdftotext", "-layout", dir / "source.pdf", "-"}, TestTools::ErrorOutput::Passed)
                  .output.find("interna-\n"),
              std::string::npos);
    ASSERT_NE(std::find(truth.begin(), truth.end(), "internationalization"), truth.end());
    ExpectWordsInEveryFormat(dir, (dir / "source.pdf"), truth, "internationalization");
    // Every list item is a paragraph of its own in the flowing DOCX.
    const std::string paragraphs = DocxText(dir / "docx.docx");
    for (const char* item : {"Bulleted item of apples", "Bulleted item of pears", "Bulleted item of plums",
                             "Numbered item, the first", "Numbered item, the second", "Numbered item, the third"}) {
        const std::size_t at = paragraphs.find(item);
        ASSERT_NE(at, std::string::npos) << item << "\n" << paragraphs;
        const std::size_t from = paragraphs.rfind('\n', at) + 1, to = paragraphs.find('\n', at);
        const std::string paragraph = paragraphs.substr(from, to - from);
        EXPECT_EQ(paragraph.find("item"), paragraph.rfind("item")) << item << "\n" << paragraphs;
    }
}

TEST(WordTextPeers, HostileLinkTargetKeepsTheRtfWhole)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "h.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "h.ps",
                                        "%!PS\n/Times-Roman findfont 12 scalefont setfont\n"
                                        "72 700 moveto (See http://a.eu/a{b}c\\\\d\"e for more.) show\n"
                                        "72 686 moveto (Another line of text.) show\nshowpage\n",
                                        pdf)
                  .status,
              0);
    ASSERT_EQ(Vudconvert("rtf", pdf, dir / "h.rtf"), "");
    const std::string rtf = ReadFile(dir / "h.rtf");
    // The address ends at the quote, which no address holds; its braces
    // and backslash are escaped.
    EXPECT_NE(rtf.find("HYPERLINK \"http://a.eu/a\\{b\\}c\\\\d\""), std::string::npos) << rtf;
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    const std::string profile = dir / "profile";
    ASSERT_SOFFICE_RAN(TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", dir / "lo", dir / "h.rtf"}),
                       profile);
    EXPECT_GE(Similarity(WordsOf(PdfText(dir / "lo/h.pdf")), WordsOf(PdfText(pdf))), 0.98);
}

namespace {

// A justified paragraph of several lines, bold and italic runs, a
// superscript note mark and a web address written as a hyperlink.
const char* const kRunsPy =
    "import sys, docx\n"
    "from docx.shared import Pt\n"
    "from docx.enum.text import WD_ALIGN_PARAGRAPH as A\n"
    "from docx.oxml.shared import OxmlElement, qn\n"
    "from docx.opc.constants import RELATIONSHIP_TYPE as RT\n"
    "d = docx.Document()\n"
    "st = d.styles['Normal']; st.font.name = 'Liberation Serif'; st.font.size = Pt(12)\n"
    "p = d.add_paragraph('The justified paragraph runs over several lines of the page, so that every line but its '\n"
    "    'last reaches the right margin of the text and the reader sees a straight edge on both sides of the '\n"
    "    'paragraph, as a printed book shows it.')\n"
    "p.alignment = A.JUSTIFY\n"
    "p = d.add_paragraph(); p.add_run('Bold words').bold = True; p.add_run(' and ')\n"
    "p.add_run('italic words').italic = True; p.add_run(' share one line.')\n"
    "p = d.add_paragraph('A sentence with a note mark'); r = p.add_run('7'); r.font.superscript = True\n"
    "p.add_run(' after its last word.')\n"
    "p = d.add_paragraph('Visit ')\n"
    "url = 'https://www.example.com/page'\n"
    "rid = p.part.relate_to(url, RT.HYPERLINK, is_external=True)\n"
    "h = OxmlElement('w:hyperlink'); h.set(qn('r:id'), rid)\n"
    "r = OxmlElement('w:r'); t = OxmlElement('w:t'); t.text = url; r.append(t); h.append(r); p._p.append(h)\n"
    "p.add_run(' for more.')\n"
    "d.save(sys.argv[1])\n";

// What python3-docx reads of the runs of a DOCX: "P" and the alignment of
// each paragraph (text boxes' included), "LINK" with its target and text, "RUN" with bold, italic
// and superscript marks and the text.
const char* const kRunsReadPy =
    "import sys, docx\n"
    "from docx.oxml.ns import qn\n"
    "from docx.text.paragraph import Paragraph\n"
    "d = docx.Document(sys.argv[1])\n"
    "# Every paragraph, those of frames and text boxes too (a shape's\n"
    "# fallback form repeats its text).\n"
    "for e in d.element.body.iter(qn('w:p')):\n"
    "    if any(a.tag.endswith('}Fallback') for a in e.iterancestors()):\n"
    "        continue\n"
    "    p = Paragraph(e, d._body)\n"
    "    pr = p._p.find(qn('w:pPr'))\n"
    "    jc = pr.find(qn('w:jc')) if pr is not None else None\n"
    "    print('P', jc.get(qn('w:val')) if jc is not None else '-')\n"
    "    for h in p._p.findall(qn('w:hyperlink')):\n"
    "        print('LINK', d.part.rels[h.get(qn('r:id'))].target_ref, ''.join(t.text or '' for t in h.iter(qn('w:t'))))\n"
    "    for r in p.runs:\n"
    "        print('RUN', 'B' if r.bold else '-', 'I' if r.italic else '-', 'S' if r.font.superscript else '-', r.text)\n";

} // namespace

// DOCX as python3-docx reads it, RTF as LibreOffice imports it (saved as
// DOCX and read the same way). The source's faces are named with their
// style ("LiberationSerif-Bold"): the outputs name the family and carry the
// style on the run.
TEST(WordTextPeers, RunsKeepLinksNoteMarksBoldAndItalic)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", "-c", kRunsPy, dir / "runs.docx"}).status, 0);
    const std::string profile = dir / "profile";
    ASSERT_SOFFICE_RAN(TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", dir.Path(), dir / "runs.docx"}),
                       profile);
    const std::vector<std::string> formats = {"docx", "docx-frames", "rtf", "rtf-frames"};
    std::vector<std::string> rtfs;
    for (const std::string& format : formats) {
        const std::string out = dir / (format + (format[0] == 'r' ? ".rtf" : ".docx"));
        ASSERT_EQ(Vudconvert(format, dir / "runs.pdf", out), "") << format;
        if (format[0] == 'r') {
            rtfs.push_back(out);
            const std::string rtf = ReadFile(out);
            const std::string table = rtf.substr(0, rtf.find("{\\colortbl"));
            EXPECT_NE(table.find(" Liberation Serif;}"), std::string::npos) << table;
            EXPECT_EQ(table.find(" Bold;}"), std::string::npos) << table;
            EXPECT_EQ(table.find(" Italic;}"), std::string::npos) << table;
        }
    }
    std::vector<std::string> args =
        TestTools::SofficeCommand(profile, {"--convert-to", "docx", "--outdir", dir / "back"});
    args.insert(args.end(), rtfs.begin(), rtfs.end());
    ASSERT_SOFFICE_RAN(TestTools::Run(args), profile);
    for (const std::string& format : formats) {
        SCOPED_TRACE(format);
        const bool rtf = format[0] == 'r';
        const std::string out = rtf ? dir / ("back/" + format + ".docx") : dir / (format + ".docx");
        const TestTools::Result read =
            TestTools::Run({"/usr/bin/python3", "-c", kRunsReadPy, out}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(read.status, 0) << read.output;
        const std::string& r = read.output;
        // The justified paragraph of several lines.
        EXPECT_NE(r.find("P both\n"), std::string::npos) << r;
        if (!rtf) {
            EXPECT_NE(r.find("LINK https://www.example.com/page https://www.example.com/page\n"), std::string::npos)
                << r;
        }
        EXPECT_NE(r.find("RUN - - S 7\n"), std::string::npos) << r;
        EXPECT_NE(r.find("RUN B - - Bold words"), std::string::npos) << r;
        EXPECT_NE(r.find("RUN - I - italic words"), std::string::npos) << r;
        // Only what was bold or raised is.
        EXPECT_EQ(r.find("RUN B - - The justified"), std::string::npos) << r;
        EXPECT_EQ(r.find("RUN - - S A sentence"), std::string::npos) << r;
    }
}
