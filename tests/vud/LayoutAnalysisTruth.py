#!/usr/bin/python3
"""Documents of known paragraphs and tables, and the check of what
`vudlayout blocks` makes of them.

  LayoutAnalysisTruth.py designed DIR        the designed DOCX set and its truth
  LayoutAnalysisTruth.py text DIR            the plain-text set and its truth
  LayoutAnalysisTruth.py random DIR COUNT SEED
                                             random DOCX documents (paragraph
                                             lengths, spacing, fonts, lists,
                                             tables) and their truth
  LayoutAnalysisTruth.py check TRUTH BLOCKS  checks one document exactly; exit
                                             status 1 with one line per miss
  LayoutAnalysisTruth.py measure TRUTH BLOCKS
                                             paragraph-end recall and precision
                                             and the share of table words of
                                             kind T, as tab-separated counts

Each document NAME.docx or NAME.txt gets NAME.json beside it: per page its
blocks in reading order, each a paragraph (its words) or a table (rows of
cells, each cell its words, whether it is a number and the alignment its
column asks for: 1 left, 2 centre, 3 right). Generated DOCX documents use
Liberation Serif and Sans only, hyphenation off, so that LibreOffice breaks
the same lines on every machine.

BLOCKS is the output of `vudlayout blocks`: PAGE LINE KIND BLOCK ALIGN
CLUSTER TEXT per active text token.
"""

import difflib
import json
import os
import random
import sys

WORDS = ("time year people way day thing world life hand part child eye place work week case point "
         "number group problem fact water room mother area money story month lot right study book "
         "word issue side kind head house service friend father power hour game line end member law "
         "car city name team minute idea body back parent face others level office door health art "
         "war history party result change morning reason research girl guy moment air teacher force").split()
LABELS = ["Item", "Region", "Code", "Owner", "State", "Kind", "Group", "Stock", "Price", "Total", "Share",
          "Count", "Units", "Score", "Rank", "Mean"]


def _numbers(rng, count, narrow=False):
    """Numbers whose widths differ by at least three digits from row to row
    of a column (12 points and more at 11 points): 1, 4, 7 or 10 digits,
    at most 7 in a narrow column."""
    out = []
    pattern = (1, 4, 7) if narrow else (1, 4, 7, 10)
    for k in range(count):
        digits = pattern[k % len(pattern)]
        out.append(str(rng.randrange(10 ** (digits - 1), 10 ** digits)))
    return out


def _paragraph_words(rng, lines):
    """Words for a paragraph of about `lines` lines of 6.3 inches at 11
    points: about 17 short words per line, the last line under half."""
    return [rng.choice(WORDS) for _ in range(17 * (lines - 1) + rng.randrange(2, 6))]


# ---------------------------------------------------------------- DOCX

def _docx():
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH
    from docx.shared import Pt, Inches
    from docx.oxml.ns import qn
    return docx, WD_ALIGN_PARAGRAPH, Pt, Inches, qn


def _new_document(font="Liberation Serif", size=11):
    docx, _, Pt, Inches, qn = _docx()
    doc = docx.Document()
    section = doc.sections[0]
    section.page_width, section.page_height = Inches(8.5), Inches(11)
    section.left_margin = section.right_margin = Inches(1.1)
    section.top_margin = section.bottom_margin = Inches(1)
    normal = doc.styles["Normal"]
    normal.font.name = font
    normal.element.rPr.rFonts.set(qn("w:eastAsia"), font)
    normal.font.size = Pt(size)
    normal.paragraph_format.space_before = Pt(0)
    normal.paragraph_format.space_after = Pt(0)
    # No automatic hyphenation, whatever the reader's defaults.
    settings = doc.settings.element
    for old in settings.findall(qn("w:autoHyphenation")):
        settings.remove(old)
    auto = settings.makeelement(qn("w:autoHyphenation"), {qn("w:val"): "false"})
    settings.append(auto)
    return doc


def _add_paragraph(doc, words, size, after, font=None, bold=False):
    _, WD_ALIGN_PARAGRAPH, Pt, _, qn = _docx()
    p = doc.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.LEFT
    p.paragraph_format.space_after = Pt(after)
    run = p.add_run(" ".join(words))
    run.font.size = Pt(size)
    run.bold = bold
    if font:
        run.font.name = font
        run.element.rPr.rFonts.set(qn("w:eastAsia"), font)
    return {"kind": "paragraph", "words": list(words), "font": font or "", "size": size, "after": after, "bold": bold}


def _add_table(doc, rng, columns, rows, after, size=11):
    """An unruled table: a header row, text columns left-aligned, numeric
    columns right-aligned, one numeric column centred. Narrow columns (more
    than 6 at 11 points) take short words and numbers, so that no cell
    wraps."""
    _, WD_ALIGN_PARAGRAPH, Pt, Inches, _ = _docx()
    kinds = ["text"] + ["right"] * (columns - 1)
    centre = rng.randrange(1, columns)
    kinds[centre] = "centre"
    if columns >= 4:
        kinds[rng.choice([c for c in range(1, columns) if c != centre])] = "text"
    width = 6.3 / columns
    narrow = columns * size > 66
    table = doc.add_table(rows=rows, cols=columns)
    table.autofit = False
    align = {"text": WD_ALIGN_PARAGRAPH.LEFT, "right": WD_ALIGN_PARAGRAPH.RIGHT,
             "centre": WD_ALIGN_PARAGRAPH.CENTER}
    code = {"text": 1, "right": 3, "centre": 2}
    values = []
    for c, kind in enumerate(kinds):
        if kind == "text":
            words = [w for w in WORDS if len(w) <= 5] if narrow else WORDS
            cells = [rng.choice(words) for _ in range(rows - 1)]
        else:
            cells = _numbers(rng, rows - 1, narrow)
        values.append([rng.choice(LABELS)] + cells)
    grid = []
    for r in range(rows):
        row = []
        for c, kind in enumerate(kinds):
            cell = table.cell(r, c)
            cell.width = Inches(width)
            p = cell.paragraphs[0]
            p.alignment = align[kind]
            if kind == "text" and c > 0:
                # Away from the right-aligned cell before it: the two would
                # otherwise be read as one word with a wide space.
                p.paragraph_format.left_indent = Pt(14)
            p.paragraph_format.space_after = Pt(0)
            p.add_run(values[c][r])
            row.append({"words": [values[c][r]], "number": r > 0 and kind != "text", "align": code[kind]})
        grid.append(row)
    # The space after the table: an empty paragraph of that height.
    spacer = doc.add_paragraph()
    spacer.paragraph_format.space_after = Pt(0)
    spacer.paragraph_format.line_spacing = Pt(after)
    return {"kind": "table", "rows": grid}


def _save(doc, path, blocks):
    doc.save(path)
    with open(os.path.splitext(path)[0] + ".json", "w") as out:
        json.dump({"pages": [blocks]}, out, indent=1)


def designed(directory):
    """One-page documents in which every boundary is one the rules see:
    paragraphs of 2 to 8 lines followed by 9 points (0.7 of the line gap),
    headings one size step larger, tables of 3 to 8 columns and 3 to 15
    rows, pages that mix them. Between two tables stand at least four lines
    of text: fewer dense rows there are taken for rows of the table."""
    rng = random.Random(75)
    plans = [
        ["h", "p3", "p2", "p5"],
        ["p8", "h", "p4"],
        ["p2", "t3x6", "p3"],
        ["h", "t5x10", "p2"],
        ["t8x15"],
        ["p4", "t4x5", "h", "p4", "t6x3"],
        ["h", "p6", "t7x8"],
        ["p3", "t3x4", "p2", "p7"],
    ]
    for index, plan in enumerate(plans):
        doc = _new_document()
        blocks = []
        for item in plan:
            if item == "h":
                blocks.append(_add_paragraph(doc, [w.capitalize() for w in rng.sample(WORDS, 4)], 13, 9, bold=True))
            elif item.startswith("p"):
                blocks.append(_add_paragraph(doc, _paragraph_words(rng, int(item[1:])), 11, 9))
            else:
                columns, rows = (int(v) for v in item[1:].split("x"))
                blocks.append(_add_table(doc, rng, columns, rows, 14))
        _save(doc, os.path.join(directory, "designed%02d.docx" % index), blocks)


def random_set(directory, count, seed):
    """Documents of random paragraph lengths, spacing, fonts, bulleted
    lists and tables, for the measures of the by-hand script."""
    rng = random.Random(seed)
    for index in range(count):
        font = rng.choice(["Liberation Serif", "Liberation Sans"])
        size = rng.choice([10, 11, 12])
        doc = _new_document(font, size)
        blocks = []
        for _ in range(rng.randrange(3, 7)):
            choice = rng.random()
            if choice < 0.55:
                lines = rng.randrange(1, 9)
                words = _paragraph_words(rng, max(lines, 2))[: 14 * lines] if lines > 1 else rng.sample(WORDS, 6)
                blocks.append(_add_paragraph(doc, words, size, rng.choice([0, 3, 6, 9, 12])))
            elif choice < 0.7:
                blocks.append(_add_paragraph(doc, [w.capitalize() for w in rng.sample(WORDS, 3)], size + 2, 6,
                                             bold=True))
            elif choice < 0.8:
                for _ in range(rng.randrange(2, 5)):
                    item = _add_paragraph(doc, ["\u2022"] + rng.sample(WORDS, rng.randrange(2, 8)), size, 0)
                    item["list"] = True
                    blocks.append(item)
            else:
                blocks.append(_add_table(doc, rng, rng.randrange(3, 7), rng.randrange(3, 10), 12, size))
        _save(doc, os.path.join(directory, "random%03d.docx" % index), blocks)


# ---------------------------------------------------------------- text

def text_set(directory):
    """Plain-text pages: paragraphs of 4 to 6 even lines between blank lines, and
    tables whose columns are separated by runs of spaces (numbers right-
    aligned, one column centred, words left-aligned)."""
    rng = random.Random(76)
    for index in range(3):
        lines = []
        blocks = []
        for item in (["p", "t", "p"], ["t", "p", "t"], ["p", "p", "t"])[index]:
            if item == "p":
                words = []
                text_lines = []
                # At least four lines: between two tables fewer dense rows
                # are taken for rows of the table.
                count = rng.randrange(4, 7)
                for k in range(count):
                    row = []
                    target = 60 if k + 1 < count else 25
                    while len(" ".join(row)) < target:
                        row.append(rng.choice([w for w in WORDS if len(w) <= 5]))
                    text_lines.append(" ".join(row))
                    words.extend(row)
                lines.extend(text_lines)
                blocks.append({"kind": "paragraph", "words": words})
            else:
                columns = rng.randrange(3, 6)
                rows = rng.randrange(5, 9)
                kinds = ["text"] + ["right"] * (columns - 1)
                kinds[rng.randrange(1, columns)] = "centre"
                values = []
                for kind in kinds:
                    cells = _numbers(rng, rows - 1) if kind != "text" else [rng.choice(WORDS) for _ in
                                                                            range(rows - 1)]
                    values.append([rng.choice(LABELS)] + cells)
                width = 14
                grid = []
                for r in range(rows):
                    text = ""
                    row = []
                    for c, kind in enumerate(kinds):
                        v = values[c][r]
                        if r == 0 or kind == "text":
                            cell = v.ljust(width)
                        elif kind == "right":
                            cell = v.rjust(width)
                        else:
                            cell = v.center(width)
                        text += cell + "    "
                        row.append({"words": [v], "number": r > 0 and kind != "text",
                                    "align": {"text": 1, "right": 3, "centre": 2}[kind]})
                    lines.append(text.rstrip())
                    grid.append(row)
                blocks.append({"kind": "table", "rows": grid})
            lines.append("")
        name = os.path.join(directory, "text%02d" % index)
        with open(name + ".txt", "w") as out:
            out.write("\n".join(lines) + "\n")
        with open(name + ".json", "w") as out:
            json.dump({"pages": [blocks]}, out, indent=1)


# ---------------------------------------------------------------- checks

def _truth_words(truth):
    """(page, word, block index, kind, table column, number, align, row)
    for every truth word, in reading order."""
    out = []
    for page, blocks in enumerate(truth["pages"], start=1):
        for b, block in enumerate(blocks):
            if block["kind"] == "paragraph":
                for w in block["words"]:
                    out.append((page, w, b, "P", -1, False, 0, -1))
            else:
                for r, row in enumerate(block["rows"]):
                    for c, cell in enumerate(row):
                        for w in cell["words"]:
                            out.append((page, w, b, "T", c, cell["number"], cell["align"], r))
    return out


def _found_words(path):
    """(page, word, line, kind, block, align, cluster, token index) for
    every word of the tokens vudlayout printed."""
    out = []
    with open(path, encoding="utf-8") as f:
        for index, record in enumerate(f):
            fields = record.rstrip("\n").split("\t")
            if len(fields) < 7:
                continue
            page, line, kind, block, align, cluster = fields[:6]
            text = "\t".join(fields[6:]).replace("\\t", " ").replace("\\n", " ").replace("\\\\", "\\")
            for w in text.split():
                out.append((int(page), w, int(line), kind, int(block), int(align), int(cluster), index))
    return out


def _match(truth, found):
    """Pairs of (truth word, found word) matched page by page in order."""
    pairs = []
    missing = 0
    for page in sorted({t[0] for t in truth}):
        a = [t for t in truth if t[0] == page]
        b = [f for f in found if f[0] == page]
        matcher = difflib.SequenceMatcher(None, [t[1] for t in a], [f[1] for f in b], autojunk=False)
        matched = 0
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                pairs.append((a[block.a + k], b[block.b + k]))
            matched += block.size
        missing += len(a) - matched
    return pairs, missing


def check(truth_path, blocks_path):
    truth = json.load(open(truth_path))
    pairs, missing = _match(_truth_words(truth), _found_words(blocks_path))
    misses = []
    if missing:
        misses.append("%d truth words not found in order" % missing)
    by_truth_block = {}
    for t, f in pairs:
        page, word, block, kind = t[0], t[1], t[2], t[3]
        if f[3] != kind:
            misses.append("page %d: %r of truth block %d is kind %s, not %s" % (page, word, block, f[3], kind))
        by_truth_block.setdefault((page, block), set()).add((f[3], f[4]))
    # One number per truth block, different from the neighbouring block of
    # the same kind.
    previous = {}
    for (page, block), numbers in sorted(by_truth_block.items()):
        if len(numbers) != 1:
            misses.append("page %d: truth block %d has the block numbers %s" % (page, block, sorted(numbers)))
            continue
        number = next(iter(numbers))
        key = (page, number[0])
        if key in previous and previous[key][1] == number:
            misses.append("page %d: truth blocks %d and %d share %s %d" % (page, previous[key][0], block,
                                                                           number[0], number[1]))
        previous[key] = (block, number)
    # Alignment of the numbers of columns with 4 numbers or more.
    numbers_per_column = {}
    for t, f in pairs:
        if t[3] == "T" and t[5]:
            numbers_per_column.setdefault((t[0], t[2], t[4]), []).append((t, f))
    for (page, block, column), cells in sorted(numbers_per_column.items()):
        if len(cells) < 4:
            continue
        for t, f in cells:
            if f[5] != t[6]:
                misses.append("page %d: number %r of table %d column %d has alignment %d, not %d" %
                              (page, t[1], block, column, f[5], t[6]))
    # Column clusters: no two tokens of one row in one cluster, no cluster
    # over two truth columns.
    cluster_columns = {}
    row_clusters = {}
    for t, f in pairs:
        if t[3] != "T" or f[3] != "T":
            continue
        cluster_columns.setdefault((t[0], t[2], f[6]), set()).add(t[4])
        row_clusters.setdefault((t[0], f[4], f[2], f[6]), set()).add(f[7])
    for (page, block, cluster), columns in sorted(cluster_columns.items()):
        if len(columns) > 1:
            misses.append("page %d: cluster %d of table %d holds the columns %s" % (page, cluster, block,
                                                                                 sorted(columns)))
    for (page, table, line, cluster), tokens in sorted(row_clusters.items()):
        if len(tokens) > 1:
            misses.append("page %d: row %d of table %d has %d tokens in cluster %d" % (page, line, table,
                                                                                     len(tokens), cluster))
    for m in misses:
        print(m)
    return 1 if misses else 0


def measure(truth_path, blocks_path):
    """Paragraph ends: a truth paragraph ends at its last word; a found
    paragraph ends where the next word has another block or kind. Prints
    found-ends truth-ends matched-ends table-words table-words-T."""
    truth = json.load(open(truth_path))
    truth_words = _truth_words(truth)
    found = _found_words(blocks_path)
    pairs, _ = _match(truth_words, found)
    index_of = {id(t): k for k, t in enumerate(truth_words)}
    truth_end = set()
    for k, t in enumerate(truth_words):
        if t[3] == "P" and (k + 1 == len(truth_words) or truth_words[k + 1][2] != t[2] or
                            truth_words[k + 1][0] != t[0]):
            truth_end.add(k)
    found_pos = {id(f): k for k, f in enumerate(found)}
    found_end = set()
    for k, f in enumerate(found):
        if f[3] == "P" and (k + 1 == len(found) or (found[k + 1][3], found[k + 1][4], found[k + 1][0]) !=
                            (f[3], f[4], f[0])):
            found_end.add(k)
    mapped = {found_pos[id(f)]: index_of[id(t)] for t, f in pairs}
    matched = sum(1 for k in found_end if mapped.get(k) in truth_end)
    table = [(t, f) for t, f in pairs if t[3] == "T"]
    table_t = sum(1 for t, f in table if f[3] == "T")
    table_total = sum(1 for t in truth_words if t[3] == "T")
    print("%d\t%d\t%d\t%d\t%d" % (len(found_end), len(truth_end), matched, table_total, table_t))
    # The misses, for the note: truth ends not found, found ends not true.
    for k in sorted(truth_end - {mapped.get(j) for j in found_end}):
        t = truth_words[k]
        blocks = truth["pages"][t[0] - 1]
        block = blocks[t[2]]
        following = blocks[t[2] + 1] if t[2] + 1 < len(blocks) else {"kind": "end"}
        print("missed-end\tpage %d\tblock %d\t%r\tafter %s\tsize %s\tlist %s\tnext %s %s %s" %
              (t[0], t[2], t[1], block.get("after"), block.get("size"), block.get("list", False),
               following["kind"], following.get("size", ""), "list" if following.get("list") else ""),
              file=sys.stderr)
    for k in sorted(found_end):
        if mapped.get(k) not in truth_end:
            f = found[k]
            print("false-end\tpage %d\tline %d\t%r" % (f[0], f[2], f[1]), file=sys.stderr)
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "designed":
        designed(argv[2])
    elif len(argv) >= 3 and argv[1] == "text":
        text_set(argv[2])
    elif len(argv) >= 5 and argv[1] == "random":
        random_set(argv[2], int(argv[3]), int(argv[4]))
    elif len(argv) >= 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    elif len(argv) >= 4 and argv[1] == "measure":
        return measure(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
