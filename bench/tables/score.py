#!/usr/bin/python3
"""Scores bench/tables/run.sh: the share of source cells found in the same
row and column of the converted sheet, per kind, for XLSX and CSV.

For each truth file NAME.json (make_sheets.py) it reads the source's shown
texts NAME.src.csv (LibreOffice, "as shown") and the converted files
NAME.out.xlsx (python3-openpyxl) and NAME.out.csv.

Rows and columns are counted from each table's first: a table is found at
the column offset that matches most of its cells, and its rows are matched
to the converted rows in order (each source row to at most one converted
row, the order kept, the matching that finds most cells), so that an extra
converted row costs only the cells it takes from their row and the empty
rows a converter puts between pages or tables cost nothing.

A cell is found when the words of the converted cell equal the words shown
in the source; a number also when the converted value, or its text read as a
number ("$1,505", "(12.50)", "12.5%"), equals the source's value; a date
when the converted value is that date. A clipped cell (its text runs past
its column and the next cell clips it) is found when the converted text is
a non-empty start of the source text: what the clip hides may be lost, and
nothing of the next cell may join it. A merged cell is found when its text
stands in any row and column that the merge covers.

Kinds: the table's (ruled, half-ruled, unruled, the maker's name, cols-N for
the wide tables, multi, pages) and the cell's own (text, number, date,
currency, thousands, percent, header, long, clipped, wrapped, merged,
narrow-gutter: a neighbour's text less than 1.5 spaces away). A cell counts
once in every kind it has; "all" counts every cell.

Usage: score.py [-v] DIR   (-v lists each cell not found)
"""
import csv
import datetime
import json
import os
import re
import sys
import unicodedata
from collections import defaultdict

FOLD = {"\u00ad": "", "\u00a0": " ", "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"'}


def norm(text):
    text = unicodedata.normalize("NFKC", text)
    return "".join(FOLD.get(ch, "-" if "\u2010" <= ch <= "\u2015" else ch) for ch in text)


def words(text):
    return norm(text).split()


NUMBER = re.compile(r"^[-+]?\d[\d,]*(\.\d+)?$|^[-+]?\.\d+$")


def parse_number(text):
    t = norm(text).strip().replace(" ", "")
    if not t:
        return None
    negative = False
    if t.startswith("(") and t.endswith(")"):
        negative, t = True, t[1:-1]
    for sign in ("$", "\u00a3", "\u20ac", "\u00a5"):
        t = t.replace(sign, "")
    if t.startswith("-"):
        negative, t = not negative, t[1:]
    elif t.endswith("-"):
        negative, t = not negative, t[:-1]
    percent = t.endswith("%")
    if percent:
        t = t[:-1]
    if not NUMBER.match(t):
        return None
    v = float(t.replace(",", ""))
    if percent:
        v /= 100.0
    return -v if negative else v


class Found:
    """A converted cell: its text and, from XLSX, its value."""

    def __init__(self, text, value=None):
        self.text, self.value = text, value


def read_xlsx(path):
    import openpyxl
    try:
        wb = openpyxl.load_workbook(path, data_only=True)
    except Exception:
        return None
    grid = defaultdict(dict)
    for ws in wb.worksheets[:1]:
        for row in ws.iter_rows():
            for cell in row:
                v = cell.value
                if v is None or (isinstance(v, str) and not v.strip()):
                    continue
                if isinstance(v, datetime.datetime):
                    grid[cell.row][cell.column] = Found(v.strftime("%Y-%m-%d"), v.date())
                elif isinstance(v, (int, float)):
                    grid[cell.row][cell.column] = Found(repr(v), float(v))
                else:
                    grid[cell.row][cell.column] = Found(str(v))
    return grid


def read_csv(path, encoding="utf-8-sig"):
    if not os.path.exists(path):
        return None
    grid = defaultdict(dict)
    with open(path, encoding=encoding, newline="") as f:
        for r, row in enumerate(csv.reader(f), 1):
            for c, text in enumerate(row, 1):
                if text.strip():
                    grid[r][c] = Found(text)
    return grid


def matches(cell, shown, found):
    if found is None:
        return False
    if cell["clipped"]:
        f = " ".join(words(found.text))
        return bool(f) and " ".join(words(shown)).startswith(f)
    if words(found.text) == words(shown):
        return True
    if cell["type"] == "number":
        v = found.value if isinstance(found.value, float) else parse_number(found.text)
        return v is not None and abs(v - cell["value"]) <= 1e-6 * max(1.0, abs(cell["value"]))
    if cell["type"] == "date":
        return isinstance(found.value, datetime.date) and found.value.strftime("%Y-%m-%d") == cell["value"]
    return False


def align_rows(trows, frows, score):
    """Monotone matching of truth rows to found rows maximising the summed
    score; returns {truth row index: found row} for the matched rows."""
    n, m = len(trows), len(frows)
    best = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        for j in range(m - 1, -1, -1):
            take = score(i, j)
            best[i][j] = max(best[i + 1][j], best[i][j + 1], (take + best[i + 1][j + 1]) if take else 0)
    out = {}
    i = j = 0
    while i < n and j < m:
        take = score(i, j)
        if take and best[i][j] == take + best[i + 1][j + 1]:
            out[i] = frows[j]
            i += 1
            j += 1
        elif best[i][j] == best[i + 1][j]:
            i += 1
        else:
            j += 1
    return out


def score_table(table, shown, grid):
    """Per cell of the table: found or not."""
    cells = table["cells"]
    trows = sorted({c["r"] for c in cells})
    frows = sorted(grid)
    by_row = defaultdict(list)
    for c in cells:
        by_row[c["r"]].append(c)
    shown_of = lambda c: shown.get((c["r"], c["c"]), "")

    def cell_found(c, frow, dc):
        columns = range(c["c"], (c["merge"][1] if c["merge"] else c["c"]) + 1)
        return any(matches(c, shown_of(c), grid[frow].get(col + dc)) for col in columns)

    # Column offsets worth trying: where unique texts of the table were found.
    offsets = defaultdict(int)
    for c in cells:
        s = " ".join(words(shown_of(c)))
        if not s:
            continue
        for frow, cols in grid.items():
            for col, f in cols.items():
                if " ".join(words(f.text)) == s:
                    offsets[col - c["c"]] += 1
    candidates = sorted(offsets, key=lambda d: -offsets[d])[:4] or [0]
    best = None
    for dc in candidates:
        cache = {}

        def score(i, j):
            key = (i, j)
            if key not in cache:
                cache[key] = sum(1 for c in by_row[trows[i]] if cell_found(c, frows[j], dc))
            return cache[key]

        mapping = align_rows(trows, frows, score)
        results = {}
        for i, r in enumerate(trows):
            for c in by_row[r]:
                ok = False
                last = c["merge"][0] if c["merge"] else r
                for k, rr in enumerate(trows):
                    if r <= rr <= last and k in mapping and cell_found(c, mapping[k], dc):
                        ok = True
                results[(c["r"], c["c"])] = ok
        total = sum(results.values())
        if best is None or total > best[0]:
            best = (total, results, dc, mapping)
    return best


def main():
    args = sys.argv[1:]
    verbose = "-v" in args
    args = [a for a in args if a != "-v"]
    folder = args[0]
    stats = {"xlsx": defaultdict(lambda: [0, 0]), "csv": defaultdict(lambda: [0, 0])}
    worst = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        base = os.path.join(folder, name[:-5])
        truth = json.load(open(base + ".json"))
        src = read_csv(base + ".src.csv", "utf-8")
        shown = {}
        if src:
            for r, cols in src.items():
                for c, f in cols.items():
                    shown[(r, c)] = f.text
        for fmt, grid in (("xlsx", read_xlsx(base + ".out.xlsx")), ("csv", read_csv(base + ".out.csv"))):
            found_cells = total_cells = 0
            for table in truth["tables"]:
                if grid is None:
                    results = {(c["r"], c["c"]): False for c in table["cells"]}
                else:
                    results = score_table(table, shown, grid)[1]
                for c in table["cells"]:
                    ok = results[(c["r"], c["c"])]
                    for kind in set(c["kinds"]) | set(table["kinds"]) | {"all"}:
                        stats[fmt][kind][0] += ok
                        stats[fmt][kind][1] += 1
                    found_cells += ok
                    total_cells += 1
                    if verbose and not ok:
                        print("%s %s r%d c%d %s: %r" % (fmt, truth["name"], c["r"], c["c"], "/".join(c["kinds"]),
                                                       shown.get((c["r"], c["c"]), "")))
            worst.append((found_cells / max(1, total_cells), fmt, truth["name"]))
    kinds = sorted(set(stats["xlsx"]) | set(stats["csv"]), key=lambda k: (k != "all", k))
    print("%-14s %16s %16s" % ("kind", "xlsx", "csv"))
    for kind in kinds:
        row = []
        for fmt in ("xlsx", "csv"):
            f, t = stats[fmt][kind]
            row.append("%5.1f%% %4d/%-4d" % (100.0 * f / max(1, t), f, t))
        print("%-14s %16s %16s" % (kind, row[0], row[1]))
    worst.sort()
    print("worst:", ", ".join("%s %s %.0f%%" % (n, f, 100 * s) for s, f, n in worst[:8]))


if __name__ == "__main__":
    main()
