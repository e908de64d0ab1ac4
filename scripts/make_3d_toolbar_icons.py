#!/usr/bin/env python3
"""Writes the 40-pixel pictures of the 3D toolbar's buttons under ui/resources/icon/Resources
(built into the program's resources). Simple line drawings in the panels' dark and saturated
colours, like the 2D tool strip's.

Drawn with the shell icons' canvas; deterministic, standard library only.
"""
import math
import os
import sys

from make_shell_icons import BLUE, DARK, ORANGE, Canvas, write

RED = (230, 70, 60, 255)
GREEN = (60, 170, 90, 255)
YELLOW = (250, 210, 40, 255)


def cube_outline(c, colour):
    c.frame(8, 14, 26, 32, colour, 2)
    c.line(8, 14, 14, 8, colour, 2)
    c.line(26, 14, 32, 8, colour, 2)
    c.line(26, 32, 32, 26, colour, 2)
    c.line(14, 8, 32, 8, colour, 2)
    c.line(32, 8, 32, 26, colour, 2)


def select_3d():
    c = Canvas(40, 40)
    cube_outline(c, DARK)
    c.line(20, 20, 20, 36, BLUE, 2)
    c.line(20, 20, 30, 30, BLUE, 2)
    c.line(20, 36, 30, 30, BLUE, 2)
    return c


def arrow(c, ax, ay, bx, by, colour):
    c.line(ax, ay, bx, by, colour, 2)
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    for side in (-1, 1):
        c.line(bx, by, bx - 5 * ux + side * 4 * uy, by - 5 * uy - side * 4 * ux, colour, 2)


def move_3d():
    c = Canvas(40, 40)
    arrow(c, 20, 20, 36, 20, RED)
    arrow(c, 20, 20, 20, 4, GREEN)
    arrow(c, 20, 20, 8, 32, BLUE)
    return c


def rotate_3d():
    c = Canvas(40, 40)
    for i in range(60):
        a = i / 59 * math.pi * 1.6
        c.put(int(20 + 13 * math.cos(a)), int(20 - 13 * math.sin(a)), BLUE)
        c.put(int(20 + 13 * math.cos(a)), int(21 - 13 * math.sin(a)), BLUE)
    arrow(c, 26, 33, 31, 29, BLUE)
    c.disc(20, 20, 3, DARK)
    return c


def scale_3d():
    c = Canvas(40, 40)
    c.frame(6, 18, 22, 34, DARK, 2)
    c.frame(6, 6, 34, 34, BLUE, 1)
    arrow(c, 20, 20, 32, 8, ORANGE)
    return c


def dline_3d():
    c = Canvas(40, 40)
    c.rect(4, 6, 8, 34, DARK)
    c.rect(8, 6, 34, 10, ORANGE)
    c.line(8, 12, 30, 12, ORANGE, 2)
    c.rect(8, 30, 34, 34, ORANGE)
    return c


def power_3d():
    c = Canvas(40, 40)
    c.line(24, 4, 14, 21, YELLOW, 3)
    c.line(14, 21, 26, 19, YELLOW, 3)
    c.line(26, 19, 16, 36, YELLOW, 3)
    c.frame(4, 4, 36, 36, DARK, 1)
    return c


def envcube_3d():
    c = Canvas(40, 40)
    c.frame(4, 4, 36, 36, DARK, 2)
    c.disc(20, 20, 9, BLUE)
    c.disc(17, 17, 3, (240, 240, 240, 255))
    return c


def envlight_3d():
    c = Canvas(40, 40)
    c.disc(20, 20, 7, ORANGE)
    for i in range(8):
        a = i * math.pi / 4
        c.line(20 + 10 * math.cos(a), 20 + 10 * math.sin(a), 20 + 16 * math.cos(a), 20 + 16 * math.sin(a), ORANGE, 2)
    return c


def layers_3d():
    c = Canvas(40, 40)
    for i, colour in enumerate((BLUE, ORANGE, GREEN)):
        y = 8 + i * 9
        c.line(6, y + 6, 14, y, colour, 2)
        c.line(14, y, 34, y, colour, 2)
        c.line(6, y + 6, 26, y + 6, colour, 2)
        c.line(26, y + 6, 34, y, colour, 2)
    return c


def setting_3d():
    c = Canvas(40, 40)
    c.disc(20, 20, 11, DARK)
    for i in range(8):
        a = i * math.pi / 4
        c.disc(20 + 13 * math.cos(a), 20 + 13 * math.sin(a), 3, DARK)
    c.disc(20, 20, 5, (0, 0, 0, 0))
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "ui", "resources", "icon", "Resources")
    for name, canvas in (("select_3d.png", select_3d()), ("move_3d.png", move_3d()),
                         ("rotate_3d.png", rotate_3d()), ("scale_3d.png", scale_3d()),
                         ("dline_3d.png", dline_3d()), ("power_3d.png", power_3d()),
                         ("envcube_3d.png", envcube_3d()), ("envlight_3d.png", envlight_3d()),
                         ("layers_3d.png", layers_3d()), ("setting_3d.png", setting_3d())):
        write(folder, name, canvas)
    return 0


if __name__ == "__main__":
    sys.exit(main())
