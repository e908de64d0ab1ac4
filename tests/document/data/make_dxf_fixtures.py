#!/usr/bin/python3
"""Writes the small DXF drawings that the symbol reading tests load.

Run from anywhere with Debian's python3-ezdxf; the files land beside this script:
    /usr/bin/python3 tests/document/data/make_dxf_fixtures.py
"""
import os

import ezdxf

# Same bytes on every run: no time stamps or random ids in the headers.
ezdxf.options.write_fixed_meta_data_for_testing = True

HERE = os.path.dirname(os.path.abspath(__file__))


def new_drawing():
    return ezdxf.new("R2000", units=4)  # millimetres


def save(doc, name):
    doc.saveas(os.path.join(HERE, name))


def lines():
    # A dashed linetype, a layer drawn with it, and lines that name it, name a solid
    # linetype, or name none (and so only inherit the dashes from their layer).
    doc = new_drawing()
    doc.linetypes.add("DASHED", pattern=[15.0, 10.0, -5.0], description="dashed __ __")
    doc.linetypes.add("PLAIN", pattern=[0.0], description="no dash elements")
    doc.layers.add("HIDDEN", linetype="DASHED")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"linetype": "DASHED"})
    msp.add_line((0, 10), (100, 10), dxfattribs={"linetype": "PLAIN"})
    msp.add_line((0, 20), (100, 20), dxfattribs={"layer": "HIDDEN"})
    msp.add_line((-5, -30), (60, 40))
    save(doc, "lines.dxf")


def curves():
    doc = new_drawing()
    msp = doc.modelspace()
    msp.add_arc((0, 0), 10, 0, 90)
    msp.add_circle((50, 0), 5)
    msp.add_ellipse((100, 0), major_axis=(20, 0), ratio=0.5)
    # the upper half of an ellipse turned by 90 degrees: major axis along y
    msp.add_ellipse((200, 0), major_axis=(0, 30), ratio=0.5, start_param=0.0,
                    end_param=3.141592653589793)
    save(doc, "curves.dxf")


def polylines():
    # Heavy polylines carry no vertex count of their own; the first comes before any
    # light polyline, the last right after one that declared fewer vertices.
    doc = new_drawing()
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
    msp.add_lwpolyline([(100, 0), (150, 0), (150, 30)])
    msp.add_lwpolyline([(200, 0), (220, 0)], close=True)
    msp.add_polyline2d([(300, 0), (310, 5), (320, 0), (330, 5), (340, 0)])
    save(doc, "polylines.dxf")


def blocks():
    # Geometry only inside a block definition, placed by an insert: nothing is kept.
    doc = new_drawing()
    chair = doc.blocks.new("CHAIR")
    chair.add_line((0, 0), (450, 0))
    chair.add_circle((225, 225), 200)
    chair.add_lwpolyline([(0, 0), (450, 0), (450, 450)], close=True)
    doc.modelspace().add_blockref("CHAIR", (1000, 1000))
    save(doc, "blocks.dxf")


def empty():
    save(new_drawing(), "empty.dxf")


def rectangles():
    # Drawings of known extent, for the icon zoom of imported symbols.
    for width, height in ((1000, 400), (5000, 100)):
        doc = new_drawing()
        doc.modelspace().add_lwpolyline([(0, 0), (width, 0), (width, height), (0, height)], close=True)
        save(doc, "rect_%dx%d.dxf" % (width, height))


def point_like():
    # A drawing without extent: one line of zero length.
    doc = new_drawing()
    doc.modelspace().add_line((25, 25), (25, 25))
    save(doc, "point_like.dxf")


def far_off():
    # Coordinates beyond what the plan can hold.
    doc = new_drawing()
    doc.modelspace().add_line((0, 0), (1e300, 1e300))
    save(doc, "far_off.dxf")


def damaged():
    # Written by hand: a light polyline that declares a vertex count whose array size
    # overflows dxflib's int arithmetic (4 * count wraps to 4).
    groups = ["0", "SECTION", "2", "ENTITIES", "0", "LWPOLYLINE", "8", "0", "90", "1073741825",
              "70", "0", "10", "0", "20", "0", "10", "5", "20", "5", "0", "ENDSEC", "0", "EOF"]
    with open(os.path.join(HERE, "damaged_count.dxf"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(groups) + "\n")


def truncated():
    # Written by hand: a file that breaks off inside a heavy polyline, after its third vertex
    # has begun, with no end of sequence, section or file.
    groups = ["0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "0", "66", "1", "70", "0",
              "0", "VERTEX", "8", "0", "10", "0", "20", "0",
              "0", "VERTEX", "8", "0", "10", "40", "20", "0",
              "0", "VERTEX", "8", "0", "10", "40"]
    with open(os.path.join(HERE, "truncated_polyline.dxf"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(groups) + "\n")


def not_a_drawing():
    with open(os.path.join(HERE, "not_a_drawing.dxf"), "w", encoding="ascii") as f:
        f.write("this text only pretends to be a drawing\n")


if __name__ == "__main__":
    lines()
    curves()
    polylines()
    blocks()
    empty()
    rectangles()
    point_like()
    far_off()
    damaged()
    truncated()
    not_a_drawing()
