#!/usr/bin/env python3
"""Writes the SMAA 1x lookup tables (orthogonal area texture, search texture) as a C++ source.

Both tables follow the published SMAA construction (Jimenez et al.): the area texture holds,
for each pair of crossing-edge patterns and each pair of distances to the ends of a line, the
coverage of the two pixels on either side of the revectorised edge; the search texture holds
how far the last bilinear fetch of a search may still extend the line. Only what 1x without
diagonal and corner handling reads is generated: the orthogonal areas at subsample offset 0.
"""
import math
import sys

SIZE_ORTHO = 16          # texels per pattern block along each distance axis
SMOOTH_MAX_DISTANCE = 32

# Edge values (0, 1, 3, 4 = round(4 * bilinear fetch)) of the sixteen crossing patterns.
EDGES_ORTHO = [(0, 0), (3, 0), (0, 3), (3, 3), (1, 0), (4, 0), (1, 3), (4, 3),
               (0, 1), (3, 1), (0, 4), (3, 4), (1, 1), (4, 1), (1, 4), (4, 4)]


def area(p1, p2, x):
    """Area under the line p1->p2 over the pixel x..x+1, split into (below, above)."""
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    x1, x2 = float(x), x + 1.0
    y1 = p1[1] + dy * (x1 - p1[0]) / dx
    y2 = p1[1] + dy * (x2 - p1[0]) / dx
    inside = (p1[0] <= x1 < p2[0]) or (p1[0] < x2 <= p2[0])
    if not inside:
        return (0.0, 0.0)
    trapezoid = math.copysign(1.0, y1) == math.copysign(1.0, y2) or abs(y1) < 1e-4 or abs(y2) < 1e-4
    if trapezoid:
        a = (y1 + y2) / 2.0
        return (abs(a), 0.0) if a < 0.0 else (0.0, abs(a))
    # The line crosses the pixel's centre line: two triangles.
    xc = -p1[1] * dx / dy + p1[0]
    frac = math.modf(xc)[0]
    a1 = y1 * frac / 2.0 if xc > p1[0] else 0.0
    a2 = y2 * (1.0 - frac) / 2.0 if xc < p2[0] else 0.0
    a = a1 if abs(a1) > abs(a2) else -a2
    return (abs(a1), abs(a2)) if a < 0.0 else (abs(a2), abs(a1))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def smooth_area(d, a1, a2):
    """U shapes: short lines get a rounder profile than the plain triangles."""
    p = min(max(d / float(SMOOTH_MAX_DISTANCE), 0.0), 1.0)
    out = []
    for i in range(2):
        b1 = math.sqrt(a1[i] * 2.0) * 0.5
        b2 = math.sqrt(a2[i] * 2.0) * 0.5
        out.append(b1 + (a1[i] - b1) * p + b2 + (a2[i] - b2) * p)
    return tuple(out)


def area_ortho(pattern, left, right, offset):
    d = left + right + 1
    o1 = 0.5 + offset
    o2 = 0.5 + offset - 1.0
    half = d / 2.0
    if pattern in (0, 5, 10, 15):
        return (0.0, 0.0)
    if pattern == 1:
        return area((0.0, o2), (half, 0.0), left) if left <= right else (0.0, 0.0)
    if pattern == 2:
        return area((half, 0.0), (d, o2), left) if left >= right else (0.0, 0.0)
    if pattern == 3:
        return smooth_area(d, area((0.0, o2), (half, 0.0), left), area((half, 0.0), (d, o2), left))
    if pattern == 4:
        return area((0.0, o1), (half, 0.0), left) if left <= right else (0.0, 0.0)
    if pattern == 6:
        return area((0.0, o1), (d, o2), left)
    if pattern == 7:
        return area((0.0, o1), (d, o2), left)
    if pattern == 8:
        return area((half, 0.0), (d, o1), left) if left >= right else (0.0, 0.0)
    if pattern == 9:
        return area((0.0, o2), (d, o1), left)
    if pattern == 11:
        return area((0.0, o2), (d, o1), left)
    if pattern == 12:
        return smooth_area(d, area((0.0, o1), (half, 0.0), left), area((half, 0.0), (d, o1), left))
    if pattern == 13:
        return area((0.0, o2), (d, o1), left)
    if pattern == 14:
        return area((0.0, o1), (d, o2), left)
    raise ValueError(pattern)


def area_texture():
    """80 x 80 texels of (r, g) bytes; the shaders address distances by their square root."""
    width = 5 * SIZE_ORTHO
    texels = [[(0, 0)] * width for _ in range(width)]
    for pattern, (e1, e2) in enumerate(EDGES_ORTHO):
        for left in range(SIZE_ORTHO):
            for right in range(SIZE_ORTHO):
                a = area_ortho(pattern, left * left, right * right, 0.0)
                texels[e2 * SIZE_ORTHO + right][e1 * SIZE_ORTHO + left] = tuple(
                    int(round(255.0 * min(max(v, 0.0), 1.0))) for v in a)
    return width, width, texels


def bilinear(e):
    # The search fetches at (-0.25, -0.125) of a pixel: four edges in one value.
    a = e[0] + (e[1] - e[0]) * 0.75
    b = e[2] + (e[3] - e[2]) * 0.75
    return a + (b - a) * 0.875


def search_texture():
    """64 x 16 bytes: 127 x how many more pixels the line reaches past the last fetch."""
    edges = {}
    for bits in range(16):
        e = [(bits >> 3) & 1, (bits >> 2) & 1, (bits >> 1) & 1, bits & 1]
        edges[round(bilinear(e) * 32)] = e

    def delta_left(left, top):
        d = 1 if top[3] == 1 else 0
        if d == 1 and top[2] == 1 and left[1] != 1 and left[3] != 1:
            d += 1
        return d

    def delta_right(left, top):
        d = 1 if (top[3] == 1 and left[1] != 1 and left[3] != 1) else 0
        if d == 1 and top[2] == 1 and left[0] != 1 and left[2] != 1:
            d += 1
        return d

    full = [[0] * 66 for _ in range(33)]
    for x in range(33):
        for y in range(33):
            if x in edges and y in edges:
                full[y][x] = 127 * delta_left(edges[x], edges[y])
                full[y][x + 33] = 127 * delta_right(edges[x], edges[y])
    # Rows below 17 only hold zeros; the shader reads the kept rows upside down.
    rows = [full[y][0:64] for y in range(17, 33)]
    rows.reverse()
    return 64, 16, rows


def main(path):
    aw, ah, atex = area_texture()
    sw, sh, stex = search_texture()
    with open(path, "w") as out:
        out.write("// Generated by render/tools/smaa_textures.py; do not edit.\n")
        out.write('#include "render/engine/SmaaTextures.h"\n\n')
        out.write("const int SmaaTextures::areaWidth = %d;\nconst int SmaaTextures::areaHeight = %d;\n" % (aw, ah))
        out.write("const unsigned char SmaaTextures::area[] = {\n")
        for row in atex:
            out.write(",".join("%d,%d" % t for t in row) + ",\n")
        out.write("};\n\n")
        out.write("const int SmaaTextures::searchWidth = %d;\nconst int SmaaTextures::searchHeight = %d;\n" % (sw, sh))
        out.write("const unsigned char SmaaTextures::search[] = {\n")
        for row in stex:
            out.write(",".join(str(v) for v in row) + ",\n")
        out.write("};\n")


if __name__ == "__main__":
    main(sys.argv[1])
