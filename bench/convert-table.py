#!/usr/bin/python3
# Writes a PostScript document of PAGES pages, each a table of 50 rows and six
# columns (text, integers, amounts with thousands, percentages, dates, words),
# for the spreadsheet part of bench/convert-compare.
# Usage: convert-table.py OUTPUT.ps PAGES
import sys

out, pages = sys.argv[1], int(sys.argv[2])
with open(out, "w") as f:
    f.write("%!PS\n/Helvetica findfont 9 scalefont setfont\n")
    f.write("/c { moveto show } def\n")
    n = 0
    for page in range(pages):
        y = 760
        for row in range(50):
            n += 1
            cells = ["Item %d" % n, str(n % 997), "$%d,%03d.%02d" % (n % 90 + 1, n % 1000, n % 100),
                     "%d.%d%%" % (n % 100, n % 10), "%02d/%02d/20%02d" % (n % 12 + 1, n % 28 + 1, n % 30),
                     "note%d" % (n % 7)]
            for i, text in enumerate(cells):
                f.write("(%s) %d %d c\n" % (text, 40 + i * 90, y))
            y -= 14
        f.write("showpage\n")
