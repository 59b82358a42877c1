#!/usr/bin/env python3
"""Draws the pictures the engine shows for its Winamp commands and writes them as
24-bit BMP files into the folder given on the command line (the folder `Ikony`
beside Vorn.exe). The build runs it; nothing here comes from elsewhere.

Every picture is a dark rounded plate with a light symbol on a magenta ground.
The engine shows these pictures see-through with the colour of the bottom-left
pixel as the key, so the ground vanishes; the plate keeps hard edges, because a
pixel blended with the key colour would show as a pink fringe.

    python3 rysuj_ikony.py <folder>
"""

import math
import os
import struct
import sys

SIZE = 48
KEY = (255, 0, 255)
PLATE_TOP = (52, 62, 84)
PLATE_BOTTOM = (24, 30, 44)
EDGE = (120, 134, 164)
INK = (240, 244, 255)
ACCENT = (255, 196, 64)
SUB = 4  # samples per pixel along each axis for the symbols' edges

# ---------------------------------------------------------------- shapes
# A shape is a function (x, y) -> bool over the 48 x 48 canvas (y down).


def polygon(*pts):
    def inside(x, y):
        hit = False
        n = len(pts)
        for i in range(n):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 < r_out * r_out


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def right(x0, y0, w, h):
    return polygon((x0, y0), (x0 + w, y0 + h / 2), (x0, y0 + h))


def left(x0, y0, w, h):
    return polygon((x0 + w, y0), (x0, y0 + h / 2), (x0 + w, y0 + h))


def speaker(x0):
    return union(rect(x0, 19, x0 + 6, 29), polygon((x0 + 4, 19), (x0 + 13, 12), (x0 + 13, 36), (x0 + 4, 29)))


# ---------------------------------------------------------------- the pictures

PICTURES = {
    "Winamp_Play.bmp": [(INK, right(17, 13, 17, 22))],
    "Winamp_Pause.bmp": [(INK, union(rect(15, 13, 21, 35), rect(27, 13, 33, 35)))],
    "Winamp_Stop.bmp": [(INK, rect(15, 15, 33, 33))],
    "Winamp_Prev.bmp": [(INK, union(rect(13, 14, 17, 34), left(17, 14, 10, 20), left(26, 14, 10, 20)))],
    "Winamp_Next.bmp": [(INK, union(right(12, 14, 10, 20), right(21, 14, 10, 20), rect(31, 14, 35, 34)))],
    "Winamp_FastForward.bmp": [(INK, union(right(10, 14, 14, 20), right(24, 14, 14, 20)))],
    "Winamp_FastRewind.bmp": [(INK, union(left(10, 14, 14, 20), left(24, 14, 14, 20)))],
    # A wedge that thins out towards the square: the sound fading before the stop.
    "Winamp_FadeOutStop.bmp": [
        (INK, polygon((9, 14), (25, 22), (25, 26), (9, 34))),
        (ACCENT, rect(28, 18, 38, 30)),
    ],
    # Play to the end of this track, then stop.
    "Winamp_StopAfterCurrent.bmp": [
        (INK, right(9, 15, 14, 18)),
        (ACCENT, rect(27, 17, 39, 31)),
    ],
    "winamp_RaiseVolume.bmp": [
        (INK, speaker(8)),
        (ACCENT, union(rect(26, 22, 40, 26), rect(31, 17, 35, 31))),
    ],
    "winamp_LowerVolume.bmp": [
        (INK, speaker(8)),
        (ACCENT, rect(26, 22, 40, 26)),
    ],
    "Winamp_PlayAudioCD.bmp": [
        (INK, minus(ring(21, 24, 13, 3), circle(21, 24, 5.5))),
        (ACCENT, right(30, 25, 10, 13)),
    ],
}


def plate(x, y):
    """The rounded plate: hard-edged, 2 pixels of ground around it."""
    r = 8
    lo, hi = 2, SIZE - 2
    cx = min(max(x + 0.5, lo + r), hi - r)
    cy = min(max(y + 0.5, lo + r), hi - r)
    return lo <= x < hi and lo <= y < hi and (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def mix(a, b, t):
    return tuple(round(a[i] * (1 - t) + b[i] * t) for i in range(3))


def draw(layers):
    img = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if not plate(x, y):
                continue
            edge = not all(plate(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            colour = EDGE if edge else mix(PLATE_TOP, PLATE_BOTTOM, y / (SIZE - 1))
            for ink, shape in layers:
                hits = sum(shape(x + (i + 0.5) / SUB, y + (j + 0.5) / SUB) for i in range(SUB) for j in range(SUB))
                if hits:
                    colour = mix(colour, ink, hits / (SUB * SUB))
            img[y][x] = colour
    return img


def bmp(img):
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = []
    for row in reversed(img):  # BMP rows go bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows.append(line + b"\0" * (stride - len(line)))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: rysuj_ikony.py <folder>")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, layers in PICTURES.items():
        data = bmp(draw(layers))
        path = os.path.join(folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
