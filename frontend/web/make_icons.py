#!/usr/bin/python3
"""Draws Quince's icon in the theme's colours (shell/theme.hpp): an accent Q,
a ring with a stroke across its foot, on the background colour, kept inside
the middle of the square so that a phone's mask never cuts it. Writes
icons/icon.svg and the PNGs at 192 and 512 pixels, with the standard library
alone (16 samples a pixel for smooth edges).

usage: make_icons.py OUT_DIR
"""
import math
import pathlib
import struct
import sys
import zlib

BACKGROUND = (27, 31, 59)
ACCENT = (255, 179, 71)
# In units of the icon's side: the ring's centre, radius and stroke, and the tail.
CX, CY, R, STROKE = 0.5, 0.47, 0.22, 0.075
TAIL = ((0.56, 0.56), (0.72, 0.72))


def inside(x, y):
    if abs(math.hypot(x - CX, y - CY) - R) <= STROKE / 2:
        return True
    (ax, ay), (bx, by) = TAIL
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= STROKE / 2


def png(size):
    n = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            hits = sum(inside((px + (i + 0.5) / n) / size, (py + (j + 0.5) / n) / size)
                       for i in range(n) for j in range(n))
            share = hits / (n * n)
            row += bytes(round(b + (a - b) * share) for a, b in zip(ACCENT, BACKGROUND))
        rows.append(bytes(row))
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def svg():
    hexa = lambda c: '#%02x%02x%02x' % c
    (ax, ay), (bx, by) = TAIL
    s = 512
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {s} {s}">'
            f'<rect width="{s}" height="{s}" fill="{hexa(BACKGROUND)}"/>'
            f'<g fill="none" stroke="{hexa(ACCENT)}" stroke-width="{STROKE * s:g}">'
            f'<circle cx="{CX * s:g}" cy="{CY * s:g}" r="{R * s:g}"/>'
            f'<line x1="{ax * s:g}" y1="{ay * s:g}" x2="{bx * s:g}" y2="{by * s:g}" '
            f'stroke-linecap="round"/></g></svg>\n')


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / 'icon.svg').write_text(svg())
    for size in (192, 512):
        (out / f'icon-{size}.png').write_bytes(png(size))


if __name__ == '__main__':
    main()
