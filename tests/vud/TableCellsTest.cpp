// Tables read back cell for cell: Ghostscript pages whose tables have the
// faults that glue or split cells (a narrow gutter between two columns, a
// lone "$" beside a date, a ruled table drawn column by column with a
// number 2 points before the next cell, text clipped at its cell's edge,
// lines wrapped inside ruled and unruled cells) become spreadsheets whose
// cells are the table's: the CSV file read by Python's csv module, the XLSX
// file by python3-openpyxl.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// Helvetica 10; (text) x y L shows text from x, (text) x y R ends it at x.
const char* const kPrelude = R"(%!PS
/Helvetica findfont 10 scalefont setfont
/L { moveto show } def
/R { /y exch def /x exch def dup stringwidth pop x exch sub y moveto show } def
0.5 setlinewidth
/hline { /y exch def /x2 exch def /x1 exch def x1 y moveto x2 y lineto stroke } def
/vline { /x exch def /y2 exch def /y1 exch def x y1 moveto x y2 lineto stroke } def
)";

struct Case {
    const char* name;
    const char* page; // PostScript after the prelude, one page
    // The expected cells, row by row ("|" between cells, "\n" inside one).
    std::vector<const char*> rows;
};

const Case kCases[] = {
    {"a number column 2 points before a column of codes",
     R"([(100234) (98) (4711) (12345)] [(XYZ) (AB) (QRT) (MN)] [(Smith) (Jones) (Brown) (Lee)]
/names exch def /codes exch def /numbers exch def
(Number) 100 700 L (Code) 152 700 L (Name) 200 700 L
0 1 3 { /i exch def /y 686 i 14 mul sub def
  numbers i get 150 y R codes i get 152 y L names i get 200 y L } for
showpage
)",
     {"Number|Code|Name", "100234|XYZ|Smith", "98|AB|Jones", "4711|QRT|Brown", "12345|MN|Lee"}},

    {"a currency column's sign 2 points before the dates",
     R"([(Tea) (Milk) (Bread) (Salt)] [(234.50) (3.10) (12.00) (0.99)] [(13-Sep-11) (02-Jan-12) (28-Feb-13) (01-Mar-14)]
/dates exch def /amounts exch def /items exch def
0 1 3 { /i exch def /y 700 i 14 mul sub def
  items i get 72 y L amounts i get 200 y R ($) 206 y L dates i get 206 ($) stringwidth pop add 2 add y L } for
showpage
)",
     {"Tea|234.50|$|13-Sep-11", "Milk|3.10|$|02-Jan-12", "Bread|12.00|$|28-Feb-13", "Salt|0.99|$|01-Mar-14"}},

    {"a ruled table drawn column by column, numbers 2 points before the amounts",
     R"([(No) (12) (7) (105)] [(Price) ($234.50) ($3.10) ($12.00)] [(Item) (tea) (milk) (bread)]
/items exch def /prices exch def /numbers exch def
0 1 3 { /i exch def numbers i get 119.1 700 i 16 mul sub R } for
0 1 3 { /i exch def prices i get 120.9 700 i 16 mul sub L } for
0 1 3 { /i exch def items i get 182 700 i 16 mul sub L } for
0 1 4 { /i exch def 80 260 712 i 16 mul sub hline } for
[80 120 180 260] { 648 712 3 -1 roll vline } forall
showpage
)",
     {"No|Price|Item", "12|$234.50|tea", "7|$3.10|milk", "105|$12.00|bread"}},

    {"a name clipped at its cell's edge before the street",
     R"(/edge 101 (Jane Q. & Rober) stringwidth pop add (t) stringwidth pop 0.6 mul add def
/cell { /y exch def /x2 exch def /x1 exch def /text exch def
  gsave x1 y 3 sub x2 x1 sub 14 rectclip text x1 1 add y moveto show grestore } def
[(Name) (Bob Lee) (Jane Q. & Robert Smith) (Ann Cole)] [(Street) (9 Elm Road) (123 Main Street) (4 Oak Lane)]
[(City) (Salem) (Springfield) (Bristol)]
/cities exch def /streets exch def /names exch def
0 1 3 { /i exch def /y 700 i 14 mul sub def
  names i get 100 edge y cell streets i get edge edge 110 add y cell cities i get edge 110 add edge 200 add y cell } for
showpage
)",
     {"Name|Street|City", "Bob Lee|9 Elm Road|Salem", "Jane Q. & Robert|123 Main Street|Springfield",
      "Ann Cole|4 Oak Lane|Bristol"}},

    {"lines wrapped inside the cells of a ruled table",
     R"((Serial) 74 710 L (No.) 74 698 L (Description) 114 710 L (Price) 264 710 L
(14) 106 684 R (fees office) 114 684 L (delta travel) 114 672 L (270.94) 316 684 R
(26) 106 658 R (price sales) 114 658 L (354.79) 316 658 R
(35) 106 644 R (east sales net) 114 644 L (share units) 114 632 L (office gross) 114 620 L (273.38) 316 644 R
[722 694 668 654 616] { 70 320 3 -1 roll hline } forall
[70 110 260 320] { 616 722 3 -1 roll vline } forall
showpage
)",
     {"Serial\nNo.|Description|Price", "14|fees office\ndelta travel|270.94", "26|price sales|354.79",
      "35|east sales net\nshare units\noffice gross|273.38"}},

    {"lines wrapped inside the cells of an unruled table",
     R"((Serial) 74 710 L (No.) 74 698 L (Description) 114 710 L (Price) 264 710 L
(14) 106 684 R (fees office) 114 684 L (delta travel) 114 672 L (270.94) 316 684 R
(26) 106 656 R (price sales) 114 656 L (354.79) 316 656 R
(35) 106 640 R (east sales net) 114 640 L (share units) 114 628 L (office gross) 114 616 L (273.38) 316 640 R
showpage
)",
     {"Serial\nNo.|Description|Price", "14|fees office\ndelta travel|270.94", "26|price sales|354.79",
      "35|east sales net\nshare units\noffice gross|273.38"}},
};

// Compares the first sheet of an XLSX file, or a CSV file, with the
// expected rows (argv[3], rows separated by "\x1e", cells by "|"): a number
// cell may hold the number its text shows. Prints one line per difference.
const char* const kCompare = R"(
import sys, csv
path, kind, want = sys.argv[1], sys.argv[2], [r.split('|') for r in sys.argv[3].split('\x1e')]
if kind == 'xlsx':
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[0]
    rows = [[c.value for c in r] for r in ws.iter_rows()]
else:
    rows = list(csv.reader(open(path, encoding='utf-8-sig', newline='')))
rows = [[('' if v is None else v) for v in r] for r in rows]
rows = [r for r in rows if any(str(v).strip() for v in r)]
def number(t):
    t = str(t).replace('$', '').replace(',', '')
    try:
        return float(t)
    except ValueError:
        return None
def same(v, w):
    if isinstance(v, str) and v.strip() == w:
        return True
    n = number(w)
    return n is not None and number(v) is not None and abs(number(v) - n) < 1e-9
for i, w in enumerate(want):
    got = rows[i] if i < len(rows) else []
    while got and not str(got[-1]).strip():
        got = got[:-1]
    if len(got) != len(w) or not all(same(v, x) for v, x in zip(got, w)):
        print('row %d: %r, want %r' % (i + 1, got, w))
if len(rows) > len(want):
    print('more rows: %r' % rows[len(want):])
)";

TEST(TableCells, EachCellOfTheTableIsOneCellOfTheSheet)
{
    if (!TestTools::HaveProgram("ps2pdf"))
        GTEST_SKIP() << "ps2pdf missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl missing";
    ScratchDir dir;
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir / ("case" + std::to_string(++n));
        WriteFile(base + ".ps", std::string(kPrelude) + c.page);
        ASSERT_EQ(TestTools::Run({"ps2pdf", base + ".ps", base + ".pdf"}).status, 0);
        std::string want;
        for (const char* row : c.rows)
            want += (want.empty() ? "" : "\x1e") + std::string(row);
        for (const char* format : {"csv", "xlsx"}) {
            const std::string out = base + "." + format;
            const TestTools::Result convert =
                TestTools::Run({VUDCONVERT_PATH, format, base + ".pdf", out}, TestTools::ErrorOutput::Passed);
            ASSERT_EQ(convert.status, 0) << convert.output;
            const TestTools::Result compare =
                TestTools::Run({"/usr/bin/python3", "-c", kCompare, out, format, want}, TestTools::ErrorOutput::Passed);
            EXPECT_EQ(compare.status, 0) << compare.output;
            EXPECT_EQ(compare.output, "") << format;
        }
    }
}

} // namespace
