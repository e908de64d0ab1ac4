#!/usr/bin/env python3
"""Writes the pictures of the plan under runtime/icon: the wood fill of rooms.

Deterministic, standard library only (the PNG writer of make_textures.py).
"""
import os
import random
import sys

from make_textures import png_bytes

SIZE = 64
PLANK = 16


def wood_fill():
    # Horizontal planks with a dark seam, each with its own shade and a fine grain.
    rng = random.Random(11)
    shades = [rng.randint(-12, 12) for _ in range(SIZE // PLANK)]
    rows = []
    for y in range(SIZE):
        plank = y // PLANK
        grain = rng.randint(-6, 6)
        row = []
        for x in range(SIZE):
            if y % PLANK == 0:
                row.append((92, 64, 40))
                continue
            d = shades[plank] + grain + rng.randint(-4, 4)
            row.append((156 + d, 112 + d, 70 + d // 2))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "runtime", "icon")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "wood_fill.png"), "wb") as f:
        f.write(png_bytes(wood_fill()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
