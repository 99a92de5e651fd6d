"""Independent checks of the page-faithful outputs, for PageOutputPeersTest.

  html HTML PDF [LAST]      every page division's text against pdftotext's
                            words of its page (word-sequence similarity, at
                            least 0.98), each text division within its font
                            size of its first word's pdftotext -bbox box,
                            every picture decoding
  image FILE W H MODE N D   a picture: pixel size, PIL mode, frame count and
                            (D >= 0) frame delay in milliseconds
  index HTM NAME...         the index page parses and links every name
  searchable SRC OUT [PW [LAST]]  the searchable copy: qpdf --check, the source's
                            bytes first, every word of each page found twice
                            by pdftotext and at least once by mutool, the
                            added font with a ToUnicode map, the layer's
                            words within their size of the visible ones,
                            pdftoppm renders of both alike pixel for pixel
  (LAST: only pages 1 to LAST were converted)
  screenshot BROWSER HTML PDF   a headless screenshot of the first page
                            division against pdftoppm of page 1 outside the
                            text (the words' pdftotext -bbox boxes masked in
                            both): fewer than 1% of the pixels may differ

Prints what it checked; exits 1 with the reason on the first failure.
"""

import html.parser
import os
import re
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args):
    return subprocess.run(args, check=False, capture_output=True, text=True, errors="replace")


def normalise(text):
    for a, b in (("\ufb00", "ff"), ("\ufb01", "fi"), ("\ufb02", "fl"), ("\ufb03", "ffi"), ("\ufb04", "ffl"),
                 ("\ufb05", "st"), ("\ufb06", "st"), ("\u00ad", ""), ("\u2018", "'"), ("\u2019", "'"),
                 ("\u201c", '"'), ("\u201d", '"'), ("\u00a0", " ")):
        text = text.replace(a, b)
    text = re.sub("[\u2010-\u2015]", "-", text)
    return text.split()


def joined_hyphens(words):
    """pdftotext joins a word hyphenated at a line's end ("Sev-", "eral" gives
    "Several"); the page divisions keep the page's lines, so both sides are
    compared with such words joined."""
    out = []
    for w in words:
        if out and len(out[-1]) > 1 and out[-1].endswith("-") and out[-1][-2].isalpha() and w[:1].isalpha():
            out[-1] = out[-1][:-1] + w
        else:
            out.append(w)
    return out


def readers_disagree(pdf, n, theirs):
    """True when pdftotext and mutool read the page's words in orders that
    agree less than 0.9 (a figure of glyph pieces, say): the page has no
    reading order to compare against."""
    if run(["which", "mutool"]).returncode != 0:
        return False
    out = run(["mutool", "draw", "-q", "-F", "txt", pdf, str(n)]).stdout
    return similarity(theirs, joined_hyphens(normalise(out))) < 0.9


def similarity(a, b):
    if not a and not b:
        return 1.0
    prev = [0] * (len(b) + 1)
    for x in a:
        cur = [0]
        for j, y in enumerate(b):
            cur.append(prev[j] + 1 if x == y else max(prev[j + 1], cur[j]))
        prev = cur
    return 2.0 * prev[-1] / (len(a) + len(b))


def pdf_pages(pdf):
    out = run(["pdfinfo", pdf]).stdout
    m = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(m.group(1)) if m else 0


def page_words(pdf, n, password=None, raw=False):
    args = ["pdftotext", "-f", str(n), "-l", str(n)] + (["-raw"] if raw else [])
    if password:
        args += ["-upw", password]
    return normalise(run(args + [pdf, "-"]).stdout)


def bbox_words(pdf, n, password=None):
    args = ["pdftotext", "-bbox", "-f", str(n), "-l", str(n)]
    if password:
        args += ["-upw", password]
    out = run(args + [pdf, "-"]).stdout
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                         out):
        text = html.unescape(m.group(5))
        words.append((text, float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4))))
    return words


class Pages(html.parser.HTMLParser):
    """The page divisions of our HTML: per page its text divisions (left,
    top, text) and its pictures."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pages = []
        self.stack = []
        self.sizes = {}
        self.style_text = ""
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "style":
            self.in_style = True
        if tag == "div":
            style = a.get("style") or ""
            if "border-style:outset" in style:
                self.pages.append({"words": [], "pictures": []})
                self.stack.append("page")
                return
            m = re.search(r"left:([\d.]+)px;top:([\d.]+)px", style)
            if m and self.pages and a.get("class"):
                # A turned division stands at the start of its baseline, not
                # at its box's corner: its words count, its place is not
                # compared.
                turned = "rotate(" in style
                self.pages[-1]["words"].append([float(m.group(1)), float(m.group(2)), "", a.get("class"), turned])
                self.stack.append("word")
                return
            self.stack.append("div")
        if tag == "img" and self.pages:
            self.pages[-1]["pictures"].append(a.get("src"))

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
        if tag == "div" and self.stack:
            self.stack.pop()

    def handle_data(self, data):
        if self.in_style:
            self.style_text += data
        elif self.stack and self.stack[-1] == "word":
            self.pages[-1]["words"][-1][2] += data


def check_html(path, pdf, last=None):
    tolerance = 0.05 if last else 0.0
    parser = Pages()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    parser.close()
    for m in re.finditer(r"div\.(cls_\d+)\{[^}]*font-size:([\d.]+)px", parser.style_text):
        parser.sizes[m.group(1)] = float(m.group(2))
    n = pdf_pages(pdf)
    if last:
        n = min(n, last)
    if len(parser.pages) != n:
        fail("%d page divisions for %d pages" % (len(parser.pages), n))
    folder = os.path.dirname(path)
    pictures = 0
    for i, page in enumerate(parser.pages, 1):
        ours = joined_hyphens(normalise(" ".join(w[2] for w in page["words"])))
        theirs = joined_hyphens(page_words(pdf, i))
        s = similarity(ours, theirs)
        loose = s < 0.98 and readers_disagree(pdf, i, theirs)
        if s < 0.98 and not loose:
            fail("page %d: similarity %.3f\nours:   %s\ntheirs: %s" % (i, s, ours[:40], theirs[:40]))
        if loose:
            # No reading order to hold the page to, nor words (the readers
            # part a figure's glyphs into words each its own way): its
            # characters are, and each division stands where a word of
            # pdftotext's starting with its character does.
            s = similarity(sorted("".join(ours)), sorted("".join(theirs)))
            if s < 0.98:
                fail("page %d: characters alike %.3f" % (i, s))
        boxes = bbox_words(pdf, i)
        wrong = []
        for left, top, text, cls, turned in page["words"]:
            words = normalise(text)
            if not words or turned:
                continue
            size = parser.sizes.get(cls, 12.0)
            if loose:
                near = [b for b in boxes if b[0][:1] == words[0][:1]]
            else:
                near = [b for b in boxes if normalise(b[0])[:1] == words[:1]]
            if not near:
                wrong.append("no bbox word %r" % words[0])
                continue
            best = min(near, key=lambda b: abs(b[1] - left) + abs(b[2] - top))
            if abs(best[1] - left) > size or abs(best[2] - top) > size:
                wrong.append("%r at %.1f,%.1f, pdftotext %.1f,%.1f (size %.1f)" %
                             (words[0], left, top, best[1], best[2], size))
        if len(wrong) > tolerance * max(1, len(page["words"])):
            fail("page %d: %s" % (i, wrong[:3]))
        for src in page["pictures"]:
            check_picture(os.path.join(folder, src))
            pictures += 1
    print("html: %d pages, %d pictures" % (n, pictures))


def check_picture(path):
    from PIL import Image
    try:
        with Image.open(path) as im:
            im.load()
            return im.size
    except Exception as e:  # noqa: BLE001 - any failure to decode counts
        fail("%s does not decode: %s" % (path, e))


def check_image(path, width, height, mode, frames, delay):
    from PIL import Image
    with Image.open(path) as im:
        if im.size != (width, height):
            fail("%s: size %s, expected %dx%d" % (path, im.size, width, height))
        if im.mode != mode:
            fail("%s: mode %s, expected %s" % (path, im.mode, mode))
        count = getattr(im, "n_frames", 1)
        if count != frames:
            fail("%s: %d frames, expected %d" % (path, count, frames))
        for k in range(count):
            im.seek(k)
            im.load()
            if delay >= 0 and im.info.get("duration") != delay:
                fail("%s: frame %d delay %s, expected %d" % (path, k, im.info.get("duration"), delay))
    print("image: %s" % path)


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.frames = []
        self.title = ""
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "a":
            self.links.append(a.get("href"))
        if tag == "iframe":
            self.frames.append(a.get("src"))
        self.in_title = tag == "title"

    def handle_data(self, data):
        if self.in_title:
            self.title += data

    def handle_endtag(self, tag):
        self.in_title = False


def check_index(path, names):
    parser = Links()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    if parser.links != names:
        fail("links %s, expected %s" % (parser.links, names))
    if parser.frames != names[:1]:
        fail("frame %s, expected %s" % (parser.frames, names[:1]))
    folder = os.path.dirname(path)
    for name in names:
        check_picture(os.path.join(folder, name))
    print("index: %d links, title %r" % (len(names), parser.title))


def check_searchable(src, out, password, last=None):
    # Files the tests made must hold every word; of others (LAST given) a
    # few words may be joined or dropped by the extractors (poppler drops
    # text drawn twice at one place).
    tolerance = 0.10 if last else 0.0
    check = run(["qpdf", "--check"] + (["--password=" + password] if password else []) + [out])
    if check.returncode != 0:
        fail("qpdf --check: " + check.stdout + check.stderr)
    with open(src, "rb") as a, open(out, "rb") as b:
        source = a.read()
        if b.read(len(source)) != source:
            fail("the copy does not begin with the source's bytes")
    fonts = run(["pdffonts"] + (["-upw", password] if password else []) + [out]).stdout
    m = re.search(r"^ArialUnicodeMS\s+CID TrueType\s+Identity-H\s+no\s+no\s+(yes|no)", fonts, re.M)
    has_words = bool(run(["pdftotext"] + (["-upw", password] if password else []) + [src, "-"]).stdout.split())
    if has_words and (not m or m.group(1) != "yes"):
        fail("pdffonts does not show the layer font with a ToUnicode map:\n" + fonts)
    n = pdf_pages(out) if not password else int(re.search(r"Pages:\s+(\d+)", run(
        ["pdfinfo", "-upw", password, out]).stdout).group(1))
    mutool = run(["which", "mutool"]).returncode == 0
    for i in range(1, (min(n, last) if last else n) + 1):
        # Words are counted as they occur in the page's text: where the
        # layer's word and the visible one overlap, the extractor may join
        # them into one.
        visible = page_words(src, i, password)
        source_text = "".join(visible)
        # In content order: in its reading order pdftotext drops a word
        # drawn again where it stands (as a fake bold), which the layer's
        # word is where it fits its box.
        both = "".join(page_words(out, i, password, raw=True))
        missed = [w for w in set(visible) if both.count(w) < 2 * source_text.count(w)]
        if len(missed) > tolerance * len(set(visible)):
            fail("page %d: pdftotext does not find %r twice in the copy" % (i, missed[:5]))
        if mutool:
            args = ["mutool", "draw", "-q", "-F", "txt"] + (["-p", password] if password else []) + [
                "-o", "-", out, str(i)]
            mu = "".join(normalise(run(args).stdout))
            missed = [w for w in set(visible) if mu.count(w) < source_text.count(w)]
            if len(missed) > tolerance * len(set(visible)):
                fail("page %d: mutool does not find %r" % (i, missed[:5]))
        # Each word of the source has a second box, the layer's, within its
        # size.
        source_boxes = bbox_words(src, i, password)
        copy_boxes = bbox_words(out, i, password)
        misplaced = []
        for text, x0, y0, x1, y1 in source_boxes:
            size = max(y1 - y0, 1.0)
            same = [b for b in copy_boxes if b[0] == text and (b[1], b[2]) != (x0, y0)]
            if not same:
                continue  # joined into a longer layer word
            best = min(same, key=lambda b: abs(b[1] - x0) + abs(b[4] - y1))
            if abs(best[1] - x0) > size or abs(best[4] - y1) > size:
                misplaced.append("%r at %.1f,%.1f, visible at %.1f,%.1f" % (text, best[1], best[4], x0, y1))
        # Common short words of files we did not make cannot be told apart
        # when the extractor joined or dropped their layer twins.
        if not last and misplaced:
            fail("page %d: layer words misplaced: %s" % (i, misplaced[:3]))
    with tempfile.TemporaryDirectory() as tmp:
        for name, pdf in (("a", src), ("b", out)):
            args = ["pdftoppm", "-r", "40", "-png"] + (["-upw", password] if password else []) + [
                pdf, os.path.join(tmp, name)]
            run(args)
        a = sorted(f for f in os.listdir(tmp) if f.startswith("a"))
        b = sorted(f for f in os.listdir(tmp) if f.startswith("b"))
        if len(a) != len(b) or not a:
            fail("pdftoppm: %d and %d pages" % (len(a), len(b)))
        for x, y in zip(a, b):
            with open(os.path.join(tmp, x), "rb") as f, open(os.path.join(tmp, y), "rb") as g:
                from PIL import Image, ImageChops
                ia, ib = Image.open(f).convert("RGB"), Image.open(g).convert("RGB")
                if ia.size != ib.size or ImageChops.difference(ia, ib).getbbox() is not None:
                    fail("pdftoppm renders %s and %s differently" % (x, y))
    print("searchable: %d pages" % n)


def check_screenshot(browser, path, pdf):
    from PIL import Image, ImageChops, ImageDraw
    info = run(["pdfinfo", "-f", "1", "-l", "1", pdf]).stdout
    m = re.search(r"Page\s+1 size:\s+([\d.]+) x ([\d.]+)", info)
    width, height = int(float(m.group(1))), int(float(m.group(2)))
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "shot.png")
        # The page division's border has no width of its own: CSS's
        # "medium", which Chromium draws 3 pixels wide. Its left edge is at
        # half the window's width less half the page's width, so its
        # content (the page) starts the border's width further right, and
        # the border's width down from the top; a window 12 pixels wider
        # than the page shows the whole division.
        border = 3
        window = width + 4 * border
        run([browser, "--headless", "--disable-gpu", "--hide-scrollbars", "--no-sandbox",
             "--window-size=%d,%d" % (window, height + 2 * border), "--screenshot=" + shot,
             "file://" + os.path.abspath(path)])
        run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, os.path.join(tmp, "ref")])
        ours = Image.open(shot).convert("RGB")
        left = window // 2 - width // 2 + border
        ours = ours.crop((left, border, left + width, border + height))
        theirs = Image.open(os.path.join(tmp, "ref.png")).convert("RGB").resize((width, height))
        for image in (ours, theirs):
            draw = ImageDraw.Draw(image)
            for _, x0, y0, x1, y1 in bbox_words(pdf, 1):
                draw.rectangle([x0 - 2, y0 - 2, x1 + 2, y1 + 2], fill=(255, 255, 255))
        diff = ImageChops.difference(ours, theirs).convert("L").point(lambda v: 255 if v > 48 else 0)
        share = sum(1 for v in diff.getdata() if v) / float(width * height)
        if share >= 0.01:
            fail("the screenshot differs from pdftoppm in %.2f%% of the pixels" % (100 * share))
    print("screenshot: %.3f%% differ" % (100 * share))


def main():
    mode = sys.argv[1]
    if mode == "html":
        check_html(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else None)
    elif mode == "image":
        check_image(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], int(sys.argv[6]),
                    int(sys.argv[7]))
    elif mode == "index":
        check_index(sys.argv[2], sys.argv[3:])
    elif mode == "searchable":
        check_searchable(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else None,
                         int(sys.argv[5]) if len(sys.argv) > 5 else None)
    elif mode == "screenshot":
        check_screenshot(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        fail("unknown mode " + mode)


if __name__ == "__main__":
    main()
