#!/usr/bin/env python3
# Writes emfplus-shapes.emf: an enhanced metafile whose whole picture is in EMF+ records, as
# GDI+ writes them (no program on Debian writes EMF+ drawing records). 200 x 150 pixels at 96
# dots per inch: a half-transparent rectangle over an opaque one, an ellipse in a linear gradient,
# a dashed wide line, a filled Bézier path, a turned rectangle, an ellipse cut by a clip, text and
# a small bitmap.
import struct
import sys
import zlib

VERSION = 0xDBC01002


def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)


def u32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def plus(kind, flags, data=b""):
    data += b"\0" * (-len(data) % 4)  # records keep to whole 32-bit words
    return struct.pack("<HHII", kind, flags, 12 + len(data), len(data)) + data


def comment(*records):
    data = b"EMF+" + b"".join(records)
    return struct.pack("<III", 70, 12 + len(data), len(data)) + data


def solid(argb):
    return u32(VERSION, 0, argb)


def obj(kind, ident, data):
    return plus(0x4008, kind << 8 | ident, data)


def pen(width, argb, dashed):
    flags = 0x20 if dashed else 0
    return u32(VERSION, 0, flags, 0) + f32(width) + (u32(1) if dashed else b"") + solid(argb)


def path(points, types):
    return (u32(VERSION, len(types), 0) + f32(*[c for p in points for c in p]) +
            bytes(types) + b"\0" * (-len(types) % 4))


def font(em, face):
    name = face.encode("utf-16-le")
    return u32(VERSION) + f32(em) + u32(2, 1, 0, len(face)) + name


def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def image():
    # Compressed, as GDI+ keeps most pictures: red, green, blue and half-transparent black
    # quarters, 30 x 20, drawn at their own size.
    quarters = [[(255, 0, 0, 255), (0, 255, 0, 255)], [(0, 0, 255, 255), (0, 0, 0, 128)]]
    rows = [[quarters[y // 10][x // 15] for x in range(30)] for y in range(20)]
    return u32(VERSION, 1, 30, 20, 0, 0x0026200A, 1) + png(rows)


gradient = (u32(VERSION, 4, 0, 0) + f32(110, 20, 70, 40) + u32(0xFF00A000, 0xFFFFE000, 0, 0))
text = "EMF+ text".encode("utf-16-le")
records = [
    comment(plus(0x4001, 0, u32(VERSION, 0, 96, 96))),
    comment(plus(0x400A, 0x8000, u32(0xFF2040C0, 1) + f32(10, 10, 60, 40)),
            plus(0x400A, 0x8000, u32(0x80FF0000, 1) + f32(40, 30, 60, 40))),
    comment(obj(1, 0, gradient), plus(0x400E, 0, u32(0) + f32(110, 20, 70, 40))),
    comment(obj(2, 1, pen(4, 0xFF000000, True)),
            plus(0x400D, 1, u32(3) + f32(10, 140, 60, 90, 110, 140))),
    comment(obj(3, 2, path([(120, 140), (130, 80), (190, 80), (190, 140)], [0, 3, 3, 0x83])),
            plus(0x4014, 0x8000 | 2, u32(0xFF808000))),
    comment(plus(0x4025, 0, u32(1)),
            plus(0x402A, 0, f32(0.8660254, 0.5, -0.5, 0.8660254, 160, 30)),
            plus(0x400A, 0x8000, u32(0xFF800080, 1) + f32(-15, -8, 30, 16)),
            plus(0x4026, 0, u32(1))),
    comment(plus(0x4032, 1 << 8, f32(70, 90, 20, 40)),
            plus(0x400E, 0x8000, u32(0xFF00C0C0) + f32(60, 95, 40, 30)),
            plus(0x4031, 0)),
    # Centred in its layout rectangle (a string format), which renderers agree on.
    comment(obj(6, 3, font(16, "DejaVu Sans")), obj(7, 5, u32(VERSION, 0, 0, 1, 1)),
            plus(0x401C, 0x8000 | 3, u32(0xFF000000, 5, len(text) // 2) +
                 f32(10, 60, 100, 20) + text)),
    comment(obj(5, 4, image()),
            plus(0x401A, 4, u32(0xFFFFFFFF, 2) + f32(0, 0, 30, 20, 150, 100, 30, 20))),
    comment(plus(0x4002, 0)),
]
body = b"".join(records) + struct.pack("<IIIII", 14, 20, 0, 0, 20)
width, height = 200, 150
header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, 0, 0, width - 1, height - 1, 0, 0,
                     width * 2540 // 96, height * 2540 // 96, 0x464D4520, 0x10000,
                     88 + len(body), len(records) + 2, 8, 0, 0, 0, 0, 1920, 1080, 508, 286)
open(sys.argv[1] if len(sys.argv) > 1 else "emfplus-shapes.emf", "wb").write(header + body)
