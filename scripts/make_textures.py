#!/usr/bin/env python3
"""Writes the small shipped textures of runtime/engine/material/textures.

The images are plain and deterministic, so running the script again gives the same bytes.
Only the standard library is used (PNG written by hand through zlib).
"""
import os
import random
import struct
import sys
import zlib

SIZE = 64


def png_bytes(pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def solid(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def plaster():
    rng = random.Random(7)
    return [[(v, v, v) for v in (235 + rng.randint(-8, 8) for _ in range(SIZE))] for _ in range(SIZE)]


def floor_tile():
    # Four tiles with a thin grout line, so the tiling shows at uvScale 1.
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            grout = x % 32 in (0, 31) or y % 32 in (0, 31)
            row.append((150, 146, 140) if grout else (214, 208, 198))
        rows.append(row)
    return rows


def wood_floor():
    # Floor planks with a dark seam, each with its own shade and a fine grain; the plan fills
    # rooms with the same picture (make_plan_icons.py), so a new room's floor looks alike in
    # both views.
    plank_width = 16
    rng = random.Random(11)
    shades = [rng.randint(-12, 12) for _ in range(SIZE // plank_width)]
    rows = []
    for y in range(SIZE):
        plank = y // plank_width
        grain = rng.randint(-6, 6)
        row = []
        for x in range(SIZE):
            if y % plank_width == 0:
                row.append((92, 64, 40))
                continue
            d = shades[plank] + grain + rng.randint(-4, 4)
            row.append((156 + d, 112 + d, 70 + d // 2))
        rows.append(row)
    return rows


def wood():
    # Warm planks with darker grain lines running along u.
    rng = random.Random(11)
    rows = []
    for y in range(SIZE):
        grain = 18 if y % 16 in (0, 15) else rng.randint(-6, 6)
        rows.append([(176 - grain, 124 - grain, 78 - grain // 2) for _ in range(SIZE)])
    return rows


def fabric():
    # A fine weave: alternating light and dark threads, so the cloth reads at a metre's tiling.
    rows = []
    for y in range(SIZE):
        rows.append([(236, 236, 236) if (x // 2 + y // 2) % 2 else (214, 214, 214) for x in range(SIZE)])
    return rows


def brushed_metal():
    # Fine streaks along u.
    rng = random.Random(5)
    rows = []
    for y in range(SIZE):
        v = 226 + rng.randint(-10, 10)
        rows.append([(v, v, v)] * SIZE)
    return rows


TEXTURES = {
    "white.png": solid((255, 255, 255)),
    # A flat normal map: every normal points straight out of the surface.
    "unitz.png": solid((128, 128, 255)),
    "plaster.png": plaster(),
    "floor_tile.png": floor_tile(),
    "wood.png": wood(),
    "wood_floor.png": wood_floor(),
    "fabric.png": fabric(),
    "brushed_metal.png": brushed_metal(),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "runtime", "engine", "material", "textures")
    os.makedirs(out, exist_ok=True)
    for name, pixels in TEXTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(pixels))


if __name__ == "__main__":
    main()
