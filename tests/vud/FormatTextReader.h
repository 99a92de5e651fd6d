#pragma once
// A reader of the text-bearing output formats through their own readers
// (python-docx, python3-odf, openpyxl, ezdxf, the standard library), for
// tests that compare a conversion's words with another reader's. Written
// to a file and run as: python3 FILE FORMAT PATH [FORMAT PATH ...]; prints
// FORMAT, a tab and the file's text (white space made single blanks), one
// line per pair. Formats: txt, csv, docx (and its flavours), odt, ods, odp,
// xlsx, xml, xml2003, html, pptx, dxf.

namespace FormatTextReader {

const char* const kScript = R"(
import sys, zipfile, csv, re
import xml.etree.ElementTree as ET
from html.parser import HTMLParser
def text(fmt, path):
    if fmt == 'txt':
        return open(path, encoding='utf-8-sig').read()
    if fmt == 'csv':
        return ' '.join(' '.join(r) for r in csv.reader(open(path, encoding='utf-8-sig', newline='')))
    if fmt.startswith('docx'):
        # Each paragraph's own runs; a text frame's paragraphs once (its
        # fallback copy for older readers left out).
        import docx
        from docx.oxml.ns import qn
        fallback = '{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback'
        def own(p, t):
            a = t.getparent()
            while a is not None and a.tag != qn('w:p'):
                a = a.getparent()
            return a is p
        body = docx.Document(path).element.body
        return ' '.join(''.join(t.text or '' for t in p.iter(qn('w:t')) if own(p, t)) for p in body.iter(qn('w:p'))
                        if not any(a.tag == fallback for a in p.iterancestors()))
    if fmt in ('odt', 'ods', 'odp'):
        from odf.opendocument import load
        from odf import text as t, teletype
        return ' '.join(teletype.extractText(p) for p in load(path).getElementsByType(t.P))
    if fmt == 'xlsx':
        import openpyxl
        book = openpyxl.load_workbook(path)
        return ' '.join(str(c.value) for s in book for row in s.iter_rows() for c in row if c.value is not None)
    if fmt in ('xml', 'xml2003'):
        return ' '.join(ET.parse(path).getroot().itertext())
    if fmt == 'html':
        class Reader(HTMLParser):
            out, skip = [], 0
            def handle_starttag(self, tag, attrs):
                self.skip += tag in ('script', 'style')
            def handle_endtag(self, tag):
                self.skip -= tag in ('script', 'style')
            def handle_data(self, data):
                if not self.skip:
                    self.out.append(data)
        r = Reader()
        r.feed(open(path, encoding='utf-8').read())
        return ' '.join(r.out)
    if fmt == 'pptx':
        z = zipfile.ZipFile(path)
        a = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
        # A line break inside a paragraph ends a word.
        return ' '.join(''.join((e.text or '') if e.tag == a + 't' else ' ' for e in p.iter() if e.tag in (a + 't', a + 'br'))
                        for n in sorted(z.namelist()) if re.match(r'ppt/slides/slide\d+\.xml$', n)
                        for p in ET.fromstring(z.read(n)).iter(a + 'p'))
    if fmt == 'dxf':
        import ezdxf
        out = []
        for e in ezdxf.readfile(path).modelspace():
            if e.dxftype() == 'TEXT':
                out.append(e.dxf.text)
            elif e.dxftype() == 'MTEXT':
                out.append(e.plain_text())
        # DXF writes characters beyond its code page as \U+XXXX.
        return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), ' '.join(out))
    raise SystemExit('no reader for ' + fmt)
for i in range(1, len(sys.argv), 2):
    print(sys.argv[i] + '\t' + ' '.join(text(sys.argv[i], sys.argv[i + 1]).split()))
)";

} // namespace FormatTextReader
