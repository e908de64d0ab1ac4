#!/usr/bin/env python3
"""Writes the plan's handle pictures runtime/icon/rotate.png and runtime/icon/properties.png.

24 x 24 RGBA images drawn from simple shapes, deterministic, standard library only.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 24
BLUE = (0, 153, 255, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def png_bytes(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def disc():
    """A blue disc filling the picture."""
    c = (SIZE - 1) / 2
    return [[BLUE if math.hypot(x - c, y - c) <= c else CLEAR for x in range(SIZE)] for y in range(SIZE)]


def rotate_icon():
    """A white three-quarter ring with an arrow head on the blue disc."""
    img = disc()
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            a = math.degrees(math.atan2(c - y, x - c)) % 360
            if 5.5 <= r <= 7.5 and not (0 <= a < 80):
                img[y][x] = WHITE
    for i in range(5):  # head at the open end, pointing down
        for x in range(int(c) + 4 - i, int(c) + 9 + i - 4 + 1):
            y = int(c) - 2 + i
            if 0 <= x < SIZE:
                img[y][x] = WHITE
    return img


def properties_icon():
    """Three white lines on the blue disc."""
    img = disc()
    for row in (7, 11, 15):
        for y in (row, row + 1):
            for x in range(7, 17):
                img[y][x] = WHITE
    return img


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "runtime", "icon")
    os.makedirs(out, exist_ok=True)
    for name, image in (("rotate.png", rotate_icon()), ("properties.png", properties_icon())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(image))
    return 0


if __name__ == "__main__":
    sys.exit(main())
