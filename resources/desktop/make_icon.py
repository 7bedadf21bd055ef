#!/usr/bin/env python3
"""Writes the desktop icon, a PNG file, from the program's own icon bitmap (8 bits, palette)."""
import struct
import sys
import zlib
from pathlib import Path


def read_bmp(path):
    data = Path(path).read_bytes()
    offset, = struct.unpack_from('<I', data, 10)
    header_size, width, height, _, bits = struct.unpack_from('<IiiHH', data, 14)
    if bits != 8:
        sys.exit(f'{path}: {bits} bits per pixel, expected 8')
    colours, = struct.unpack_from('<I', data, 46)
    palette_at = 14 + header_size
    palette = [data[palette_at + 4 * i:palette_at + 4 * i + 3][::-1] for i in range(colours or 256)]
    row_bytes = (width + 3) & ~3
    rows = [data[offset + y * row_bytes:offset + y * row_bytes + width] for y in range(abs(height))]
    if height > 0:
        rows.reverse()
    return width, abs(height), [b''.join(palette[i] for i in row) for row in rows]


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def write_png(path, width, height, rows):
    raw = b''.join(b'\0' + row for row in rows)
    Path(path).write_bytes(b'\x89PNG\r\n\x1a\n'
                           + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    here = Path(__file__).parent
    write_png(here / 'com.tovask.Quarnel.png', *read_bmp(here.parent / 'icon.bmp'))
