#!/usr/bin/env python3
"""Writes the pictures of the 2D tool strip under ui/resources/icon/Resources (built into the
program's resources): 40-pixel pictures for the big buttons, 24-pixel ones for the small.
Simple line drawings in the panels' dark and saturated colours.

Drawn with the shell icons' canvas; deterministic, standard library only.
"""
import math
import os
import sys

from make_shell_icons import BLUE, DARK, ORANGE, Canvas, write

RED = (230, 70, 60, 255)
GREEN = (60, 170, 90, 255)


def build_wall():
    c = Canvas(40, 40)
    c.rect(4, 8, 36, 14, DARK)
    c.rect(30, 8, 36, 34, DARK)
    c.line(6, 30, 22, 30, ORANGE, 2)
    return c


def add_pillar():
    c = Canvas(40, 40)
    c.rect(12, 12, 28, 28, DARK)
    c.frame(8, 8, 32, 32, BLUE, 2)
    return c


def area():
    c = Canvas(40, 40)
    c.rect(6, 6, 34, 34, (0, 153, 255, 90))
    c.frame(6, 6, 34, 34, BLUE, 2)
    return c


def door():
    c = Canvas(40, 40)
    c.rect(4, 30, 36, 34, DARK)
    c.line(8, 30, 8, 6, ORANGE, 2)
    for i in range(25):
        a = i / 24 * math.pi / 2
        c.put(int(8 + 24 * math.sin(a)), int(30 - 24 * math.cos(a)), BLUE)
    return c


def window():
    c = Canvas(40, 40)
    c.rect(4, 16, 36, 24, DARK)
    c.rect(8, 19, 32, 21, BLUE)
    return c


def build_object():
    c = Canvas(40, 40)
    c.frame(6, 10, 34, 30, DARK, 2)
    c.rect(10, 14, 18, 26, ORANGE)
    c.rect(22, 14, 30, 26, ORANGE)
    return c


def skyground():
    c = Canvas(40, 40)
    c.rect(4, 6, 36, 10, DARK)
    c.disc(20, 22, 7, ORANGE)
    c.line(20, 10, 20, 15, DARK, 2)
    return c


def select_object():
    c = Canvas(40, 40)
    c.line(10, 6, 10, 32, DARK, 2)
    c.line(10, 6, 28, 24, DARK, 2)
    c.line(10, 32, 28, 24, DARK, 2)
    c.line(18, 26, 26, 36, BLUE, 3)
    return c


def delete_object():
    c = Canvas(40, 40)
    c.line(8, 8, 32, 32, RED, 4)
    c.line(32, 8, 8, 32, RED, 4)
    return c


def arrow(up):
    c = Canvas(24, 24)
    c.rect(4, 2 if up else 19, 20, 5 if up else 22, DARK)
    tip, tail = (7, 21) if up else (16, 2)
    c.line(12, tail, 12, tip, BLUE, 2.5)
    c.line(12, tip, 7, tip + (5 if up else -5), BLUE, 2.5)
    c.line(12, tip, 17, tip + (5 if up else -5), BLUE, 2.5)
    return c


def layers():
    c = Canvas(40, 40)
    for i, colour in enumerate((BLUE, ORANGE, GREEN)):
        y = 8 + i * 9
        c.rect(8, y, 32, y + 6, colour)
    return c


def zoom(plus):
    c = Canvas(24, 24)
    for y in range(24):
        for x in range(24):
            d = math.hypot(x - 10, y - 10)
            if 6 <= d <= 8:
                c.put(x, y, DARK)
    c.line(15, 15, 22, 22, DARK, 3)
    c.line(7, 10, 13, 10, BLUE, 2)
    if plus:
        c.line(10, 7, 10, 13, BLUE, 2)
    return c


def text():
    c = Canvas(24, 24)
    c.rect(4, 3, 20, 6, DARK)
    c.rect(10, 3, 14, 21, DARK)
    return c


def help_icon():
    c = Canvas(40, 40)
    c.disc(20, 20, 16, BLUE)
    c.rect(18, 26, 22, 30, (255, 255, 255, 255))
    c.rect(18, 12, 22, 23, (255, 255, 255, 255))
    return c


def feedback():
    c = Canvas(40, 40)
    c.rect(6, 8, 34, 26, ORANGE)
    c.line(12, 26, 10, 34, ORANGE, 3)
    c.line(12, 14, 28, 14, DARK, 2)
    c.line(12, 20, 24, 20, DARK, 2)
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "ui", "resources", "icon", "Resources")
    for name, canvas in (("build_wall.png", build_wall()), ("add_pillar.png", add_pillar()), ("area.png", area()),
                         ("buill_door.png", door()), ("buill_window.png", window()),
                         ("build_object.png", build_object()), ("skyground.png", skyground()),
                         ("select_object.png", select_object()), ("delete_object.png", delete_object()),
                         ("editraise.png", arrow(True)), ("editlower.png", arrow(False)), ("layers.png", layers()),
                         ("zoom_in.png", zoom(True)), ("zoom_out.png", zoom(False)), ("text.png", text()),
                         ("help.png", help_icon()), ("feedback.png", feedback())):
        write(folder, name, canvas)
    return 0


if __name__ == "__main__":
    sys.exit(main())
