#!/usr/bin/python3
"""Writes the one-page PDFs of TextLayersPeersTest.cpp.

Usage: TextLayerFixtures.py KIND OUT.pdf
       TextLayerFixtures.py arabic-document OUT.fodt

  scan-fill       a scanner's searchable page: its recognised words in fill
                  mode, each placed by its own Td without blanks, then a
                  picture of the whole page over them, then a visible
                  footer line of the page's own over the picture;
  scan-invisible  the same with the words in render mode 3;
  scan-partly     words in fill mode and a picture over the second of their
                  lines only (a stamp, a photograph): that line is hidden;
  scan-strips     scan-fill with the page's picture drawn in four strips
                  edge to edge, as scanners store a page;
  scan-strips-invisible  the same in render mode 3, in three strips;
  scan-apart      words in fill mode under the upper of two pictures of
                  half the page each, 40 points apart: no picture of the
                  page, and the words stay hidden;
  ocr             an OCR layer in view: words placed by their own Td, no
                  blanks, in a CID TrueType font (Liberation Sans);
  ocr-spaced      an OCR layer that fits each word to its box by
                  character spacing (a tenth of an em), each word placed by
                  its own Td a word space after the last letter, no blanks,
                  at 1 Tf in a text matrix of 10 (Helvetica);
  scan-spaced     the same in a CID TrueType font (Liberation Sans) in
                  render mode 3 under a picture of the whole page;
  arabic          Arabic lines in a CID TrueType font (Amiri), presentation
                  forms, each word placed on its own from the right margin;
  negative        lines set at -9 Tf on a page turned 180 degrees, which
                  shows them upright;
  negative-words  the same, each word a run of its own with its trailing
                  blank at its own text matrix, the next run starting a
                  third of the blank after the word;
  blank-runs      those runs upright at 9 Tf;
  scan-over       the scan's picture first, its words in render mode 3 over
                  it, a visible footer;
  ocr-words       an OCR program's page: the picture, then each word at its
                  own text matrix in render mode 3 in a font without glyphs,
                  stretched by Tz, no blanks; a visible footer;
  highlight       three lines in view under highlight annotations whose
                  appearances fill boxes under Multiply;
  blend           the same boxes in the page's content under Multiply,
                  Darken and [/Screen], and pictures over the first two
                  lines under Multiply and at a constant alpha of 0.9;
  arabic-document a flat ODT of the Arabic lines, right-aligned and right
                  to left in DejaVu Sans, for LibreOffice to print (the
                  test rewrites its PDF through cairo, which embeds the
                  font as a CID TrueType font).

The CID fonts are embedded whole (FontFile2, Identity-H) with widths from
the font's hmtx and a ToUnicode map giving each glyph its letter.
"""
import re
import struct
import sys
import unicodedata
import zlib

LATIN = [
    "Lorem ipsum dolor sit amet consetetur",
    "sadipscing elitr sed diam nonumy eirmod",
    "tempor invidunt ut labore et dolore",
    "magna aliquyam erat sed diam voluptua",
]
ARABIC = [
    "هذا نص عربي قصير للتجربة في المحول",
    "الكلمات تبقى منفصلة بمسافات واضحة",
    "سطر ثالث من النص العربي هنا",
]
SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
AMIRI = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf"


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode("latin-1")] = data[offset:offset + length]
    return found


def character_map(table):
    """Unicode to glyph id, from the (3, 1) or (3, 10) subtable."""
    count = struct.unpack(">H", table[2:4])[0]
    best = None
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", table[4 + 8 * i:12 + 8 * i])
        fmt = struct.unpack(">H", table[offset:offset + 2])[0]
        if platform == 3 and encoding in (1, 10) and fmt in (4, 12) and (best is None or fmt == 12):
            best = (fmt, offset)
    fmt, offset = best
    glyphs = {}
    if fmt == 12:
        groups = struct.unpack(">I", table[offset + 12:offset + 16])[0]
        for k in range(groups):
            first, last, glyph = struct.unpack(">III", table[offset + 16 + 12 * k:offset + 28 + 12 * k])
            for c in range(first, last + 1):
                glyphs[c] = glyph + c - first
        return glyphs
    twice = struct.unpack(">H", table[offset + 6:offset + 8])[0]
    segments = twice // 2
    ends = struct.unpack(">%dH" % segments, table[offset + 14:offset + 14 + twice])
    starts = struct.unpack(">%dH" % segments, table[offset + 16 + twice:offset + 16 + 2 * twice])
    deltas = struct.unpack(">%dh" % segments, table[offset + 16 + 2 * twice:offset + 16 + 3 * twice])
    at = offset + 16 + 3 * twice
    ranges = struct.unpack(">%dH" % segments, table[at:at + twice])
    for s in range(segments):
        for c in range(starts[s], ends[s] + 1):
            if c == 0xFFFF:
                continue
            if ranges[s] == 0:
                glyph = (c + deltas[s]) & 0xFFFF
            else:
                a = at + 2 * s + ranges[s] + 2 * (c - starts[s])
                glyph = struct.unpack(">H", table[a:a + 2])[0]
                glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
            if glyph:
                glyphs[c] = glyph
    return glyphs


class CidFont:
    """A TrueType font embedded as a CID font; `Codes` gives a word's glyphs."""

    def __init__(self, path):
        self.data = open(path, "rb").read()
        t = tables(self.data)
        self.units = struct.unpack(">H", t["head"][18:20])[0]
        self.metrics = struct.unpack(">H", t["hhea"][34:36])[0]
        self.hmtx = t["hmtx"]
        self.cmap = character_map(t["cmap"])
        self.used = {}

    def advance(self, glyph):
        g = min(glyph, self.metrics - 1)
        return struct.unpack(">H", self.hmtx[4 * g:4 * g + 2])[0] * 1000.0 / self.units

    def glyphs(self, text):
        out = []
        for c in text:
            glyph = self.cmap.get(ord(c), 0)
            d = unicodedata.decomposition(c).split()
            # A presentation form reads as its letter.
            self.used[glyph] = chr(int(d[1], 16)) if len(d) == 2 and d[0].startswith("<") else c
            out.append(glyph)
        return out

    def width(self, glyphs, size):
        return sum(self.advance(g) for g in glyphs) * size / 1000.0

    def objects(self, first):
        """The font's objects numbered from `first` (the Type0 font)."""
        ids = sorted(self.used)
        widths = "[" + " ".join("%d [%d]" % (g, round(self.advance(g))) for g in ids) + "]"
        cmap = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
                "/Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def "
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n%d beginbfchar\n" % len(ids))
        for g in ids:
            cmap += "<%04X> <%s>\n" % (g, self.used[g].encode("utf-16-be").hex().upper())
        cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end\n"
        n = first
        return [
            "<< /Type /Font /Subtype /Type0 /BaseFont /Embedded /Encoding /Identity-H /DescendantFonts [%d 0 R] "
            "/ToUnicode %d 0 R >>" % (n + 1, n + 3),
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Embedded /CIDSystemInfo << /Registry (Adobe) "
            "/Ordering (Identity) /Supplement 0 >> /FontDescriptor %d 0 R /DW 1000 /W %s /CIDToGIDMap /Identity >>"
            % (n + 2, widths),
            "<< /Type /FontDescriptor /FontName /Embedded /Flags 4 /FontBBox [-500 -500 1500 1200] /ItalicAngle 0 "
            "/Ascent 900 /Descent -300 /CapHeight 700 /StemV 80 /FontFile2 %d 0 R >>" % (n + 4),
            ("", cmap.encode()),
            ("/Filter /FlateDecode /Length1 %d" % len(self.data), zlib.compress(self.data)),
        ]


def hex_of(glyphs):
    return "<" + "".join("%04X" % g for g in glyphs) + ">"


def words_by_td(font, lines, size, mode, x=72.0, y=700.0, gap=0.25):
    """Each word placed by its own Td after the one before, no blanks."""
    out = "BT %d Tr /F1 %g Tf 1 0 0 1 %.2f %.2f Tm\n" % (mode, size, x, y)
    for n, line in enumerate(lines):
        words = [font.glyphs(w) for w in line.split()]
        if n:
            out += "1 0 0 1 %.2f %.2f Tm\n" % (x, y - n * 1.5 * size)
        for k, w in enumerate(words):
            if k:
                out += "%.2f 0 Td\n" % (font.width(words[k - 1], size) + gap * size)
            out += hex_of(w) + " Tj\n"
    return out + "ET\n"


def spaced_words(font, lines, size, mode, x=72.0, y=700.0):
    """Each word by its own Td at 1 Tf in a text matrix of `size`, its
    letters a tenth of an em apart (Tc), the next word a tenth of an em
    plus a fifth after its last letter; no blanks."""
    out = "BT %d Tr /F1 1 Tf 0.1 Tc\n" % mode
    for n, line in enumerate(lines):
        out += "%g 0 0 %g %.2f %.2f Tm\n" % (size, size, x, y - n * 1.5 * size)
        words = line.split()
        for k, w in enumerate(words):
            if k:
                before = words[k - 1]
                # Tc follows every letter, the last one too.
                out += "%.4f 0 Td\n" % (font.width(font.glyphs(before), 1) + 0.1 * len(before) + 0.2)
            out += (hex_of(font.glyphs(w)) if isinstance(font, CidFont) else "(%s)" % w) + " Tj\n"
    return out + "ET\n"


class Helvetica:
    """The standard font's widths for the letters of LATIN."""
    WIDTHS = dict(zip("abcdefghijklmnopqrstuvwxyzL", [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
                                                      556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,
                                                      556]))

    def glyphs(self, text):
        return text

    def width(self, text, size):
        return sum(self.WIDTHS[c] for c in text) * size / 1000.0


# Arabic joining: letters that join the letter before them only.
RIGHT_JOINING = set("اأإآدذرزوؤءةى")
FORMS = {}
for cp in range(0xFE70, 0xFEFD):
    d = unicodedata.decomposition(chr(cp)).split()
    if len(d) == 2 and d[0].startswith("<"):
        FORMS.setdefault(chr(int(d[1], 16)), {})[d[0][1:-1]] = chr(cp)


def shaped(word):
    """The presentation forms of an Arabic word, in reading order."""
    out = []
    for i, c in enumerate(word):
        forms = FORMS.get(c)
        if not forms:
            out.append(c)
            continue
        before = i > 0 and word[i - 1] in FORMS and word[i - 1] not in RIGHT_JOINING
        after = i + 1 < len(word) and word[i + 1] in FORMS and c not in RIGHT_JOINING
        kind = {(False, False): "isolated", (True, False): "final", (False, True): "initial",
                (True, True): "medial"}[(before, after)]
        out.append(forms.get(kind) or forms.get("isolated") or c)
    return "".join(out)


def right_to_left(font, lines, size):
    """Each word on its own from the right margin, its glyphs left to right."""
    out = "BT /F1 %g Tf\n" % size
    y = 700.0
    for line in lines:
        x = 540.0
        for word in line.split():
            glyphs = font.glyphs(shaped(word))
            x -= font.width(glyphs, size)
            out += "1 0 0 1 %.2f %.2f Tm %s Tj\n" % (x, y, hex_of(list(reversed(glyphs))))
            x -= 0.3 * size
        y -= 1.6 * size
    return out + "ET\n"


def write(path, content, fonts, page_entries="", xobjects=None, extra=None, resources_extra=""):
    """One US Letter page; `fonts` maps names to object lists (or strings).
    `extra` is a list of further objects (strings, or (dictionary, data)
    for streams), numbered after all others: "{n}" in them, in
    `page_entries` and in `resources_extra` stands for the number of the
    first, "{n+K}" for the K-th after it."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None,
               ("", content.encode())]
    resources = "/Font <<" if fonts else ""
    for name, font in fonts.items():
        resources += " /%s %d 0 R" % (name, len(objects) + 1)
        objects += [font] if isinstance(font, str) else font.objects(len(objects) + 1)
    resources += " >>" if fonts else ""
    if xobjects:
        resources += " /XObject <<"
        for name, xobject in xobjects.items():
            resources += " /%s %d 0 R" % (name, len(objects) + 1)
            objects.append(xobject)
        resources += " >>"
    first = len(objects) + 1
    number = lambda text: re.sub(r"\{n(?:\+(\d+))?\}", lambda m: str(first + int(m.group(1) or 0)), text)
    for o in extra or []:
        objects.append((number(o[0]), o[1]) if isinstance(o, tuple) else number(o))
    resources += number(resources_extra)
    objects[2] = ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << %s >> %s >>"
                  % (resources, number(page_entries)))
    write_objects(path, objects)


def write_objects(path, objects):
    """The PDF of `objects` (numbered from 1, the first the catalog): each a
    string, or (dictionary, data) for a stream."""
    out = b"%PDF-1.4\n"
    offsets = []
    for i, o in enumerate(objects, 1):
        offsets.append(len(out))
        if isinstance(o, tuple):
            out += b"%d 0 obj\n<< %s /Length %d >>\nstream\n" % (i, o[0].encode(), len(o[1])) + o[1]
            out += b"\nendstream\nendobj\n"
        else:
            out += b"%d 0 obj\n%s\nendobj\n" % (i, o.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    open(path, "wb").write(out)


def picture():
    """A grey checked picture of 100 x 100 samples."""
    samples = bytes(200 if (i // 1000 + i % 100 // 10) % 2 else 230 for i in range(10000))
    return ("/Type /XObject /Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8",
            samples)


def write_ocr_words(path):
    """An OCR page as a recognising program writes it: the picture of the
    page, then each word at its own text matrix in render mode 3, without
    blanks, in a font without glyphs whose letters are all half an em wide,
    each word stretched by Tz to the width of its letters on the page; a
    visible footer of the page's own under them."""
    cmap = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
            "/Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def "
            "1 begincodespacerange <0000> <FFFF> endcodespacerange\n1 beginbfrange\n<0000> <FFFF> <0000>\n"
            "endbfrange\nendcmap CMapName currentdict /CMap defineresource pop end end\n")
    extra = ["<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H "
             "/DescendantFonts [{n+1} 0 R] /ToUnicode {n+2} 0 R >>",
             "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont /CIDSystemInfo << /Registry (Adobe) "
             "/Ordering (Identity) /Supplement 0 >> /FontDescriptor {n+3} 0 R /DW 500 /CIDToGIDMap /Identity >>",
             ("", cmap.encode()),
             "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 0 500 1000] /ItalicAngle 0 "
             "/Ascent 1000 /Descent 0 /CapHeight 1000 /StemV 80 >>"]
    content = "q 612 0 0 792 0 0 cm /Im1 Do Q\nBT 3 Tr /F1 11 Tf\n"
    for n, line in enumerate(LATIN):
        x = 72.0
        for word in line.split():
            width = Helvetica().width(word, 11)
            content += "%.2f Tz 1 0 0 1 %.2f %.2f Tm <%s> Tj\n" % (
                100 * width / (len(word) * 5.5), x, 700 - 16 * n, "".join("%04X" % ord(c) for c in word))
            x += width + 0.25 * 11
    write(path, content + "ET\n" + FOOTER, {}, xobjects={"Im1": picture()}, extra=extra + [HELVETICA],
          resources_extra=" /Font << /F1 {n} 0 R /F2 {n+4} 0 R >>")


def write_marked(path, kind):
    """Three lines in view, each marked: `highlight` by a highlight
    annotation whose appearance fills a yellow box over the line under the
    Multiply blend mode; `blend` by such boxes in the page's content (under
    Multiply, Darken and Screen, the last as an array of names) and
    pictures over the first two lines (under Multiply, at a constant alpha
    of 0.9)."""
    content = "BT /F1 12 Tf\n"
    boxes = []
    for n, line in enumerate(LATIN[:3]):
        y = 700 - 24 * n
        content += "1 0 0 1 72 %d Tm (%s) Tj\n" % (y, line)
        width = Helvetica().width(line.replace(" ", ""), 12) + line.count(" ") * 278 * 12 / 1000.0
        boxes.append((70, y - 4, 74 + width, y + 12))
    content += "ET\n"
    if kind == "blend":
        for k, (l, b, r, t) in enumerate(boxes):
            content += "q /G%d gs 1 1 0 rg %g %g %g %g re f Q\n" % (k, l, b, r - l, t - b)
        # Pictures over the first two lines, under Multiply and at a
        # constant alpha of 0.9.
        for k, (l, b, r, t) in enumerate(boxes[:2]):
            content += "q /G%d gs %g 0 0 %g %g %g cm /Im1 Do Q\n" % (0 if k == 0 else 3, r - l, t - b, l, b)
        states = (" /ExtGState << /G0 << /BM /Multiply >> /G1 << /BM /Darken >> /G2 << /BM [/Screen] >> "
                  "/G3 << /ca 0.9 >> >>")
        write(path, content, {"F1": HELVETICA}, xobjects={"Im1": picture()}, resources_extra=states)
        return
    extra = []
    for k, (l, b, r, t) in enumerate(boxes):
        stream = "/GS0 gs 1 1 0 rg %g %g %g %g re f" % (l, b, r - l, t - b)
        extra.append("<< /Type /Annot /Subtype /Highlight /Rect [%g %g %g %g] /QuadPoints [%g %g %g %g %g %g %g %g] "
                     "/C [1 1 0] /F 4 /AP << /N {n+%d} 0 R >> >>" % (l, b, r, t, l, t, r, t, l, b, r, b, 3 + k))
    for k, (l, b, r, t) in enumerate(boxes):
        extra.append(("/Type /XObject /Subtype /Form /BBox [%g %g %g %g] /Resources << /ExtGState << /GS0 "
                      "<< /Type /ExtGState /BM /Multiply /ca 1 >> >> >>" % (l, b, r, t),
                      ("/GS0 gs 1 1 0 rg %g %g %g %g re f" % (l, b, r - l, t - b)).encode()))
    write(path, content, {"F1": HELVETICA}, "/Annots [{n} 0 R {n+1} 0 R {n+2} 0 R]", extra=extra)


HELVETICA = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
FOOTER = "BT 0 Tr /F2 9 Tf 72 40 Td (Scanned page footer line) Tj ET\n"


DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="F" svg:font-family="'DejaVu Sans'"/></office:font-face-decls>
<office:automatic-styles><style:style style:name="P1" style:family="paragraph">
<style:paragraph-properties fo:text-align="end" style:writing-mode="rl-tb"/>
<style:text-properties style:font-name="F" fo:font-size="14pt" style:font-name-complex="F"
 style:font-size-complex="14pt" fo:hyphenate="false"/></style:style></office:automatic-styles>
<office:body><office:text>%s</office:text></office:body></office:document>
"""


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind.startswith("scan-") and kind != "scan-spaced":
        font = CidFont(SANS)
        layer = words_by_td(font, LATIN, 12, 3 if kind.endswith("invisible") else 0)
        if kind == "scan-partly":
            # A picture over the second and third lines only.
            content = layer + "q 460 0 0 40 66 656 cm /Im1 Do Q\n"
        elif kind.startswith("scan-strips"):
            strips = 3 if kind.endswith("invisible") else 4
            content = layer
            for k in range(strips):
                content += "q 612 0 0 %g 0 %g cm /Im1 Do Q\n" % (792.0 / strips, 792.0 * k / strips)
            content += FOOTER
        elif kind == "scan-apart":
            content = layer + "q 612 0 0 372 0 420 cm /Im1 Do Q q 612 0 0 380 0 0 cm /Im1 Do Q\n" + FOOTER
        else:
            content = layer + "q 612 0 0 792 0 0 cm /Im1 Do Q\n" + FOOTER
        write(path, content, {"F1": font, "F2": HELVETICA}, xobjects={"Im1": picture()})
    elif kind == "scan-over":
        # The picture first, the recognised words in render mode 3 over it
        # and a visible footer of the page's own.
        font = CidFont(SANS)
        content = "q 612 0 0 792 0 0 cm /Im1 Do Q\n" + words_by_td(font, LATIN, 12, 3) + FOOTER
        write(path, content, {"F1": font, "F2": HELVETICA}, xobjects={"Im1": picture()})
    elif kind == "ocr-words":
        write_ocr_words(path)
    elif kind in ("highlight", "blend"):
        write_marked(path, kind)
    elif kind in ("negative-words", "blank-runs"):
        # Each word shown with its own trailing blank at its own text
        # matrix, the next word's a third of the blank after the word (the
        # blank's box reaches over its first letter): negative-words at
        # -9 Tf on a page turned 180 degrees, blank-runs at 9 Tf upright.
        negative = kind == "negative-words"
        content = "BT /F1 %d Tf\n" % (-9 if negative else 9)
        for n, line in enumerate(LATIN):
            x = 540.0 if negative else 72.0
            for word in line.split():
                y = 100 + 14 * n if negative else 700 - 14 * n
                content += "1 0 0 1 %.2f %d Tm (%s ) Tj\n" % (x, y, word)
                step = Helvetica().width(word, 9) + 278 * 9 / 1000.0 / 3
                x += -step if negative else step
        write(path, content + "ET\n", {"F1": HELVETICA}, "/Rotate 180" if negative else "")
    elif kind == "ocr":
        font = CidFont(SANS)
        write(path, words_by_td(font, LATIN, 11, 0), {"F1": font})
    elif kind == "ocr-spaced":
        write(path, spaced_words(Helvetica(), LATIN, 10, 0), {"F1": HELVETICA})
    elif kind == "scan-spaced":
        font = CidFont(SANS)
        content = spaced_words(font, LATIN, 10, 3) + "q 612 0 0 792 0 0 cm /Im1 Do Q\n"
        write(path, content, {"F1": font}, xobjects={"Im1": picture()})
    elif kind == "arabic":
        font = CidFont(AMIRI)
        write(path, right_to_left(font, ARABIC, 14), {"F1": font})
    elif kind == "arabic-document":
        paragraphs = "".join('<text:p text:style-name="P1">%s</text:p>' % line for line in ARABIC)
        open(path, "w", encoding="utf-8").write(DOCUMENT % paragraphs)
    elif kind == "negative":
        content = "BT /F1 -9 Tf\n"
        for n, line in enumerate(LATIN):
            content += "1 0 0 1 540 %d Tm (%s) Tj\n" % (100 + 14 * n, line)
        write(path, content + "ET\n", {"F1": HELVETICA}, "/Rotate 180")
    else:
        raise SystemExit("unknown kind " + kind)


if __name__ == "__main__":
    main()
