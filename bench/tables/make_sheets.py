#!/usr/bin/python3
"""Writes the spreadsheets of bench/tables/run.sh with their truth files.

Each file NAME.xlsx (python3-openpyxl, Liberation fonts) holds one sheet with
one or more tables whose cells are known; LibreOffice prints it to PDF and the
benchmark converts that PDF back. The sheets cover, file by file in turn:
  ledger     ids, short codes, names, streets, cities, amounts, dates: narrow
             gutters (a right-aligned number 2 pt before a left-aligned code),
             names clipped by the street beside them, currency and dates;
  account    accounting formats ("$" at the cell's left, the amount at its
             right) followed by a date column, thousands and negatives;
  tight      a ruled table whose right-aligned numbers stand 2 pt before
             left-aligned amounts and words of the next ruled cell;
  wrapped    wrapped header cells ("Serial" over "No.") and descriptions of
             1 to 4 lines, ruled, half-ruled or unruled, text at the top;
  merged     header cells merged over 2 or 3 columns, ruled cells merged over
             two rows;
  wide       1 to 50 columns of short values, printed to the page width;
  multi      several tables on one page, stacked and side by side;
  pages      one table of 100 to 160 rows continued over pages.
Rulings cycle through ruled (every cell framed), half-ruled (rules between
rows only, or a frame and a header rule) and unruled.

The truth file NAME.json:
  {"name": ..., "tables": [{"kinds": [...], "cells": [
      {"r": sheet row, "c": sheet column, "type": "text"|"number"|"date",
       "value": number or "YYYY-MM-DD" or text, "kinds": [...],
       "clipped": bool, "merge": [last row, last column] or null}, ...]}]}
The text a reader sees in each cell is LibreOffice's own CSV of the sheet
("as shown"), which run.sh writes beside it as NAME.src.csv.

Usage: make_sheets.py OUTDIR COUNT
"""
import datetime
import json
import os
import random
import sys

import openpyxl
from openpyxl.styles import Alignment, Border, Font, Side
from openpyxl.utils import get_column_letter
from PIL import ImageFont

FONTS = {
    "Liberation Sans": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "Liberation Serif": "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
}
BOLD = {
    "Liberation Sans": "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "Liberation Serif": "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
}
POINTS_PER_WIDTH = 7.0   # LibreOffice shows an openpyxl column width w as 7w points
PAD = 1.03               # text margin inside a cell, each side
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()

FIRST = "Jane John Mary Robert Linda Michael Susan William Karen David Nancy Richard Lisa Thomas".split()
LAST = "Smith Johnson Williams Brown Jones Miller Davis Garcia Wilson Anderson Taylor Moore".split()
STREETS = "Main Oak Pine Maple Cedar Elm Lake Hill Park Washington Church High".split()
KINDS_OF_STREET = "Street Road Avenue Lane Drive Court".split()
CITIES = ("Springfield Riverside Franklin Greenville Bristol Clinton Fairview Salem Madison Georgetown "
          "Arlington Ashland").split()
CODES = "XYZ AB QRT MN KLP ZZ AC DEF GH UVW".split()
WORDS = ("north south east west total region sales cost margin units price net gross budget actual plan "
         "forecast share growth other alpha beta gamma delta steel copper timber grain freight service "
         "repair labour parts rental fees office travel").split()

_measure = {}


def text_width(text, font, size, bold=False):
    key = (font, size, bold)
    if key not in _measure:
        _measure[key] = ImageFont.truetype((BOLD if bold else FONTS)[font], 1000)
    return _measure[key].getlength(text) * size / 1000.0


def display(value, fmt):
    """The text LibreOffice shows for `value` under the formats used here."""
    if isinstance(value, str):
        return value
    if isinstance(value, datetime.datetime):
        d = value
        if fmt == "DD-MMM-YY":
            return "%02d-%s-%02d" % (d.day, MONTHS[d.month - 1], d.year % 100)
        if fmt == "YYYY-MM-DD":
            return "%04d-%02d-%02d" % (d.year, d.month, d.day)
        return "%02d/%02d/%04d" % (d.month, d.day, d.year)
    v = value
    if fmt == "0.0%":
        return "%.1f%%" % (v * 100)
    if fmt == '"$"#,##0.00':
        return ("-$" if v < 0 else "$") + "{:,.2f}".format(abs(v))
    if fmt == "#,##0.00;(#,##0.00)":
        return ("(%s)" if v < 0 else "%s") % "{:,.2f}".format(abs(v))
    if fmt == "#,##0":
        return "{:,}".format(int(v))
    if fmt == "0.00":
        return "%.2f" % v
    if fmt.startswith("_("):
        return ("$ (%s)" if v < 0 else "$ %s") % "{:,.2f}".format(abs(v))
    return str(v)


ACCOUNTING = '_("$"* #,##0.00_);_("$"* \\(#,##0.00\\);_("$"* "-"??_);_(@_)'


class Cell:
    def __init__(self, value, fmt="General", align=None, kinds=(), bold=False, wrap=False):
        self.value, self.fmt, self.align, self.bold, self.wrap = value, fmt, align, bold, wrap
        self.kinds = set(kinds)
        self.merge = None
        self.clipped = False

    def type(self):
        if isinstance(self.value, str):
            return "text"
        if isinstance(self.value, datetime.datetime):
            return "date"
        return "number"

    def shown(self):
        return display(self.value, self.fmt)

    def lines(self):
        return self.shown().split("\n")

    def default_align(self):
        if self.align:
            return self.align
        return "left" if self.type() == "text" else "right"


class Table:
    """A block of cells at rows 0.. and columns 0.. of its own, placed later."""

    def __init__(self, kinds, ruling):
        self.kinds = set(kinds) | {ruling}
        self.ruling = ruling
        self.cells = {}
        self.rows = self.cols = 0
        self.header_rows = 1
        self.widths = {}  # own column -> points, when fixed by the maker
        self.vtop = False

    def put(self, r, c, cell):
        self.cells[(r, c)] = cell
        self.rows, self.cols = max(self.rows, r + 1), max(self.cols, c + 1)


def rng_date(rng):
    return datetime.datetime(rng.randint(2005, 2024), rng.randint(1, 12), rng.randint(1, 28))


def amount(rng, big=100000):
    return round(rng.uniform(-0.15, 1.0) * rng.choice([100, 1000, 10000, big]), 2)


def ruling_for(k):
    return ("ruled", "half-ruled", "unruled")[k % 3]


def make_ledger(rng, k):
    t = Table({"ledger"}, ruling_for(k))
    head = ["Id", "Code", "Name", "Street", "City", "Amount", "Date", "Qty"]
    for c, h in enumerate(head):
        t.put(0, c, Cell(h, bold=True, kinds={"header"}))
    for r in range(1, rng.randint(8, 24)):
        first, last = rng.choice(FIRST), rng.choice(LAST)
        name = "%s %s. & %s %s" % (first, rng.choice("ABCDEFGHJKLMNPRST"), rng.choice(FIRST), last)
        if rng.random() < 0.5:
            name = "%s %s" % (first, last)
        t.put(r, 0, Cell(rng.randint(100000, 999999)))
        t.put(r, 1, Cell(rng.choice(CODES)))
        t.put(r, 2, Cell(name))
        t.put(r, 3, Cell("%d %s %s" % (rng.randint(1, 999), rng.choice(STREETS), rng.choice(KINDS_OF_STREET))))
        t.put(r, 4, Cell(rng.choice(CITIES)))
        t.put(r, 5, Cell(amount(rng), '"$"#,##0.00', kinds={"currency"}))
        t.put(r, 6, Cell(rng_date(rng), "DD-MMM-YY"))
        t.put(r, 7, Cell(rng.randint(1, 25000), "#,##0", kinds={"thousands"}))
    # Narrow: the name column is shorter than the longer names, which the
    # street beside them clips; the other columns fit their text closely.
    t.widths[2] = rng.uniform(70, 95)
    t.tight = True
    return [t]


def make_account(rng, k):
    t = Table({"account"}, ruling_for(k))
    head = ["Account", "Balance", "Posted", "Change", "Share"]
    for c, h in enumerate(head):
        t.put(0, c, Cell(h, bold=True, kinds={"header"}))
    for r in range(1, rng.randint(6, 18)):
        t.put(r, 0, Cell("%s %d" % (rng.choice(WORDS).title(), rng.randint(1, 99))))
        t.put(r, 1, Cell(amount(rng), ACCOUNTING, kinds={"currency"}))
        t.put(r, 2, Cell(rng_date(rng), rng.choice(["DD-MMM-YY", "MM/DD/YYYY", "YYYY-MM-DD"])))
        t.put(r, 3, Cell(amount(rng, 1000000), "#,##0.00;(#,##0.00)", kinds={"thousands"}))
        t.put(r, 4, Cell(round(rng.uniform(0, 1), 3), "0.0%", kinds={"percent"}))
    t.tight = True
    return [t]


def make_tight(rng, k):
    t = Table({"tight"}, "ruled")
    head = ["No", "Price", "Item", "Units", "Unit cost"]
    for c, h in enumerate(head):
        t.put(0, c, Cell(h, bold=True, kinds={"header"}))
    for r in range(1, rng.randint(6, 16)):
        t.put(r, 0, Cell(rng.randint(1, 99)))
        t.put(r, 1, Cell(abs(amount(rng, 10000)), '"$"#,##0.00', align="left", kinds={"currency"}))
        t.put(r, 2, Cell(rng.choice(WORDS)))
        t.put(r, 3, Cell(rng.randint(1, 9999), "#,##0", kinds={"thousands"}))
        t.put(r, 4, Cell(round(rng.uniform(1, 999), 2), "0.00", align="left"))
    t.tight = True
    return [t]


def words_text(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def make_wrapped(rng, k):
    t = Table({"wrapped"}, ruling_for(k))
    t.vtop = True
    head = [("Serial\nNo.", 34), ("Description", 150), ("Unit\nPrice", 40), ("Qty", 30), ("Total\nAmount", 50)]
    for c, (h, w) in enumerate(head):
        t.put(0, c, Cell(h, bold=True, kinds={"header"} | ({"wrapped"} if "\n" in h else set()), wrap=True))
        t.widths[c] = w
    for r in range(1, rng.randint(5, 14)):
        lines = rng.choice([1, 1, 2, 3, 4])
        desc = "\n".join(words_text(rng, rng.randint(2, 4)) for _ in range(lines))
        t.put(r, 0, Cell(r * 10 + rng.randint(0, 9)))
        t.put(r, 1, Cell(desc, wrap=True, kinds={"wrapped"} if lines > 1 else set()))
        price = round(rng.uniform(1, 900), 2)
        qty = rng.randint(1, 40)
        t.put(r, 2, Cell(price, "0.00"))
        t.put(r, 3, Cell(qty))
        t.put(r, 4, Cell(round(price * qty, 2), '"$"#,##0.00', kinds={"currency"}))
    return [t]


def make_merged(rng, k):
    t = Table({"merged"}, ruling_for(k) if k % 2 else "ruled")
    t.header_rows = 2
    groups = [("Region", 1), ("Sales", rng.choice([2, 3])), ("Costs", 2), ("Note", 1)]
    c = 0
    subs = []
    for name, span in groups:
        cell = Cell(name, bold=True, align="center", kinds={"header"})
        if span > 1:
            cell.merge = (0, c + span - 1)
            cell.kinds.add("merged")
            for i in range(span):
                subs.append((c + i, ["Q%d" % (i + 1), "Plan", "Actual"][i % 3] if name == "Sales" else
                             ["Fixed", "Variable"][i % 2]))
        else:
            cell.merge = (1, c)
            cell.kinds.add("merged")
        t.put(0, c, cell)
        c += span
    for col, name in subs:
        t.put(1, col, Cell(name, bold=True, align="center", kinds={"header"}))
    ncols = c
    for r in range(2, rng.randint(6, 14)):
        t.put(r, 0, Cell(rng.choice(CITIES)))
        for cc in range(1, ncols - 1):
            t.put(r, cc, Cell(rng.randint(10, 99999), "#,##0", kinds={"thousands"}))
        t.put(r, ncols - 1, Cell(words_text(rng, rng.randint(1, 2))))
    if t.ruling == "ruled" and t.rows > 5:
        r = rng.randint(2, t.rows - 3)
        cell = t.cells[(r, 0)]
        cell.merge = (r + 1, 0)
        cell.kinds.add("merged")
        del t.cells[(r + 1, 0)]
    return [t]


def make_wide(rng, k):
    n = [1, 2, 3, 5, 8, 12, 20, 30, 40, 50][k % 10]
    t = Table({"wide", "cols-%s" % ("1" if n == 1 else "2-5" if n <= 5 else "6-15" if n <= 15 else "16-50")},
              ruling_for(k // 10 + k))
    for c in range(n):
        t.put(0, c, Cell("C%d" % (c + 1), bold=True, kinds={"header"}))
    for r in range(1, rng.randint(4, 20)):
        for c in range(n):
            kind = (c + r) % 4
            if kind == 0:
                v = Cell(rng.randint(0, 999))
            elif kind == 1:
                v = Cell(rng.choice(CODES))
            elif kind == 2:
                v = Cell(round(rng.uniform(0, 99), 1), "0.00")
            else:
                v = Cell(rng.choice(WORDS)[:5])
            t.put(r, c, v)
    t.tight = n > 12
    t.fit = n > 8
    return [t]


def make_multi(rng, k):
    tables = []
    for i in range(rng.randint(2, 3)):
        t = Table({"multi"}, ruling_for(k + i))
        n = rng.randint(2, 4)
        for c in range(n):
            t.put(0, c, Cell(["Name", "Value", "Date", "Count"][c], bold=True, kinds={"header"}))
        for r in range(1, rng.randint(3, 8)):
            t.put(r, 0, Cell(rng.choice(WORDS).title()))
            if n > 1:
                t.put(r, 1, Cell(amount(rng), '"$"#,##0.00', kinds={"currency"}))
            if n > 2:
                t.put(r, 2, Cell(rng_date(rng), "YYYY-MM-DD"))
            if n > 3:
                t.put(r, 3, Cell(rng.randint(1, 5000), "#,##0", kinds={"thousands"}))
        tables.append(t)
    tables[0].side = rng.random() < 0.5  # the second table beside the first
    return tables


def make_pages(rng, k):
    t = Table({"pages"}, ruling_for(k))
    head = ["Line", "Part", "Description", "Amount", "Due"]
    for c, h in enumerate(head):
        t.put(0, c, Cell(h, bold=True, kinds={"header"}))
    for r in range(1, rng.randint(100, 160)):
        t.put(r, 0, Cell(r))
        t.put(r, 1, Cell("%s-%03d" % (rng.choice(CODES), rng.randint(0, 999))))
        t.put(r, 2, Cell(words_text(rng, rng.randint(1, 4))))
        t.put(r, 3, Cell(amount(rng), '"$"#,##0.00', kinds={"currency"}))
        t.put(r, 4, Cell(rng_date(rng), "DD-MMM-YY"))
    return [t]


MAKERS = [("ledger", make_ledger), ("account", make_account), ("tight", make_tight), ("wrapped", make_wrapped),
          ("merged", make_merged), ("wide", make_wide), ("multi", make_multi), ("pages", make_pages)]


def column_points(t, c, font, size):
    """Width of own column c: its widest single-column cell plus margins,
    plus a small gutter, unless the maker fixed it."""
    widest = 0.0
    for (r, cc), cell in t.cells.items():
        if cc != c or (cell.merge and cell.merge[1] != c):
            continue
        for line in cell.lines():
            if cell.fmt.startswith("_("):
                # The accounting format pads both sides and keeps room for
                # the parentheses of a negative amount.
                line = "$ (%s) " % "{:,.2f}".format(abs(cell.value))
            # Numbers get room to spare: LibreOffice shows ### for a number
            # that does not fit.
            slack = 3.0 if cell.type() != "text" else 0.0
            widest = max(widest, text_width(line, font, size, cell.bold) + slack)
    if c in t.widths:
        # A width the maker fixed, unless a cell that must not be cut
        # needs more (a long name is meant to be cut).
        need = max((text_width(line, font, size, cell.bold) + 2 * PAD + 1 for (r, cc), cell in t.cells.items()
                    if cc == c and not cell.merge and (cell.type() != "text" or cell.wrap) for line in cell.lines()),
                   default=0)
        return max(t.widths[c], need)
    gutter = 0.3 if getattr(t, "tight", False) else 6.0
    return widest + 2 * PAD + gutter


def write_sheet(path, tables, rng, name):
    wb = openpyxl.Workbook()
    ws = wb.active
    font = rng.choice(list(FONTS))
    size = rng.choice([9, 10, 10, 11])
    if any(getattr(t, "fit", False) for t in tables):
        size = 8
    thin = Side(style="thin", color="000000")
    widths = {}
    heights = {}
    placed = []
    side = getattr(tables[0], "side", False) and len(tables) > 1
    row = 2
    for i, t in enumerate(tables):
        if side and i == 1:
            placed.append((t, 2, 2 + tables[0].cols + 1))
            row = 2 + max(tables[0].rows, t.rows) + 2
        else:
            placed.append((t, row, 2))
            row += t.rows + 2
    truth = {"name": name, "tables": []}
    for t, top, left in placed:
        for c in range(t.cols):
            w = column_points(t, c, font, size)
            widths[left + c] = max(widths.get(left + c, 0), w)
        entries = []
        for (r, c), cell in sorted(t.cells.items()):
            sr, sc = top + r, left + c
            x = ws.cell(sr, sc, cell.value)
            x.font = Font(name=font, size=size, bold=cell.bold)
            x.number_format = cell.fmt
            x.alignment = Alignment(horizontal=cell.align, wrap_text=cell.wrap or None,
                                    vertical="top" if t.vtop else None)
            n = len(cell.lines())
            if n > 1:
                heights[sr] = max(heights.get(sr, 0), n * size * 1.3 + 3)
            if cell.merge:
                ws.merge_cells(start_row=sr, start_column=sc, end_row=top + cell.merge[0], end_column=left + cell.merge[1])
            entry = {"r": sr, "c": sc, "type": cell.type(),
                     "value": cell.value.strftime("%Y-%m-%d") if cell.type() == "date" else cell.value,
                     "kinds": sorted(cell.kinds | {cell.type()}), "merge": None, "clipped": False}
            if cell.merge:
                entry["merge"] = [top + cell.merge[0], left + cell.merge[1]]
            entries.append((entry, cell, r, c))
        # Rules.
        for r in range(t.rows):
            for c in range(t.cols):
                x = ws.cell(top + r, left + c)
                last = r == t.rows - 1
                if t.ruling == "ruled":
                    x.border = Border(left=thin, right=thin, top=thin, bottom=thin)
                elif t.ruling == "half-ruled":
                    if t.kinds & {"ledger", "wrapped", "wide", "pages"}:
                        x.border = Border(top=thin, bottom=thin)
                    else:
                        x.border = Border(top=thin if r == 0 else None,
                                          bottom=thin if r == t.header_rows - 1 or last else None)
        truth["tables"].append({"kinds": sorted(t.kinds), "entries": entries, "top": top, "left": left})
    for c, w in widths.items():
        ws.column_dimensions[get_column_letter(c)].width = w / POINTS_PER_WIDTH
    for r, h in heights.items():
        ws.row_dimensions[r].height = h
    # Clipped and long cells, and narrow gutters, from the final widths.
    for table in truth["tables"]:
        grid = {(e["r"], e["c"]): (e, cell) for e, cell, _, _ in table["entries"]}
        for (sr, sc), (e, cell) in grid.items():
            if cell.merge or cell.type() != "text" or cell.wrap:
                continue
            w = text_width(cell.shown(), font, size, cell.bold)
            if w > widths[sc] - 2 * PAD:
                if (sr, sc + 1) in grid or ws.cell(sr, sc + 1).value is not None:
                    e["clipped"] = True
                    e["kinds"] = sorted(set(e["kinds"]) | {"clipped"})
                else:
                    e["kinds"] = sorted(set(e["kinds"]) | {"long"})
        # Gaps between the texts of neighbouring cells on one row.
        def extent(sr, sc, cell):
            left = sum(widths.get(i, 0) for i in range(2, sc))
            w = max(text_width(line, font, size, cell.bold) for line in cell.lines())
            w = min(w, widths[sc] - 2 * PAD)
            a = cell.default_align()
            if a == "left":
                return left + PAD, left + PAD + w
            if a == "right":
                return left + widths[sc] - PAD - w, left + widths[sc] - PAD
            mid = left + widths[sc] / 2
            return mid - w / 2, mid + w / 2
        space = text_width(" ", font, size)
        for (sr, sc), (e, cell) in grid.items():
            if cell.merge:
                continue
            nb = grid.get((sr, sc + 1))
            if not nb or nb[1].merge:
                continue
            gap = extent(sr, sc + 1, nb[1])[0] - extent(sr, sc, cell)[1]
            if gap < 1.5 * space:
                for x in (e, nb[0]):
                    x["kinds"] = sorted(set(x["kinds"]) | {"narrow-gutter"})
        table["cells"] = [e for e, _, _, _ in table["entries"]]
        del table["entries"]
    # A sheet wider than the page would go on further pages to the right,
    # which a table read back from the PDF cannot know about: the wide
    # tables are printed on landscape pages, and every sheet is shrunk to the
    # page width when it needs to be.
    if any(getattr(t, "fit", False) for t in tables):
        ws.page_setup.orientation = "landscape"
    if any(getattr(t, "fit", False) for t in tables) or sum(widths.values()) > 400:
        ws.sheet_properties.pageSetUpPr.fitToPage = True
        ws.page_setup.fitToWidth = 1
        ws.page_setup.fitToHeight = 0
    wb.save(path)
    return truth


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    for k in range(count):
        kind, maker = MAKERS[k % len(MAKERS)]
        rng = random.Random(1580000 + k)
        tables = maker(rng, k // len(MAKERS))
        name = "%s-%03d" % (kind, k)
        truth = write_sheet(os.path.join(out, name + ".xlsx"), tables, rng, name)
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(truth, f, indent=1)


if __name__ == "__main__":
    main()
