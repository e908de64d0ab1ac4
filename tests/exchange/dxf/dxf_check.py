#!/usr/bin/python3
"""Independent reading of an exported DXF drawing for the exchange tests.

Reads the file with ezdxf's recovering loader and prints one JSON object: the version, the
table entries, the blocks with their content, the entities of the model space, and every
problem found. The raw group pairs are scanned as well, since the loader repairs what it
reads: section order, the end of file and the vertex counts of light polylines.
    dxf_check.py FILE
"""
import json
import sys

import ezdxf
from ezdxf import recover
from ezdxf.lldxf.validator import is_valid_table_name


def xy(v):
    return [float(v[0]), float(v[1])]


def describe(e):
    t = e.dxftype()
    d = {"type": t, "layer": e.dxf.layer, "linetype": e.dxf.get("linetype", "")}
    if t == "LINE":
        d["start"], d["end"] = xy(e.dxf.start), xy(e.dxf.end)
    elif t == "LWPOLYLINE":
        d["closed"] = bool(e.closed)
        d["points"] = [[float(p[0]), float(p[1])] for p in e.get_points("xy")]
    elif t == "ARC":
        d["center"] = xy(e.dxf.center)
        d["radius"] = float(e.dxf.radius)
        d["start_angle"] = float(e.dxf.start_angle)
        d["end_angle"] = float(e.dxf.end_angle)
    elif t == "CIRCLE":
        d["center"] = xy(e.dxf.center)
        d["radius"] = float(e.dxf.radius)
    elif t == "ELLIPSE":
        d["center"] = xy(e.dxf.center)
    elif t == "INSERT":
        d["name"] = e.dxf.name
        d["insert"] = xy(e.dxf.insert)
        d["xscale"] = float(e.dxf.xscale)
        d["yscale"] = float(e.dxf.yscale)
        d["rotation"] = float(e.dxf.rotation)
    return d


def raw_pairs(path):
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "replace").splitlines()
    return [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]


def scan_raw(path, problems):
    pairs = raw_pairs(path)
    sections = []
    for i, (code, value) in enumerate(pairs):
        if code == "0" and value == "SECTION" and i + 1 < len(pairs):
            sections.append(pairs[i + 1][1])
    if not pairs or pairs[-1] != ("0", "EOF"):
        problems.append("the file does not end with EOF")
    # A light polyline announces its vertex count; exactly that many must follow.
    for i, (code, value) in enumerate(pairs):
        if code == "0" and value == "LWPOLYLINE":
            declared, found = None, 0
            for c, v in pairs[i + 1:]:
                if c == "0":
                    break
                if c == "90":
                    declared = int(v)
                if c == "10":
                    found += 1
            if declared != found:
                problems.append("LWPOLYLINE declares %s vertices, holds %d" % (declared, found))
    return sections


def main():
    path = sys.argv[1]
    problems = []
    sections = scan_raw(path, problems)
    doc, auditor = recover.readfile(path)
    problems += [str(e.message) for e in auditor.errors]
    names = {
        "linetypes": [lt.dxf.name for lt in doc.linetypes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "block_records": [r.dxf.name for r in doc.block_records],
    }
    for kind, values in names.items():
        for name in values:
            # "*Model_Space" and its kin are the standard records every drawing has.
            if not is_valid_table_name(name) and not name.startswith("*"):
                problems.append("invalid %s name %r" % (kind, name))
    blocks = {}
    for block in doc.blocks:
        blocks[block.name] = [describe(e) for e in block]
    result = {
        "version": doc.dxfversion,
        "sections": sections,
        "problems": problems,
        "blocks": blocks,
        "entities": [describe(e) for e in doc.modelspace()],
    }
    result.update(names)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
