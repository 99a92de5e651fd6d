# Sources and checks of the column-divider recalculation over real files.
#
#   make tables OUT.xlsx   four printed pages: a ragged unruled table, a ruled
#                          table with a two-row header, a table over two pages
#   make shift OUT.xlsx    one table over two pages (the test shifts page 2)
#   boxes PDF              per page, the box of the table's words
#                          ("PAGE LEFT TOP RIGHT BOTTOM", page units from the
#                          top left), LibreOffice's page header and footer left
#                          out
#   cells KIND OUT         every non-empty output cell, "ROW COLUMN TEXT"
#   compare SOURCE KIND OUT
#                          KIND xlsx, xls or csv: whether each source column's cells
#                          share one output column (95% of all cells at
#                          least) and no two source columns share one; prints
#                          "ok" or what went wrong
import re
import subprocess
import sys


NAMES = ["Apple", "Banana split", "Kiwi", "Dragon fruit", "Fig", "Passion fruit", "Lime"]
NOTES = ["ok", "late delivery", "n/a", "paid", "returned twice", "open", "sent back to store"]
AMOUNTS = [1.5, 1234.75, 12.0, 123456.1, 7.25, 88.8, 45678.9]


def tables():
    """The tables of the source, each (rows, ruled, header rows)."""
    a = [["Product", "Code", "Amount", "Note"]]
    for r in range(20):
        k = r % 7
        a.append(["%s %d" % (NAMES[k], r), "C%d" % (r * 37 % 1000), AMOUNTS[k] + r, NOTES[(r * 3) % 7]])
    b = [["Item", "Region", "Sales", None, "Total"], [None, None, "North", "South", None]]
    for r in range(15):
        north, south = (r * 131) % 5000 + 0.5, (r * 71) % 90 + 0.25
        b.append([NAMES[r % 7], "Zone %d" % (r % 4), north, south, north + south])
    c = [["Account", "Ref", "Debit", "Date", "Balance"]]
    for r in range(70):
        c.append(["Acct %s" % NAMES[r % 7], "R%d" % (r * 13 % 500), (r * 17) % 400 + 0.1,
                  "2024-%02d-%02d" % (r % 12 + 1, r % 28 + 1), 1000 + r * 3.5])
    return [(a, False, 1), (b, True, 2), (c, False, 1)]


def shift_table():
    t = [["Name", "Qty", "Price", "Comment"]]
    for r in range(60):
        t.append(["%s %d" % (NAMES[r % 7], r), r * 3 % 97 + 100, AMOUNTS[r % 7] + r, NOTES[r % 7]])
    return [(t, False, 1)]


def make(kind, path):
    import openpyxl
    from openpyxl.styles import Alignment, Border, Side
    from openpyxl.worksheet.pagebreak import Break
    wb = openpyxl.Workbook()
    ws = wb.active
    thin = Side(style="thin")
    r = 1
    groups = tables() if kind == "tables" else shift_table()
    for g, (rows, ruled, header) in enumerate(groups):
        for i, row in enumerate(rows):
            for c, value in enumerate(row, 1):
                x = ws.cell(row=r, column=c, value=value)
                # Captions of numeric columns stand right, as their numbers do.
                numeric = isinstance(rows[header][c - 1], (int, float))
                if i < header and numeric and value is not None:
                    x.alignment = Alignment(horizontal="right")
                elif isinstance(value, float):
                    x.number_format = "#,##0.00"
                    x.alignment = Alignment(horizontal="right")
                elif isinstance(value, int):
                    x.alignment = Alignment(horizontal="right")
                else:
                    # Texts after the first column keep a space from a number
                    # that ends at their left.
                    x.alignment = Alignment(horizontal="left", indent=1 if c > 1 else 0)
                if ruled:
                    x.border = Border(left=thin, right=thin, top=thin, bottom=thin)
            # The table over two pages breaks after 40 rows.
            if len(rows) > 50 and i == 40:
                ws.row_breaks.append(Break(id=r))
            r += 1
        if g + 1 < len(groups):
            ws.row_breaks.append(Break(id=r - 1))
    if kind == "tables":
        ws.merge_cells(start_row=22, start_column=3, end_row=22, end_column=4)
    for col, width in zip("ABCDE", (20, 8, 11, 15, 10)):
        ws.column_dimensions[col].width = width
    wb.save(path)


def boxes(pdf):
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    page = 0
    for block in html.split("<page")[1:]:
        page += 1
        words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', block)]
        lines = {}
        for w in words:
            lines.setdefault(round(w[1]), []).append(w)
        keep = [w for y, ws in lines.items() if not any(x[4] in ("Sheet1", "Page") for x in ws) for w in ws]
        if keep:
            print(page, int(min(w[0] for w in keep)), int(min(w[1] for w in keep)),
                  int(max(w[2] for w in keep)) + 1, int(max(w[3] for w in keep)) + 1)


def shown(value):
    if isinstance(value, float):
        return "%.2f" % value
    return str(value)


def out_cells(kind, path):
    """(row, column, text) of every non-empty output cell."""
    cells = []
    if kind == "xlsx":
        import openpyxl
        ws = openpyxl.load_workbook(path).worksheets[0]
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None and str(c.value).strip():
                    cells.append((c.row, c.column, c.value))
    elif kind == "csv":
        import csv
        import io
        data = open(path, "rb").read()
        text = data.decode("utf-16") if data[:2] in (b"\xff\xfe", b"\xfe\xff") else data.decode("utf-8-sig")
        for r, row in enumerate(csv.reader(io.StringIO(text))):
            for c, value in enumerate(row):
                if value.strip():
                    try:
                        cells.append((r, c, float(value.replace(",", ""))))
                    except ValueError:
                        cells.append((r, c, value))
    else:
        import xlrd
        s = xlrd.open_workbook(path).sheet_by_index(0)
        for r in range(s.nrows):
            for c in range(s.ncols):
                x = s.cell(r, c)
                if x.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_TEXT) and str(x.value).strip():
                    cells.append((r, c, x.value))
    return cells


def compare(source, kind, out):
    groups = tables() if source == "tables" else shift_table()
    # Each source text (numbers by value) and its (table, column).
    where = {}
    for g, (rows, _, header) in enumerate(groups):
        for row in rows[header:]:
            for c, value in enumerate(row):
                if value is not None:
                    key = round(value, 2) if isinstance(value, (int, float)) else value
                    where.setdefault(key, set()).add((g, c))
    placed = {}
    found = 0
    for _, column, value in out_cells(kind, out):
        key = round(value, 2) if isinstance(value, (int, float)) else str(value).strip()
        homes = where.get(key)
        if not homes or len(homes) != 1:
            continue
        found += 1
        home = next(iter(homes))
        placed.setdefault(home, {}).setdefault(column, 0)
        placed[home][column] += 1
    wanted = 0
    for rows, _, header in groups:
        for row in rows[header:]:
            for value in row:
                if value is not None:
                    key = round(value, 2) if isinstance(value, (int, float)) else value
                    wanted += len(where[key]) == 1
    columns = sum(len(rows[0]) for rows, _, _ in groups)
    if len(placed) != columns:
        return "source columns found: %d of %d: %r" % (len(placed), columns, placed)
    together = 0
    for g in range(len(groups)):
        owners = {}
        for (table, column), outputs in placed.items():
            if table != g:
                continue
            best = max(outputs, key=outputs.get)
            together += outputs[best]
            if best in owners:
                return "table %d: source columns %d and %d share output column %d: %r" % (
                    g, owners[best], column, best, placed)
            owners[best] = column
    if together * 100 < found * 95:
        return "only %d of %d cells with their column: %r" % (together, found, placed)
    if found * 100 < wanted * 80:
        return "only %d of %d cells found" % (found, wanted)
    return "ok"


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "boxes":
        boxes(sys.argv[2])
    elif sys.argv[1] == "cells":
        for row, column, value in out_cells(sys.argv[2], sys.argv[3]):
            print(row, column, value)
    else:
        print(compare(sys.argv[2], sys.argv[3], sys.argv[4]))
