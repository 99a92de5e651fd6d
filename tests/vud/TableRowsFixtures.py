#!/usr/bin/python3
"""The tables of TableRowsPeersTest.cpp: one-page PDFs whose rows and cells
are known, and the check of a conversion's CSV or XLSX against them.

Usage: TableRowsFixtures.py make KIND OUT.pdf
       TableRowsFixtures.py check KIND FILE.csv|.xlsx|.xls|.ods|.xml (XML
       Spreadsheet 2003)
       TableRowsFixtures.py check-expected EXPECTED.csv FILE (as above):
       each row of the expected table is one row of FILE

Kinds (Helvetica 9 pt, rows 12 pt apart, numbers right-aligned):
  numbers          30 rows of a label and five figures, no rules;
  numbers-framed   the same framed, with its column rules and a rule under
                   the heading only: each grid cell holds 30 lines;
  numbers-grouped  the same with a rule under every fifth row;
  numbers-pairs    no column rules, a rule under every second row;
  wrapped          items whose descriptions wrap into 1 to 3 lines set at
                   the top of their rows, no rules;
  wrapped-framed   the same framed, with column rules and no rules across;
  records          names, addresses, cities and balances: every other
                   address wraps into a second line;
  records-framed   the same framed, with column rules and no rules across;
  records-foot     the address's first line above the record's line (a
                   cell set at the foot of its row);
  records-centred  each address centred in its column, and the record's
                   other cells centred in the row's height: a one-line cell
                   stands between the two lines of a wrapped address (or on
                   the middle one of three);
  records-centred-framed  the same framed, with column rules and no rules
                   across;
  sparse           countries, capitals, languages and notes, no rules, some
                   cells empty: rows of fewer cells at the table's pitch.
  indicators       a statistical table under a heading of two lines (words
                   under the label and under two years): section headings
                   in the label column (a little further from the line
                   above than the table's lines stand apart), under each
                   two indicators with their own figures (a row of "..",
                   one of "n.a." with figures missing, one with "-"), one
                   label wrapped into a second line at the text's line
                   pitch, no rules;
  indicators-ruled the same with a rule under the table's heading and under
                   each section: a section's heading and indicators
                   between two rules (no column rules: a grid of drawn
                   cells keeps each cell's lines together).
  indicators-leaders  a statistical table drawn as a grid, each label led
                   by dots to its four figures: under each section's
                   heading, two or four indicators share one drawn cell
                   (its rules left out); beside the four, the right columns
                   are ruled line by line but for the last two lines ("NA"
                   marks only in one of them).
  indicators-rtl   a right-to-left table framed with column rules, its
                   body one drawn cell: Hebrew labels at the right (Liberation
                   Sans), their figures to the left, headings standing out
                   to the right of the labels under them, one after figures
                   a little further off, a sub-heading set as the labels.

`check` prints each row that differs and exits 1 when one does: every
table row must be one sheet row, a wrapped cell's lines one cell (its lines
in order, read with blanks between them). Numbers compare by value.
"""
import csv
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TextLayerFixtures import HELVETICA, SANS, CidFont, hex_of, write  # noqa: E402

LEFT = 72
# Helvetica widths (per 1000 em) of the characters the tables use.
WIDTHS = {" ": 278, ",": 278, ".": 278, "-": 333}
for c in "0123456789":
    WIDTHS[c] = 556
for c, w in zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611,
                 722, 667, 944, 667, 667, 611]):
    WIDTHS[c] = w
for c, w in zip("abcdefghijklmnopqrstuvwxyz",
                [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278,
                 556, 500, 722, 500, 500, 500]):
    WIDTHS[c] = w


def width(text, size=9):
    return sum(WIDTHS.get(c, 556) for c in text) * size / 1000.0


def show(x, y, text, right=False):
    if right:
        x -= width(text)
    text = text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return "BT /F1 9 Tf %.2f %.2f Td (%s) Tj ET\n" % (x, y, text)


def rule(x1, y1, x2, y2):
    return "%.1f %.1f m %.1f %.1f l S\n" % (x1, y1, x2, y2)


def frame(xs, top, bottom, heading):
    out = "0.5 w\n" + rule(xs[0], top, xs[-1], top) + rule(xs[0], heading, xs[-1], heading)
    out += rule(xs[0], bottom, xs[-1], bottom)
    for x in xs:
        out += rule(x, top, x, bottom)
    return out


def numbers(kind):
    random.seed(7)
    rights = [None, 170, 260, 350, 440, 530]
    head = ["Region", "2019", "2020", "2021", "2022", "2023"]
    rows = [head]
    y = 720
    content = show(LEFT, y, head[0]) + "".join(show(rights[k], y, head[k], True) for k in range(1, 6))
    baselines = []
    for r in range(30):
        y -= 12 if r else 16
        row = ["Area %d" % (r + 1)] + ["%.1f" % random.uniform(10, 9999) for _ in range(5)]
        content += show(LEFT, y, row[0]) + "".join(show(rights[k], y, row[k], True) for k in range(1, 6))
        rows.append(row)
        baselines.append(y)
    top, heading, bottom = 731, 715, baselines[-1] - 4
    if kind == "numbers-framed":
        content += frame([66, 135, 225, 315, 405, 495, 536], top, bottom, heading)
    elif kind == "numbers-grouped":
        content += frame([66, 135, 225, 315, 405, 495, 536], top, bottom, heading)
        for r in range(4, 29, 5):
            content += rule(66, baselines[r] - 3.5, 536, baselines[r] - 3.5)
    elif kind == "numbers-pairs":
        content += "0.5 w\n" + rule(66, heading, 536, heading)
        for r in range(1, 30, 2):
            content += rule(66, baselines[r] - 3.5, 536, baselines[r] - 3.5)
    return content, rows


ITEMS = [["Steel bolts, zinc plated,", "box of one hundred"], ["Washers"],
         ["Hex nuts, stainless steel,", "metric thread, assorted", "sizes in a tray"], ["Wood screws"],
         ["Hinges, brass finish,", "pair"], ["Anchors"], ["Cable ties, black,", "pack of fifty"], ["Rivets"]]


def wrapped(kind):
    y = 720
    rows = [["Item", "Description", "Qty", "Price"]]
    content = show(LEFT, y, "Item") + show(120, y, "Description") + show(400, y, "Qty", True)
    content += show(480, y, "Price", True)
    y -= 18
    for i, lines in enumerate(ITEMS):
        row = ["A%02d" % (i + 1), " ".join(lines), str(10 * (i + 1)), "%.2f" % (1.25 * (i + 3))]
        content += show(LEFT, y, row[0]) + show(120, y, lines[0]) + show(400, y, row[2], True)
        content += show(480, y, row[3], True)
        for line in lines[1:]:
            y -= 10.5
            content += show(120, y, line)
        rows.append(row)
        y -= 15
    if kind == "wrapped-framed":
        content += frame([66, 115, 360, 410, 490], 731, y + 10, 714)
    return content, rows


NAMES = ["Jane Smith", "John Brown", "Mary Jones", "Robert Miller", "Linda Davis", "Michael Wilson", "Susan Moore",
         "David Taylor"]
CITIES = ["Springfield", "Riverside", "Fairview"]


def records(kind):
    y = 720
    rows = [["Name", "Address", "City", "Balance"]]
    content = show(LEFT, y, "Name") + show(200, y, "Address") + show(380, y, "City") + show(530, y, "Balance", True)
    y -= 18
    for i, name in enumerate(NAMES):
        if i % 2 == 0:
            address = ["%d Washington Street" % (100 + 7 * i), "Apartment %d, Building C" % (i + 2)]
        else:
            address = ["%d Oak Road" % (20 + i)]
        if kind.startswith("records-centred") and i % 4 == 2:
            # Three lines, the middle one on the record's line.
            address = [address[0], "Apartment %d" % (i + 2), "Building C"]
        row = [name, " ".join(address), CITIES[i % 3], "%.2f" % (100 + 37.5 * i)]
        if kind.startswith("records-centred"):
            # The address's lines centred on the middle of its column, the
            # other cells on the middle of the row's lines.
            # Lines 13 points apart (a line height of 1.45), records 16.
            middle = y - 6.5 * (len(address) - 1)
            content += show(LEFT, middle, name) + show(380, middle, row[2]) + show(530, middle, row[3], True)
            for k, line in enumerate(address):
                content += show(285 - width(line) / 2, y - 13 * k, line)
            y -= 13 * (len(address) - 1) + 16
            rows.append(row)
            continue
        if kind == "records-foot":
            for line in address[:-1]:
                content += show(200, y, line)
                y -= 11
            record_line = address[-1]
        else:
            record_line = address[0]
        content += show(LEFT, y, name) + show(200, y, record_line) + show(380, y, row[2])
        content += show(530, y, row[3], True)
        if kind != "records-foot":
            for line in address[1:]:
                y -= 11
                content += show(200, y, line)
        rows.append(row)
        y -= 16
    if kind in ("records-framed", "records-centred-framed"):
        content += frame([66, 195, 375, 460, 536], 731, y + 11, 714)
    return content, rows


SPARSE = [["Country", "Capital", "Language", "Note"], ["France", "Paris", "French", "founding member"],
          ["Germany", "Berlin", "German"], ["Italy", "Rome", "", "founding member"], ["Spain", "", "Spanish"],
          ["Portugal", "Lisbon", "Portuguese", "joined later"], ["Austria", "Vienna"],
          ["Belgium", "Brussels", "Dutch", "founding member"]]


def sparse():
    content = ""
    for r, row in enumerate(SPARSE):
        for x, text in zip([LEFT, 170, 260, 360], row):
            if text:
                content += show(x, 720 - 12 * r, text)
    return content, SPARSE


# Sections of indicators: a heading, then each indicator's label lines and
# its four figures ("" for none).
SECTIONS = [("Health", [(["Infant mortality rate"], ["32.1", "30.5", "29.0", "27.8"]),
                        (["Life expectancy at birth"], ["68.2", "..", "68.9", "69.3"])]),
            ("Trade", [(["Exports of goods"], ["..", "..", "..", ".."]),
                       (["Imports of goods"], ["1.0", "2.0", "3.0", "4.0"])]),
            ("Education", [(["Literacy rate, adult"], ["n.a.", "n.a.", "", ""]),
                           (["School enrolment"], ["71.2", "72.0", "73.0", "74.1"])]),
            ("Water and sanitation", [(["Population using safely managed", "drinking water services"],
                                       ["45.2", "46.1", "47.0", "48.3"]),
                                      (["Open defecation"], ["-", "12.4", "11.8", "10.9"])])]


def indicators(kind):
    rights = [None, 330, 390, 450, 510]
    # A heading of two lines: words under the label and under figures.
    head = ["Indicator", "2019", "2020", "2021", "2022"]
    under = ["name", "", "", "revised", "provisional"]
    y = 720
    content = show(LEFT, y, head[0]) + "".join(show(rights[k], y, head[k], True) for k in range(1, 5))
    y -= 10
    content += show(LEFT, y, under[0]) + "".join(show(rights[k], y, under[k], True) for k in range(1, 5) if under[k])
    rows = [[(a + " " + b).strip() for a, b in zip(head, under)]]
    rules = [731, y - 4]
    for heading, entries in SECTIONS:
        # Headings stand a little further from the line above than the
        # table's lines: too little to tell them by the distance.
        y -= 11.5
        content += show(LEFT, y, heading)
        rows.append([heading])
        for labels, figures in entries:
            y -= 11
            content += show(LEFT + 6, y, labels[0])
            content += "".join(show(rights[k + 1], y, figures[k], True) for k in range(4) if figures[k])
            for line in labels[1:]:
                # A cell's lines at the text's own pitch, tighter than rows.
                y -= 10
                content += show(LEFT + 6, y, line)
            row = [" ".join(labels)] + figures
            while not row[-1]:
                row.pop()
            rows.append(row)
        rules.append(y - 4)
    if kind == "indicators-ruled":
        content += "0.5 w\n" + "".join(rule(66, r, 516, r) for r in rules)
    return content, rows


# Groups of indicators that share one drawn row of the grid (the rule
# between them left out), each label led by dots to its figures, under
# section headings in rows of their own.
LEADER_GROUPS = [("Birth weight (%)", [["Children weighed at birth", "38.8", "41.0", "NA", "NA"],
                                       ["Children with low birth weight", "12.8", "14.6", "NA", "NA"]]),
                 ("Treatment (%)", [["Antenatal care", "69.7", "66.7", "79.0", "81.0"],
                                    ["Treatment for complications", "57.1", "59.3", "88.0", "87.8"],
                                    ["Treatment for children with diarrhoea", "50.0", "100.0", "NA", "NA"],
                                    ["Treatment for children with fever", "NA", "NA", "NA", "NA"]]),
                 ("Registration (%)", [["Births registered", "40.6", "44.3", "NA", "NA"],
                                       ["Certificates received", "65.9", "63.6", "NA", "NA"]])]


def indicators_leaders():
    xs = [66, 310, 350, 400, 460, 516]
    rights = [None, 345, 395, 455, 511]
    y = 720
    head = ["Indicators", "2019", "2020", "2021", "2022"]
    content = show(LEFT, y, head[0]) + "".join(show(rights[k], y, head[k], True) for k in range(1, 5))
    rows = [head]
    top = y + 10
    across = [(xs[0], xs[-1], y - 4)]
    for heading, entries in LEADER_GROUPS:
        y -= 12
        content += show(LEFT, y, heading)
        rows.append([heading])
        across.append((xs[0], xs[-1], y - 4))
        for k, entry in enumerate(entries):
            y -= 12
            label = entry[0]
            # Dots from the label to the first column of figures.
            x = LEFT + 6 + width(label) + 2
            dots = int((xs[1] - 4 - x) / width("."))
            content += show(LEFT + 6, y, label + " " + "." * dots)
            content += "".join(show(rights[c], y, entry[c], True) for c in range(1, 5))
            rows.append(entry)
            # The columns on the right ruled line by line, but for the last
            # two lines of a group of four: a cell of two lines beside the
            # cell that holds all four.
            if len(entries) == 4 and k < 2:
                across.append((xs[3], xs[-1], y - 4))
        across.append((xs[0], xs[-1], y - 4))
    content += "0.5 w\n" + rule(xs[0], top, xs[-1], top)
    content += "".join(rule(a, yy, b, yy) for a, b, yy in across)
    content += "".join(rule(x, top, x, y - 4) for x in xs)
    return content, rows


# A right-to-left statistical table: labels in Hebrew at the right, their
# figures to the left; a heading (None for its figures) stands out to the
# right of the labels under it, a sub-heading is set as they are.
RTL_LINES = [("\u05ea\u05d5\u05e6\u05e8 \u05de\u05e7\u05d5\u05de\u05d9 \u05d2\u05d5\u05dc\u05de\u05d9", None, 0),
             ("\u05e1\u05da \u05d4\u05db\u05dc", ["2.6", "3.2", "3.0", "4.2"], 10),
             ("\u05d4\u05e1\u05e7\u05d8\u05d5\u05e8 \u05d4\u05e2\u05e1\u05e7\u05d9", ["2.5", "3.4", "2.9", "4.5"], 10),
             ("\u05d1\u05d9\u05e0\u05d5\u05d9", ["-1.7", "1.3", "6.8", "11.6"], 10),
             ("\u05e9\u05d9\u05de\u05d5\u05e9\u05d9\u05dd \u05d1\u05de\u05e7\u05d5\u05e8\u05d5\u05ea",
              ["2.2", "2.4", "2.9", "5.8"], 0),
             ("\u05e6\u05e8\u05d9\u05db\u05d4", None, 0),
             ("\u05d4\u05d4\u05d5\u05e6\u05d0\u05d4 \u05dc\u05e6\u05e8\u05d9\u05db\u05d4 "
              "\u05e6\u05d9\u05d1\u05d5\u05e8\u05d9\u05ea", None, 10),
             ("\u05e1\u05da \u05d4\u05db\u05dc", ["3.8", "3.5", "3.6", "2.7"], 10),
             ("\u05d0\u05d6\u05e8\u05d7\u05d9\u05ea", ["2.5", "3.1", "3.8", "3.6"], 20),
             ("\u05d4\u05d4\u05e9\u05e7\u05e2\u05d4 \u05d1\u05e0\u05db\u05e1\u05d9\u05dd", None, 0),
             ("\u05e1\u05da \u05d4\u05db\u05dc", ["-2.7", "1.1", "3.2", "14.5"], 10)]
RTL_FONT = None


def rtl_font():
    global RTL_FONT
    if RTL_FONT is None:
        RTL_FONT = CidFont(SANS)
    return RTL_FONT


def indicators_rtl():
    font = rtl_font()
    rights = [150, 190, 230, 270]
    y = 720
    head = ["2014", "2013", "2012", "2011"]
    content = "".join(show(rights[k], y, head[k], True) for k in range(4))
    rows = [head]
    top, heading = y + 10, y - 4
    y -= 6
    for label, figures, indent in RTL_LINES:
        # A heading after figures stands a little further off.
        y -= 14 if figures is None and rows[-1][0] else 10
        x = 455 - indent
        for word in label.split():
            # Each word's glyphs from left to right, as a page draws them.
            glyphs = font.glyphs(word)
            x -= font.width(glyphs, 9)
            content += "BT /F2 9 Tf %.2f %.2f Td %s Tj ET\n" % (x, y, hex_of(list(reversed(glyphs))))
            x -= 0.278 * 9
        if figures:
            content += "".join(show(rights[k], y, figures[k], True) for k in range(4))
        rows.append((figures or ["", "", "", ""]) + [label])
    bottom = y - 5
    content += "0.5 w\n" + "".join(rule(120, v, 460, v) for v in (top, heading, bottom))
    content += "".join(rule(x, top, x, bottom) for x in (120, 290, 460))
    # The heading's years parted by rules of their own.
    content += "".join(rule(x, top, x, heading) for x in (160, 200, 240))
    return content, rows


def table(kind):
    if kind == "indicators-rtl":
        return indicators_rtl()
    if kind == "sparse":
        return sparse()
    if kind == "indicators-leaders":
        return indicators_leaders()
    if kind.startswith("indicators"):
        return indicators(kind)
    if kind.startswith("numbers"):
        return numbers(kind)
    if kind.startswith("wrapped"):
        return wrapped(kind)
    return records(kind)


def ods_rows(path):
    import zipfile
    import xml.etree.ElementTree as ET
    table = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
    text = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
    root = ET.fromstring(zipfile.ZipFile(path).read("content.xml"))
    rows = []
    for row in root.iter(table + "table-row"):
        cells = []
        for cell in row:
            if cell.tag not in (table + "table-cell", table + "covered-table-cell"):
                continue
            value = " ".join("".join(p.itertext()) for p in cell.iter(text + "p"))
            cells += [value] * int(cell.get(table + "number-columns-repeated", "1"))
        rows += [cells] * int(row.get(table + "number-rows-repeated", "1"))
    return rows


def xml2003_rows(path):
    import xml.etree.ElementTree as ET
    ss = "{urn:schemas-microsoft-com:office:spreadsheet}"
    rows = []
    for row in ET.parse(path).getroot().iter(ss + "Row"):
        cells = []
        for cell in row.iter(ss + "Cell"):
            index = int(cell.get(ss + "Index", str(len(cells) + 1)))
            cells += [""] * (index - 1 - len(cells))
            cells.append("".join(cell.itertext()))
        rows.append(cells)
    return rows


def cells(path):
    if path.endswith(".xlsx"):
        import openpyxl
        sheet = openpyxl.load_workbook(path).worksheets[0]
        rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
    elif path.endswith(".xls"):
        import xlrd
        sheet = xlrd.open_workbook(path).sheet_by_index(0)
        rows = [[str(v) for v in sheet.row_values(r)] for r in range(sheet.nrows)]
    elif path.endswith(".ods"):
        rows = ods_rows(path)
    elif path.endswith(".xml"):
        rows = xml2003_rows(path)
    else:
        with open(path, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
    out = []
    for row in rows:
        row = [" ".join(c.split()) for c in row]
        while row and not row[-1]:
            row.pop()
        if row:
            out.append(row)
    return out


def same(a, b):
    try:
        return abs(float(a) - float(b)) < 1e-6
    except ValueError:
        return a == b


def check(kind, path):
    want = table(kind)[1]
    got = cells(path)
    bad = 0
    for i in range(max(len(want), len(got))):
        w = want[i] if i < len(want) else []
        g = got[i] if i < len(got) else []
        if len(w) != len(g) or not all(same(x, y) for x, y in zip(w, g)):
            print("row %d: want %s, got %s" % (i + 1, w, g))
            bad += 1
    print("%d of %d rows differ (%d sheet rows)" % (bad, len(want), len(got)))
    return 1 if bad else 0


def row_words(cells_of_row):
    """The words of a row, without the dots that lead a label to its value
    and the punctuation a right-to-left text may set on either side, in
    sorted order: the same for every order a reader gives the cells."""
    import re
    import unicodedata
    text = unicodedata.normalize("NFKC", " ".join(cells_of_row))
    text = re.sub(r"\.{3,}", " ", text)
    # A reader may give a whole number as a real one ("2014.0").
    text = " ".join(re.sub(r"^(-?\d+)\.0$", r"\1", w) for w in text.split())
    return sorted("".join(c if c.isalnum() else " " for c in text).split())


def check_expected(expected, path):
    """Every row of the expected CSV's table (from its first row with a
    figure to its last), an indicator or a heading, is one sheet row."""
    import re
    with open(expected, encoding="utf-8-sig", newline="") as f:
        want = [[c for c in row if c.strip()] for row in csv.reader(f)]
    figure = re.compile(r"-?\d+(\.\d+)?|NA")
    figured = [i for i, row in enumerate(want) if any(figure.fullmatch(c.strip()) for c in row)]
    got = [row_words(row) for row in cells(path)]
    bad = 0
    for row in want[figured[0]:figured[-1] + 1]:
        if row and row_words(row) not in got:
            print("not a row of its own: %s" % " | ".join(row))
            bad += 1
    print("%d of %d rows differ" % (bad, figured[-1] + 1 - figured[0]))
    return 1 if bad else 0


if __name__ == "__main__":
    if sys.argv[1] == "check-expected":
        sys.exit(check_expected(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "make":
        content = table(sys.argv[2])[0]
        fonts = {"F1": HELVETICA}
        if RTL_FONT is not None:
            fonts["F2"] = RTL_FONT
        write(sys.argv[3], content, fonts)
    else:
        sys.exit(check(sys.argv[2], sys.argv[3]))
