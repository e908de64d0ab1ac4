#!/usr/bin/env python3
"""Writes the picture of the lighting panel's sun direction tool under ui/resources/icon/Resources
(built into the program's resources): a sun whose light is an arrow, with a turning arc around it.
40 pixels, in the panels' dark and saturated colours.

Drawn with the shell icons' canvas; deterministic, standard library only.
"""
import math
import os

from make_shell_icons import BLUE, DARK, ORANGE, Canvas, write


def rotate_dir_3d():
    c = Canvas(40, 40)
    # Three quarters of a ring: the sun's direction can be turned.
    for i in range(91):
        a = math.radians(100 + i * 3)
        for r in (16.0, 16.6, 17.2):
            c.put(int(round(20 + r * math.cos(a))), int(round(20 + r * math.sin(a))), DARK)
    # The arrowhead at the arc's end points along the turn.
    end = math.radians(100 + 90 * 3)
    tip = (20 + 16.6 * math.cos(end), 20 + 16.6 * math.sin(end))
    tangent = math.atan2(math.cos(end), -math.sin(end))
    for side in (-1, 1):
        back = tangent + math.pi + side * math.radians(35)
        c.line(tip[0], tip[1], tip[0] + 6 * math.cos(back), tip[1] + 6 * math.sin(back), DARK, 2)
    c.disc(14, 14, 5, ORANGE)
    # The light shines from the sun down to the right.
    c.line(17, 17, 29, 29, BLUE, 2.5)
    c.line(29, 29, 22, 28, BLUE, 2.5)
    c.line(29, 29, 28, 22, BLUE, 2.5)
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "ui", "resources", "icon", "Resources")
    write(folder, "rotate_dir_3d.png", rotate_dir_3d())


if __name__ == "__main__":
    main()
