# Round trips of the spreadsheet conversions.
#
#   make SOURCE.xlsx          writes the source worksheet (three printed pages)
#   compare SOURCE KIND OUT PART
#                             checks that OUT (a conversion of the printed
#                             source) holds every source cell in the same row
#                             and column order; prints "ok" or the first
#                             difference. KIND is xlsx, ods, xls, csv, tsv
#                             (the table preview, cells between tabs) or
#                             locsv (LibreOffice's UTF-8 CSV export of any
#                             output); PART is "all" or "p23" (pages 2 and 3).
import csv
import datetime
import re
import sys

CURRENCIES = "$£€¥"


def make(path):
    import openpyxl
    from openpyxl.styles import Alignment
    from openpyxl.worksheet.pagebreak import Break
    wb = openpyxl.Workbook()
    ws = wb.active
    rows = [
        [("Item", None), ("Qty", None), ("Price", None), ("Share", None), ("Day", None), ("Note", None)],
        [("Cafe", None), (12, "0"), (1234.5, '"$"#,##0.00'), (0.125, "0.0%"),
         (datetime.date(2012, 3, 4), "mm/dd/yyyy"), ("Müller", None)],
        [("Tea", None), (7, "0"), (3.1, '"$"#,##0.00'), (0.4, "0%"),
         (datetime.date(2013, 12, 31), "mm/dd/yyyy"), ("Crème", None)],
        [("Scones", None), (1200, "#,##0"), (2.5, '"£"#,##0.00'), (0.05, "0%"), None, ("ok", None)],
        [("Jam", None), (-1200, "#,##0;(#,##0)"), (15.2, '"€"#,##0.00'), (0.5, "0.00")],
        None, None, None, None, None, None, None, None,
        [("Far", None), ("away", None), (500, '"¥"#,##0'), (3.14, "0.00")],
        # page 2
        [("Code", None), ("Amount", None)],
        [("A1", None), (1.5, "0.0")],
        [("B2", None), (-7.25, "0.00")],
        # page 3
        [("Last", None), ("Value", None)],
        [("Z", None), (99, "0")],
    ]
    r = 1
    for row in rows:
        for c, cell in enumerate(row or [], 1):
            if cell is None:
                continue
            value, fmt = cell
            x = ws.cell(row=r, column=c, value=value)
            if fmt:
                x.number_format = fmt
            x.alignment = Alignment(horizontal="left")
        if row and row[0][0] in ("Far", "B2"):
            ws.row_breaks.append(Break(id=r))
        r += 1
    for col in "ABCDEF":
        ws.column_dimensions[col].width = 11
    wb.save(path)


def number(text):
    """The value of a number as the sheet shows it, or None."""
    t = text.strip()
    negative = t.startswith("(") and t.endswith(")")
    t = t.strip("()").replace(",", "").strip(CURRENCIES + " ")
    percent = t.endswith("%")
    t = t.rstrip("%")
    if not re.fullmatch(r"-?\d+(\.\d+)?", t):
        return None
    v = float(t)
    if percent:
        v /= 100
    return -v if negative else v


def cell(value, fmt="", dates=True):
    if isinstance(value, bool) or value is None:
        return None
    if isinstance(value, datetime.datetime):
        value = value.date()
    if isinstance(value, datetime.date):
        return ("d", value) if dates else ("s", value.strftime("%m/%d/%Y"))
    if isinstance(value, (int, float)):
        return ("n", round(float(value), 9), fmt)
    text = str(value).strip()
    if text == "":
        return None
    return ("s", text)


def source_rows(path, dates, part):
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    rows = []
    for row in ws.iter_rows():
        cells = [cell(c.value, c.number_format, dates) for c in row]
        cells = [c for c in cells if c]
        if cells:
            rows.append(cells)
    if part == "p23":
        rows = rows[[r[0] for r in rows].index(("s", "Code")):]
    return rows


def text_rows(lines):
    rows = []
    for fields in lines:
        cells = []
        for f in fields:
            v = number(f)
            if v is not None:
                cells.append(("n", round(v, 9), ""))
            elif f.strip():
                cells.append(("s", f.strip()))
        if cells:
            rows.append(cells)
    return rows


def out_rows(kind, path):
    if kind == "xlsx":
        import openpyxl
        result = []
        for read_only in (False, True):
            ws = openpyxl.load_workbook(path, read_only=read_only).worksheets[0]
            rows = []
            for row in ws.iter_rows():
                cells = [cell(c.value, c.number_format) for c in row if hasattr(c, "value")]
                cells = [c for c in cells if c]
                if cells:
                    rows.append(cells)
            result.append(rows)
        return result
    if kind == "ods":
        from odf import teletype
        from odf.opendocument import load
        from odf.table import TableCell, TableRow
        rows = []
        for row in load(path).getElementsByType(TableRow):
            cells = []
            for c in row.getElementsByType(TableCell):
                t = c.getAttribute("valuetype")
                if t in ("float", "percentage", "currency"):
                    cells.append(("n", round(float(c.getAttribute("value")), 9), t))
                elif t == "string":
                    cells.append(("s", teletype.extractText(c).strip()))
            if cells:
                rows.append(cells)
        return [rows]
    if kind == "xls":
        import xlrd
        s = xlrd.open_workbook(path).sheet_by_index(0)
        rows = []
        for r in range(s.nrows):
            cells = []
            for c in range(s.ncols):
                x = s.cell(r, c)
                if x.ctype == xlrd.XL_CELL_NUMBER:
                    cells.append(("n", round(x.value, 9), ""))
                elif x.ctype == xlrd.XL_CELL_TEXT and x.value.strip():
                    cells.append(("s", x.value.strip()))
            if cells:
                rows.append(cells)
        return [rows]
    if kind == "tsv":
        with open(path, encoding="utf-8") as f:
            return [text_rows(line.rstrip("\n").split("\t") for line in f)]
    with open(path, encoding="utf-8-sig", newline="") as f:
        return [text_rows(csv.reader(f))]


def format_kept(kind, want, got):
    """The output keeps a percentage or currency format where the source had one."""
    fmt = want[2]
    if kind == "xlsx":
        if "%" in fmt and "%" not in got[2]:
            return False
        for sign in CURRENCIES:
            if sign in fmt and sign not in got[2]:
                return False
    if kind == "ods":
        if "%" in fmt and got[2] != "percentage":
            return False
        if any(sign in fmt for sign in CURRENCIES) and got[2] != "currency":
            return False
    return True


def compare(source, kind, out, part):
    want = source_rows(source, kind == "xlsx", part)
    for got in out_rows(kind, out):
        if len(got) != len(want):
            return "rows: %d, source %d: %r" % (len(got), len(want), got)
        for i, (w, g) in enumerate(zip(want, got)):
            if len(w) != len(g):
                return "row %d: %r, source %r" % (i, g, w)
            for a, b in zip(w, g):
                if a[:2] != b[:2] or (a[0] == "n" and not format_kept(kind, a, b)):
                    return "row %d: %r, source %r" % (i, b, a)
    return "ok"


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        print(compare(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]))
