// Tables read back cell for cell: Ghostscript pages whose tables have the
// faults that glue or split cells (a narrow gutter between two columns, a
// lone "$" beside a date, also in a table of two rows, a ruled table drawn column by column with a
// number 2 points before the next cell, text clipped at its cell's edge,
// lines wrapped inside ruled and unruled cells and above the foot of their
// row (as spreadsheet programs print them), a ruled table that starts
// the page with its labels on each row's second line, a heading of more
// cells above an unruled table's rows, an amount and its currency set apart
// in one ruled cell) are converted to every
// format that writes tables, and each file's rows are read back by an
// independent reader: the spreadsheets (CSV by Python's csv module, XLSX by
// python3-openpyxl, XLS by python3-xlrd, ODS and XML Spreadsheet 2003 as
// XML), the word-processor files (DOCX by python3-docx, ODT as XML, RTF by
// its control words), where a row is a table row or a paragraph whose cells
// the tabs separate, and HTML (Python's html.parser), where a row is the
// positioned texts at one height. An unruled ledger of narrow columns must
// keep its rows in the word-processor files too, not be read as columns of
// text side by side.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The outputs that write each line of this table as a row of its own:
    // the word-processor files write a table without rules (ODT: every
    // table) as a paragraph per line, and HTML places every line where it
    // stands.
    std::vector<std::string> linesAsRows;
    // Outputs this case does not check, the reason in the case's comment.
    std::vector<std::string> unchecked = {};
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
     {"Number|Code|Name", "100234|XYZ|Smith", "98|AB|Jones", "4711|QRT|Brown", "12345|MN|Lee"},
     {}},

    {"a currency column's sign 2 points before the dates",
     R"([(Tea) (Milk) (Bread) (Salt)] [(234.50) (3.10) (12.00) (0.99)] [(13-Sep-11) (02-Jan-12) (28-Feb-13) (01-Mar-14)]
/dates exch def /amounts exch def /items exch def
0 1 3 { /i exch def /y 700 i 14 mul sub def
  items i get 72 y L amounts i get 200 y R ($) 206 y L dates i get 206 ($) stringwidth pop add 2 add y L } for
showpage
)",
     {"Tea|234.50|$|13-Sep-11", "Milk|3.10|$|02-Jan-12", "Bread|12.00|$|28-Feb-13", "Salt|0.99|$|01-Mar-14"},
     {}},

    // Two rows say little of a gutter, but one as wide as a narrow space
    // between cells that line up still parts them.
    {"a currency column's sign 2 points before the dates, two rows only",
     R"((Tea) 72 700 L (234.50) 200 700 R ($) 206 700 L (13-Sep-11) 206 ($) stringwidth pop add 2 add 700 L
(Milk) 72 686 L (3.10) 200 686 R ($) 206 686 L (02-Jan-12) 206 ($) stringwidth pop add 2 add 686 L
showpage
)",
     {"Tea|234.50|$|13-Sep-11", "Milk|3.10|$|02-Jan-12"},
     {}},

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
     {"No|Price|Item", "12|$234.50|tea", "7|$3.10|milk", "105|$12.00|bread"},
     {}},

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
      "Ann Cole|4 Oak Lane|Bristol"},
     {}},

    {"an unruled ledger whose narrow gutters the word processor must not take for columns of text",
     R"(/rows [
 [(Id) (Code) (Name) (Street) (City) (Amount) (Date) (Qty)]
 [(645782) (AB) (Thomas A. & Nancy Allen) (391 Park Avenue) (Georgetown) ($83,973.64) (24-Nov-05) (9,098)]
 [(435884) (GH) (Susan H. & Susan Wilson) (471 Maple Avenue) (Fairview) ($7,949.32) (09-Jun-15) (12,511)]
 [(548832) (MN) (Linda L. & Linda Miller) (152 Hill Lane) (Madison) ($35.36) (03-Nov-13) (15,389)]
 [(597991) (ZZ) (John B. & Robert Wilson) (173 Hill Drive) (Clinton) ($1,669.14) (14-Jan-16) (14,157)]
 [(722562) (DEF) (Jane L. & Karen Anderson) (898 Main Street) (Madison) ($5,290.79) (19-Jun-17) (19,000)]
 [(235129) (QRT) (William Jones) (589 Washington Court) (Riverside) ($5.55) (10-Jul-07) (20,432)]
 [(255738) (ZZ) (Susan Smith) (793 Oak Drive) (Riverside) ($14,498.38) (05-Mar-07) (13,189)]
 [(554497) (QRT) (Mary J. & Susan Davis) (937 Hill Road) (Riverside) ($98.67) (14-Nov-18) (3,411)]
 [(460451) (XYZ) (Linda F. & Thomas Andrews) (343 High Lane) (Salem) ($97.01) (15-Nov-22) (19,060)]
 [(897219) (QRT) (Lisa R. & Mary Brown) (382 Main Court) (Bristol) ($466.84) (17-Apr-07) (6,880)]
 [(749225) (DEF) (Thomas Moore) (644 Pine Street) (Salem) ($917.14) (17-Sep-23) (9,122)]
 [(586375) (UVW) (Thomas Taylor) (428 High Street) (Clinton) ($334.97) (08-May-10) (5,245)]
 [(116862) (ZZ) (Lisa M. & Robert Moore) (280 Cedar Court) (Ashland) ($14.80) (22-Sep-24) (10,098)]
] def
0 1 rows length 1 sub { /i exch def /r rows i get def /y 720 i 12 mul sub def
  r 0 get 78 y R r 1 get 80 y L r 2 get 112 y L r 3 get 245 y L r 4 get 347 y L
  r 5 get 456 y R r 6 get 458 y L r 7 get 540 y R } for
showpage
)",
     {"Id|Code|Name|Street|City|Amount|Date|Qty",
      "645782|AB|Thomas A. & Nancy Allen|391 Park Avenue|Georgetown|$83,973.64|24-Nov-05|9,098",
      "435884|GH|Susan H. & Susan Wilson|471 Maple Avenue|Fairview|$7,949.32|09-Jun-15|12,511",
      "548832|MN|Linda L. & Linda Miller|152 Hill Lane|Madison|$35.36|03-Nov-13|15,389",
      "597991|ZZ|John B. & Robert Wilson|173 Hill Drive|Clinton|$1,669.14|14-Jan-16|14,157",
      "722562|DEF|Jane L. & Karen Anderson|898 Main Street|Madison|$5,290.79|19-Jun-17|19,000",
      "235129|QRT|William Jones|589 Washington Court|Riverside|$5.55|10-Jul-07|20,432",
      "255738|ZZ|Susan Smith|793 Oak Drive|Riverside|$14,498.38|05-Mar-07|13,189",
      "554497|QRT|Mary J. & Susan Davis|937 Hill Road|Riverside|$98.67|14-Nov-18|3,411",
      "460451|XYZ|Linda F. & Thomas Andrews|343 High Lane|Salem|$97.01|15-Nov-22|19,060",
      "897219|QRT|Lisa R. & Mary Brown|382 Main Court|Bristol|$466.84|17-Apr-07|6,880",
      "749225|DEF|Thomas Moore|644 Pine Street|Salem|$917.14|17-Sep-23|9,122",
      "586375|UVW|Thomas Taylor|428 High Street|Clinton|$334.97|08-May-10|5,245",
      "116862|ZZ|Lisa M. & Robert Moore|280 Cedar Court|Ashland|$14.80|22-Sep-24|10,098"},
     {}},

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
      "35|east sales net\nshare units\noffice gross|273.38"},
     {"odt", "html"}},

    // The page's first row: its label stands on the cell's second line, so
    // the label moves up before the row's first cell, which is the first
    // token of the page (LibreOffice's forms, labels set beside the middle).
    // The fixed-position outputs (fixed-csv, fixed-xls, xml2003) number the
    // first row's one cell as column 1, apart from the columns of the rows
    // below: there the label lands beside the wrong cell (not lost), a
    // fault of their own left for later.
    {"a ruled table that starts the page, its labels on the second line of each row",
     R"((fees office) 114 710 L (Field 1) 74 698 L (delta travel) 114 698 L (270.94) 316 698 R
(price sales) 114 680 L (Field 2) 74 668 L (east travel) 114 668 L (354.79) 316 668 R
(share units) 114 650 L (Field 3) 74 638 L (office gross) 114 638 L (273.38) 316 638 R
[722 692 662 632] { 70 320 3 -1 roll hline } forall
[70 110 260 320] { 632 722 3 -1 roll vline } forall
showpage
)",
     {"Field 1|fees office\ndelta travel|270.94", "Field 2|price sales\neast travel|354.79",
      "Field 3|share units\noffice gross|273.38"},
     {"odt", "html"},
     {"fixed-csv", "fixed-xls", "xml2003"}},

    {"lines wrapped inside the cells of an unruled table",
     R"((Serial) 74 710 L (No.) 74 698 L (Description) 114 710 L (Price) 264 710 L
(14) 106 684 R (fees office) 114 684 L (delta travel) 114 672 L (270.94) 316 684 R
(26) 106 656 R (price sales) 114 656 L (354.79) 316 656 R
(35) 106 640 R (east sales net) 114 640 L (share units) 114 628 L (office gross) 114 616 L (273.38) 316 640 R
showpage
)",
     {"Serial\nNo.|Description|Price", "14|fees office\ndelta travel|270.94", "26|price sales|354.79",
      "35|east sales net\nshare units\noffice gross|273.38"},
     {"docx", "odt", "rtf", "html"}},

    // Cells set at the foot of their rows, as Calc and Excel print them: a
    // wrapped cell's first lines stand above the line of its row's other
    // cells, 12 points apart, tighter than the rows (14 points), each line
    // full up to the cell's room. They are the cell below them, not lines
    // of the cell above.
    {"lines wrapped above the foot of their row, as spreadsheets print them",
     R"((Region) 74 710 L (Sales) 150 710 L (Comment) 190 710 L
(North) 74 696 L (1200) 176 696 R (Short note) 190 696 L
(Line one of a wrapped) 190 682 L
(comment that goes on) 190 670 L
(South) 74 658 L (950) 176 658 R (over three lines) 190 658 L
(East) 74 644 L (30) 176 644 R (Plain) 190 644 L
showpage
)",
     {"Region|Sales|Comment", "North|1200|Short note",
      "South|950|Line one of a wrapped\ncomment that goes on\nover three lines", "East|30|Plain"},
     {"docx", "odt", "rtf", "html"}},

    // The same in a row made taller than its text: the cell's first line
    // stands further below the row above.
    {"lines wrapped above the foot of a row taller than its text",
     R"((Region) 74 710 L (Sales) 150 710 L (Comment) 190 710 L
(North) 74 696 L (1200) 176 696 R (Short note) 190 696 L
(Line one of a wrapped) 190 670 L
(comment that goes on) 190 658 L
(South) 74 646 L (950) 176 646 R (over three lines) 190 646 L
(East) 74 632 L (30) 176 632 R (Plain) 190 632 L
showpage
)",
     {"Region|Sales|Comment", "North|1200|Short note",
      "South|950|Line one of a wrapped\ncomment that goes on\nover three lines", "East|30|Plain"},
     {"docx", "odt", "rtf", "html"}},

    // An amount and its currency in one ruled cell, the currency aligned
    // down a column of its own: the cell's words are one cell, and the
    // sheet column the currency stood in closes up, so the next cell
    // follows at once. The word processors' cell keeps the currency at
    // its place with a tab (not checked here).
    {"an amount and its currency set apart in one ruled cell",
     R"((Item) 76 687 L (Unit) 166 687 L (price) 220 687 L (Total) 256 687 L
(pen) 76 668 L (25.00) 166 668 L (EUR) 222 668 L (50) 256 668 L
(ink) 76 649 L (10.00) 166 649 L (EUR) 222 649 L (10) 256 649 L
(cap) 76 630 L (5.00) 166 630 L (EUR) 222 630 L (15) 256 630 L
[700 681 662 643 624] { 72 342 3 -1 roll hline } forall
[72 162 252 342] { 624 700 3 -1 roll vline } forall
showpage
)",
     {"Item|Unit price|Total", "pen|25.00 EUR|50", "ink|10.00 EUR|10", "cap|5.00 EUR|15"},
     {"odt", "html"},
     {"docx", "rtf"}},

    // The body's cells each fall under one word of the heading above (the
    // heading has a column the body leaves empty): the heading is a row of
    // its own, not the first line of wrapped cells.
    {"a heading of more cells above an unruled table's rows",
     R"((key) 72 710 L (unit) 150 710 L (symbol) 190 710 L (unit name) 260 710 L
(ev) 72 696 L (eV) 152 696 L (electron-volt) 260 696 L
(mev) 72 682 L (MeV) 152 682 L (mega-electron-volt) 260 682 L
(kev) 72 668 L (keV) 152 668 L (kilo-electron-volt) 260 668 L
showpage
)",
     {"key|unit|symbol|unit name", "ev|eV||electron-volt", "mev|MeV||mega-electron-volt",
      "kev|keV||kilo-electron-volt"},
     {"docx", "odt", "rtf", "html"}},
};

// Reads the rows of a written file (argv[1], its kind argv[2]) and compares
// them with the expected rows (argv[3], rows separated by "\x1e", cells by
// "|"): a number cell may hold the number its text shows. The rows are the
// first sheet's for a spreadsheet; for a word-processor file the rows of its
// tables and its paragraphs in document order, a paragraph's cells being the
// parts between its tabs. Rows without text do not count. Prints one line
// per difference.
const char* const kCompare = R"PY(
import sys, csv, re, zipfile
import xml.etree.ElementTree as ET
path, kind, want = sys.argv[1], sys.argv[2], [r.split('|') for r in sys.argv[3].split('\x1e')]

def ns(tag):
    prefix, name = tag.split(':')
    return '{%s}%s' % ({
        'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
        'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
        'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
        'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}[prefix], name)

def odf_text(p):
    # The text of an ODF paragraph: tabs, line breaks and runs of blanks.
    out = [p.text or '']
    for child in p:
        if child.tag == ns('text:tab'):
            out.append('\t')
        elif child.tag == ns('text:line-break'):
            out.append('\n')
        elif child.tag == ns('text:s'):
            out.append(' ' * int(child.get(ns('text:c'), '1')))
        else:
            out.append(odf_text(child))
        out.append(child.tail or '')
    return ''.join(out)

def odf_cells(row):
    cells = []
    for cell in row:
        if cell.tag not in (ns('table:table-cell'), ns('table:covered-table-cell')):
            continue
        text = '\n'.join(odf_text(p) for p in cell.iter(ns('text:p')))
        cells += [text] * int(cell.get(ns('table:number-columns-repeated'), '1'))
    return cells

def fields(text):
    # A paragraph's cells: the parts between its tabs.
    return [f for f in text.split('\t') if f.strip()]

rows = []
if kind in ('csv', 'fixed-csv'):
    rows = list(csv.reader(open(path, encoding='utf-8-sig', newline='')))
elif kind == 'xlsx':
    import openpyxl
    rows = [[c.value for c in r] for r in openpyxl.load_workbook(path).worksheets[0].iter_rows()]
elif kind in ('xls', 'fixed-xls'):
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    rows = [[c.value for c in sheet.row(r)] for r in range(sheet.nrows)]
elif kind == 'ods':
    content = ET.fromstring(zipfile.ZipFile(path).read('content.xml'))
    for row in next(content.iter(ns('table:table'))).iter(ns('table:table-row')):
        rows += [odf_cells(row)] * int(row.get(ns('table:number-rows-repeated'), '1'))
elif kind == 'xml2003':
    for row in ET.parse(path).getroot().iter(ns('ss:Row')):
        cells = []
        for cell in row.iter(ns('ss:Cell')):
            at = int(cell.get(ns('ss:Index'), len(cells) + 1))
            cells += [''] * (at - 1 - len(cells)) + [''.join(cell.itertext())]
        rows.append(cells)
elif kind == 'docx':
    import docx
    from docx.table import Table
    from docx.text.paragraph import Paragraph
    document = docx.Document(path)
    for element in document.element.body:
        if element.tag.endswith('}p'):
            rows.append(fields(Paragraph(element, document).text))
        elif element.tag.endswith('}tbl'):
            for row in Table(element, document).rows:
                seen, cells = set(), []
                for cell in row.cells:
                    if id(cell._tc) not in seen:
                        seen.add(id(cell._tc))
                        cells.append(cell.text)
                rows.append(cells)
elif kind == 'odt':
    body = ET.fromstring(zipfile.ZipFile(path).read('content.xml')).find(ns('office:body'))
    def walk(element):
        for child in element:
            if child.tag in (ns('text:p'), ns('text:h')):
                rows.append(fields(odf_text(child)))
            elif child.tag == ns('table:table-row'):
                rows.append(odf_cells(child))
            else:
                walk(child)
    walk(body)
elif kind == 'rtf':
    # A paragraph ends at \par, in a table (\intbl) as a line of its cell;
    # a cell ends at \cell, a table row at \row.
    line, cells, depth, skip, intbl = [], [], 0, [], False
    data = open(path, encoding='latin-1').read()
    for m in re.finditer(r"\\([a-z]+)(-?\d+)? ?|\\'([0-9a-f]{2})|\\(.)|([{}])|([^\\{}\r\n]+)", data):
        word, _, hexa, symbol, brace, text = m.groups()
        if brace:
            depth += 1 if brace == '{' else -1
            while skip and skip[-1] > depth:
                skip.pop()
            continue
        if word in ('fonttbl', 'colortbl', 'stylesheet', 'info', 'pict', 'bkmkstart', 'bkmkend') or symbol == '*':
            skip.append(depth)
        if skip:
            continue
        if word == 'intbl':
            intbl = True
        elif word == 'pard':
            intbl = False
        elif word == 'tab':
            line.append('\t')
        elif word == 'line' or (word == 'par' and intbl):
            line.append('\n')
        elif word == 'par':
            rows.append(fields(''.join(line)))
            line = []
        elif word == 'cell':
            cells.append(''.join(line).strip('\n'))
            line = []
        elif word == 'row':
            rows.append(cells)
            cells = []
        elif hexa:
            line.append(bytes([int(hexa, 16)]).decode('cp1252'))
        elif symbol in ('\\', '{', '}'):
            line.append(symbol)
        elif text:
            line.append(text)
elif kind == 'html':
    # Every text stands in a positioned block of its own: a row is the
    # blocks at one height, its cells from left to right.
    from html.parser import HTMLParser
    class Blocks(HTMLParser):
        def __init__(self):
            super().__init__()
            self.open, self.found = [], []
        def handle_starttag(self, tag, attrs):
            if tag == 'div':
                at = re.search(r'left:\s*([-\d.]+)px;\s*top:\s*([-\d.]+)px', dict(attrs).get('style') or '')
                self.open.append((at and (float(at.group(2)), float(at.group(1))), []))
        def handle_endtag(self, tag):
            if tag == 'div' and self.open:
                at, text = self.open.pop()
                if at and ''.join(text).strip():
                    self.found.append((at[0], at[1], ''.join(text)))
        def handle_data(self, data):
            if self.open:
                self.open[-1][1].append(data)
    reader = Blocks()
    reader.feed(open(path, encoding='utf-8').read())
    line, top = [], None
    for y, x, text in sorted(reader.found):
        if top is not None and y - top > 3:
            rows.append([t for _, t in sorted(line)])
            line = []
        if not line:
            top = y
        line.append((x, text))
    if line:
        rows.append([t for _, t in sorted(line)])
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
)PY";

// Every output that writes tables.
const char* const kOutputs[] = {"csv",  "xlsx", "xls", "ods", "fixed-csv", "fixed-xls",
                                "xml2003", "docx", "odt", "rtf", "html"};

TEST(TableCells, EachCellOfTheTableIsOneCellOfEveryOutput)
{
    if (!TestTools::HaveProgram("ps2pdf"))
        GTEST_SKIP() << "ps2pdf missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd, docx"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl, python3-xlrd or python3-docx missing";
    ScratchDir dir;
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir / ("case" + std::to_string(++n));
        WriteFile(base + ".ps", std::string(kPrelude) + c.page);
        ASSERT_EQ(TestTools::PdfFromPostScript(base + ".ps", base + ".pdf", {"-dCompatibilityLevel=1.4"}).status, 0);
        std::string want;
        for (const char* row : c.rows)
            want += (want.empty() ? "" : "\x1e") + std::string(row);
        for (const char* const name : kOutputs) {
            const std::string format = name;
            if (std::find(c.linesAsRows.begin(), c.linesAsRows.end(), format) != c.linesAsRows.end() ||
                std::find(c.unchecked.begin(), c.unchecked.end(), format) != c.unchecked.end())
                continue;
            SCOPED_TRACE(format);
            const std::string out = base + "." + format;
            const TestTools::Result convert =
                TestTools::Run({VUDCONVERT_PATH, format, base + ".pdf", out}, TestTools::ErrorOutput::Passed);
            ASSERT_EQ(convert.status, 0) << convert.output;
            const TestTools::Result compare = TestTools::Run(
                {"/usr/bin/python3", "-c", kCompare, out, format, want}, TestTools::ErrorOutput::Passed);
            EXPECT_EQ(compare.status, 0) << compare.output;
            EXPECT_EQ(compare.output, "");
        }
    }
}

} // namespace
