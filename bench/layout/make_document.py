#!/usr/bin/python3
"""Writes the benchmark document of bench/layout/compare.sh as DOCX: PAGES
pages, each a heading and three paragraphs in Liberation Serif and Liberation
Sans, every fourth page also a table of six rows and four columns, a page
break after each page. Words come from a fixed list, so the file is the same
on every run.

Usage: make_document.py OUT.docx PAGES
"""
import sys

import docx
from docx.shared import Pt

WORDS = ("layout analysis reads the glyphs of a page and groups them into tokens rows paragraphs "
         "tables and columns before the writers emit them in reading order the text road is "
         "complete when every word stands where a reader expects it").split()


def words(seed, count):
    return " ".join(WORDS[(seed * 7 + k * 3) % len(WORDS)] for k in range(count))


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    document = docx.Document()
    for style, font in (("Normal", "Liberation Serif"), ("Heading 1", "Liberation Sans")):
        document.styles[style].font.name = font
    document.styles["Normal"].font.size = Pt(11)
    for page in range(pages):
        document.add_heading("Section %d %s" % (page + 1, words(page, 3)), level=1)
        for k in range(3):
            paragraph = document.add_paragraph(words(page * 3 + k, 70))
            if k == 1:
                paragraph.runs[0].font.name = "Liberation Sans"
        if page % 4 == 3:
            table = document.add_table(rows=6, cols=4)
            for r in range(6):
                for c in range(4):
                    table.cell(r, c).text = "%d.%02d" % (page + r, c) if c else words(r + page, 2)
        if page + 1 < pages:
            document.add_page_break()
    document.save(out)


if __name__ == "__main__":
    main()
