#!/usr/bin/env python3
"""Draws the editor's pictures and writes them as a C++ header of ARGB pixels:
the images of the edit actions (toolbar and popup menu, in the order of their
image numbers), the three images of the tree (command, condition, action) and the
two program icons of the about tab. Every picture is drawn from shapes in unit
coordinates at 16, 20, 24, 32 and 48 pixels, so each DPI gets a crisp size of its
own. The build runs it; nothing here comes from elsewhere.

    python3 rysuj_obrazki.py <output header>
"""

import math
import sys

SIZES = (16, 20, 24, 32, 48)
SUB = 4

COMMAND = (64, 64, 72)       # level colours, a little lighter than the text
CONDITION = (24, 48, 160)
ACTION = (150, 24, 24)
ADD = (30, 140, 40)
DELETE = (210, 40, 30)
MOVE = (30, 100, 210)
CHANGE = (230, 140, 20)
WHITE = (255, 255, 255)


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


def rect(x1, y1, x2, y2, r=0.0):
    def inside(x, y):
        if not (x1 <= x <= x2 and y1 <= y <= y2):
            return False
        cx = min(max(x, x1 + r), x2 - r)
        cy = min(max(y, y1 + r), y2 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1e-9
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2, a1=0.0, a2=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r1 <= d <= r2):
            return False
        a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
        return (a1 <= a <= a2) if a1 <= a2 else (a >= a1 or a <= a2)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def scaled(shape, s, ox, oy):
    return lambda x, y: shape((x - ox) / s, (y - oy) / s)


# ---------------------------------------------------------------- glyphs
# Base glyphs of the three levels fill the picture; badges sit bottom right.

def command_glyph():
    body = rect(0.10, 0.16, 0.78, 0.80, 0.08)
    key = rect(0.22, 0.28, 0.66, 0.68, 0.05)
    return [(body, COMMAND), (key, (235, 235, 240)), (rect(0.30, 0.52, 0.58, 0.58), COMMAND)]


def condition_glyph():
    d = polygon((0.44, 0.08), (0.82, 0.46), (0.44, 0.84), (0.06, 0.46))
    q = union(ring(0.44, 0.36, 0.08, 0.15, 300, 200), rect(0.41, 0.44, 0.48, 0.58), circle(0.445, 0.67, 0.045))
    return [(d, CONDITION), (q, WHITE)]


def action_glyph():
    t = polygon((0.12, 0.10), (0.82, 0.46), (0.12, 0.82))
    return [(t, ACTION)]


def badge_plus():
    return [(circle(0.74, 0.74, 0.25), WHITE),
            (union(rect(0.57, 0.69, 0.91, 0.79), rect(0.69, 0.57, 0.79, 0.91)), ADD)]


def cross(cx, cy, s, w):
    a = polygon((cx - s, cy - s + w), (cx - s + w, cy - s), (cx + s, cy + s - w), (cx + s - w, cy + s))
    b = polygon((cx + s - w, cy - s), (cx + s, cy - s + w), (cx - s + w, cy + s), (cx - s, cy + s - w))
    return union(a, b)


def badge_cross():
    return [(circle(0.74, 0.74, 0.25), WHITE), (cross(0.74, 0.74, 0.17, 0.08), DELETE)]


def badge_cross_all():
    return [(rect(0.40, 0.50, 1.0, 1.0, 0.06), WHITE),
            (cross(0.58, 0.74, 0.14, 0.07), DELETE), (cross(0.84, 0.74, 0.14, 0.07), DELETE)]


def arrow(up):
    if up:
        pts = ((0.74, 0.40), (0.98, 0.66), (0.83, 0.66), (0.83, 0.98), (0.65, 0.98), (0.65, 0.66), (0.50, 0.66))
    else:
        pts = ((0.74, 0.98), (0.98, 0.72), (0.83, 0.72), (0.83, 0.40), (0.65, 0.40), (0.65, 0.72), (0.50, 0.72))
    outline = polygon(*[(x + (0.04 if x > 0.74 else -0.04 if x < 0.74 else 0),
                         y + (-0.05 if y < 0.5 else 0.03 if y > 0.9 else 0)) for x, y in pts])
    return [(outline, WHITE), (polygon(*pts), MOVE)]


def badge_change():
    r = union(ring(0.74, 0.74, 0.12, 0.21, 20, 160), ring(0.74, 0.74, 0.12, 0.21, 200, 340),
              polygon((0.96, 0.60), (0.96, 0.80), (0.80, 0.72)), polygon((0.52, 0.88), (0.52, 0.68), (0.68, 0.76)))
    return [(circle(0.74, 0.74, 0.27), WHITE), (r, CHANGE)]


def keyboard():
    body = rect(0.04, 0.26, 0.96, 0.76, 0.08)
    keys = []
    for row, y in enumerate((0.34, 0.48)):
        for i in range(5):
            x = 0.12 + i * 0.155 + (0.04 if row else 0)
            keys.append(rect(x, y, x + 0.10, y + 0.09, 0.015))
    space = rect(0.26, 0.62, 0.74, 0.69, 0.015)
    return [(body, COMMAND), (union(*keys, space), WHITE),
            (polygon((0.80, 0.02), (0.98, 0.02), (0.98, 0.20)), ACTION)]


def floppy():
    body = polygon((0.08, 0.08), (0.80, 0.08), (0.92, 0.20), (0.92, 0.92), (0.08, 0.92))
    return [(body, (40, 70, 140)), (rect(0.24, 0.08, 0.70, 0.36), (220, 225, 235)),
            (rect(0.56, 0.13, 0.64, 0.31), (40, 70, 140)), (rect(0.20, 0.52, 0.80, 0.92), WHITE),
            (union(rect(0.28, 0.62, 0.72, 0.66), rect(0.28, 0.74, 0.72, 0.78)), (150, 160, 180))]


def turn_arrow(back):
    """Undo (back) or redo: an arc over the top with its head pointing down at
    one end; redo is the mirror image of undo."""
    arc = ring(0.56, 0.60, 0.18, 0.33, 0, 180)
    head = polygon((0.06, 0.58), (0.50, 0.58), (0.28, 0.90))
    shape = union(arc, head)
    if back:
        return [(shape, MOVE)]
    return [(lambda x, y: shape(1.0 - x, y), MOVE)]


def app_icon(base, accent):
    plate = rect(0.04, 0.04, 0.96, 0.96, 0.18)
    inner = rect(0.10, 0.10, 0.90, 0.90, 0.13)
    v = polygon((0.24, 0.24), (0.38, 0.24), (0.50, 0.62), (0.62, 0.24), (0.76, 0.24), (0.57, 0.78), (0.43, 0.78))
    return [(plate, base), (inner, tuple(min(255, c + 40) for c in base)), (v, WHITE),
            (circle(0.78, 0.78, 0.12), accent)]


def app_editor_icon():
    return app_icon((30, 60, 130), CHANGE) + [(rect(0.16, 0.84, 0.66, 0.88), WHITE)]


ACTIONS = [
    command_glyph() + badge_plus(),          # 0 add command
    command_glyph() + badge_cross(),         # 1 delete command
    command_glyph() + arrow(False),          # 2 command down
    command_glyph() + arrow(True),           # 3 command up
    action_glyph() + badge_plus(),           # 4 add action
    action_glyph() + badge_cross(),          # 5 delete action
    action_glyph() + arrow(False),           # 6 action down
    action_glyph() + arrow(True),            # 7 action up
    floppy(),                                # 8 save
    condition_glyph() + badge_plus(),        # 9 add condition
    condition_glyph() + badge_cross(),       # 10 delete condition
    command_glyph() + badge_change(),        # 11 change command kind
    action_glyph() + badge_change(),         # 12 change action kind
    condition_glyph() + badge_change(),      # 13 change condition kind
    keyboard(),                              # 14 macros
    condition_glyph() + badge_cross_all(),   # 15 delete all conditions
    action_glyph() + badge_cross_all(),      # 16 delete all actions
    turn_arrow(True),                        # 17 undo
    turn_arrow(False),                       # 18 redo
]
TREE = [command_glyph(), condition_glyph(), action_glyph()]
ICONS = [app_icon((20, 20, 28), ACTION), app_editor_icon()]


def render(layers, n):
    out = []
    for py in range(n):
        for px in range(n):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / n
                    y = (py + (sy + 0.5) / SUB) / n
                    col = None
                    for shape, c in layers:
                        if shape(x, y):
                            col = c
                    if col is not None:
                        acc[0] += col[0]
                        acc[1] += col[1]
                        acc[2] += col[2]
                        acc[3] += 1
            k = SUB * SUB
            if acc[3] == 0:
                out.append(0)
            else:
                a = round(255 * acc[3] / k)
                r, g, b = (round(acc[i] / acc[3]) for i in range(3))
                out.append((a << 24) | (r << 16) | (g << 8) | b)
    return out


def emit(f, name, pictures):
    f.write(f"inline constexpr int Liczba{name} = {len(pictures)};\n")
    for n in SIZES:
        f.write(f"inline constexpr std::uint32_t {name}{n}[{len(pictures)}][{n * n}] = {{\n")
        for layers in pictures:
            px = render(layers, n)
            f.write("  {" + ",".join(f"0x{p:08X}u" for p in px) + "},\n")
        f.write("};\n")
    tab = ", ".join(f"&{name}{n}[0][0]" for n in SIZES)
    f.write(f"inline const std::uint32_t* const {name}Rozmiary[] = {{{tab}}};\n\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: rysuj_obrazki.py <output header>")
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as f:
        f.write("// Generated by rysuj_obrazki.py; straight (not premultiplied) ARGB, rows top down.\n")
        f.write("#pragma once\n#include <cstdint>\nnamespace vk_obrazki {\n")
        f.write("inline constexpr int Rozmiary[] = {" + ", ".join(str(n) for n in SIZES) + "};\n")
        f.write(f"inline constexpr int LiczbaRozmiarow = {len(SIZES)};\n")
        emit(f, "Akcje", ACTIONS)
        emit(f, "Drzewo", TREE)
        emit(f, "Ikony", ICONS)
        f.write("}  // namespace vk_obrazki\n")


if __name__ == "__main__":
    main()
