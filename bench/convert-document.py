#!/usr/bin/python3
# A generated document of PAGES pages with paragraphs and a table on each
# page, in Liberation fonts, for bench/convert-compare.
import sys
import docx
from docx.enum.text import WD_BREAK
from docx.shared import Pt

out, pages = sys.argv[1], int(sys.argv[2])
d = docx.Document()
normal = d.styles['Normal']
normal.font.name = 'Liberation Serif'
normal.font.size = Pt(11)
words = ('conversion page table column paragraph reading order token writer section '
         'margin figure number value total result').split()
for p in range(pages):
    d.add_heading('Section %d' % (p + 1), level=2)
    for k in range(3):
        text = ' '.join(words[(p * 7 + k * 3 + i) % len(words)] for i in range(60))
        d.add_paragraph(text.capitalize() + '.')
    table = d.add_table(rows=6, cols=4)
    table.style = 'Table Grid'
    for r in range(6):
        for c in range(4):
            table.cell(r, c).text = 'r%d c%d %d' % (r + 1, c + 1, (p + 1) * (r + 1) * (c + 3))
    if p + 1 < pages:
        d.add_paragraph().add_run().add_break(WD_BREAK.PAGE)
d.save(out)
