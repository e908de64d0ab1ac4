#!/usr/bin/env python3
"""Writes the pictures of the plan under runtime/icon: the wood fill of rooms, the very
picture of a new room's floor in 3D (wood_floor.png of make_textures.py).

Deterministic, standard library only (the PNG writer of make_textures.py).
"""
import os
import sys

from make_textures import png_bytes, wood_floor


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "runtime", "icon")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "wood_fill.png"), "wb") as f:
        f.write(png_bytes(wood_floor()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
