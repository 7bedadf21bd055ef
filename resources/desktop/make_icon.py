#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the desktop icons from the program's own icon artwork (app_icon in make_artwork.py):
PNG files of the sizes desktops look for, and the same design drawn as a scalable SVG file.

Run from anywhere: python3 resources/desktop/make_icon.py
"""
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from make_artwork import app_icon, render  # noqa: E402

ARTWORK_SIZE = 32  # app_icon draws on a 32 x 32 grid
SIZES = (16, 24, 32, 48, 64, 128, 256)
NAME = 'com.tovask.quarnel'

# app_icon's design in vector form, on the same 32 x 32 grid.
SVG = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{ARTWORK_SIZE}" height="{ARTWORK_SIZE}" \
viewBox="0 0 {ARTWORK_SIZE} {ARTWORK_SIZE}">
  <title>Quarnel</title>
  <defs>
    <linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="28">
      <stop offset="0" stop-color="rgb(40,120,230)"/>
      <stop offset="1" stop-color="rgb(240,180,230)"/>
    </linearGradient>
  </defs>
  <rect width="32" height="32" fill="rgb(255,255,255)"/>
  <rect x="1" y="3" width="30" height="26" fill="rgb(0,0,0)"/>
  <rect x="2" y="4" width="14" height="14" fill="url(#sky)"/>
  <rect x="2" y="18" width="14" height="10" fill="rgb(30,130,50)"/>
  <circle cx="9" cy="14" r="4" fill="rgb(255,220,60)"/>
  <rect x="16" y="4" width="14" height="24" fill="rgb(245,245,245)"/>
  <path d="M19 16H27M23.5 11.5L27.5 16L23.5 20.5" fill="none" stroke="rgb(0,0,128)" \
stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
'''


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\0' + b''.join(bytes(c) for c in row) for row in pixels)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write(relative, data):
    path = HERE / 'icons' / 'hicolor' / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    for size in SIZES:
        scale = ARTWORK_SIZE / size
        pixels = render(size, size, lambda x, y: app_icon(x * scale, y * scale))
        write(f'{size}x{size}/apps/{NAME}.png', png(pixels))
    write(f'scalable/apps/{NAME}.svg', SVG.encode())


if __name__ == '__main__':
    main()
