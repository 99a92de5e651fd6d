"""Writes, by hand, a one-page PDF of many path fills and shadings under
nested path clips inside nested form XObjects, the shape of the pages that
illustration programs export:

  page -> 1 form (page box) -> 10 forms, each turned and scaled, with its
  own box and a clip of 2,000 curves -> 5 forms each, with a box and a
  clip of 100 curves -> 70 items each.

An item is a clip to a rectangle around it, and inside that a clip to a
curved outline filled by an axial or radial shading (`sh`, a third of them
over PostScript calculator functions), then a curved fill under its form's
clips; 15 items add a fill under a soft mask. That
gives 3,500 shadings, 3,515 fills, 7,060 `W n` clips and about 53,000
curves, near the counts of the real page this stands for. Items lie
wholly inside, partly across and wholly outside the clips of their forms.

  python3 bench/nested_clips_page.py OUT.pdf
"""

import math
import sys
import zlib

FORMS_1 = 10
FORMS_2 = 5
ITEMS = 70
CLIP_CURVES = 100
OUTLINE_CURVES = 2000


def fmt(v):
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def blob(cx, cy, r, seed, lobes=6):
    """A closed outline of `lobes` cubic curves around (cx, cy)."""
    pts = []
    for k in range(lobes):
        a = 2 * math.pi * k / lobes
        rr = r * (0.75 + 0.25 * math.sin(seed * 1.7 + k * 2.3))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a), a, rr))
    out = ["%s %s m" % (fmt(pts[0][0]), fmt(pts[0][1]))]
    h = 4.0 / 3.0 * math.tan(math.pi / (2 * lobes))
    for k in range(lobes):
        x0, y0, a0, r0 = pts[k]
        x1, y1, a1, r1 = pts[(k + 1) % lobes]
        c1 = (x0 - h * r0 * math.sin(a0), y0 + h * r0 * math.cos(a0))
        c2 = (x1 + h * r1 * math.sin(a1), y1 - h * r1 * math.cos(a1))
        out.append("%s %s %s %s %s %s c" % tuple(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], x1, y1)))
    out.append("h")
    return " ".join(out)


def wavy(cx, cy, rx, ry, curves, seed):
    """A closed outline of `curves` cubic curves waving around an ellipse."""
    out = []
    def at(k):
        a = 2 * math.pi * k / curves
        f = 0.9 + 0.08 * math.sin(k * 0.7 + seed) + 0.02 * math.sin(k * 5.1)
        return cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)
    x0, y0 = at(0)
    out.append("%s %s m" % (fmt(x0), fmt(y0)))
    for k in range(curves):
        xa, ya = at(k)
        xb, yb = at(k + 1)
        dx, dy = (xb - xa) / 3, (yb - ya) / 3
        out.append("%s %s %s %s %s %s c" % tuple(fmt(v) for v in (
            xa + dx - dy * 0.4, ya + dy + dx * 0.4, xb - dx - dy * 0.4, yb - dy + dx * 0.4, xb, yb)))
    out.append("h")
    return " ".join(out)


def ellipse(cx, cy, rx, ry):
    k = 0.5522847498
    return ("%s %s m %s %s %s %s %s %s c %s %s %s %s %s %s c %s %s %s %s %s %s c %s %s %s %s %s %s c h" % tuple(
        fmt(v) for v in (
            cx + rx, cy,
            cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry,
            cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy,
            cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry,
            cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy)))


class Writer:
    def __init__(self):
        self.objects = []

    def add(self, body):
        self.objects.append(body)
        return len(self.objects)

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, num, body):
        self.objects[num - 1] = body

    @staticmethod
    def stream(dictionary, data):
        packed = zlib.compress(data.encode("latin-1"), 6)
        return (b"<< " + dictionary.encode() + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(packed) +
                packed + b"\nendstream")

    def write(self, path, root):
        out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for i, body in enumerate(self.objects):
            offsets.append(len(out))
            if isinstance(body, str):
                body = body.encode("latin-1")
            out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for off in offsets:
            out += b"%010d 00000 n \n" % off
        out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(self.objects) + 1, root, xref)
        with open(path, "wb") as f:
            f.write(out)


def make(path):
    w = Writer()
    # 39 axial and 2 radial shadings over one function each: every third
    # a PostScript calculator function (as illustration programs write
    # blends of several stops), the others exponential ones.
    shadings = []
    for s in range(41):
        if s % 3 == 2:
            fn = w.add(Writer.stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
                                     "{ dup %s mul exch dup dup mul exch 1 exch sub %s mul }" % (
                                         fmt(0.3 + (s * 37 % 70) / 100), fmt(0.2 + (s * 59 % 80) / 100))))
        else:
            fn = w.add("<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [%s %s %s] /C1 [%s %s %s] >>" % tuple(
                fmt(v) for v in ((s * 37 % 100) / 100, (s * 59 % 100) / 100, 0.9, 0.1, (s * 23 % 100) / 100,
                                 (s * 71 % 100) / 100)))
        if s < 39:
            sh = w.add("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function %d 0 R "
                       "/Extend [true true] >>" % fn)
        else:
            sh = w.add("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0.5 0.5 0 0.5 0.5 0.7] /Function %d 0 R "
                       "/Extend [true true] >>" % fn)
        shadings.append(sh)
    # 15 soft masks: luminosity groups of a radial blend.
    masks = []
    for m in range(15):
        mask_form = w.add(Writer.stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceGray >> "
            "/Resources << /Shading << /M %d 0 R >> >>" % shadings[39 + m % 2],
            "q 612 0 0 792 0 0 cm /M sh Q"))
        masks.append(w.add("<< /Type /ExtGState /SMask << /S /Luminosity /G %d 0 R >> /ca 0.8 >>" % mask_form))
    sh_dict = " ".join("/Sh%d %d 0 R" % (i, n) for i, n in enumerate(shadings))
    gs_dict = " ".join("/GS%d %d 0 R" % (i, n) for i, n in enumerate(masks))

    item = 0
    forms1 = []
    for f1 in range(FORMS_1):
        forms2 = []
        for f2 in range(FORMS_2):
            # Box 0 0 200 150 with a clip of curves around most of it.
            # A clip of many curves: a wavy outline around most of the box.
            ops = ["q", wavy(100, 75, 96, 72, CLIP_CURVES, f1 * 5 + f2), "W n"]
            for i in range(ITEMS):
                col, row = i % 10, i // 10
                x = 4 + col * 20 + (row % 2) * 5
                y = 4 + row * 21
                ops.append("q %s %s 16 16 re W n" % (fmt(x), fmt(y)))
                ops.append("q " + blob(x + 8, y + 8, 10, item, 4) + " W n")
                sh = item % 39 if item % 50 else 39 + (item // 50) % 2
                ops.append("16 0 0 16 %s %s cm /Sh%d sh Q Q" % (fmt(x), fmt(y), sh))
                ops.append("%s %s %s rg" % (fmt((item % 7) / 7), fmt((item % 5) / 5), fmt((item % 3) / 3)))
                ops.append(blob(x + 11, y + 6, 7, item + 0.5, 4) + " f")
                if item % 233 == 0:
                    ops.append("q /GS%d gs 0.2 0.2 0.6 rg %s f Q" % (item % 15, blob(x + 5, y + 11, 4, item + 0.25, 4)))
                item += 1
            ops.append("Q")
            forms2.append(w.add(Writer.stream(
                "/Type /XObject /Subtype /Form /BBox [-2 -2 202 152] "
                "/Resources << /Shading << %s >> /ExtGState << %s >> >>" % (sh_dict, gs_dict),
                "\n".join(ops))))
        # Five boxes of 200 x 150 in a box of 420 x 330, turned.
        # An outline of very many curves (a coastline, a lettering).
        ops = ["q", wavy(210, 165, 215, 170, OUTLINE_CURVES, f1), "W n"]
        for f2, num in enumerate(forms2):
            ops.append("q 1 0 0 1 %s %s cm /G%d Do Q" % (fmt((f2 % 2) * 210 + (f2 // 4) * 105), fmt((f2 // 2) * 110), f2))
        ops.append("Q")
        forms1.append(w.add(Writer.stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 420 330] /Resources << /XObject << %s >> >>" %
            " ".join("/G%d %d 0 R" % (k, n) for k, n in enumerate(forms2)),
            "\n".join(ops))))
    ops = []
    for f1, num in enumerate(forms1):
        a = math.radians(-35 + f1 * 8)
        s = 0.55 + 0.04 * (f1 % 4)
        tx = 40 + (f1 % 3) * 170
        ty = 60 + (f1 // 3) * 175
        ops.append("q %s %s %s %s %s %s cm /F%d Do Q" % tuple(
            [fmt(s * math.cos(a)), fmt(s * math.sin(a)), fmt(-s * math.sin(a)), fmt(s * math.cos(a)), fmt(tx),
             fmt(ty), f1]))
    top = w.add(Writer.stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << %s >> >>" %
        " ".join("/F%d %d 0 R" % (k, n) for k, n in enumerate(forms1)),
        "\n".join(ops)))
    content = w.add(Writer.stream("", "q /Top Do Q"))
    pages = w.reserve()
    page = w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                 "/Resources << /XObject << /Top %d 0 R >> >> >>" % (pages, content, top))
    w.set(pages, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    root = w.add("<< /Type /Catalog /Pages %d 0 R >>" % pages)
    w.write(path, root)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    make(sys.argv[1])
