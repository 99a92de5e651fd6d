"""Writes, by hand, a one-page PDF whose content stream sets the colour
millions of times between small fills, the shape of pages that chart and
CAD exporters write (a colour before every cell of a heat map or every
segment of a plot):

  repeat COUNT times: one of `r g b rg`, `c m y k k`, `g g`, `r g b RG`,
  `c m y k K`, `g G` (in turn), and every 8th time a 1 x 1 `re f` fill.

A few words of text lie above the fills, so that the text programs have
something to read. COUNT is 2,500,000 unless given.

  python3 bench/colour_operators_page.py OUT.pdf [COUNT]

Time it through `vuddump -q`, `vudconvert txt` of a release build and
`pdftotext` (bench/page-cost OUT.pdf:1 does the last two).
"""

import sys
import zlib


def content(count):
    parts = [b"BT /F1 24 Tf 72 720 Td (Colour operators between fills) Tj ET\n"]
    chunk = []
    for i in range(count):
        v = (i % 97) / 96.0
        kind = i % 6
        if kind == 0:
            chunk.append(b"%.3f %.3f %.3f rg" % (v, 1 - v, 0.5))
        elif kind == 1:
            chunk.append(b"%.3f 0 %.3f 0.1 k" % (v, 1 - v))
        elif kind == 2:
            chunk.append(b"%.3f g" % v)
        elif kind == 3:
            chunk.append(b"%.3f 0.2 %.3f RG" % (v, 1 - v))
        elif kind == 4:
            chunk.append(b"0 %.3f 0.3 %.3f K" % (v, 1 - v))
        else:
            chunk.append(b"%.3f G" % v)
        if i % 8 == 7:
            x = 36 + (i // 8) % 540
            y = 36 + (i // 4320) % 600
            chunk.append(b"%d %d 1 1 re f" % (x, y))
        if len(chunk) >= 4096:
            parts.append(b"\n".join(chunk) + b"\n")
            chunk = []
    parts.append(b"\n".join(chunk) + b"\n")
    return b"".join(parts)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2500000
    stream = zlib.compress(content(count), 6)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    data = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        data += b"%010d 00000 n \n" % off
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
