#!/usr/bin/python3
"""Independent reading of an exported DXF drawing for the exchange tests.

Reads the file with ezdxf's recovering loader and prints one JSON object: the version, the
table entries, the blocks with their content, the entities of the model space, and every
problem found. The raw group pairs are scanned as well, since the loader repairs what it
reads: pairs whose group code is no number or whose value holds a control character, real
values that are not finite numbers, handles that name no record or two, section order, the
end of file and the vertex counts of light polylines.
    dxf_check.py FILE
"""
import json
import math
import sys

import ezdxf
from ezdxf import recover
from ezdxf.lldxf.validator import is_valid_table_name


def xy(v):
    return [float(v[0]), float(v[1])]


def describe_or_report(e, problems):
    """The entity described; one missing a value it needs is a problem and None."""
    try:
        return describe(e)
    except (TypeError, ValueError) as error:
        problems.append("%s cannot be read: %s" % (e.dxftype(), error))
        return None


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


# Group codes by the kind of value they carry (DXF reference, "Group code value types").
REAL_CODES = [(10, 59), (110, 149), (210, 239), (460, 469), (1010, 1059)]
HANDLE_REFERENCE_CODES = [(320, 369), (390, 399), (480, 481), (1005, 1005)]
HANDLE_CODES = (5, 105)


def in_ranges(code, ranges):
    return any(low <= code <= high for low, high in ranges)


def raw_pairs(path, problems):
    """The (code, value) pairs; a line that should be a group code and is not ends them."""
    with open(path, "rb") as f:
        # A DXF line ends at "\n", with or without "\r" before it; nothing else breaks one.
        lines = [line.rstrip("\r") for line in f.read().decode("utf-8", "replace").split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    pairs = []
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i].strip())
        except ValueError:
            problems.append("line %d: group code %r is no number" % (i + 1, lines[i]))
            break
        value = lines[i + 1]
        if any(ord(c) < 32 for c in value):
            problems.append("line %d: value %r holds a control character" % (i + 2, value))
        pairs.append((code, value.strip()))
    return pairs


def check_values(pairs, problems):
    section = None
    defined = set()
    references = []
    for i, (code, value) in enumerate(pairs):
        if code == 2 and i > 0 and pairs[i - 1] == (0, "SECTION"):
            section = value
        if in_ranges(code, REAL_CODES):
            try:
                number = float(value)
            except ValueError:
                number = math.nan
            if not math.isfinite(number):
                problems.append("group %d holds %r, not a finite number" % (code, value))
        # The header's $HANDSEED is written with code 5 and names no record.
        if section == "HEADER":
            continue
        if code in HANDLE_CODES or in_ranges(code, HANDLE_REFERENCE_CODES):
            try:
                handle = int(value, 16)
            except ValueError:
                problems.append("group %d holds %r, not a handle" % (code, value))
                continue
            if code in HANDLE_CODES:
                if handle in defined:
                    problems.append("handle %X names two records" % handle)
                defined.add(handle)
            elif handle != 0:  # 0 is the null reference
                references.append((code, handle))
    for code, handle in references:
        if handle not in defined:
            problems.append("group %d refers to handle %X, which names no record" % (code, handle))


def scan_raw(path, problems):
    pairs = raw_pairs(path, problems)
    check_values(pairs, problems)
    sections = []
    for i, (code, value) in enumerate(pairs):
        if code == 0 and value == "SECTION" and i + 1 < len(pairs):
            sections.append(pairs[i + 1][1])
    if not pairs or pairs[-1] != (0, "EOF"):
        problems.append("the file does not end with EOF")
    # A light polyline announces its vertex count; exactly that many must follow.
    for i, (code, value) in enumerate(pairs):
        if code == 0 and value == "LWPOLYLINE":
            declared, found = None, 0
            for c, v in pairs[i + 1:]:
                if c == 0:
                    break
                if c == 90:
                    declared = int(v)
                if c == 10:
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
        blocks[block.name] = [d for d in (describe_or_report(e, problems) for e in block) if d]
    entities = [d for d in (describe_or_report(e, problems) for e in doc.modelspace()) if d]
    result = {
        "version": doc.dxfversion,
        "sections": sections,
        "problems": problems,
        "blocks": blocks,
        "entities": entities,
    }
    result.update(names)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
