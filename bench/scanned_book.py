#!/usr/bin/python3
"""Writes a book as scanned books are: every page one full-page JPEG picture
(1366 x 2048 by default, 8-bit RGB) in an ICCBased colour space whose profile
is embedded once and shared by all pages, with an outline entry every tenth
page. The pictures look like scans of printed pages: yellowed paper with its
grain, two blocks of text lines, a running head and a page number, and a
photograph on some pages. A few pictures are made and repeated over the
pages, each page with an image object of its own.

  bench/scanned_book.py OUT.pdf PAGES [--size WxH] [--profile ICC] [--gray]
"""
import argparse
import io
import random
import zlib

from PIL import Image, ImageDraw, ImageFilter

PROFILES = ["/usr/share/color/icc/ghostscript/srgb.icc", "/usr/share/color/icc/ghostscript/default_rgb.icc"]


def scan(number, width, height, gray):
    rng = random.Random(number)
    paper = (236 + rng.randint(-4, 4), 228 + rng.randint(-4, 4), 206 + rng.randint(-6, 6))
    page = Image.new("RGB", (width, height), paper)
    draw = ImageDraw.Draw(page)
    margin = width // 9
    line = max(8, height // 64)
    ink = (38, 34, 30)
    # A running head, the text lines (words as dark strokes), the page number.
    draw.rectangle([width // 3, margin // 2, 2 * width // 3, margin // 2 + line // 2], fill=ink)
    top = margin + line
    photo = number % 3 == 1
    y = top
    while y < height - margin - line:
        if photo and height // 3 < y < height // 3 + height // 4:
            box = [margin, y, width - margin, y + height // 4 - line]
            for k in range(0, height // 4 - line, 4):
                shade = int(120 + 80 * ((k * 7 + number * 13) % 97) / 97)
                draw.rectangle([box[0], y + k, box[2], y + k + 3],
                               fill=(shade, int(shade * 0.8), int(shade * 0.6)))
            y += height // 4
            continue
        x = margin + (line * 2 if rng.random() < 0.1 else 0)
        while x < width - margin:
            w = rng.randint(line, line * 5)
            if x + w > width - margin:
                break
            draw.rectangle([x, y + line // 5, x + w, y + line - line // 5], fill=ink)
            x += w + line // 2
        y += int(line * 1.6)
    draw.rectangle([width // 2 - line, height - margin // 2, width // 2 + line, height - margin // 2 + line // 2],
                   fill=ink)
    page = page.filter(ImageFilter.GaussianBlur(1.2))
    # The paper's grain and the scanner's noise.
    noise = Image.effect_noise((width, height), 18).convert("L")
    page = Image.blend(page, Image.merge("RGB", (noise, noise, noise)), 0.06)
    if gray:
        page = page.convert("L")
    out = io.BytesIO()
    page.save(out, "JPEG", quality=70)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("pages", type=int)
    parser.add_argument("--size", default="1366x2048")
    parser.add_argument("--profile", default=None)
    parser.add_argument("--gray", action="store_true", help="gray pictures in a gray profile")
    parser.add_argument("--distinct", type=int, default=6, help="distinct pictures made (default 6)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    if args.profile is None:
        args.profile = "/usr/share/color/icc/ghostscript/default_gray.icc" if args.gray else PROFILES[0]
    profile = open(args.profile, "rb").read()
    n = 1 if args.gray else 3
    pictures = [scan(k + 1, width, height, args.gray) for k in range(min(args.distinct, args.pages))]

    objects = {}
    # 1 catalog, 2 pages, 3 outlines, 4 profile; each page p: page, content, image.
    pages = args.pages
    first = 5
    kids = []
    mediabox = [0, 0, round(width * 72 / 200, 2), round(height * 72 / 200, 2)]  # scanned at 200 dpi
    for p in range(pages):
        page_id, content_id, image_id = first + 3 * p, first + 3 * p + 1, first + 3 * p + 2
        kids.append(page_id)
        jpeg = pictures[p % len(pictures)]
        objects[image_id] = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace [/ICCBased 4 0 R] "
                             b"/BitsPerComponent 8 /Filter /DCTDecode /Length %d >>" % (width, height, len(jpeg)),
                             jpeg)
        content = b"q %g 0 0 %g 0 0 cm /Im0 Do Q" % (mediabox[2], mediabox[3])
        objects[content_id] = (b"<< /Length %d >>" % len(content), content)
        objects[page_id] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %g %g] /Resources << /XObject << /Im0 %d 0 R >> >> "
                            b"/Contents %d 0 R >>" % (mediabox[2], mediabox[3], image_id, content_id), None)
    packed = zlib.compress(profile)
    objects[4] = (b"<< /N %d /Filter /FlateDecode /Length %d >>" % (n, len(packed)), packed)
    # Outline entries every tenth page.
    marks = list(range(0, pages, 10))
    mark_ids = [first + 3 * pages + k for k in range(len(marks))]
    for k, p in enumerate(marks):
        entry = b"<< /Title (Chapter %d) /Parent 3 0 R /Dest [%d 0 R /Fit]" % (k + 1, kids[p])
        if k > 0:
            entry += b" /Prev %d 0 R" % mark_ids[k - 1]
        if k + 1 < len(marks):
            entry += b" /Next %d 0 R" % mark_ids[k + 1]
        objects[mark_ids[k]] = (entry + b" >>", None)
    objects[3] = ((b"<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>" % (mark_ids[0], mark_ids[-1], len(marks)))
                  if marks else b"<< /Type /Outlines /Count 0 >>", None)
    objects[2] = (b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % k for k in kids) + b"] /Count %d >>" % pages, None)
    objects[1] = (b"<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /PageMode /UseOutlines >>", None)

    with open(args.out, "wb") as out:
        out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        offsets = {}
        for number in sorted(objects):
            offsets[number] = out.tell()
            head, stream = objects[number]
            out.write(b"%d 0 obj\n" % number + head)
            if stream is not None:
                out.write(b"\nstream\n" + stream + b"\nendstream")
            out.write(b"\nendobj\n")
        count = max(objects) + 1
        xref = out.tell()
        out.write(b"xref\n0 %d\n0000000000 65535 f \n" % count)
        for number in range(1, count):
            out.write(b"%010d 00000 n \n" % offsets[number])
        out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref))


if __name__ == "__main__":
    main()
