#!/usr/bin/env python3
"""Writes the main window's pictures: the window and file buttons under
widgets/resources/icon/Resources (built into the program's resources) and the custom
slider's two pictures under runtime/icon.

RGBA images drawn from strokes, rectangles and discs; deterministic, standard library only.
"""
import math
import os
import struct
import sys
import zlib

CLEAR = (0, 0, 0, 0)
WHITE = (240, 240, 240, 255)
BLUE = (0, 153, 255, 255)
DARK = (60, 60, 60, 255)
ORANGE = (255, 170, 40, 255)


def png_bytes(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def line(self, ax, ay, bx, by, c, width=1.5):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1
        for y in range(self.h):
            for x in range(self.w):
                t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / length2))
                if math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if math.hypot(x - cx, y - cy) <= r:
                    self.put(x, y, c)


def close_app():
    c = Canvas(16, 16)
    c.line(3, 3, 12, 12, WHITE, 2)
    c.line(12, 3, 3, 12, WHITE, 2)
    return c


def minim_win():
    c = Canvas(16, 16)
    c.rect(3, 11, 13, 13, WHITE)
    return c


def maxim_win():
    c = Canvas(16, 16)
    c.frame(3, 3, 13, 13, WHITE)
    c.rect(3, 3, 13, 5, WHITE)
    return c


def normal_win():
    c = Canvas(16, 16)
    c.frame(5, 2, 14, 11, WHITE)
    c.frame(2, 5, 11, 14, WHITE)
    c.rect(3, 6, 10, 13, CLEAR)
    c.rect(2, 5, 11, 7, WHITE)
    return c


def house(size, roof, body):
    c = Canvas(size, size)
    s = size / 32.0
    for y in range(size):
        for x in range(size):
            # roof: a triangle over the body
            if y <= 16 * s and abs(x - 16 * s) <= (y - 3 * s) * 1.1 and y >= 3 * s:
                c.put(x, y, roof)
    c.rect(int(7 * s), int(16 * s), int(25 * s), int(29 * s), body)
    c.rect(int(14 * s), int(21 * s), int(18 * s), int(29 * s), roof)
    return c


def save():
    c = Canvas(16, 16)
    c.rect(2, 2, 14, 14, BLUE)
    c.rect(5, 2, 11, 6, WHITE)
    c.rect(4, 9, 12, 14, WHITE)
    return c


def save_as():
    c = save()
    c.line(9, 14, 15, 8, ORANGE, 2)
    return c


def arrow(reverse):
    c = Canvas(16, 16)
    cx, cy, r = 8, 9, 5
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - cx, y - cy)
            if r - 1 <= d <= r + 0.6 and y <= cy:
                c.put(15 - x if reverse else x, y, WHITE)
    # arrow head at the left end of the arc, pointing down
    for i in range(4):
        for x in range(3 - i, 4 + i):
            c.put(15 - x if reverse else x, 12 - i, WHITE)
    return c


def scroll_button(pointing_right):
    """A solid triangle 5 x 8 pointing towards where the side panel goes."""
    c = Canvas(5, 8)
    for y in range(8):
        reach = min(y, 7 - y) + 1
        for i in range(reach):
            c.put(i if pointing_right else 4 - i, y, DARK)
    return c


def slider_background():
    c = Canvas(100, 6)
    c.rect(0, 1, 100, 5, (90, 90, 90, 255))
    c.rect(0, 2, 100, 4, (150, 150, 150, 255))
    return c


def slider_arrow():
    c = Canvas(11, 12)
    for y in range(12):
        half = y // 2
        for x in range(5 - half, 6 + half):
            c.put(x, y, BLUE)
    return c


def write(folder, name, canvas):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(png_bytes(canvas.px))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    shell = os.path.join(root, "widgets", "resources", "icon", "Resources")
    for name, canvas in (("close_app.png", close_app()), ("minim_win.png", minim_win()),
                         ("maxim_win.png", maxim_win()), ("normal_win.png", normal_win()),
                         ("app_icon.png", house(58, ORANGE, WHITE)),
                         ("business_icon32.png", house(32, BLUE, WHITE)),
                         ("save.png", save()), ("save_as.png", save_as()),
                         ("undo.png", arrow(False)), ("redo.png", arrow(True)),
                         ("scroll_button_left.png", scroll_button(False)),
                         ("scroll_button_right.png", scroll_button(True))):
        write(shell, name, canvas)
    runtime = os.path.join(root, "runtime", "icon")
    write(runtime, "slider_bg.png", slider_background())
    write(runtime, "slider_arrow.png", slider_arrow())
    return 0


if __name__ == "__main__":
    sys.exit(main())
