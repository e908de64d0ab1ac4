#!/usr/bin/env python3
"""Writes the pictures of the layer manager and the symbol browser under
ui/resources/icon/Resources (built into the program's resources): the eye of a shown and of
a hidden layer, and the import, remove and find-reference buttons. They sit on the light
work-area panels, so they are drawn in dark and saturated colours.

Drawn with the shell icons' canvas; deterministic, standard library only.
"""
import math
import os
import sys

from make_shell_icons import BLUE, CLEAR, DARK, ORANGE, Canvas, write

RED = (230, 70, 60, 255)
GREY = (150, 150, 150, 255)


def eye(size, colour):
    c = Canvas(size, size)
    cx, cy = (size - 1) / 2, (size - 1) / 2
    half_w, half_h = size * 0.45, size * 0.26
    for y in range(size):
        for x in range(size):
            # an almond: inside two arcs that meet at the corners of the eye
            u, v = (x - cx) / half_w, (y - cy) / half_h
            if abs(u) <= 1 and abs(v) <= 1 - u * u:
                outline = abs(v) > 1 - u * u - 0.35
                c.put(x, y, colour if outline else CLEAR)
    c.disc(cx, cy, size * 0.17, colour)
    return c


def layer_showed():
    return eye(23, BLUE)


def layer_hided():
    c = eye(23, GREY)
    c.line(3, 19, 19, 3, RED, 2)
    return c


def imp():
    c = Canvas(24, 24)
    c.frame(3, 13, 21, 21, DARK, 2)
    c.rect(8, 13, 16, 15, CLEAR)
    c.line(12, 2, 12, 10, BLUE, 3)
    # the arrow head, widest at its top, pointing into the tray
    for i in range(6):
        c.rect(12 - 5 + i, 9 + i, 13 + 5 - i, 10 + i, BLUE)
    return c


def delete_small():
    c = Canvas(24, 24)
    c.line(6, 6, 17, 17, RED, 3)
    c.line(17, 6, 6, 17, RED, 3)
    return c


def find_ref():
    c = Canvas(24, 24)
    cx, cy, r = 10, 10, 6
    for y in range(24):
        for x in range(24):
            d = math.hypot(x - cx, y - cy)
            if r - 1.5 <= d <= r + 0.5:
                c.put(x, y, DARK)
    c.line(14, 14, 21, 21, ORANGE, 3)
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "ui", "resources", "icon", "Resources")
    for name, canvas in (("layer_showed.png", layer_showed()), ("layer_hided.png", layer_hided()),
                         ("imp.png", imp()), ("delete_small.png", delete_small()),
                         ("find_ref.png", find_ref())):
        write(folder, name, canvas)
    return 0


if __name__ == "__main__":
    sys.exit(main())
