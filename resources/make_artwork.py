#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws Quarnel's glyphs, menu bitmaps, logo and icon, and writes them as BMP files.

Pure Python: every picture is a function from a point to a colour, sampled 4 x 4 times per
pixel. Glyph corners keep the exact key colour that the controls draw transparent (they take it
from the bottom-left pixel); edge pixels blend towards the button face, not the key colour.

Run from anywhere: python3 resources/make_artwork.py
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

KEY = (255, 0, 255)  # transparent colour of glyphs and menu bitmaps
FACE = (212, 208, 200)  # what the edges of shapes blend towards
SAMPLES = 4


def render(width, height, shade, key=KEY):
    """Samples shade(x, y) -> colour or None on a grid; None is the key colour."""
    pixels = []
    for row in range(height):
        line = []
        for col in range(width):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = col + (sx + 0.5) / SAMPLES
                    y = row + (sy + 0.5) / SAMPLES
                    hits.append(shade(x, y))
            covered = [c for c in hits if c is not None]
            if not covered:
                line.append(key)
                continue
            blend = covered + [FACE] * (len(hits) - len(covered))
            line.append(tuple(round(sum(c[i] for c in blend) / len(blend)) for i in range(3)))
        pixels.append(line)
    return pixels


def bmp_24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for line in reversed(pixels):  # bottom row first
        data = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in line)
        rows += data + b"\0" * (stride - len(data))
    return _bmp_file(width, height, 24, [], rows)


def bmp_8(pixels, palette):
    """pixels hold palette indices; the palette holds (r, g, b) entries."""
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    rows = b""
    for line in reversed(pixels):
        data = bytes(line)
        rows += data + b"\0" * (stride - len(data))
    return _bmp_file(width, height, 8, palette, rows)


def _bmp_file(width, height, bits, palette, rows):
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows),
                       3780, 3780, len(palette), 0)
    return header + info + table + rows


def quantize(pixels, palette):
    """Nearest palette entry for every pixel."""
    def nearest(c):
        return min(range(len(palette)),
                   key=lambda i: sum((c[k] - palette[i][k]) ** 2 for k in range(3)))
    cache = {}
    return [[cache.setdefault(c, nearest(c)) for c in line] for line in pixels]


def inside_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def near_segment(x, y, a, b, half_width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half_width


# --- the toolbar glyphs, 22 x 22 ---------------------------------------------------------------

def shutdown(x, y):
    """Red disc with a white diagonal cross."""
    r = math.hypot(x - 11, y - 11)
    if r > 9.5:
        return None
    if near_segment(x, y, (7, 7), (15, 15), 1.4) or near_segment(x, y, (15, 7), (7, 15), 1.4):
        return (255, 255, 255)
    if r > 8.5:
        return (128, 0, 0)
    light = max(0.0, 1 - math.hypot(x - 8, y - 8) / 9)
    return (200 + round(55 * light), round(40 * light), round(40 * light))


def open_folder(x, y):
    """Yellow folder, its front flap open."""
    flap = [(2, 9), (17, 9), (21, 18), (6, 18)]
    back = [(1, 5), (7, 5), (8, 7), (16, 7), (16, 18), (1, 18)]
    outline = (128, 96, 0)
    if inside_polygon(x, y, flap):
        edge = any(near_segment(x, y, a, b, 0.6) for a, b in zip(flap, flap[1:] + flap[:1]))
        return outline if edge else (255, 230, 80)
    if inside_polygon(x, y, back):
        edge = any(near_segment(x, y, a, b, 0.6) for a, b in zip(back, back[1:] + back[:1]))
        return outline if edge else (220, 180, 30)
    return None


def empty_frame(x, y):
    """Empty picture frame: pale yellow square, blue border, grey diagonals."""
    if not (2 <= x < 20 and 2 <= y < 20):
        return None
    if x < 4 or x >= 18 or y < 4 or y >= 18:
        return (0, 0, 200)
    if near_segment(x, y, (4, 4), (18, 18), 0.7) or near_segment(x, y, (18, 4), (4, 18), 0.7):
        return (128, 128, 128)
    return (255, 255, 200)


def sunset_photo(x, y):
    """Small photograph of a sunset over water, with a black border."""
    if not (1 <= x < 21 and 3 <= y < 19):
        return None
    if x < 2 or x >= 20 or y < 4 or y >= 18:
        return (0, 0, 0)
    horizon = 12
    sun = math.hypot(x - 11, y - horizon)
    if y < horizon:
        if sun < 3.5:
            return (255, 240, 120)
        t = (y - 4) / (horizon - 4)
        return (round(250 - 20 * (1 - t)), round(90 + 90 * t), round(60 * (1 - t)))
    if abs(x - 11) < 3.5 - (y - horizon) * 0.4 and int(y * 2) % 2 == 0:
        return (255, 200, 90)  # the sun's glitter on the water
    return (20, round(40 + 6 * (y - horizon)), 120)


# --- menu bitmaps ---------------------------------------------------------------------------

def question_mark(x, y):
    """Blue question mark, 24 x 24."""
    blue = (0, 0, 220)
    r = math.hypot(x - 12, y - 8.5)
    if 3.2 <= r <= 6.0 and not (y > 8.5 and x < 12):
        return blue
    if 11 <= y <= 15.5 and 10.3 <= x <= 13.4:
        return blue
    if math.hypot(x - 11.85, y - 19.5) <= 1.9:
        return blue
    return None


ABOUT_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def maker_logo(x, y):
    """The maker's mark, 55 x 55: a navy ring around a white T on teal."""
    r = math.hypot(x - 27.5, y - 27.5)
    if r > 26:
        return None
    if r > 22:
        return (0, 0, 128)
    if 13 <= y <= 19 and 14 <= x <= 41:
        return (255, 255, 255)
    if 19 <= y <= 42 and 24.5 <= x <= 30.5:
        return (255, 255, 255)
    return (0, 128, 128)


# --- the About box logo, 125 x 125 ------------------------------------------------------------

def emblem(x, y):
    """A square navy-and-white emblem: chequered corners around a white diamond with a Q."""
    navy, white = (0, 0, 128), (255, 255, 255)
    if x < 4 or x >= 121 or y < 4 or y >= 121:
        return navy
    if x < 8 or x >= 117 or y < 8 or y >= 117:
        return white
    if abs(x - 62.5) + abs(y - 62.5) > 54:
        return navy if (int(x // 12) + int(y // 12)) % 2 == 0 else white
    if abs(x - 62.5) + abs(y - 62.5) > 50:
        return navy
    r = math.hypot(x - 62.5, y - 58)
    if 17 <= r <= 26 or near_segment(x, y, (66, 70), (84, 90), 4.5):
        return navy
    return white


# --- the application icon, 32 x 32, 256 colours ------------------------------------------------

def app_icon(x, y):
    """A photograph turning into a page: the converter's two sides."""
    if not (1 <= x < 31 and 3 <= y < 29):
        return (255, 255, 255)
    if x < 2 or x >= 30 or y < 4 or y >= 28:
        return (0, 0, 0)
    if x < 16:
        sky = (y - 4) / 24
        if math.hypot(x - 9, y - 14) < 4:
            return (255, 220, 60)
        return (round(40 + 200 * sky), round(120 + 60 * sky), 230) if y < 18 else (30, 130, 50)
    if near_segment(x, y, (19, 16), (27, 16), 1.2) or near_segment(x, y, (23.5, 11.5),
                                                                      (27.5, 16), 1.2) \
            or near_segment(x, y, (23.5, 20.5), (27.5, 16), 1.2):
        return (0, 0, 128)
    return (245, 245, 245)


def icon_palette():
    """A 6 x 6 x 6 colour cube, a grey ramp and black: 256 entries."""
    cube = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    greys = [(round(i * 255 / 39),) * 3 for i in range(39)]
    return (cube + greys + [(0, 0, 0)])[:256]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


def main():
    write("shutdown.bmp", bmp_24(render(22, 22, shutdown)))
    write("open.bmp", bmp_24(render(22, 22, open_folder)))
    write("clear.bmp", bmp_24(render(22, 22, empty_frame)))
    write("save.bmp", bmp_24(render(22, 22, sunset_photo)))
    write("help.bmp", bmp_24(render(24, 24, question_mark)))
    write("about.bmp", bmp_8(quantize(render(55, 55, maker_logo), ABOUT_PALETTE), ABOUT_PALETTE))
    write("logo.bmp", bmp_24(render(125, 125, emblem)))
    palette = icon_palette()
    write("icon.bmp", bmp_8(quantize(render(32, 32, app_icon), palette), palette))


if __name__ == "__main__":
    main()
