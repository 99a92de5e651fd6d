"""Source document and judges of the presentation and simple RTF round trips.

make SOURCE.docx              paragraphs in several fonts and colours, a
                              bordered table, a picture, a two-column page
words PDF                     the words of every page, one page a line
similarity A.pdf B.pdf PAGES  S of the word sequences, page by page (PAGES:
                              the 1-based source pages B's pages stand for)
positions SRC.pdf OUT.pdf PAGES
                              the fraction of the source words whose box in
                              OUT lies within the word's height of SRC's
flowing SRC.pdf OUT.pdf PAGES S of the words of OUT's pages, one sequence, against
                              the source pages
table DOCX                    the rows of the first table, one row a line
odf ODP                       loads the package with python3-odf: its slides
hostile PDF                   the hostile page (see hostile())
balanced RTF                  whether the groups of the RTF file are balanced
Every command prints its result; a failure is an exception (status 1).
"""

import re
import subprocess
import sys
import xml.etree.ElementTree as ET

TABLE = [["Region", "Units", "Revenue"], ["North", "120", "4800"], ["South", "95", "3900"]]


def make(path):
    import docx
    from docx.enum.section import WD_SECTION
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Inches, Pt, RGBColor
    from PIL import Image

    d = docx.Document()
    settings = d.settings.element
    hyphen = OxmlElement("w:autoHyphenation")
    hyphen.set(qn("w:val"), "false")
    settings.append(hyphen)
    p = d.add_paragraph()
    r = p.add_run("Quarterly report of the northern region")
    r.font.name, r.font.size, r.bold = "Liberation Serif", Pt(18), True
    p = d.add_paragraph()
    r = p.add_run("Sales grew steadily through the spring while costs stayed flat, so the margin "
                  "improved in every month of the quarter. ")
    r.font.name, r.font.size = "Liberation Sans", Pt(11)
    r = p.add_run("Blue remarks follow here in another colour.")
    r.font.name, r.font.size, r.font.color.rgb = "Liberation Sans", Pt(11), RGBColor(0, 0, 255)
    p = d.add_paragraph()
    r = p.add_run("A monospaced line of figures follows the remarks.")
    r.font.name, r.font.size, r.italic = "Liberation Mono", Pt(10), True
    t = d.add_table(rows=len(TABLE), cols=3)
    t.style = "Table Grid"
    for i, row in enumerate(TABLE):
        for j, v in enumerate(row):
            t.cell(i, j).text = v
    d.add_paragraph("")
    picture = path + ".png"
    image = Image.new("RGB", (200, 120), (200, 40, 40))
    for x in range(0, 200, 20):
        for y in range(120):
            image.putpixel((x, y), (20, 160, 40))
    image.save(picture)
    d.add_picture(picture, width=Inches(2))
    section = d.add_section(WD_SECTION.NEW_PAGE)
    cols = section._sectPr.xpath("./w:cols")
    c = cols[0] if cols else OxmlElement("w:cols")
    c.set(qn("w:num"), "2")
    if not cols:
        section._sectPr.append(c)
    for k in range(6):
        d.add_paragraph("Column text paragraph number %d runs along with enough words to wrap over "
                        "several lines in its narrow column of the page." % k)
    d.save(path)


def hostile(path):
    """One page: two fonts named with the characters that break RTF and XML,
    text holding U+0001 and markup characters, a good picture, a picture
    whose stream is broken, and a second good picture."""
    import zlib
    cmap = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /H def "
            b"1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfrange <00> <FF> <0000> endbfrange "
            b"endcmap CMapName currentdict /CMap defineresource pop end end")
    pixels = bytes([200, 40, 40] * 40 * 30)
    good = zlib.compress(pixels)
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
            b" /Resources << /Font << /F1 5 0 R /F2 6 0 R >> /XObject << /I1 8 0 R /I2 9 0 R /I3 10 0 R >> >> >>"]
    c = (b"BT /F1 24 Tf 72 700 Td (Hostile \\001one {x} <&> ) Tj ET BT /F2 24 Tf 72 600 Td (Hostile two) Tj ET "
         b"q 120 0 0 90 72 400 cm /I1 Do Q q 120 0 0 90 232 400 cm /I2 Do Q q 120 0 0 90 392 400 cm /I3 Do Q")
    objs.append(b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream")
    for n in (b"Q#22#26#3C#7B#7D#5C#3B#E9#D0#96#01", b"Caf#C3#A9#20#E2#82#AC"):
        objs.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /" + n +
                    b" /Encoding /WinAnsiEncoding /ToUnicode 7 0 R >>")
    objs.append(b"<< /Length %d >>\nstream\n" % len(cmap) + cmap + b"\nendstream")
    image = b"<< /Type /XObject /Subtype /Image /Width 40 /Height 30 /ColorSpace /DeviceRGB /BitsPerComponent 8"
    objs.append(image + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(good) + good + b"\nendstream")
    broken = b"\x78\x9c\xff\xff\xff\xff" * 8
    objs.append(image + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(broken) + broken + b"\nendstream")
    objs.append(image + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(good) + good + b"\nendstream")
    out = b"%PDF-1.4\n"
    offs = []
    for i, o in enumerate(objs):
        offs.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    x = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for o in offs:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, x)
    open(path, "wb").write(out)


def balanced(path):
    """Whether the RTF file's groups are balanced (escaped braces aside)."""
    data = open(path, "rb").read()
    depth = 0
    i = 0
    while i < len(data):
        ch = data[i:i + 1]
        if ch == b"\\":
            i += 2
            continue
        if ch == b"{":
            depth += 1
        elif ch == b"}":
            depth -= 1
            if depth < 0:
                return False
        i += 1
    return depth == 0


def normalise(text):
    for a, b in (("\ufb00", "ff"), ("\ufb01", "fi"), ("\ufb02", "fl"), ("\ufb03", "ffi"), ("\ufb04", "ffl"),
                 ("\ufb05", "st"), ("\ufb06", "st"), ("\u00ad", ""), ("\u2018", "'"), ("\u2019", "'"),
                 ("\u201c", '"'), ("\u201d", '"'), ("\u00a0", " ")):
        text = text.replace(a, b)
    return re.sub("[\u2010-\u2015]", "-", text)


def page_words(pdf):
    out = subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True, text=True).stdout
    pages = out.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return [normalise(p).split() for p in pages]


def lcs(a, b):
    prev = [0] * (len(b) + 1)
    for x in a:
        cur = [0]
        for j, y in enumerate(b):
            cur.append(prev[j] + 1 if x == y else max(prev[j + 1], cur[j]))
        prev = cur
    return prev[-1]


def similarity(a, b):
    return 1.0 if not a and not b else 2.0 * lcs(a, b) / (len(a) + len(b))


def pages_of(spec, count):
    if spec == "all":
        return list(range(1, count + 1))
    return [int(p) for p in spec.split(",")]


def boxes(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    root = ET.fromstring(re.sub(r"<!DOCTYPE[^>]*>", "", out).replace('xmlns="http://www.w3.org/1999/xhtml"', ""))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            words.append((normalise(w.text or ""), float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")),
                          float(w.get("yMax"))))
        pages.append(words)
    return pages


def positions(source, output, spec):
    src = boxes(source)
    out = boxes(output)
    numbers = pages_of(spec, len(src))
    total = near = 0
    for k, n in enumerate(numbers):
        candidates = out[k] if k < len(out) else []
        for text, x0, y0, x1, y1 in src[n - 1]:
            total += 1
            size = max(y1 - y0, 1.0)
            if any(t == text and abs(a - x0) <= size and abs(b - y0) <= size for t, a, b, _, _ in candidates):
                near += 1
    return near / max(total, 1)


def main():
    cmd = sys.argv[1]
    if cmd == "make":
        make(sys.argv[2])
    elif cmd == "similarity":
        a = page_words(sys.argv[2])
        b = page_words(sys.argv[3])
        numbers = pages_of(sys.argv[4], len(a))
        if len(b) != len(numbers):
            raise SystemExit("pages: %d for %d" % (len(b), len(numbers)))
        print(" ".join("%.3f" % similarity(a[n - 1], b[k]) for k, n in enumerate(numbers)))
    elif cmd == "positions":
        print("%.3f" % positions(sys.argv[2], sys.argv[3], sys.argv[4]))
    elif cmd == "flowing":
        a = page_words(sys.argv[2])
        numbers = pages_of(sys.argv[4], len(a))
        source = [w for n in numbers for w in a[n - 1]]
        print("%.3f" % similarity(source, [w for p in page_words(sys.argv[3]) for w in p]))
    elif cmd == "hostile":
        hostile(sys.argv[2])
    elif cmd == "balanced":
        print("yes" if balanced(sys.argv[2]) else "no")
    elif cmd == "table":
        import docx
        d = docx.Document(sys.argv[2])
        for t in d.tables[:1]:
            for row in t.rows:
                print("|".join(c.text for c in row.cells))
    elif cmd == "odf":
        from odf.draw import Page
        from odf.opendocument import load
        d = load(sys.argv[2])
        print(len(d.getElementsByType(Page)))
    else:
        raise SystemExit("unknown command " + cmd)


if __name__ == "__main__":
    main()
