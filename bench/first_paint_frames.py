# The captures of one run of bench/first-paint: prints the times (ms from
# the start) of the first painted and the first shown capture, the size of
# the page area in pixels and the painted capture's path ("nan" and "-"
# where none came).
# python3 first_paint_frames.py STAMPS START white|black|paper [R,G,B]
# STAMPS: lines "time path.xwd"; START: the start time; the page's own
# background colour (paper: the yellowed paper of a scanned page); R,G,B: the colour of the program's view around its
# pages, when the window holds more than the view (folivex's side panel):
# the page area is then kept inside the box of that colour's largest
# region. The last capture is the program's settled frame. With
# FIRST_PAINT_TRACE set, each capture's time and share of differing page
# area pixels go to standard error.
import os
import struct, sys
import numpy as np

def load(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    hsize, width, height, bpp, bpl, ncolors = fields[0], fields[4], fields[5], fields[11], fields[12], fields[19]
    step = bpp // 8
    pixels = np.frombuffer(data, np.uint8, count=height * bpl, offset=hsize + ncolors * 12).reshape(height, bpl)
    return pixels[:, :width * step].reshape(height, width, step)[:, :, :3].astype(np.int16)

def components(mask):
    # 4-connected regions of a boolean picture: (size, top, left, bottom, right) each.
    h, w = mask.shape
    seen = np.zeros_like(mask)
    found = []
    for y0, x0 in zip(*np.nonzero(mask)):
        if seen[y0, x0]:
            continue
        seen[y0, x0] = True
        stack = [(y0, x0)]
        n, top, left, bottom, right = 0, y0, x0, y0, x0
        while stack:
            y, x = stack.pop()
            n += 1
            top, bottom, left, right = min(top, y), max(bottom, y), min(left, x), max(right, x)
            for yy, xx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                if 0 <= yy < h and 0 <= xx < w and mask[yy, xx] and not seen[yy, xx]:
                    seen[yy, xx] = True
                    stack.append((yy, xx))
        found.append((n, top, left, bottom, right))
    return found

stamps = [l.split() for l in open(sys.argv[1])]
start = float(open(sys.argv[2]).read())
kind = sys.argv[3]
settled = load(stamps[-1][1])
first = load(stamps[0][1])
h, w, _ = settled.shape
# The page area: the boxes of the large regions of the page's background
# colour in the settled frame, found on a grid of every fourth pixel.
grid = 4
small = settled[::grid, ::grid]
if kind == 'white':
    background = (small >= 250).all(axis=2)
elif kind == 'paper':
    # Light and yellowish (captures are B, G, R): red well above blue,
    # which no gray of a window's frame is.
    red, blue = small[:, :, 2], small[:, :, 0]
    background = (red >= 200) & (red - blue >= 12) & (red - blue <= 60)
else:
    background = (small < 24).all(axis=2)
inside = (0, 0, small.shape[0], small.shape[1])
if len(sys.argv) > 4:
    colour = np.array([int(c) for c in sys.argv[4].split(',')][::-1], np.int16)  # captures are B, G, R
    views = components((small == colour).all(axis=2))
    if views:
        _, top, left, bottom, right = max(views)
        inside = (top, left, bottom + 1, right + 1)
limited = np.zeros_like(background)
limited[inside[0]:inside[2], inside[1]:inside[3]] = background[inside[0]:inside[2], inside[1]:inside[3]]
regions = components(limited)
area = np.zeros((h, w), bool)
if regions:
    largest = max(r[0] for r in regions)
    for n, top, left, bottom, right in regions:
        if n >= 0.05 * largest:
            area[top * grid:(bottom + 1) * grid, left * grid:(right + 1) * grid] = True
trace = bool(os.environ.get('FIRST_PAINT_TRACE'))
total = int(area.sum())
painted = shown = None
painted_path = '-'
for t, path in stamps:
    frame = load(path)
    # Shown: the window covers the root with something other than black
    # (an X window is black until its program first paints it).
    if shown is None and ((np.abs(frame - first).max(axis=2) > 16) & (frame.max(axis=2) > 16)).sum() > 0.01 * h * w:
        shown = (float(t) - start) * 1000
    differing = (np.abs(frame - settled).max(axis=2) > 16)[area].sum() / max(total, 1)
    if trace:
        print('%6.0f ms %6.2f %%' % ((float(t) - start) * 1000, 100 * differing), file=sys.stderr)
    if total and differing < 0.01 and painted is None:
        painted = (float(t) - start) * 1000
        painted_path = path
        if not trace:
            break
print('%s %s %d %s' % ('%.0f' % painted if painted is not None else 'nan', '%.0f' % shown if shown is not None else 'nan', total, painted_path))
