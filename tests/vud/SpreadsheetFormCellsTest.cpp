// Forms and tables whose first row holds a single cell (a heading over one
// of the columns, a caption over the whole table), and a form whose labels
// stand a little below their values, converted to every spreadsheet format
// and read back through each format's own reader (Python's csv module,
// python3-xlrd, python3-openpyxl, python3-odf, the XML parser; the CSV text
// and the table preview as vudconvert prints them). In every format:
// - a first row's single cell stands in the column of the table it is set
//   over, and the rows below keep their columns;
// - a label set a few points below its value shares the value's row, in a
//   column of its own before it;
// - every word pdftotext reads is a word of some cell: two pieces of text
//   put into one cell, or into one row out of column order, are never
//   joined without a blank between them.
//
// The fixtures are pages of Helvetica written in PostScript and made PDFs by
// Ghostscript.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// Prints one line per non-empty cell: row and column (from 1), each followed
// by a tab, and the text, for the pair of arguments FORMAT PATH.
const char* const kCells = R"(
import sys, csv
fmt, path = sys.argv[1], sys.argv[2]
out = []
if fmt in ('csv', 'fixed-csv', 'csv-text'):
    for r, row in enumerate(csv.reader(open(path, encoding='utf-8-sig', newline=''))):
        out += [(r + 1, i + 1, v) for i, v in enumerate(row)]
elif fmt == 'preview':
    for r, line in enumerate(open(path, encoding='utf-8')):
        out += [(r + 1, i + 1, v) for i, v in enumerate(line.rstrip('\n').split('\t'))]
elif fmt in ('xls', 'fixed-xls'):
    import xlrd
    s = xlrd.open_workbook(path).sheet_by_index(0)
    for r in range(s.nrows):
        for c in range(s.ncols):
            v = s.cell(r, c).value
            out.append((r + 1, c + 1, str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)))
elif fmt == 'xlsx':
    import openpyxl
    for row in openpyxl.load_workbook(path).worksheets[0].iter_rows():
        for c in row:
            if c.value is not None:
                v = c.value
                out.append((c.row, c.column, str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)))
elif fmt == 'ods':
    from odf.opendocument import load
    from odf.table import TableRow
    from odf.text import P
    from odf import teletype
    for r, row in enumerate(load(path).getElementsByType(TableRow)):
        col = 1
        for c in row.childNodes:
            if getattr(c, 'qname', ('', ''))[1] not in ('table-cell', 'covered-table-cell'):
                continue
            # A cell's paragraphs are its lines.
            out.append((r + 1, col, ' '.join(teletype.extractText(p) for p in c.getElementsByType(P))))
            col += int(c.getAttribute('numbercolumnsrepeated') or 1)
elif fmt == 'xml2003':
    import xml.etree.ElementTree as ET
    ns = '{urn:schemas-microsoft-com:office:spreadsheet}'
    for r, row in enumerate(ET.parse(path).getroot().iter(ns + 'Row')):
        col = 0
        for c in row.iter(ns + 'Cell'):
            col = int(c.get(ns + 'Index') or col + 1)
            out.append((r + 1, col, ''.join(c.itertext())))
for row, col, text in out:
    if text.strip():
        print(str(row) + '\t' + str(col) + '\t' + ' '.join(text.split()))
)";

struct Cell {
    int row;
    int column;
    std::string text;
};

std::vector<Cell> ReadCells(const std::string& format, const std::string& path)
{
    const TestTools::Result r = TestTools::Run({"/usr/bin/python3", "-c", kCells, format, path});
    EXPECT_EQ(r.status, 0) << format << ": " << r.output;
    std::vector<Cell> cells;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        if (tab2 != std::string::npos)
            cells.push_back({std::stoi(line.substr(0, tab)), std::stoi(line.substr(tab + 1, tab2 - tab - 1)),
                             line.substr(tab2 + 1)});
    }
    return cells;
}

// The column of the first cell whose text is `text`, 0 when none is.
int ColumnOf(const std::vector<Cell>& cells, const std::string& text)
{
    for (const Cell& c : cells)
        if (c.text == text)
            return c.column;
    return 0;
}

// The row of the first cell whose text is `text`, 0 when none is.
int RowOf(const std::vector<Cell>& cells, const std::string& text)
{
    for (const Cell& c : cells)
        if (c.text == text)
            return c.row;
    return 0;
}

std::string Shown(const std::vector<Cell>& cells)
{
    std::string s;
    for (const Cell& c : cells)
        s += "[" + std::to_string(c.row) + "," + std::to_string(c.column) + "] " + c.text + "  ";
    return s;
}

// A page of the ruling `lines` and the PostScript `text`.
std::string Page(const std::string& lines, const std::string& text)
{
    return "%!PS\n<< /PageSize [400 300] >> setpagedevice\n/Helvetica findfont 11 scalefont setfont\n"
           "0.8 setlinewidth\n" +
           lines + text + "showpage\n";
}

const std::string kFrame = "40 100 moveto 360 100 lineto 360 260 lineto 40 260 lineto closepath stroke\n"
                           "40 220 moveto 360 220 lineto stroke 40 180 moveto 360 180 lineto stroke\n"
                           "40 140 moveto 360 140 lineto stroke\n";
const std::string kColumnsAll = "140 100 moveto 140 260 lineto stroke 250 100 moveto 250 260 lineto stroke\n";
const std::string kColumnsBelow = "140 100 moveto 140 220 lineto stroke 250 100 moveto 250 220 lineto stroke\n";
// Three rows of three cells from the baseline `top` down, `gap` points from
// row to row, the labels `drop` points below their values' baseline.
std::string Fields(double top, double gap, double drop)
{
    std::string s;
    for (int i = 1; i <= 3; ++i) {
        const std::string y = std::to_string(top - gap * (i - 1));
        const std::string ylabel = std::to_string(top - gap * (i - 1) - drop);
        const std::string n = std::to_string(i);
        s += "50 " + ylabel + " moveto (Field " + n + ") show 150 " + y + " moveto (value " + n + ") show 260 " + y +
             " moveto (note " + n + ") show\n";
    }
    return s;
}

TEST(SpreadsheetFormCells, OneCellFirstRowsKeepTheirColumnAndCellsKeepTheirWordsApart)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import xlrd"}).status != 0)
        GTEST_SKIP() << "python3-xlrd is not installed";
    struct Case {
        const char* name;
        std::string ps;
        // Pairs of cell texts that stand in one column.
        std::vector<std::pair<std::string, std::string>> sameColumn;
        // Pairs of cell texts that stand in one row, in that column order.
        std::vector<std::pair<std::string, std::string>> sameRow = {};
    };
    const std::vector<Case> cases = {
        {"a heading over the second column of a ruled table",
         Page(kFrame + kColumnsAll, "150 235 moveto (Amount) show\n" + Fields(195, 40, 0)),
         {{"Amount", "value 1"}, {"value 1", "value 3"}, {"note 1", "note 2"}}},
        {"a heading over the third column of a ruled table",
         Page(kFrame + kColumnsAll, "260 235 moveto (Remarks) show\n" + Fields(195, 40, 0)),
         {{"Remarks", "note 1"}, {"Field 1", "Field 3"}}},
        {"a heading of two words over the second column",
         Page(kFrame + kColumnsAll, "150 235 moveto (Amount paid) show\n" + Fields(195, 40, 0)),
         {{"Amount paid", "value 2"}}},
        {"a caption over the first column of a table ruled below it",
         Page(kFrame + kColumnsBelow, "50 235 moveto (Registration) show\n" + Fields(195, 40, 0)),
         {{"Registration", "Field 1"}, {"value 1", "value 2"}}},
        {"a heading over an unruled table",
         Page("", "150 235 moveto (Amount) show\n" + Fields(195, 20, 0)),
         {{"Amount", "value 1"}, {"note 1", "note 3"}}},
        {"labels set three points below their values",
         Page("", "150 235 moveto (Amount) show\n" + Fields(196, 20, 3)),
         {{"Field 1", "Field 3"}, {"value 1", "value 3"}, {"Amount", "value 2"}},
         {{"Field 1", "value 1"}, {"value 1", "note 1"}, {"Field 2", "value 2"}, {"Field 3", "value 3"}}},
        {"labels set three points below their values in a ruled table",
         Page(kFrame + kColumnsAll, "150 235 moveto (Amount) show\n" + Fields(196, 40, 3)),
         {{"Field 1", "Field 3"}, {"value 1", "value 3"}},
         {{"Field 1", "value 1"}, {"Field 2", "value 2"}, {"Field 3", "note 3"}}},
    };
    const std::vector<FormatTextReaders::Format> formats = {
        {"csv", "csv", ""},   {"csv-text", "csv", ""}, {"fixed-csv", "csv", ""}, {"xls", "xls", ""},
        {"fixed-xls", "xls", ""}, {"xlsx", "xlsx", ""},  {"ods", "ods", ""},       {"xml2003", "xml", ""},
        {"preview", "txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string ps = dir / "page.ps";
        const std::string pdf = dir / "page.pdf";
        WriteFile(ps, c.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
        std::sort(peer.begin(), peer.end());
        ASSERT_GE(peer.size(), 19u) << Shown(peer);
        for (const FormatTextReaders::Format& f : formats) {
            const std::string format = f.name;
            const std::string out = dir / (format + "." + f.extension);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
            ASSERT_EQ(r.status, 0) << format << ": " << r.output;
            // The CSV text and the preview go to standard output.
            if (format == "csv-text" || format == "preview")
                WriteFile(out, r.output);
            const std::vector<Cell> cells = ReadCells(format, out);
            std::vector<std::string> words;
            for (const Cell& cell : cells)
                for (const std::string& w : Words(cell.text))
                    words.push_back(w);
            std::sort(words.begin(), words.end());
            EXPECT_EQ(words, peer) << format << ": " << Shown(cells);
            for (const auto& pair : c.sameColumn) {
                const int a = ColumnOf(cells, pair.first), b = ColumnOf(cells, pair.second);
                EXPECT_TRUE(a != 0 && a == b)
                    << format << ": \"" << pair.first << "\" in column " << a << ", \"" << pair.second
                    << "\" in column " << b << ": " << Shown(cells);
            }
            for (const auto& pair : c.sameRow) {
                const int a = RowOf(cells, pair.first), b = RowOf(cells, pair.second);
                EXPECT_TRUE(a != 0 && a == b && ColumnOf(cells, pair.first) < ColumnOf(cells, pair.second))
                    << format << ": \"" << pair.first << "\" in row " << a << ", \"" << pair.second << "\" in row "
                    << b << ": " << Shown(cells);
            }
        }
    }
}

} // namespace
