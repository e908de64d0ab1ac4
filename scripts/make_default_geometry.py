#!/usr/bin/env python3
"""Writes runtime/ui_def_geometry.dat: the main window's first geometry, in the layout of
Qt 5's QWidget::saveGeometry (version 3.0), at (40, 40) with size 1200 x 760.

The saved screen width is 0: Qt then restores the bytes on a screen of any width, instead of
refusing them on one whose width differs by more than a quarter from the saving screen's.
"""
import os
import struct
import sys

X, Y, W, H = 40, 40, 1200, 760


def rect(x, y, w, h):
    # QRect streams left, top, right, bottom; right and bottom are inclusive.
    return struct.pack(">iiii", x, y, x + w - 1, y + h - 1)


def main():
    data = (struct.pack(">IHH", 0x1D9D0CB, 3, 0)
            + rect(X, Y, W, H)                       # frame geometry
            + rect(X, Y, W, H)                       # normal geometry
            + struct.pack(">iBBi", 0, 0, 0, 0)       # screen, maximised, full screen, screen width
            + rect(X, Y, W, H))                      # geometry
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "runtime", "ui_def_geometry.dat")
    with open(out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
