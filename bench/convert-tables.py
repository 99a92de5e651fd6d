#!/usr/bin/python3
# A generated table-heavy document of PAGES pages for bench/convert-compare:
# on each page a heading, two ruled tables (one with merged cells) and a
# borderless tab-aligned list, in Liberation fonts.
import sys
import docx
from docx.enum.text import WD_BREAK
from docx.shared import Pt

out, pages = sys.argv[1], int(sys.argv[2])
d = docx.Document()
normal = d.styles['Normal']
normal.font.name = 'Liberation Serif'
normal.font.size = Pt(10)
for p in range(pages):
    d.add_heading('Accounts %d' % (p + 1), level=2)
    for t in range(2):
        table = d.add_table(rows=10, cols=5)
        table.style = 'Table Grid'
        for r in range(10):
            for c in range(5):
                table.cell(r, c).text = 'item %d' % (r + 1) if c == 0 else '%d.%02d' % ((p + 3) * (r + 1) * (c + t + 1), r * c % 100)
        if t == 1:
            table.cell(2, 0).merge(table.cell(3, 0)).text = 'joined'
            table.cell(0, 1).merge(table.cell(0, 2)).text = 'spanning'
        d.add_paragraph('Totals of table %d on page %d follow below.' % (t + 1, p + 1))
    for r in range(6):
        para = d.add_paragraph()
        for stop in (150, 260, 370):
            para.paragraph_format.tab_stops.add_tab_stop(Pt(stop))
        para.add_run('entry %d\t%d\t%d.50\t%d' % (r + 1, p * r + 7, r + 2, (p + 1) * (r + 5)))
    if p + 1 < pages:
        d.add_paragraph().add_run().add_break(WD_BREAK.PAGE)
d.save(out)
