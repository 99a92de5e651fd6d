#!/usr/bin/python3
"""ODT documents with newspaper-column sections of known content, and the
check of what the word-processor road makes of them.

  ColumnParagraphsTruth.py make DIR
      writes NAME.odt and NAME.json for each document into DIR
  ColumnParagraphsTruth.py check TRUTH READWP COLPARS PDFTOTEXT
      checks one single-page document with columns; exit status 1 with one
      line per miss
  ColumnParagraphsTruth.py same READWP_ON READWP_OFF
      checks a page that must stay as it is: no column paragraph with the
      option NoColPars off, and the same chain as with it on

Every document is one letter page with 1-inch margins (text from 72 to 540
points), Liberation Serif, hyphenation off. The truth of a column document
lists its blocks in reading order: headings (their words) and column
sections (the count and left edges of their columns in points, and the
words of each column; every column ends with an explicit column break, so
the words of each column are known).

READWP is `vudlayout read-wp` output: PAGE ROW COLUMN KIND BLOCK WORDTABLE
COLPAR COLPARCOLUMN STATE HEADFOOT ALIGNMENT TEXT; COLPARS is `vudlayout
colpars`: PAGE COLPAR COLUMN LEFT WIDTH (twips). Words are maximal runs of
non-blank characters; S(a, b) = 2 LCS(a, b) / (|a| + |b|).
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

PAGE_LEFT = 72.0
TEXT_WIDTH = 468.0


def _odf():
    from odf.opendocument import OpenDocumentText
    from odf.style import (Style, TextProperties, ParagraphProperties, SectionProperties, Columns, Column,
                           PageLayout, PageLayoutProperties, MasterPage, TableColumnProperties,
                           TableCellProperties, TableProperties, GraphicProperties)
    from odf.text import P, H, Section
    from odf.table import Table, TableColumn, TableRow, TableCell
    return locals()


class Writer:
    def __init__(self):
        o = _odf()
        self.o = o
        doc = o["OpenDocumentText"]()
        layout = o["PageLayout"](name="Letter")
        layout.addElement(o["PageLayoutProperties"](pagewidth="8.5in", pageheight="11in", margintop="1in",
                                                    marginbottom="1in", marginleft="1in", marginright="1in"))
        doc.automaticstyles.addElement(layout)
        doc.masterstyles.addElement(o["MasterPage"](name="Standard", pagelayoutname=layout))
        self.doc = doc
        self.styles = {}
        self.blocks = []

    def paragraph_style(self, size, leading, align="justify", bold=False, column_break=False, border=False):
        key = (size, leading, align, bold, column_break, border)
        if key not in self.styles:
            o = self.o
            style = o["Style"](name="P%d" % len(self.styles), family="paragraph")
            props = dict(textalign=align, lineheight="%gpt" % leading, margintop="0pt",
                         marginbottom="0pt", textindent="0pt")
            if column_break:
                props["breakafter"] = "column"
            if border:
                props["borderbottom"] = "1pt solid #000000"
                props["paddingbottom"] = "2pt"
            style.addElement(o["ParagraphProperties"](**props))
            style.addElement(o["TextProperties"](fontname="Liberation Serif", fontfamily="Liberation Serif",
                                                 fontsize="%gpt" % size, hyphenate="false",
                                                 fontweight="bold" if bold else "normal"))
            self.doc.automaticstyles.addElement(style)
            self.styles[key] = style
        return self.styles[key]

    def heading(self, words, size=16):
        self.doc.text.addElement(self.o["P"](stylename=self.paragraph_style(size, size * 1.3, "center", True),
                                             text=" ".join(words)))
        self.blocks.append({"heading": words})

    def rule(self):
        """An empty full-width paragraph with a bottom border: a rule."""
        self.doc.text.addElement(self.o["P"](stylename=self.paragraph_style(4, 6, "left", border=True), text=""))

    def columns(self, columns, gap=18.0):
        """A section of len(columns) columns; columns[k] = (words, size,
        leading). Each column but the last ends with a column break."""
        o = self.o
        n = len(columns)
        style = o["Style"](name="S%d" % len(self.blocks), family="section")
        props = o["SectionProperties"](dontbalancetextcolumns="false")
        cols = o["Columns"](columncount=n, columngap="%gpt" % gap)
        props.addElement(cols)
        style.addElement(props)
        self.doc.automaticstyles.addElement(style)
        section = o["Section"](name="Columns%d" % len(self.blocks), stylename=style)
        for k, (words, size, leading) in enumerate(columns):
            p = o["P"](stylename=self.paragraph_style(size, leading, column_break=k + 1 < n), text=" ".join(words))
            section.addElement(p)
        self.doc.text.addElement(section)
        width = (TEXT_WIDTH - gap * (n - 1)) / n
        self.blocks.append({"columns": [c[0] for c in columns],
                            "lefts": [PAGE_LEFT + k * (width + gap) for k in range(n)]})

    def plain(self, words, size=11):
        self.doc.text.addElement(self.o["P"](stylename=self.paragraph_style(size, size * 1.25), text=" ".join(words)))
        self.blocks.append({"heading": words})

    def table(self, rows, ruled):
        o = self.o
        table = o["Table"](name="T%d" % len(self.blocks))
        cell_style = o["Style"](name="C%d" % len(self.blocks), family="table-cell")
        cell_style.addElement(o["TableCellProperties"](border="0.5pt solid #000000" if ruled else "none",
                                                       padding="2pt"))
        self.doc.automaticstyles.addElement(cell_style)
        table.addElement(o["TableColumn"](numbercolumnsrepeated=len(rows[0])))
        for row in rows:
            tr = o["TableRow"]()
            for text in row:
                tc = o["TableCell"](stylename=cell_style)
                tc.addElement(o["P"](stylename=self.paragraph_style(11, 14, "left"), text=text))
                tr.addElement(tc)
            table.addElement(tr)
        self.doc.text.addElement(table)

    def save(self, path, kind):
        self.doc.save(path)
        with open(path[:-4] + ".json", "w") as out:
            json.dump({"kind": kind, "blocks": self.blocks}, out, indent=1)


def _words(rng, count):
    return [rng.choice(WORDS) for _ in range(count)]


def make(directory):
    rng = random.Random(77)
    # Headings between sections of two and three columns.
    w = Writer()
    w.heading(_words(rng, 4))
    w.columns([(_words(rng, 60), 11, 14), (_words(rng, 60), 11, 14)])
    w.heading(_words(rng, 3))
    w.columns([(_words(rng, 36), 10, 13), (_words(rng, 36), 10, 13), (_words(rng, 36), 10, 13)])
    w.save(os.path.join(directory, "headings.odt"), "columns")
    # Two columns of different sizes and leadings: the baselines shift.
    w = Writer()
    w.heading(_words(rng, 3))
    w.columns([(_words(rng, 70), 11, 15), (_words(rng, 90), 9, 11)])
    w.save(os.path.join(directory, "shifted.odt"), "columns")
    # Equal baselines, justified, at least six lines per column.
    w = Writer()
    w.heading(_words(rng, 3))
    w.columns([(_words(rng, 56), 11, 14), (_words(rng, 56), 11, 14)])
    w.save(os.path.join(directory, "equal.odt"), "columns")
    # A rule across both columns between two column sections.
    w = Writer()
    w.columns([(_words(rng, 50), 11, 14), (_words(rng, 50), 11, 14)])
    w.rule()
    w.columns([(_words(rng, 50), 11, 14), (_words(rng, 50), 11, 14)])
    w.save(os.path.join(directory, "rule.odt"), "columns")
    # Pages that must stay as they are.
    w = Writer()
    for _ in range(4):
        w.plain(_words(rng, 70))
    w.save(os.path.join(directory, "single.odt"), "stay")
    w = Writer()
    w.plain(_words(rng, 12))
    w.table([[str(rng.randrange(10 ** (1 + k % 4), 10 ** (2 + k % 4))) for _ in range(2)] for k in range(12)], False)
    w.save(os.path.join(directory, "numbers.odt"), "stay")
    w = Writer()
    w.plain(_words(rng, 12))
    w.table([[" ".join(_words(rng, 2)) for _ in range(3)] for _ in range(8)], True)
    w.save(os.path.join(directory, "ruled.odt"), "stay")


# ---------------------------------------------------------------- checks

def _split(text):
    text = text.replace("\\t", " ").replace("\\n", " ").replace("\\\\", "\\")
    for a, b in (("\u00ad", ""), ("\u00a0", " ")):
        text = text.replace(a, b)
    return text.split()


def similarity(a, b):
    if not a and not b:
        return 1.0
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    common = sum(block.size for block in matcher.get_matching_blocks())
    return 2.0 * common / (len(a) + len(b))


def read_wp(path):
    records = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 12:
                continue
            records.append({"kind": parts[3], "colpar": int(parts[6]), "column": int(parts[7]),
                            "state": int(parts[8]), "headfoot": int(parts[9]), "text": "\t".join(parts[11:])})
    return records


def check(truth_path, readwp_path, colpars_path, pdftotext_path):
    truth = json.load(open(truth_path))
    records = [r for r in read_wp(readwp_path) if r["kind"] != "I" and r["headfoot"] == 0]
    misses = []
    sections = [b for b in truth["blocks"] if "columns" in b]

    # The saved column sets.
    saved = {}
    for line in open(colpars_path):
        parts = line.split()
        if len(parts) == 5:
            saved.setdefault(int(parts[1]), []).append((int(parts[3]) + 10) / 20.0)
    if len(saved) != len(sections):
        misses.append("%d column paragraphs, the truth has %d column sections" % (len(saved), len(sections)))
    for number, section in zip(sorted(saved), sections):
        lefts = saved[number]
        if len(lefts) != len(section["lefts"]):
            misses.append("column paragraph %d has %d columns, the truth %d" % (number, len(lefts),
                                                                                len(section["lefts"])))
            continue
        for k, (ours, want) in enumerate(zip(lefts, section["lefts"])):
            if abs(ours - want) > 2.0:
                misses.append("column paragraph %d column %d starts at %.1f, the truth at %.1f" %
                              (number, k + 1, ours, want))

    # Heading words outside every column paragraph.
    headings = set()
    for b in truth["blocks"]:
        if "heading" in b:
            headings.add(" ".join(b["heading"]))
    for r in records:
        if r["text"] in headings and r["colpar"] != 0:
            misses.append("heading %r is in column paragraph %d" % (r["text"], r["colpar"]))

    # The marks of each column paragraph.
    by_number = {}
    for r in records:
        if r["colpar"]:
            by_number.setdefault(r["colpar"], []).append(r)
    for number, tokens in sorted(by_number.items()):
        if tokens[0]["state"] != 1:
            misses.append("column paragraph %d opens with state %d" % (number, tokens[0]["state"]))
        if tokens[-1]["state"] not in (3, 6):
            misses.append("column paragraph %d ends with state %d" % (number, tokens[-1]["state"]))
        for prev, cur in zip(tokens, tokens[1:]):
            if cur["column"] < prev["column"]:
                misses.append("column paragraph %d goes back from column %d to %d" % (number, prev["column"],
                                                                                      cur["column"]))
            elif cur["column"] > prev["column"] and cur["state"] not in (2, 6):
                misses.append("column paragraph %d: column %d opens with state %d" % (number, cur["column"],
                                                                                     cur["state"]))

    # Reading order against the truth and against pdftotext.
    want = []
    for b in truth["blocks"]:
        if "heading" in b:
            want += b["heading"]
        else:
            for column in b["columns"]:
                want += column
    ours = []
    for r in records:
        ours += _split(r["text"])
    peer = open(pdftotext_path, encoding="utf-8").read().split()
    s_ours = similarity(ours, want)
    s_peer = similarity(peer, want)
    print("S(ours, truth) %.4f  S(pdftotext, truth) %.4f" % (s_ours, s_peer))
    if s_ours < 0.99 or s_ours < s_peer - 0.005:
        misses.append("reading order S(ours, truth) = %.4f, S(pdftotext, truth) = %.4f" % (s_ours, s_peer))
    for m in misses:
        print(m)
    return 1 if misses else 0


def same(on_path, off_path):
    on = read_wp(on_path)
    off = read_wp(off_path)
    misses = []
    if any(r["colpar"] for r in on):
        misses.append("a column paragraph with NoColPars on")
    if any(r["colpar"] for r in off):
        misses.append("a column paragraph on a page without columns")
    if [r["text"] for r in on] != [r["text"] for r in off]:
        misses.append("the chain differs from the one with NoColPars on")
    for m in misses:
        print(m)
    return 1 if misses else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        make(argv[2])
        return 0
    if len(argv) == 6 and argv[1] == "check":
        return check(*argv[2:])
    if len(argv) == 4 and argv[1] == "same":
        return same(argv[2], argv[3])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
