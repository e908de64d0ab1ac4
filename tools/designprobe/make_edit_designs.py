#!/usr/bin/env python3
"""Designs at the limits for the probe's user actions (select all, copy, move, delete, undo, redo).

usage: make_edit_designs.py OUT_FOLDER [name...]   (no names: all; rooms_N and groups_N for N of them)
  rooms_2941        2,941 furnished rooms (four joined walls, a door, a window, a table, a chair
                    and a floor: 51 units each), 149,991 units
  groups_8192       8,192 groups of three pillars and three chairs (15 units each), 122,880
                    units: a group copied by Shift+drag until a copy more would pass the limit
"""
import os, sys, zipfile

HEAD = b'<HomeDocument docVersion="2.0" appVersion="2.0.9.1">\n<entities>\n'
TAIL = b'</entities>\n<embedSymbols/>\n<envs/>\n<layers/>\n</HomeDocument>\n'


def save(out, name, body):
    path = os.path.join(out, name + ".homx")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr("main.xml", HEAD + body + TAIL)
    print("%-16s %10d bytes" % (name, os.path.getsize(path)), flush=True)


def rooms(count):
    parts = []
    sid = 0
    side = 55
    for r in range(count):
        x, y = (r % side) * 5, (r // side) * 5
        corners = [(x, y), (x + 4, y), (x + 4, y + 4), (x, y + 4)]
        walls = [sid + 1 + i for i in range(4)]
        for i in range(4):
            a, b = corners[i], corners[(i + 1) % 4]
            opening = b""
            if i == 0:
                opening = b'<attachments><HomeDoor saveId="%d" position="1" width="0.8" doorType="0" openType="2"/></attachments>' % (sid + 5)
            elif i == 2:
                opening = b'<attachments><HomeWindow saveId="%d" position="2" width="1.2"/></attachments>' % (sid + 6)
            links = (b'<WallLink selfComponent="1" targetComponent="0" targetId="%d"/>' % walls[(i + 1) % 4]
                     + b'<WallLink selfComponent="0" targetComponent="1" targetId="%d"/>' % walls[(i + 3) % 4])
            parts.append(b'<HomeWall saveId="%d" thickness="0.2" position1="%d,%d" position2="%d,%d" direction="0">%s%s</HomeWall>\n'
                         % (walls[i], a[0], a[1], b[0], b[1], links, opening))
        parts.append(b'<HomeObject saveId="%d" symbolUrl="/innersymbol/dining_table.dxf" position="%.1f,%.1f,0"/>\n' % (sid + 7, x + 2, y + 2))
        parts.append(b'<HomeObject saveId="%d" symbolUrl="/innersymbol/chair.dxf" position="%.1f,%.1f,0"/>\n' % (sid + 8, x + 1, y + 2))
        parts.append(b'<HomeArea saveId="%d"><points>' % (sid + 9)
                     + b"".join(b'<HomeAreaPoint position="%d,%d"/>' % c for c in corners) + b"</points></HomeArea>\n")
        sid += 9
    return b"".join(parts)


def groups(count):
    parts = []
    side = 128
    for g in range(count):
        x, y = (g % side) * 3, (g // side) * 2
        base = g * 6
        for i in range(3):
            parts.append(b'<HomePillar saveId="%d" position="%.1f,%.1f"/>\n' % (base + 1 + i, x + 0.5 + i * 0.8, y + 0.3))
            parts.append(b'<HomeObject saveId="%d" symbolUrl="/innersymbol/chair.dxf" position="%.1f,%.1f,0"/>\n'
                         % (base + 4 + i, x + 0.5 + i * 0.8, y + 1.2))
    return b"".join(parts)


DESIGNS = {"rooms_2941": lambda: rooms(2941), "groups_8192": lambda: groups(8192), "groups_4096": lambda: groups(4096)}


def body(name):
    """A design named here, or rooms_N or groups_N for N of them."""
    if name in DESIGNS:
        return DESIGNS[name]()
    kind, _, count = name.partition("_")
    return {"rooms": rooms, "groups": groups}[kind](int(count))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in sys.argv[2:] or DESIGNS:
        save(out, name, body(name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
