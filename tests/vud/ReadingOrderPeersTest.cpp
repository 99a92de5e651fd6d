// The reading order of generated documents through vudlayout, judged by the
// documents' truth and by pdftotext: pages of headings, paragraphs and lists
// (word-sequence similarity), the paragraphs around an unruled table, the
// cells of unruled tables on the spreadsheet road with and without a custom
// spreadsheet template, ruled DOCX tables on the word-processor road,
// paragraph alignment, and running headers and footers.
//
// The DOCX documents are written by python3-docx and exported by LibreOffice
// in one call, the tables by PostScript through Ghostscript; the PDFs are
// kept in the build tree under the hash of their generator.

#include "CustSpreadsheetTestSupport.h"
#include "FontTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace VUD = Corvanta::VUD;

namespace {

using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::Words;

// The documents, their truth as lines of words: "page N" starts a page of
// prose, "para ALIGN" a paragraph, "cell R C" a table cell; the words follow
// on the same line.
const char* const kGenerator = R"PY(
import sys
import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt

out = sys.argv[1]
VOCAB = ("river stone market ledger window harbour signal copper meadow lantern orbit canvas "
         "thunder velvet garden puzzle marble falcon summit quartz ember willow").split()

def words(seed, n):
    return " ".join(VOCAB[(seed * 5 + k * 7) % len(VOCAB)] + ("" if k % 6 else "s") for k in range(n))

def new_document():
    d = docx.Document()
    for name in ("Normal", "Heading 1", "Heading 2", "List Number"):
        style = d.styles[name]
        style.font.name = "Liberation Serif" if name in ("Normal", "List Number") else "Liberation Sans"
    d.styles["Normal"].font.size = Pt(11)
    return d

truth = open(out + "/truth.txt", "w")

# Prose: two pages of headings, paragraphs and a list.
d = new_document()
for page in range(2):
    truth.write("doc prose\n" if page == 0 else "")
    lines = []
    heading = "Chapter %d %s" % (page + 1, words(page, 2))
    d.add_heading(heading, level=1)
    lines.append(heading)
    for k in range(3):
        text = words(page * 10 + k, 45 + 10 * k)
        d.add_paragraph(text)
        lines.append(text)
    sub = "Details %s" % words(page + 3, 2)
    d.add_heading(sub, level=2)
    lines.append(sub)
    for k in range(4):
        item = words(page * 20 + k, 6)
        d.add_paragraph(item, style="List Number")
        lines.append("%d. %s" % (page * 4 + k + 1, item))
    text = words(page * 30, 60)
    d.add_paragraph(text)
    lines.append(text)
    truth.write("page %d %s\n" % (page + 1, " ".join(lines)))
    if page == 0:
        d.add_page_break()
d.save(out + "/prose.docx")

# Alignment: four paragraphs of four or more lines, the justified one
# with its first line indented.
d = new_document()
truth.write("doc align\n")
for align, code, marker in ((WD_ALIGN_PARAGRAPH.LEFT, 1, "Leftwards"), (WD_ALIGN_PARAGRAPH.CENTER, 2, "Centred"),
                            (WD_ALIGN_PARAGRAPH.RIGHT, 3, "Rightwards"), (WD_ALIGN_PARAGRAPH.JUSTIFY, 4, "Justified")):
    p = d.add_paragraph(marker + " " + words(code, 70))
    p.alignment = align
    if code == 4:
        # Justified lines are told from left-aligned ones by the first line.
        p.paragraph_format.first_line_indent = Pt(18)
    truth.write("para %d %s\n" % (code, marker))
d.save(out + "/align.docx")

# A ruled table.
d = new_document()
truth.write("doc ruled\n")
d.add_paragraph("Quarterly figures")
cells = [["Region", "Units", "Price", "Total"]] + [[VOCAB[r], str(100 + 37 * r), "%d.%02d" % (r + 3, 7 * r % 100),
                                                   "{:,}".format(1000 * r + 17)] for r in range(1, 6)]
table = d.add_table(rows=len(cells), cols=4)
table.style = "Table Grid"
for r, row in enumerate(cells):
    for c, text in enumerate(row):
        table.cell(r, c).text = text
        truth.write("cell %d %d %s\n" % (r, c, text))
d.add_paragraph("After the table " + words(9, 12))
d.save(out + "/ruled.docx")

# Paragraphs around an unruled table.
d = new_document()
truth.write("doc mixed\n")
before = words(41, 50)
after = words(42, 40)
d.add_paragraph(before)
table = d.add_table(rows=4, cols=3)
for r in range(4):
    for c in range(3):
        table.cell(r, c).text = "%s %d" % (VOCAB[(r * 3 + c) % len(VOCAB)], r * 3 + c)
d.add_paragraph(after)
truth.write("paras %s %s\n" % (before, after))
d.save(out + "/mixed.docx")

# Running header and footer (with a page-number field) over three pages.
d = new_document()
truth.write("doc headfoot\n")
section = d.sections[0]
section.header.paragraphs[0].text = "Corvanta Quarterly Report"
footer = section.footer.paragraphs[0]
footer.add_run("Page ")
run = footer.add_run()
for kind, text in (("begin", None), (None, "PAGE"), ("end", None)):
    if kind:
        element = OxmlElement("w:fldChar")
        element.set(qn("w:fldCharType"), kind)
    else:
        element = OxmlElement("w:instrText")
        element.text = text
    run._r.append(element)
for page in range(3):
    for k in range(4):
        d.add_paragraph(words(page * 4 + k, 50))
    if page < 2:
        d.add_page_break()
d.save(out + "/headfoot.docx")
truth.close()
)PY";

// An unruled table drawn with Helvetica: columns left-aligned at the given
// edges, rows 16 points apart.
const int kStreamLeft[] = {72, 190, 290, 400};
// Two cells hold a space ("marble stone", "ember glow"), so a reader that cuts cells at white
// space gets them wrong. The parentheses around negative prices are balanced, which PostScript
// allows unescaped inside a (...) string; a cell with a single parenthesis would need a backslash.
const char* const kStreamCells[][4] = {
    {"Item", "Quantity", "Price", "Date"},         {"copper", "1,250", "(12.50)", "03/15/2024"},
    {"marble stone", "17", "$3.75", "11/02/2023"}, {"quartz", "4,003", "1,204.99", "01/30/2025"},
    {"willow", "88", "(0.45)", "07/07/2022"},      {"ember glow", "2", "$10.00", "12/24/2024"},
};

// Rows whose first cell the gapped table leaves empty.
bool GapCell(int r, int c)
{
    // Counted with the heading as row 0, these are the rows of "marble stone" and "willow".
    // RowLinesOfAnUnruledTableSection expects no line before exactly these two rows in key-column
    // mode, so its list {1, 3, 5} changes with this condition.
    return c == 0 && (r == 2 || r == 4);
}

// Draws the same six rows in all variants, so that StreamTruth() holds for the ruled and the
// unruled table alike. leftWord is the x of an extra word beside the grid, 0 for none, and has an
// effect only together with rules. The text is also part of the fixtures' hash.
std::string StreamTablePostScript(bool rules, int leftWord, bool gaps = false)
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 10 scalefont setfont\n";
    // PostScript counts y upwards: row 0 has its baseline at 700 and row 5 at 620. Each text
    // starts 4 points right of its column edge, so a divider placed on the edge cuts no glyph.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            if (!gaps || !GapCell(r, c))
                ps << kStreamLeft[c] + 4 << " " << 700 - 16 * r << " moveto (" << kStreamCells[r][c] << ") show\n";
    if (rules) {
        ps << "0.5 setlinewidth\n";
        // Seven rules close six rows. Row 0 lies between 712 and 696, with its baseline 4 points
        // above the lower rule; the last rule is at 616, where the vertical lines end too.
        for (int r = 0; r <= 6; ++r)
            ps << "72 " << 712 - 16 * r << " moveto 500 " << 712 - 16 * r << " lineto stroke\n";
        for (int x : {72, 190, 290, 400, 500})
            ps << x << " 712 moveto " << x << " 616 lineto stroke\n";
        // The word shares the baseline of row 2 (700 - 32 = 668). With leftWord 60 it starts 12
        // points left of the first vertical rule at 72, well past the 3 points that
        // RuledTablesBecomeWordTables relies on.
        if (leftWord > 0)
            ps << leftWord << " 668 moveto (Note) show\n";
    }
    ps << "showpage\n";
    return ps.str();
}

// The folder's name follows from the generator's text and the drawn tables, so an edit to either
// makes new fixtures instead of reusing old ones. The two variants hashed cover the rules, the
// extra word and the gaps. The options given to soffice and ps2pdf are not hashed; after changing
// those, remove the folder by hand.
std::string FixtureDir()
{
    return std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures/reading-" +
           std::to_string(std::hash<std::string>()(std::string(kGenerator) + StreamTablePostScript(true, 60) +
                                                   StreamTablePostScript(false, 0, true)));
}

// Makes the fixtures once per test program; the reason when it cannot.
std::string MakeFixtures()
{
    // The static keeps the result, so the programs run at most once per process and later tests
    // get the same answer. An empty string means the fixtures are there, a leading "!" asks for a
    // failure, and other text is the reason for a skip.
    static const std::string failure = [] {
        for (const char* tool : {"soffice", "ps2pdf", "pdftotext"})
            if (!TestTools::HaveProgram(tool))
                return std::string(tool) + " is not installed";
        const std::string dir = FixtureDir();
        // The marker file travels inside the renamed copy, so finding it means that the whole
        // folder is there and the conversions can be left out.
        if (VUDTest::FileExists(dir + "/done"))
            return std::string();
        Corvanta::TestSupport::ScratchDir scratch;
        Corvanta::TestSupport::WriteFile(scratch / "make.py", kGenerator);
        // The absolute path takes the system's interpreter, where the distribution's python3-docx
        // is installed, rather than whichever python3 comes first on the PATH.
        const TestTools::Result made = TestTools::Run({"/usr/bin/python3", scratch / "make.py", scratch.Path()});
        if (made.status != 0)
            return "python3-docx failed: " + made.output;
        const TestTools::Result run = TestTools::Soffice(
            scratch / "profile",
            {"--convert-to", "pdf", "--outdir", scratch.Path(), scratch / "prose.docx", scratch / "align.docx",
             scratch / "ruled.docx", scratch / "mixed.docx", scratch / "headfoot.docx"});
        if (run.status != 0) {
            // Skipped only when LibreOffice fails on a known-good file too;
            // a failure marked "!" fails the tests.
            const std::string unusable = TestTools::SofficeUnusable(scratch.Path());
            // The control file decides who is to blame: if it converts, the generated documents
            // are at fault and the "!" turns the message into a test failure; if it does not, the
            // installation cannot be used and the tests are skipped.
            return unusable.empty() ? "!LibreOffice failed on the fixtures but converts a control file: " + run.output
                                    : unusable;
        }
        // The first of each pair is the base name under which the tests ask Fixture() for the PDF.
        const std::pair<const char*, std::string> tables[] = {{"stream", StreamTablePostScript(false, 0)},
                                                              {"lattice", StreamTablePostScript(true, 0)},
                                                              {"lattice-offset", StreamTablePostScript(true, 60)},
                                                              {"stream-gaps", StreamTablePostScript(false, 0, true)}};
        for (const auto& t : tables) {
            if (TestTools::PdfFromProgram(scratch / (std::string(t.first) + ".ps"), t.second,
                                          scratch / (std::string(t.first) + ".pdf"), {"-dCompatibilityLevel=1.4"})
                    .status != 0)
                return std::string("ps2pdf failed");
        }
        // Kept by renaming a complete copy into place, so that test programs
        // making the fixtures at the same time (ctest -j) never see a part:
        // the first rename wins, a later one finds the folder there.
        ::mkdir((std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures").c_str(), 0700);
        // The LibreOffice profile lies in the scratch folder too and would otherwise be copied
        // along with the fixtures.
        TestTools::Run({"rm", "-rf", scratch / "profile"});
        Corvanta::TestSupport::WriteFile(scratch / "done", "");
        // The copy stands beside its final place because a rename works only within one file
        // system, and the scratch folder may be on another. The process id keeps parallel test
        // programs from writing into the same copy.
        const std::string copy = dir + ".part-" + std::to_string(::getpid());
        if (TestTools::Run({"cp", "-r", scratch.Path(), copy}).status != 0)
            return std::string("cannot keep the fixtures");
        // Renaming onto a folder that already has files in it fails. The program that comes second
        // then drops its own copy and uses the one in place.
        if (std::rename(copy.c_str(), dir.c_str()) != 0)
            TestTools::Run({"rm", "-rf", copy});
        // The marker is asked for rather than the result of the rename, so that losing the race
        // counts as success.
        return VUDTest::FileExists(dir + "/done") ? std::string() : std::string("cannot keep the fixtures");
    }();
    return failure;
}

// This has to be a macro: FAIL() and GTEST_SKIP() return from the function they stand in, which
// must be the test itself. For the same reason it fits only functions returning void. The do/while
// makes it one statement, to be ended with a semicolon.
#define REQUIRE_FIXTURES()                                                                                             \
    do {                                                                                                               \
        const std::string why = MakeFixtures();                                                                        \
        if (!why.empty() && why[0] == '!')                                                                             \
            FAIL() << why.substr(1);                                                                                   \
        if (!why.empty())                                                                                              \
            GTEST_SKIP() << why;                                                                                       \
    } while (0)

std::string Fixture(const std::string& name)
{
    return FixtureDir() + "/" + name;
}

// The measures' words: typographic forms folded, split at white space.
Words WordsOf(const std::string& text)
{
    std::string folded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The bytes E2 80 90 to E2 80 95 are the UTF-8 forms of U+2010 to U+2015, the hyphens and
        // dashes. Skipping 2 here and 1 in the loop passes over the whole sequence. Other
        // characters beginning with E2 80 fall through and are copied byte by byte.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const unsigned char d = static_cast<unsigned char>(text[i + 2]);
            if (d >= 0x90 && d <= 0x95) {
                folded += '-';
                i += 2;
                continue;
            }
            // U+2018 and U+2019, the single quotation marks, become the plain apostrophe.
            if (d == 0x98 || d == 0x99) {
                folded += '\'';
                i += 2;
                continue;
            }
        }
        // C2 A0 is the no-break space. The stream below would not split at its bytes, so "a",
        // no-break space, "b" would stay one word unless it is turned into a plain space here.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            folded += ' ';
            ++i;
            continue;
        }
        folded += static_cast<char>(c);
    }
    Words out;
    std::istringstream in(folded);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Undoes the escapes of the text field: \t and \n become the control characters, and after a
// backslash any other character stands for itself, so a doubled backslash gives one. A lone
// backslash at the end is kept.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The records of a vudlayout run, split at tabs (the text last, unescaped).
std::vector<std::vector<std::string>> Layout(const std::vector<std::string>& args, std::size_t fields)
{
    // The callers pass the options, then the command, then the file. fields must match the
    // command: 6 for "read" and "cells", 12 for "read-wp", as the tests index the records by
    // position.
    std::vector<std::string> argv{VUDLAYOUT_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const TestTools::Result run = TestTools::Run(argv, TestTools::ErrorOutput::Passed);
    // This does not end the test: whatever was printed is still parsed, and the comparisons that
    // follow report what is wrong with it.
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::vector<std::string>> records;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> rec;
        std::size_t start = 0;
        // Only the first fields - 1 tabs separate; the rest of the line is the text. Unescaping
        // comes after the split, so an escaped tab in the text cannot be taken for a separator.
        for (std::size_t k = 0; k + 1 < fields; ++k) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            rec.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        rec.push_back(Unescape(line.substr(start)));
        // A line with too few tabs is dropped. With fields 6, a line of 3 tabs gives 4 parts and
        // is no record, so the tests can index up to fields - 1 without checking.
        if (rec.size() == fields)
            records.push_back(rec);
    }
    return records;
}

// The truth file's lines of one document: key and words.
std::vector<std::pair<std::string, std::string>> Truth(const std::string& doc)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(Corvanta::TestSupport::ReadFile(Fixture("truth.txt")));
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // A "doc" line both opens a document and closes the one before. The whole line is
        // compared, so one name that begins another could not match it.
        if (line.rfind("doc ", 0) == 0) {
            inside = line == "doc " + doc;
            continue;
        }
        if (!inside)
            continue;
        // Only the first space splits: "cell 1 0 stone" becomes the key "cell" and the words "1 0
        // stone", which the tests take apart further.
        const std::size_t space = line.find(' ');
        lines.push_back({line.substr(0, space), line.substr(space + 1)});
    }
    return lines;
}

Words PdfToText(const std::string& pdf, int page)
{
    // The same number as first and last page limits the output to that page, and "-" sends it to
    // standard output, where Run collects it.
    const TestTools::Result run =
        TestTools::Run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    return WordsOf(run.output);
}

Words ReadingWords(const std::vector<std::vector<std::string>>& records, const std::string& page,
                   const std::string& kind = "")
{
    // The words keep the order of the records, since that order is what is being judged. Records
    // of kind "I" are left out, and an empty kind takes all the others.
    Words out;
    for (const auto& r : records)
        if (r[0] == page && r[3] != "I" && (kind.empty() || r[3] == kind))
            for (const std::string& w : WordsOf(r.back()))
                out.push_back(w);
    return out;
}

// Table cell accuracy: the truth cells against the words found at the same
// row and column, counted from the first row and column holding text.
double CellAccuracy(const std::vector<std::vector<std::string>>& records, const std::vector<Words>& truthRows,
                    std::size_t columns)
{
    // Cells are looked up by the numbers the program printed; these are then ranked, so that rows
    // 3, 5, 6 count as 0, 1, 2. A skipped leading column therefore does no harm, while a wrongly
    // added row or column shifts all that follow and lowers the result.
    std::map<std::pair<int, int>, Words> found;
    std::vector<int> rows, cols;
    for (const auto& r : records) {
        if (r[3] == "I")
            continue;
        const int row = std::stoi(r[1]), col = std::stoi(r[2]);
        // Several records of one cell are joined in the order in which they come.
        for (const std::string& w : WordsOf(r.back()))
            found[{row, col}].push_back(w);
        rows.push_back(row);
        cols.push_back(col);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    int right = 0, total = 0;
    for (std::size_t r = 0; r < truthRows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            ++total;
            // A cell counts only when its words agree in number, order and form. Looking up a cell
            // without records creates an empty entry, which equals only a truth cell without
            // words. The bounds are tested first because fewer rows or columns than expected may
            // have been found.
            if (r < rows.size() && c < cols.size() && found[{rows[r], cols[c]}] == WordsOf(truthRows[r][c]))
                ++right;
        }
    }
    // For the stream table the total is 6 * 4 = 24, so one wrong cell gives about 0.958. All cells
    // right gives exactly 1.0, which is why the callers can compare for equality.
    return total ? static_cast<double>(right) / total : 0.0;
}

std::vector<Words> StreamTruth()
{
    // Each element is a whole cell, not a word: "marble stone" is one entry. Users pass it through
    // WordsOf before comparing.
    std::vector<Words> rows;
    for (const auto& row : kStreamCells)
        rows.push_back({row[0], row[1], row[2], row[3]});
    return rows;
}

} // namespace

TEST(ReadingOrderPeers, ProsePagesReadInTheirOrder)
{
    REQUIRE_FIXTURES();
    const auto records = Layout({"read", Fixture("prose.pdf")}, 6);
    int pages = 0;
    for (const auto& line : Truth("prose")) {
        // The value begins with the page number, as in "1 Chapter 1 ...".
        const std::size_t space = line.second.find(' ');
        const std::string page = line.second.substr(0, space);
        // The truth contains the list numbers although the DOCX has them only as a style;
        // LibreOffice writes them into the PDF. The numbering runs on, so page 2 is expected to
        // show "5." to "8.".
        const Words truth = WordsOf(line.second.substr(space + 1));
        const Words ours = ReadingWords(records, page);
        const Words theirs = PdfToText(Fixture("prose.pdf"), std::stoi(page));
        // Both readings are measured against the same truth. The first bound is absolute; the
        // second bites when pdftotext does better: if it reaches 1.0, at least 0.995 is needed.
        const double s = Similarity(ours, truth), peer = Similarity(theirs, truth);
        EXPECT_GE(s, 0.99) << "page " << page;
        EXPECT_GE(s, peer - 0.005) << "page " << page << ", pdftotext " << peer;
        ++pages;
    }
    // Without this an empty truth file would let the test pass with nothing compared.
    EXPECT_EQ(pages, 2);
}

TEST(ReadingOrderPeers, ParagraphsAroundAnUnruledTableAndItsCells)
{
    REQUIRE_FIXTURES();
    const auto truth = Truth("mixed");
    ASSERT_EQ(truth.size(), 1u);
    const auto records = Layout({"read", Fixture("mixed.pdf")}, 6);
    // The truth holds the 50 and 40 words of the two paragraphs only. The twelve table cells have
    // two words each and must come as another kind than "P", or they would stand between the
    // paragraphs.
    EXPECT_GE(Similarity(ReadingWords(records, "1", "P"), WordsOf(truth[0].second)), 0.99);

    // The designed unruled table on the spreadsheet road, and with a
    // template whose dividers stand at its column edges.
    EXPECT_EQ(CellAccuracy(Layout({"cells", Fixture("stream.pdf")}, 6), StreamTruth(), 4), 1.0);
    Corvanta::TestSupport::ScratchDir scratch;
    // The strip from 0 to the first column edge at 72 is a skipped column. CellAccuracy ranks the
    // columns it finds, so the same truth serves with and without the template.
    std::string lines = "<VertLine><Pos>0</Pos><ColumnType>Skip</ColumnType></VertLine>";
    for (int x : kStreamLeft)
        lines += "<VertLine><Pos>" + std::to_string(x) + "</Pos></VertLine>";
    Corvanta::TestSupport::WriteFile(scratch / "t.xml", "<VUD Version=\"8.0\"><Spreadsheet><PageGroup><PageRange>-"
                                                        "</PageRange><Section><PosTop>0</PosTop>" +
                                                            lines + "</Section></PageGroup></Spreadsheet></VUD>");
    EXPECT_EQ(
        CellAccuracy(Layout({"-template", scratch / "t.xml", "cells", Fixture("stream.pdf")}, 6), StreamTruth(), 4),
        1.0);
}

TEST(ReadingOrderPeers, RuledTablesBecomeWordTables)
{
    REQUIRE_FIXTURES();
    Words truthCells;
    for (const auto& line : Truth("ruled"))
        if (line.first == "cell") {
            // The words are the row, the column and then the text, as in "1 0 stone"; the first
            // two are dropped.
            const Words w = WordsOf(line.second);
            truthCells.insert(truthCells.end(), w.begin() + 2, w.end());
        }
    for (const char* file : {"ruled.pdf", "lattice.pdf"}) {
        SCOPED_TRACE(file);
        const auto records = Layout({"read-wp", Fixture(file)}, 12);
        Words inTable;
        std::string table;
        for (const auto& r : records) {
            // Field 5 is the table a record belongs to, "-1" for none. This passes over the
            // paragraphs before and after the table.
            if (r[5] == "-1")
                continue;
            EXPECT_TRUE(table.empty() || table == r[5]) << "one word table";
            table = r[5];
            const Words w = WordsOf(r.back());
            inTable.insert(inTable.end(), w.begin(), w.end());
        }
        // The DOCX table and the PostScript table have different contents, so the expectation is
        // replaced for the second file.
        Words expected = truthCells;
        if (std::string(file) == "lattice.pdf") {
            expected.clear();
            for (const Words& row : StreamTruth())
                for (const std::string& cell : row)
                    for (const std::string& w : WordsOf(cell))
                        expected.push_back(w);
        }
        // Comparing the flat lists demands every word, row by row and left to right. Finding no
        // table fails as well, because the list is then empty.
        EXPECT_EQ(inTable, expected);
    }
    // Text more than 3 points left of the first rule keeps the grid from
    // being a word table.
    for (const auto& r : Layout({"read-wp", Fixture("lattice-offset.pdf")}, 12))
        EXPECT_EQ(r[5], "-1") << r.back();
}

TEST(ReadingOrderPeers, ParagraphAlignments)
{
    REQUIRE_FIXTURES();
    const auto records = Layout({"read-wp", Fixture("align.pdf")}, 12);
    for (const auto& line : Truth("align")) {
        const std::size_t space = line.second.find(' ');
        const std::string code = line.second.substr(0, space), marker = line.second.substr(space + 1);
        // The marker word stands only in the first line of its paragraph. It gives the block
        // number in field 4, through which the paragraph's other lines are found.
        std::string block;
        for (const auto& r : records)
            if (r.back().find(marker) != std::string::npos)
                block = r[4];
        ASSERT_FALSE(block.empty()) << marker;
        int lines = 0;
        for (const auto& r : records)
            if (r[4] == block && r[3] == "P") {
                // Field 10 is the alignment: 1 left, 2 centred, 3 right, 4 justified, the codes
                // the generator writes into the truth.
                EXPECT_EQ(r[10], code) << marker << ": " << r.back();
                ++lines;
            }
        // Makes sure that the loop checked a paragraph of several lines, since a block of one line
        // says little about alignment.
        EXPECT_GE(lines, 3) << marker;
    }
}

TEST(ReadingOrderPeers, RunningHeadersAndFootersAreSetAside)
{
    REQUIRE_FIXTURES();
    // Gives, for each page, the mark of each text line: "0" for body text, "1" for a header, "2"
    // for a footer. The case's own options follow the common ones and precede the command and the
    // file.
    const auto marks = [](const std::vector<std::string>& extra) {
        // The footer's baseline stands 38 points above the page's bottom:
        // bands of 50 points hold header and footer.
        std::vector<std::string> args{"-headfoot", "-opt",          "AddHeader=true", "-opt",         "AddFooter=true",
                                      "-opt",      "HeaderSize=50", "-opt",           "FooterSize=50"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("read-wp");
        args.push_back(Fixture("headfoot.pdf"));
        std::map<std::string, std::map<std::string, std::string>> byPage;
        for (const auto& r : Layout(args, 12))
            byPage[r[0]][r.back()] = r[9];
        return byPage;
    };
    // The footer text given is "Page 1", yet "Page 2" and "Page 3" must be marked as well. In the
    // last case the bands are still set, but a header text that matches nothing is expected to
    // leave header and footer unmarked.
    const struct {
        const char* name;
        std::vector<std::string> extra;
        bool marked;
    } cases[] = {
        {"bands", {}, true},
        {"running texts",
         {"-opt", "AutoHeader=true", "-header", "Corvanta Quarterly Report", "-opt", "AutoFooter=true", "-footer",
          "Page 1"},
         true},
        {"a header that matches none", {"-opt", "AutoHeader=true", "-header", "Something Else Entirely"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto byPage = marks(c.extra);
        // A page gets an entry only through its records, so this also shows that no page came out
        // empty.
        ASSERT_EQ(byPage.size(), 3u);
        for (const auto& page : byPage) {
            SCOPED_TRACE("page " + page.first);
            const auto header = page.second.find("Corvanta Quarterly Report");
            // The page field makes the footer differ from page to page: "Page 2" is looked up on
            // page 2.
            const auto footer = page.second.find("Page " + page.first);
            ASSERT_NE(header, page.second.end());
            ASSERT_NE(footer, page.second.end());
            EXPECT_EQ(header->second, c.marked ? "1" : "0");
            EXPECT_EQ(footer->second, c.marked ? "2" : "0");
            for (const auto& token : page.second) {
                // Guards the other direction: bands of 50 points must not take in lines of the
                // body.
                if (token.first != header->first && token.first != footer->first) {
                    EXPECT_EQ(token.second, "0") << token.first;
                }
            }
        }
    }
}

namespace {

// The words of `pdftotext -bbox` of one page: text and box.
struct BoxWord {
    // The text is taken from pdftotext's markup as it stands, without decoding entities. That is
    // enough for the plain words searched here.
    std::string text;
    // In points from the page's upper left corner, with y growing downwards, so top is less than
    // bottom.
    double left, top, right, bottom;
};

std::map<int, std::vector<BoxWord>> BoxWords(const std::string& pdf)
{
    // Relies on pdftotext writing each page tag and each word on a line of its own. Pages are
    // numbered from 1 by counting their tags.
    std::map<int, std::vector<BoxWord>> out;
    const TestTools::Result run = TestTools::Run({"pdftotext", "-bbox", pdf, "-"}, TestTools::ErrorOutput::Passed);
    std::istringstream in(run.output);
    int page = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos)
            ++page;
        const std::size_t at = line.find("<word ");
        if (at == std::string::npos)
            continue;
        // Zeroed first, so that a line sscanf cannot read leaves a box of zeros rather than
        // undefined values.
        BoxWord w{};
        std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.left, &w.top,
                    &w.right, &w.bottom);
        // The search for ">" starts at the word's tag, so it finds the end of that tag, and the
        // text runs from there to the closing tag.
        const std::size_t open = line.find('>', at) + 1, close = line.find("</word>");
        w.text = line.substr(open, close - open);
        out[page].push_back(w);
    }
    return out;
}

// Adds nothing to its base; it gives these tests a suite name of their own while they use the
// base's Open().
class ReadingOrderDocument : public PDFSourceTest::PDFSource {};

} // namespace

TEST_F(ReadingOrderDocument, SearchFindsEveryOccurrencePageAfterPage)
{
    REQUIRE_FIXTURES();
    const auto boxes = BoxWords(Fixture("prose.pdf"));
    for (const char* word : {"copper", "Chapter"}) {
        for (VUD::PageNumber start : {1u, 2u}) {
            SCOPED_TRACE(std::string(word) + " from page " + std::to_string(start));
            auto doc = Open(Fixture("prose.pdf"));
            // Every occurrence in the order of the search: from the start
            // page on, wrapping around.
            std::vector<std::pair<int, BoxWord>> expected;
            for (int k = 0; k < 2; ++k) {
                // With start 2 this gives page 2 and then page 1, the wrap-around over the two
                // pages of the prose document.
                const int page = (static_cast<int>(start) - 1 + k) % 2 + 1;
                for (const BoxWord& w : boxes.at(page))
                    if (w.text == word)
                        expected.push_back({page, w});
            }
            ASSERT_FALSE(expected.empty());
            // The page goes in as the start and is overwritten by each hit, as is the box, so both
            // can be compared after every call.
            VUD::PageNumber page = start;
            std::size_t found = 0;
            double left, top, right, bottom;
            const std::wstring text = VUDTest::StartedEngine::Wide(word);
            while (doc->Search(page, text, true, true, nullptr, left, top, right, bottom)) {
                // Stops a search that would go round for ever. One surplus hit is let through so
                // that the final count reports it; the next one ends the test. The prose also has
                // "coppers" (word 12 of the second paragraph on page 2), which must not count as a
                // hit for "copper".
                ASSERT_LT(found, expected.size() + 1);
                if (found < expected.size()) {
                    const auto& e = expected[found];
                    EXPECT_EQ(static_cast<int>(page), e.first);
                    // The sides must agree within a point. For the height an overlap with
                    // pdftotext's box is enough, as two programs may measure the ascent and
                    // descent of a font differently.
                    EXPECT_NEAR(left, e.second.left, 1.0);
                    EXPECT_NEAR(right, e.second.right, 1.0);
                    EXPECT_LT(top, e.second.bottom);
                    EXPECT_GT(bottom, e.second.top);
                }
                ++found;
            }
            EXPECT_EQ(found, expected.size());
        }
    }
}

TEST_F(ReadingOrderDocument, RowLinesOfAnUnruledTableSection)
{
    REQUIRE_FIXTURES();
    // Baselines of the table's rows, page space: 792 - 700 + 16 r; the text
    // rises 7 points above them. The first column is empty in rows 2 and 4.
    const auto baseline = [](int row) { return 92 + 16 * row; };
    const struct {
        const char* name;
        VUD::Section::HorLinesCalcMode mode;
        // The rows that get a line between them and the row before.
        std::vector<int> opened;
    } cases[] = {
        {"every text row", VUD::Section::Standard, {1, 2, 3, 4, 5}},
        {"the filled cells of the key column", VUD::Section::KeyColumn, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Open(Fixture("stream-gaps.pdf"));
        doc->SelectAllPages();
        doc->CreateCSStructs(VUD::Document::ForecastNone);
        VUD::Page& page = *doc->GetPage(1);
        // Skipped sections above 70 and below 200 leave the table alone in section 1. Its dividers
        // stand 4 points left of the column edges 190, 290 and 400, clear of the texts, which
        // start 4 points right of them.
        CustSpreadsheetTest::SetSections(page, {{0, {{0, VUD::VertLine::Skip}}},
                                                {70,
                                                 {{0, VUD::VertLine::Default},
                                                  {186, VUD::VertLine::Default},
                                                  {286, VUD::VertLine::Default},
                                                  {396, VUD::VertLine::Default}}},
                                                {200, {{0, VUD::VertLine::Skip}}}});
        // The mode and the key column must be set before the calculation below. Column 0 of the
        // section, from 0 to 186, is the one with the empty cells.
        page.RangeCSData->Sections[1]->CalcMode = c.mode;
        page.RangeCSData->Sections[1]->HorLinesCalcKeyColumn = 0;
        page.CalcPageHorLinesAuto(false, nullptr);
        std::vector<int> between;
        for (int y : page.HorLinesAuto) {
            // Lines outside the table's section are ignored, and so are those from the last
            // baseline, 92 + 80 = 172, downwards, which separate no two rows.
            if (y < 70 || y >= 200 || y >= baseline(5))
                continue;
            // Below a row's baseline, at or above the next row's text.
            const int row = (y - 92) / 16 + 1;
            // A line at 100 gives (100 - 92) / 16 + 1 = 1 and must lie from 92 to 101, between the
            // baseline of row 0 and the top of row 1. A line above the first row, at 80 say, also
            // gives row 1 and fails the lower bound.
            EXPECT_GE(y, baseline(row - 1)) << y;
            EXPECT_LE(y, baseline(row) - 7) << y;
            between.push_back(row);
        }
        // The whole list is compared, so a missing line, an additional one or two lines in the
        // same gap all fail.
        EXPECT_EQ(between, c.opened) << ::testing::PrintToString(page.HorLinesAuto);
    }
}
