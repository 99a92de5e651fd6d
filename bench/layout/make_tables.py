#!/usr/bin/python3
"""Writes the tables of bench/layout/tables.sh with their truth files.

For k in 0 .. COUNT-1 it writes a ruled ("lattice") and an unruled ("stream")
table, alternately as DOCX (python3-docx, "Table Grid" style for the rules,
no style without) and as PostScript (Helvetica, rules drawn or not), each of
2 to 12 columns and 2 to 40 rows. Every column holds one kind of value:
decimals, thousands separators, negatives in parentheses, currency, dates,
single words or several words. Some ruled DOCX tables merge two cells of a
row; cells of several words in narrow columns may break into lines. The
truth file NAME.json holds the grid of cell texts and the cells that are
merged or long:
  {"name": ..., "ruled": bool, "source": "docx"|"ps", "cells": [[text...]...],
   "merged": [[row, column]...], "long": [[row, column]...]}
A merged cell keeps its text in its first cell and "" in the one it swallowed.

Usage: make_tables.py OUTDIR COUNT
"""
import json
import os
import random
import sys

WORDS = ("north south east west total region sales cost margin units price net gross "
         "budget actual plan forecast share growth other misc alpha beta gamma delta").split()
KINDS = ("decimal", "thousands", "negative", "currency", "date", "word", "words")


def value(rng, kind):
    if kind == "decimal":
        return "%.2f" % rng.uniform(0, 999)
    if kind == "thousands":
        return "{:,}".format(rng.randint(1000, 9999999))
    if kind == "negative":
        amount = "{:,.2f}".format(rng.uniform(1, 99999))
        return "(%s)" % amount if rng.random() < 0.5 else amount
    if kind == "currency":
        return "$%.2f" % rng.uniform(0, 9999)
    if kind == "date":
        return "%02d/%02d/%04d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(1990, 2030))
    if kind == "word":
        return rng.choice(WORDS)
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 5)))


def grid(rng):
    columns = rng.randint(2, 12)
    rows = rng.randint(2, 40)
    kinds = ["word"] + [rng.choice(KINDS) for _ in range(columns - 1)]
    header = ["%s %d" % (rng.choice(WORDS), c + 1) for c in range(columns)]
    body = [[value(rng, kinds[c]) for c in range(columns)] for _ in range(rows - 1)]
    return [header] + body, kinds


def long_cells(cells, kinds):
    return [[r, c] for r in range(1, len(cells)) for c in range(len(kinds))
            if kinds[c] == "words" and len(cells[r][c]) > 18]


def write_docx(path, cells, ruled, rng):
    import docx
    from docx.enum.section import WD_ORIENT
    from docx.shared import Pt, Inches

    document = docx.Document()
    section = document.sections[0]
    section.orientation = WD_ORIENT.LANDSCAPE
    section.page_width, section.page_height = Inches(17), Inches(11)
    for side in ("left_margin", "right_margin", "top_margin", "bottom_margin"):
        setattr(section, side, Inches(0.5))
    normal = document.styles["Normal"]
    normal.font.name = "Liberation Sans"
    normal.font.size = Pt(9)
    normal.paragraph_format.space_after = Pt(0)
    rows, columns = len(cells), len(cells[0])
    table = document.add_table(rows=rows, cols=columns)
    if ruled:
        table.style = "Table Grid"
    merged = []
    if ruled and columns > 2 and rows > 3 and rng.random() < 0.4:
        r = rng.randint(1, rows - 1)
        c = rng.randint(0, columns - 2)
        cells[r][c + 1] = ""
        table.cell(r, c).merge(table.cell(r, c + 1))
        merged.append([r, c])
    for r in range(rows):
        for c in range(columns):
            if [r, c - 1] in merged:
                continue
            table.cell(r, c).text = cells[r][c]
    document.save(path)
    return merged


def ps_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def write_ps(path, cells, ruled):
    size, pad, height = 9, 4, 14
    widths = [max(len(row[c]) for row in cells) * size * 0.6 + 2 * pad for c in range(len(cells[0]))]
    width = sum(widths) + 72
    length = len(cells) * height + 72
    lines = ["%!PS-Adobe-3.0", "%%%%BoundingBox: 0 0 %d %d" % (width, length),
             "<< /PageSize [%d %d] >> setpagedevice" % (width, length),
             "/Helvetica findfont %d scalefont setfont" % size, "0.5 setlinewidth"]
    top = length - 36
    xs = [36]
    for w in widths:
        xs.append(xs[-1] + w)
    for r, row in enumerate(cells):
        base = top - (r + 1) * height + 4
        for c, text in enumerate(row):
            lines.append("%.2f %.2f moveto %s show" % (xs[c] + pad, base, ps_string(text)))
    if ruled:
        bottom = top - len(cells) * height
        for r in range(len(cells) + 1):
            y = top - r * height
            lines.append("%.2f %.2f moveto %.2f %.2f lineto stroke" % (xs[0], y, xs[-1], y))
        for x in xs:
            lines.append("%.2f %.2f moveto %.2f %.2f lineto stroke" % (x, top, x, bottom))
    lines += ["showpage", "%%EOF"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20261219)
    for k in range(count):
        for ruled in (True, False):
            cells, kinds = grid(rng)
            source = "docx" if k % 2 == 0 else "ps"
            name = "%s-%03d-%s" % ("lattice" if ruled else "stream", k, source)
            merged = []
            if source == "docx":
                merged = write_docx(os.path.join(out, name + ".docx"), cells, ruled, rng)
            else:
                write_ps(os.path.join(out, name + ".ps"), cells, ruled)
            truth = {"name": name, "ruled": ruled, "source": source, "cells": cells, "merged": merged,
                     "long": long_cells(cells, kinds) if source == "docx" else []}
            with open(os.path.join(out, name + ".json"), "w") as f:
                json.dump(truth, f)


if __name__ == "__main__":
    main()
