// Boxes drawn side by side on a page are read box by box, and the text of
// one ruled table row is read cell by cell, in every format that writes a
// page's text in reading order, as pdftotext and mutool read them; ruled
// tables whose cells' lines stand row for row stay tables, row by row, in
// the word processor's tables and the spreadsheet's cells.
//
// Two fixtures, written as bytes in Helvetica:
// - a web page as a browser prints it: a menu in a box (a dark fill under
//   a light one, the box's border) beside a content box drawn the same way,
//   both on a page-wide background; the menu's 14 lines stand 12 points
//   apart, the content's six table rows of four cells 24 points apart, each
//   on the row of every second menu line;
// - tables: (page 1) a ruled table of two columns, drawn with thin fills as
//   a browser draws borders, whose right cells hold a badge (a filled box
//   with its text near the top of the row) while the name beside it stands
//   in the middle of the row; (page 2) a ruled grid of four columns, one
//   line a cell, its header cells filled; (page 3) a ruled grid whose cells
//   hold two lines each, on the same rows across the grid;
// - a table of counters as a browser prints it: each cell a white box on a
//   grey ground, the names left, their descriptions of one to three lines
//   right, each name in the middle of its row (so on the row of a
//   three-line description's second line).

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

// Text at `x` whose top is `top` points below the page's top edge.
std::string Text(double size, double x, double top, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.2f %.2f", x, 792 - top - size * 0.9);
    char font[32];
    std::snprintf(font, sizeof font, "%.1f", size);
    return std::string("BT /F1 ") + font + " Tf " + at + " Td (" + text + ") Tj ET\n";
}

// A filled rectangle in page space (y up) of colour `rgb`.
std::string Fill(double x, double y, double w, double h, const std::string& rgb)
{
    char rect[96];
    std::snprintf(rect, sizeof rect, " rg %.2f %.2f %.2f %.2f re f\n", x, y, w, h);
    return rgb + rect;
}

// A box as a browser draws one with a border: a dark fill, a light one
// over it; `left`, `top`, `right` and `bottom` from the page's top left.
std::string BorderedBox(double left, double top, double right, double bottom)
{
    return Fill(left, 792 - bottom, right - left, bottom - top, "0 0 0") +
           Fill(left + 2, 792 - bottom + 2, right - left - 4, bottom - top - 4, "1 0.98 0.8");
}

const std::vector<std::string> kMenu = {
    "Main Menu",       "Developer Menu", "Related links",   "Mail archive",     "Windows binaries",
    "Bug Tracker",     "Python bindings", "Apache module",  "Pascal bindings",  "Debugger tools",
    "Solaris binaries", "Perl bindings",  "Alphabetic index", "Constructors",
};
constexpr int kContentRows = 6;

std::string ContentRow(int k)
{
    return "int xsltCall" + std::to_string(k) + " TemplatePtr templ" + std::to_string(k);
}

std::string WebPagePdf()
{
    std::string content = Fill(27, 29, 557, 736, "0.55 0.47 0.40");
    content += BorderedBox(30, 175, 162, 608) + BorderedBox(164, 175, 579, 763) + "0 0 0 rg\n";
    for (std::size_t i = 0; i < kMenu.size(); ++i)
        content += Text(10, 61.5, 234 + 12.0 * static_cast<double>(i), kMenu[i]);
    for (int k = 0; k < kContentRows; ++k) {
        const double top = 234 + 24.0 * k;
        const std::string n = std::to_string(k);
        content += Text(10, 167.3, top, "int") + Text(10, 208.7, top, "xsltCall" + n) +
                   Text(10, 374.4, top, "TemplatePtr") + Text(10, 462.4, top, "templ" + n);
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F1 3 "
                "0 R >> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

struct Badge {
    const char* name;
    const char* badge;
};
const Badge kBadges[] = {
    {"Modules API", "Stable one"},           {"Path utilities", "Experimental two"}, {"Readline interface", "Stable three"},
    {"Stream module", "Deprecated four"},    {"Timers module", "Stable five"},
};
const std::vector<std::vector<std::string>> kGrid = {
    {"Name", "Kind", "Size", "Owner"}, {"alpha", "file", "12", "root"},  {"beta", "link", "7", "daemon"},
    {"gamma", "dir", "40", "user"},    {"delta", "pipe", "1", "nobody"},
};

std::string BadgePage()
{
    const std::string grey = "0.67 0.67 0.67";
    const double top = 28.5;
    std::string content = "0 0 0 rg\n" + Text(9, 33, top + 4.6, "API") + Text(9, 205.8, top + 4.6, "Stability");
    std::vector<double> rules = {top, top + 20.25};
    for (std::size_t k = 0; k < std::size(kBadges); ++k)
        rules.push_back(top + 20.25 + 42.0 * static_cast<double>(k + 1));
    for (const double y : rules)
        content += Fill(27.75, 792 - y - 0.375, 300, 0.75, grey);
    for (const double x : {27.75, 200.25})
        content += Fill(x - 0.375, 792 - rules.back(), 0.75, rules.back() - top, grey);
    for (std::size_t k = 0; k < std::size(kBadges); ++k) {
        const double y = rules[k + 1];
        content += Text(9, 35.25, y + 15.1, kBadges[k].name) + Fill(201.4, 792 - y - 30, 110, 22.5, "0.35 0.5 0.25") +
                   "1 1 1 rg\n" + Text(9, 211, y + 11.35, kBadges[k].badge) + "0 0 0 rg\n";
    }
    return content;
}

std::string GridPage()
{
    const double x0 = 72, y0 = 700, w = 100, h = 20;
    std::string content;
    for (int j = 0; j < 4; ++j)
        content += Fill(x0 + j * w, y0 - h, w, h, "0.85 0.85 0.85");
    content += "0 0 0 RG 0.5 w\n";
    char line[96];
    for (int i = 0; i <= 5; ++i) {
        std::snprintf(line, sizeof line, "%.1f %.1f m %.1f %.1f l S\n", x0, y0 - i * h, x0 + 4 * w, y0 - i * h);
        content += line;
    }
    for (int j = 0; j <= 4; ++j) {
        std::snprintf(line, sizeof line, "%.1f %.1f m %.1f %.1f l S\n", x0 + j * w, y0, x0 + j * w, y0 - 5 * h);
        content += line;
    }
    content += "0 0 0 rg\n";
    for (std::size_t i = 0; i < kGrid.size(); ++i)
        for (std::size_t j = 0; j < kGrid[i].size(); ++j)
            content += Text(10, x0 + static_cast<double>(j) * w + 6, 792 - y0 + static_cast<double>(i) * h + 4,
                            kGrid[i][j]);
    return content;
}

std::string Chord(std::size_t i, std::size_t j)
{
    return "Chord" + std::to_string(i) + std::to_string(j);
}

std::string Macro(std::size_t i, std::size_t j)
{
    return "macro" + std::to_string(i) + std::to_string(j);
}

std::string TwoLineCellsPage()
{
    const double x0 = 72, y0 = 700, w = 120, h = 30;
    std::string content = "0 0 0 RG 0.5 w\n";
    char line[96];
    for (int i = 0; i <= 3; ++i) {
        std::snprintf(line, sizeof line, "%.1f %.1f m %.1f %.1f l S\n", x0, y0 - i * h, x0 + 3 * w, y0 - i * h);
        content += line;
    }
    for (int j = 0; j <= 3; ++j) {
        std::snprintf(line, sizeof line, "%.1f %.1f m %.1f %.1f l S\n", x0 + j * w, y0, x0 + j * w, y0 - 3 * h);
        content += line;
    }
    content += "0 0 0 rg\n";
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            const double x = x0 + static_cast<double>(j) * w + 6, top = 792 - y0 + static_cast<double>(i) * h;
            content += Text(10, x, top + 3, Chord(i, j)) + Text(7, x, top + 18, Macro(i, j));
        }
    return content;
}

std::string TablesPdf()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R] /Count 3 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string pages[] = {BadgePage(), GridPage(), TwoLineCellsPage()};
    for (int p = 0; p < 3; ++p) {
        const int page = 4 + 2 * p;
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        w.Stream(page + 1, "", pages[p]);
    }
    return w.Finish();
}

struct Counter {
    const char* name;
    std::vector<std::string> lines;
};
const std::vector<Counter> kCounters = {
    {"Autoconf compile/link", {"Uncacheable compilation or linking by an Autoconf test."}},
    {"Bad compiler arguments",
     {"Malformed compiler argument, e.g. missing a value for a compiler option that",
      "requires an argument or failure to read a file specified by a compiler option", "argument."}},
    {"Called for linking",
     {"The compiler was called for linking, not compiling. Ccache only supports",
      "compilation of a single file, i.e. calling the compiler with the -c option to produce",
      "a single object file from a single source file."}},
    {"Called for preprocessing", {"The compiler was called for preprocessing, not compiling."}},
    {"Could not use modules", {"Preconditions for using C++ modules were not fulfilled."}},
    {"Could not write to output file", {"The output path given with -o is not a file (a directory or a device)."}},
    {"Compilation failed", {"The compilation failed. No result stored in the cache."}},
    {"Compiler check failed", {"A compiler check program failed."}},
    {"Forced recache", {"The recache option was set and the result was stored anew."}},
    {"Multiple source files",
     {"The compiler was called with several source files, which ccache", "does not support for one compilation."}},
};
constexpr double kCounterLine = 11.8;

std::string CountersPdf()
{
    std::string content = Fill(27.75, 27.75, 556, 736, "1 1 1") + "0 0 0 rg\n" +
                          Text(9.75, 33, 30, "Ccache counts the results of each compilation; the table below names") +
                          Text(9.75, 33, 42, "the counters that the statistics show and says when each goes up.");
    struct Row {
        double top, height;
        std::string name;
        std::vector<std::string> lines;
    };
    std::vector<Row> rows = {{70, 13.15, "Counter", {"Description"}}};
    double y = 84;
    for (const Counter& c : kCounters) {
        const double height = static_cast<double>(c.lines.size()) * kCounterLine + 12;
        rows.push_back({y, height, c.name, c.lines});
        y += height + 1.3;
    }
    content += Fill(33.6, 792 - y, 516.4, y - 69, "0.8 0.8 0.8");
    for (const Row& r : rows)
        content += Fill(34.3, 792 - r.top - r.height, 127.1, r.height, "1 1 1") +
                   Fill(163.7, 792 - r.top - r.height, 385.6, r.height, "1 1 1");
    content += "0 0 0 rg\n";
    for (const Row& r : rows) {
        const std::size_t n = r.lines.size();
        const double first = r.top + r.height / 2 - static_cast<double>(n) * kCounterLine / 2;
        content += Text(9.75, 35, first + static_cast<double>((n - 1) / 2) * kCounterLine, r.name);
        for (std::size_t i = 0; i < n; ++i)
            content += Text(9.75, 198.8, first + static_cast<double>(i) * kCounterLine, r.lines[i]);
    }
    content += Text(9.75, 33, y + 14, "Counters that are zero are left out of the summary.");
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F1 3 "
                "0 R >> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

std::vector<std::string> PeerWords(const std::vector<std::string>& command)
{
    const TestTools::Result r = TestTools::Run(command, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << r.output;
    return Corvanta::TestSupport::NormalisedWordsOf(r.output);
}

// What both peers read on `pdf`.
std::vector<std::vector<std::string>> Peers(const std::string& pdf)
{
    return {PeerWords({"pdftotext", pdf, "-"}), PeerWords({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf})};
}

bool PeersMissing()
{
    return !FormatTextReaders::Missing().empty() || !TestTools::HaveProgram("mutool");
}

// The formats that write the page's text in reading order (the XML
// document read as its blocks' values), without the spreadsheets, which
// set the text of the page in the cells of its rows and columns.
std::vector<FormatTextReaders::Format> ReadingOrderFormats()
{
    return FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "docx", "docx-frames", "odt", "xml", "html", "pptx", "odp", "rtf",
                                            "rtf-frames", "rtf-simple"},
                                           {FormatTextReaders::kTxtMemory}),
        "xml", "xml-blocks");
}

TEST(DrawnRegionsOrderPeers, BoxesSideBySideAreReadBoxByBox)
{
    if (PeersMissing())
        GTEST_SKIP() << "a peer or reader is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "web.pdf";
    WriteFile(pdf, WebPagePdf());
    // The menu, then the content: as both peers read it.
    std::vector<std::string> order = kMenu;
    for (int k = 0; k < kContentRows; ++k)
        order.push_back(ContentRow(k));
    for (const std::vector<std::string>& peer : Peers(pdf))
        ASSERT_EQ(FirstLineOutOfOrder(peer, order), "") << Shown(peer);
    FormatTextReaders::CheckEachFormat(pdf, dir, ReadingOrderFormats(),
                                       [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           EXPECT_EQ(FirstLineOutOfOrder(words, order), "");
                                       });
}

TEST(DrawnRegionsOrderPeers, RuledRowsAreReadCellByCellAndStayTables)
{
    if (PeersMissing())
        GTEST_SKIP() << "a peer or reader is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "tables.pdf";
    WriteFile(pdf, TablesPdf());
    // Each name before its badge, the grid row by row.
    std::vector<std::string> order = {"API Stability"};
    for (const Badge& b : kBadges) {
        order.push_back(b.name);
        order.push_back(b.badge);
    }
    for (const std::vector<std::string>& row : kGrid) {
        std::string line;
        for (const std::string& cell : row)
            line += cell + " ";
        order.push_back(line);
    }
    for (const std::vector<std::string>& peer : Peers(pdf))
        ASSERT_EQ(FirstLineOutOfOrder(peer, order), "") << Shown(peer);
    FormatTextReaders::CheckEachFormat(pdf, dir, ReadingOrderFormats(),
                                       [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           EXPECT_EQ(FirstLineOutOfOrder(words, order), "");
                                       });

    // The grids stay tables: in the word processor's tables and in the
    // spreadsheet's rows, cell by cell.
    ScratchDir out;
    for (const char* format : {"docx", "xlsx"}) {
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out / (std::string("t.") + format)});
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const char* const reader = R"(
import sys, docx, openpyxl
for t in docx.Document(sys.argv[1]).tables:
    for r in t.rows:
        print('docx\t' + '|'.join(' '.join(c.text.split()) for c in r.cells))
# A whole number reads as the sheet shows it ("12", not "12.0").
def shown(v):
    return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
for s in openpyxl.load_workbook(sys.argv[2]):
    for r in s.iter_rows():
        cells = [' '.join(shown(c.value).split()) for c in r if c.value is not None]
        if cells:
            print('xlsx\t' + '|'.join(cells))
)";
    WriteFile(out / "cells.py", reader);
    const TestTools::Result cells =
        TestTools::Run({"/usr/bin/python3", out / "cells.py", out / "t.docx", out / "t.xlsx"});
    ASSERT_EQ(cells.status, 0) << cells.output;
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : kGrid) {
        std::string line;
        for (const std::string& cell : row)
            line += (line.empty() ? "" : "|") + cell;
        rows.push_back(line);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        std::string line;
        for (std::size_t j = 0; j < 3; ++j)
            line += (line.empty() ? "" : "|") + Chord(i, j) + " " + Macro(i, j);
        rows.push_back(line);
    }
    // The rows of the grids, as each format holds them (the badge table's
    // rows left out: it is no grid, the word processor writes no table).
    const auto ofGrids = [&](const std::string& line) {
        for (const std::string& row : rows)
            if (line.compare(0, row.find('|'), row, 0, row.find('|')) == 0)
                return true;
        return false;
    };
    for (const std::string format : {"docx", "xlsx"}) {
        std::string expected;
        for (const std::string& row : rows)
            expected += row + "\n";
        std::string got;
        std::istringstream lines(cells.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(format + "\t", 0) == 0 && ofGrids(line.substr(format.size() + 1)))
                got += line.substr(format.size() + 1) + "\n";
        EXPECT_EQ(got, expected) << format << ":\n" << cells.output;
    }
}

// A cell read whole beside its row's name goes on as its own text: no
// line end inside it or before it loses the blank between two words, in
// every format. The spreadsheets set each line in a cell of its own (the
// name on the row of its middle line): there each line keeps its words.
TEST(DrawnRegionsOrderPeers, CellsReadWholeKeepABlankAtEachLineEnd)
{
    if (PeersMissing())
        GTEST_SKIP() << "a peer or reader is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "counters.pdf";
    WriteFile(pdf, CountersPdf());
    std::vector<std::vector<std::string>> cells, lines;
    for (const Counter& c : kCounters) {
        std::string text;
        for (const std::string& line : c.lines) {
            text += line + " ";
            lines.push_back(Words(line));
        }
        cells.push_back(Words(text));
    }
    for (const std::vector<std::string>& peer : Peers(pdf))
        for (const std::vector<std::string>& cell : cells)
            ASSERT_TRUE(FormatTextReaders::HoldsLine(peer, cell)) << Shown(cell) << "\n" << Shown(peer);
    const std::vector<std::string> sheets = {"csv", "fixed-csv", "ods", "xlsx", "xml2003"};
    FormatTextReaders::CheckEachFormat(
        pdf, dir,
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory}), "xml",
                                    "xml-blocks"),
        [&](const FormatTextReaders::Format& format, const std::vector<std::string>& words) {
            const bool sheet = std::find(sheets.begin(), sheets.end(), format.name) != sheets.end();
            for (const std::vector<std::string>& text : sheet ? lines : cells)
                EXPECT_TRUE(FormatTextReaders::HoldsLine(words, text)) << Shown(text);
        });
}

} // namespace
