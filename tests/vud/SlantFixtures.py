#!/usr/bin/python3
"""Writes the PDFs of SlantedTextRoadsTest.cpp, one case a page.

Usage: SlantFixtures.py KIND OUT.pdf CASE...

One page for each CASE, each holding five lines of eight words in
Helvetica 11; every word of the k-th page ends in the k-th letter of the
alphabet, so that a reader's words tell their page (and words run
together show).

  tilted  CASE "STEP WAY MODE": the text layer of a scan fed a little
          askew, each word placed by its own text matrix (no blanks), a
          blank's width after the word before, its baseline STEP per cent
          of the size lower (WAY "down") or higher ("up") than that word's;
          in render mode 3 over a picture of the whole page (MODE "scan")
          or in fill mode on a bare page ("visible");
  turned  CASE "ANGLE MODE": each line one run turned by ANGLE degrees
          (negative: clockwise), MODE as above;
  masked  CASE "KIND": the lines in view, then a 50 x 20 picture over the
          first four:
          "smask0" and "smask39" with a soft mask of their own that lets
          none, or 39 per cent, of it show; "colourkey" with a colour-key
          Mask that masks all of it; "smaskindata" a JPEG 2000 picture whose
          opacity channel (SMaskInData 1) is clear; "gsmask" a plain
          picture under the graphics state's soft mask; "gsfill" a filled
          box under that soft mask; "alphafill" a filled box at a constant
          alpha of 0.5; "opaque" a plain picture, which hides the four
          lines.
"""
import io
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import TextLayerFixtures as T  # noqa: E402

WORDS = ("lorem ipsum dolor sit amet consetetur sadipscing elitr sed diam nonumy eirmod tempor invidunt ut labore "
         "et dolore magna aliquyam erat sed diam voluptua at vero eos et accusam et justo duo dolores et ea rebum "
         "stet clita kasd gubergren").split()
SIZE = 11
BLANK = 278 * SIZE / 1000.0

def lines_of(page):
    """The five lines of page `page` (0 for the first)."""
    suffix = chr(ord("a") + page)
    words = [w + suffix for w in WORDS]
    return [" ".join(words[8 * k:8 * k + 8]) for k in range(5)]


def tilted(lines, step, way, mode):
    """Each word at its own text matrix, its baseline `step` of the size
    from the word before's."""
    rise = (1 if way == "up" else -1) * step * SIZE
    out = "BT %d Tr /F1 %d Tf\n" % (3 if mode == "scan" else 0, SIZE)
    for n, line in enumerate(lines):
        x, y = 72.0, 700.0 - 32 * n
        for word in line.split():
            out += "1 0 0 1 %.2f %.2f Tm (%s) Tj\n" % (x, y, word)
            x += T.Helvetica().width(word, SIZE) + BLANK
            y += rise
    return out + "ET\n"


def turned(lines, angle, mode):
    """Each line one run in a text matrix turned by `angle` degrees."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    out = "BT %d Tr /F1 %d Tf\n" % (3 if mode == "scan" else 0, SIZE)
    for n, line in enumerate(lines):
        out += "%.4f %.4f %.4f %.4f 72 %d Tm (%s) Tj\n" % (c, s, -s, c, 700 - 24 * n, line)
    return out + "ET\n"


def jpx_clear():
    """A 50 x 20 JPEG 2000 picture, red, its opacity channel clear."""
    from PIL import Image
    picture = Image.new("RGBA", (50, 20), (200, 30, 30, 0))
    out = io.BytesIO()
    picture.save(out, "JPEG2000", irreversible=False)
    return out.getvalue()


RED = "/Type /XObject /Subtype /Image /Width 50 /Height 20 /ColorSpace /DeviceRGB /BitsPerComponent 8"
RED_SAMPLES = bytes([200, 30, 30]) * 1000
GREY = "/Type /XObject /Subtype /Image /Width 50 /Height 20 /ColorSpace /DeviceGray /BitsPerComponent 8"
# A group painted black: as a luminosity soft mask it lets nothing show.
BLACK_GROUP = ("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceGray >>",
               b"0 g 0 0 612 792 re f")


def masked(lines, kind):
    """The page's content, its resources and its objects ("{n}" the first
    of them, "{n+1}" the next)."""
    content = "BT /F1 %d Tf\n" % SIZE
    for n, line in enumerate(lines):
        content += "1 0 0 1 72 %d Tm (%s) Tj\n" % (700 - 16 * n, line)
    content += "ET\n"
    box = "340 0 0 64 66 648 cm"
    image = " /XObject << /Im1 {n} 0 R >>"
    state = " /ExtGState << /S0 << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G {n} 0 R >> >> >>"
    draw = "q %s /Im1 Do Q\n" % box
    if kind in ("smask0", "smask39"):
        objects = [(RED + " /SMask {n+1} 0 R", RED_SAMPLES), (GREY, bytes([0 if kind == "smask0" else 100]) * 1000)]
        resources = image
    elif kind == "colourkey":
        objects, resources = [(RED + " /Mask [0 255 0 255 0 255]", RED_SAMPLES)], image
    elif kind == "smaskindata":
        jpx = RED.replace(" /ColorSpace /DeviceRGB /BitsPerComponent 8", "") + " /Filter /JPXDecode /SMaskInData 1"
        objects, resources = [(jpx, jpx_clear())], image
    elif kind == "gsmask":
        objects, resources = [(RED, RED_SAMPLES), BLACK_GROUP], image + state.replace("{n}", "{n+1}")
        draw = "q /S0 gs %s /Im1 Do Q\n" % box
    elif kind == "gsfill":
        objects, resources = [BLACK_GROUP], state
        draw = "q /S0 gs 0.8 0.1 0.1 rg 66 648 340 64 re f Q\n"
    elif kind == "alphafill":
        objects, resources = [], " /ExtGState << /A0 << /ca 0.5 >> >>"
        draw = "q /A0 gs 0.8 0.1 0.1 rg 66 648 340 64 re f Q\n"
    elif kind == "opaque":
        objects, resources = [(RED, RED_SAMPLES)], image
    else:
        raise SystemExit("unknown masked kind " + kind)
    return content + draw, resources, objects


def page_of(kind, page, case):
    """The content, resources and objects of one page."""
    lines = lines_of(page)
    if kind == "masked":
        return masked(lines, case)
    args = case.split()
    if kind == "tilted":
        content = tilted(lines, float(args[0]) / 100.0, args[1], args[2])
    else:
        content = turned(lines, float(args[0]), args[1])
    if args[-1] != "scan":
        return content, "", []
    picture = T.picture()
    return "q 612 0 0 792 0 0 cm /Im1 Do Q\n" + content, " /XObject << /Im1 {n} 0 R >>", [picture]


def write(path, pages):
    """US Letter pages sharing Helvetica as F1; each page is (content,
    resources, objects), "{n+K}" in its resources and objects standing for
    the number of its K-th object."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None, T.HELVETICA]
    kids = []
    for content, resources, extra in pages:
        page = len(objects) + 1
        first = page + 2
        number = lambda text: re.sub(r"\{n(?:\+(\d+))?\}", lambda m: str(first + int(m.group(1) or 0)), text)
        kids.append("%d 0 R" % page)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R /Resources << "
                       "/Font << /F1 3 0 R >>%s >> >>" % (page + 1, number(resources)))
        objects.append(("", content.encode()))
        for o in extra:
            objects.append((number(o[0]), o[1]) if isinstance(o, tuple) else number(o))
    objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(kids))
    T.write_objects(path, objects)


def main():
    kind, path, cases = sys.argv[1], sys.argv[2], sys.argv[3:]
    if kind not in ("tilted", "turned", "masked") or not 0 < len(cases) <= 26:
        raise SystemExit(__doc__)
    write(path, [page_of(kind, k, case) for k, case in enumerate(cases)])


if __name__ == "__main__":
    main()
