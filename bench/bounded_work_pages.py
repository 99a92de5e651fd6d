"""Writes, by hand, one-page PDFs of the constructs whose cost once grew
without bound or stayed with the page long after it should have:

  huge-glyph   one glyph under a scale of 1e15 (a 639-byte page that once
               rendered for minutes)
  big-clip     2,000 curved fills under one clip of 24,000 vertices (the
               check of the clipper's work once sorted the clip per fill,
               and every fill compared and read the clip's vertices)
  big-clip-text
               70 lines of text under the same clip (each glyph once read
               the clip's vertices)
  big-clip-strokes
               2,000 strokes (lines, bent lines, curves; many across the
               clip's edge) under the same clip
  function-shading
               a function-based shading over the page whose colours come
               from a PostScript calculator function (once evaluated at
               every pixel)
  mesh-shading a Coons patch mesh of 12 x 16 patches over the page, each
               corner of its own colour (once painted in pieces of one
               colour a pixel or so across)
  nested-type3 3,000 glyphs of a Type 3 font whose glyphs each show five
               glyphs of a second Type 3 font that strokes curves (a font
               drawn with a pen, set inside another; once the nested
               procedures ran anew for every use)
  tinted-image a page-sized image of two inks (DeviceN, 8 bits a tint)
               whose tint transform is a PostScript calculator program,
               as print-ready files carry spot colours (the program once
               ran for every pixel)
  bit-masks    40 images under soft masks of one bit a sample, 34,862 x
               4,332 each (a scan's pages; each mask was once made a byte a
               sample before it was shrunk)

  python3 bench/bounded_work_pages.py OUTDIR [NAME...]

Each page goes to OUTDIR/NAME.pdf; without NAME, all of them.
"""

import math
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nested_clips_page import Writer, blob, fmt  # noqa: E402

HELVETICA = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"


def one_page(path, content, resources="<< >>", objects=()):
    """A US Letter page of `content` with `resources`; `objects` are added
    first and named in the resources by number (%(N)d as object N)."""
    w = Writer()
    numbers = [w.add(o) for o in objects]
    contents = w.add(Writer.stream("", content))
    pages = w.reserve()
    page = w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources %s /Contents %d 0 R >>" %
                 (pages, resources % {"n%d" % i: n for i, n in enumerate(numbers)}, contents))
    w.set(pages, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    root = w.add("<< /Type /Catalog /Pages %d 0 R >>" % pages)
    w.write(path, root)


def huge_glyph(path):
    one_page(path, "q 1000000000000000 0 0 1 0 0 cm BT /F1 15 Tf 72 720 Td (O) Tj ET Q",
             "<< /Font << /F1 %(n0)d 0 R >> >>", [HELVETICA])


def waving_clip(vertices):
    """`W n` of a polygon of `vertices` points waving around most of the
    page."""
    pts = []
    for k in range(vertices):
        a = 2 * math.pi * k / vertices
        r = 1 + 0.03 * math.sin(a * 97) + 0.01 * math.sin(a * 1031)
        pts.append("%s %s %s" % (fmt(306 + 280 * r * math.cos(a)), fmt(396 + 370 * r * math.sin(a)),
                                 "m" if k == 0 else "l"))
    return " ".join(pts) + " h W n"


def big_clip(path, vertices=24000, fills=2000):
    # The clip, then fills of small blobs in rows under it, each with its
    # own colour.
    ops = ["q", waving_clip(vertices)]
    for i in range(fills):
        col, row = i % 40, i // 40
        ops.append("%s %s %s rg %s f" % (fmt((i * 37 % 100) / 100), fmt((i * 59 % 100) / 100), fmt(0.5),
                                         blob(20 + col * 14.5, 30 + row * 14.8, 6, i, 5)))
    ops.append("Q")
    one_page(path, "\n".join(ops))


def big_clip_text(path, vertices=24000, lines=70):
    # The clip, then lines of text under it, across its edge at both ends.
    ops = ["q", waving_clip(vertices), "BT /F1 9 Tf"]
    for row in range(lines):
        ops.append("1 0 0 1 20 %s Tm (The quick brown fox jumps over the lazy dog again and again and) Tj" %
                   fmt(20 + row * 10.8))
    ops += ["ET", "Q"]
    one_page(path, "\n".join(ops), "<< /Font << /F1 %(n0)d 0 R >> >>", [HELVETICA])


def big_clip_strokes(path, vertices=24000, strokes=2000):
    # The clip, then strokes in rows under it, each of its own colour and
    # width: lines, bent lines of three segments and curves, many across
    # the clip's edge.
    ops = ["q", waving_clip(vertices), "1 J"]
    for i in range(strokes):
        col, row = i % 40, i // 40
        x, y = 14 + col * 14.6, 24 + row * 15
        ops.append("%s %s %s RG %s w" % (fmt((i * 37 % 100) / 100), fmt(0.4), fmt((i * 59 % 100) / 100),
                                        fmt(0.5 + (i % 5) * 0.4)))
        if i % 3 == 0:
            ops.append("%s %s m %s %s l S" % (fmt(x), fmt(y), fmt(x + 11), fmt(y + 9)))
        elif i % 3 == 1:
            ops.append("%s %s m %s %s l %s %s l %s %s l S" % (fmt(x), fmt(y), fmt(x + 4), fmt(y + 10), fmt(x + 8),
                                                             fmt(y + 1), fmt(x + 12), fmt(y + 8)))
        else:
            ops.append("%s %s m %s %s %s %s %s %s c S" % (fmt(x), fmt(y + 5), fmt(x + 3), fmt(y + 14), fmt(x + 9),
                                                         fmt(y - 4), fmt(x + 12), fmt(y + 5)))
    ops.append("Q")
    one_page(path, "\n".join(ops))


def bit_masks(path, count=40, width=34862, height=4332):
    # Each mask: rows of a few alternating patterns (letters of a scan),
    # which the Flate data keep small; each image a strip of the page.
    stride = (width + 7) // 8
    rows = [bytes((x * 37 + y * 11) % 256 if (x // 97 + y // 13) % 3 else 0 for x in range(stride))
            for y in range(26)]
    data = zlib.compress(b"".join(rows[y % 26] for y in range(height)), 6)
    w = Writer()
    resources = []
    ops = []
    for i in range(count):
        mask = w.add(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                     b"/BitsPerComponent 1 /Filter /FlateDecode /Length %d >>\nstream\n" % (width, height, len(data)) +
                     data + b"\nendstream")
        image = w.add(Writer.stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                                    "/BitsPerComponent 8 /SMask %d 0 R" % mask,
                                    "".join(chr(c) for c in (20, 40, 120, 200, 30, 30, 10, 90, 160, 60, 60, 60))))
        resources.append("/Im%d %d 0 R" % (i, image))
        ops.append("q 560 0 0 18 26 %s cm /Im%d Do Q" % (fmt(30 + i * 18.5), i))
    contents = w.add(Writer.stream("", "\n".join(ops)))
    pages = w.reserve()
    page = w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /XObject << %s >> >> "
                 "/Contents %d 0 R >>" % (pages, " ".join(resources), contents))
    w.set(pages, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    w.write(path, w.add("<< /Type /Catalog /Pages %d 0 R >>" % pages))


def function_shading(path):
    function = Writer.stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                             "{ 2 copy mul 3 1 roll 2 copy 360 mul sin 0.5 mul 0.5 add exch 540 mul cos 0.5 mul "
                             "0.5 add mul 3 1 roll add 2 div }")
    one_page(path, "/Sh0 sh", "<< /Shading << /Sh0 << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] "
             "/Matrix [612 0 0 792 0 0] /Function %(n0)d 0 R >> >> >>", [function])


def mesh_shading(path, columns=12, rows=16):
    # Type 6: per patch a flag byte, 12 points (2 x 16 bits), 4 colours
    # (3 x 8 bits); the patches tile the page, edges bulging.
    data = bytearray()
    cw, ch = 612.0 / columns, 792.0 / rows

    def coord(v, size):
        return max(0, min(65535, int(round(v / size * 65535))))

    for r in range(rows):
        for c in range(columns):
            x0, y0 = c * cw, r * ch
            pts = []
            # Boundary from corner (x0, y0) counter-clockwise: bottom edge,
            # right edge, top edge (back), left edge (down).
            b = 0.2
            for k in range(4):
                pts.append((x0 + cw * k / 3, y0 + (b * ch if k in (1, 2) else 0) * (1 if (r + c) % 2 else -1) * 0.3))
            for k in range(1, 4):
                pts.append((x0 + cw + (b * cw if k in (1, 2) else 0) * 0.3, y0 + ch * k / 3))
            for k in range(2, -1, -1):
                pts.append((x0 + cw * k / 3, y0 + ch))
            for k in range(2, 0, -1):
                pts.append((x0, y0 + ch * k / 3))
            data.append(0)
            for x, y in pts:
                data += coord(x, 612).to_bytes(2, "big") + coord(y, 792).to_bytes(2, "big")
            for k in range(4):
                data += bytes(((r * 53 + c * 97 + k * 71) % 256, (r * 31 + c * 17 + k * 151) % 256,
                               (r * 7 + c * 211 + k * 37) % 256))
    import zlib as z
    packed = z.compress(bytes(data), 6)
    shading = (b"<< /ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
               b"/BitsPerFlag 8 /Decode [0 612 0 792 0 1 0 1 0 1] /Filter /FlateDecode /Length %d >>\nstream\n"
               % len(packed) + packed + b"\nendstream")
    one_page(path, "/Sh0 sh", "<< /Shading << /Sh0 %(n0)d 0 R >> >>", [shading])


def nested_type3(path, lines=50, per_line=60):
    # The inner font: eight glyphs of stroked curves (d1, so they take the
    # colour of the text that shows them).
    inner_procs = []
    for g in range(8):
        ops = ["600 0 0 -20 600 720 d1", "%d w 1 J 1 j" % (40 + g * 5)]
        for k in range(3):
            y = 100 + k * 200 + g * 10
            ops.append("%d %d m %d %d %d %d %d %d c S" % (60, y, 200 + g * 20, y + 300, 400 - g * 10, y - 200, 540, y + 60))
        inner_procs.append(Writer.stream("", " ".join(ops)))
    # The outer font: eight glyphs, each five inner glyphs in two rows.
    outer_procs = []
    for g in range(8):
        a = "".join(chr(ord("a") + (g + k) % 8) for k in range(3))
        b = "".join(chr(ord("a") + (g * 3 + k) % 8) for k in range(2))
        outer_procs.append(Writer.stream("", "1000 0 0 0 1000 1000 d1 BT /G 330 Tf 0 500 Td (%s) Tj 0 -450 Td (%s) Tj ET"
                                         % (a, b)))

    def font(first_char, procs_base, resources):
        names = " ".join("/g%d" % g for g in range(8))
        procs = " ".join("/g%d %%(n%d)d 0 R" % (g, procs_base + g) for g in range(8))
        return ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs << %s >> /Encoding << /Type /Encoding /Differences [%d %s] >> /FirstChar %d "
                "/LastChar %d /Widths [%s] %s >>" % (procs, first_char, names, first_char, first_char + 7,
                                                     " ".join(["1000"] * 8), resources))

    objects = inner_procs + outer_procs
    w = Writer()
    numbers = [w.add(o) for o in objects]
    refs = {"n%d" % i: n for i, n in enumerate(numbers)}
    inner = w.add(font(ord("a"), 0, "") % refs)
    outer = w.add(font(ord("A"), 8, "/Resources << /Font << /G %d 0 R >> >>" % inner) % refs)
    ops = ["BT /F1 9 Tf 0.1 0.2 0.5 rg 11 TL 30 760 Td"]
    for line in range(lines):
        ops.append("(%s) '" % "".join(chr(ord("A") + (line + k * 3) % 8) for k in range(per_line)))
    ops.append("ET")
    contents = w.add(Writer.stream("", "\n".join(ops)))
    pages = w.reserve()
    page = w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R >> >> "
                 "/Contents %d 0 R >>" % (pages, outer, contents))
    w.set(pages, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    w.write(path, w.add("<< /Type /Catalog /Pages %d 0 R >>" % pages))


def tinted_image(path, width=1700, height=2200):
    # Two inks in bands and gradients, quantised as a scan's would be: a
    # few thousand distinct pairs over 3.7 million pixels.
    rows = []
    for y in range(height):
        a = (y * 255 // height) & 0xF8
        row = bytearray()
        for x in range(width):
            b = ((x * 255 // width) ^ (y // 40 * 16)) & 0xFC
            row += bytes((a, b))
        rows.append(bytes(row))
    data = zlib.compress(b"".join(rows), 6)
    function = Writer.stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                             "{ 1 index 0.9 mul 2 index 2 index mul 0.5 mul 2 index 0.3 mul add dup 1 gt { pop 1 } if "
                             "2 index 0.8 mul 4 index 4 index add 0.1 mul 6 4 roll pop pop }")
    w = Writer()
    fn = w.add(function)
    image = w.add(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace [/DeviceN [/PANTONE#20286#20C "
                  b"/PANTONE#20151#20C] /DeviceCMYK %d 0 R] /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\n"
                  b"stream\n" % (width, height, fn, len(data)) + data + b"\nendstream")
    contents = w.add(Writer.stream("", "q 580 0 0 750 16 21 cm /Im0 Do Q"))
    pages = w.reserve()
    page = w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im0 %d 0 R >> >> "
                 "/Contents %d 0 R >>" % (pages, image, contents))
    w.set(pages, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    w.write(path, w.add("<< /Type /Catalog /Pages %d 0 R >>" % pages))


PAGES = {"huge-glyph": huge_glyph, "mesh-shading": mesh_shading, "big-clip": big_clip, "big-clip-text": big_clip_text,
         "big-clip-strokes": big_clip_strokes, "bit-masks": bit_masks, "function-shading": function_shading, "nested-type3": nested_type3,
         "tinted-image": tinted_image}


def make(outdir, names=None):
    made = []
    for name in names or PAGES:
        path = os.path.join(outdir, name + ".pdf")
        PAGES[name](path)
        made.append(path)
    return made


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    make(sys.argv[1], sys.argv[2:])
