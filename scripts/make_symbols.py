#!/usr/bin/python3
"""Draws the shipped plan symbols and writes the symbol library's config.xml.

Each symbol is a small DXF drawing in millimetres, seen from above, made only of the
entities the plan reads (lines, arcs, circles, ellipses, polylines), centred on the origin
so that the furniture's 3D model, which stands centred on the object, covers the drawing.
Beside each drawing the script notes the solids of its 3D model (boxes and upright
cylinders, from the same numbers) in scene3d/programs/symbol_models.txt; the build turns
that table into the models under <program dir>/facility3d/<drawing name>. Run with Debian's
python3-ezdxf; the drawings land in runtime/innersymbol:
    /usr/bin/python3 scripts/make_symbols.py
"""
import math
import os
from xml.sax.saxutils import quoteattr

import ezdxf
from ezdxf import bbox

# Same bytes on every run: no time stamps or random ids in the headers.
ezdxf.options.write_fixed_meta_data_for_testing = True

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "runtime", "innersymbol")
MODEL_TABLE = os.path.join(HERE, "..", "scene3d", "programs", "symbol_models.txt")

# The model materials of the engine's furniture pack.
WOOD, FABRIC, WHITE, METAL, DARK = ("furniture_wood", "furniture_fabric", "furniture_white",
                                    "furniture_metal", "furniture_dark")

# Drawings this large fill their browser icon; smaller ones keep their relative size.
FULL_ICON = 2000.0


class Sheet:
    """One drawing: a thin layer over the model space with the shapes symbols use."""

    def __init__(self):
        self.doc = ezdxf.new("R2000", units=4)  # millimetres
        self.doc.linetypes.add("DASHED", pattern=[60.0, 40.0, -20.0], description="dashed __ __")
        self.msp = self.doc.modelspace()
        # Solids of the 3D model in drawing units: (part, material, shape, numbers).
        self.solids = []

    def box(self, part, material, x0, y0, x1, y1, z0, z1):
        self.solids.append((part, material, "box", [x0, y0, z0, x1, y1, z1]))

    def cylinder(self, part, material, cx, cy, rx, ry, z0, z1):
        """An upright cylinder of elliptic section with its axes along x and y."""
        self.solids.append((part, material, "cylinder", [cx, cy, rx, ry, z0, z1]))

    def centre_on_origin(self):
        """Moves drawing and solids so that the drawing's extent is centred on the origin."""
        c = bbox.extents(self.msp).center
        for entity in self.msp:
            entity.translate(-c.x, -c.y, 0)
        moved = []
        for part, material, shape, v in self.solids:
            v = list(v)
            if shape == "box":
                v[0] -= c.x; v[3] -= c.x; v[1] -= c.y; v[4] -= c.y
            else:
                v[0] -= c.x; v[1] -= c.y
            moved.append((part, material, shape, v))
        self.solids = moved

    def model_lines(self, drawing):
        """The solids as table lines, in metres."""
        return ["%s %s %s %s %s" % (drawing, part, material, shape, " ".join("%.6f" % (x / 1000.0) for x in v))
                for part, material, shape, v in self.solids]

    def rect(self, x, y, w, h):
        pts = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        self.msp.add_lwpolyline(pts, close=True)

    def rounded_rect(self, x, y, w, h, r):
        # straight sides and quarter arcs, so that the corners show in the plan
        self.line((x + r, y), (x + w - r, y))
        self.line((x + w, y + r), (x + w, y + h - r))
        self.line((x + w - r, y + h), (x + r, y + h))
        self.line((x, y + h - r), (x, y + r))
        self.arc((x + r, y + r), r, 180, 270)
        self.arc((x + w - r, y + r), r, 270, 360)
        self.arc((x + w - r, y + h - r), r, 0, 90)
        self.arc((x + r, y + h - r), r, 90, 180)

    def line(self, a, b, dashed=False):
        self.msp.add_line(a, b, dxfattribs={"linetype": "DASHED"} if dashed else {})

    def polyline(self, pts, close=False):
        self.msp.add_lwpolyline(pts, close=close)

    def arc(self, centre, r, start, end):
        self.msp.add_arc(centre, r, start, end)

    def circle(self, centre, r):
        self.msp.add_circle(centre, r)

    def ellipse(self, centre, major, ratio, start=0.0, end=2 * math.pi):
        self.msp.add_ellipse(centre, major_axis=major, ratio=ratio, start_param=start, end_param=end)

    def icon_scale(self):
        size = bbox.extents(self.msp).size
        return min(max(size.x, size.y), FULL_ICON) / FULL_ICON

    def save(self, name):
        self.doc.saveas(os.path.join(OUT, name))


def bed(width):
    s = Sheet()
    length = 2000
    s.rect(0, 0, width, length)
    s.rect(0, length - 80, width, 80)  # headboard
    pillows = 2 if width > 1200 else 1
    pw = (width - 100 * (pillows + 1)) / pillows
    for i in range(pillows):
        s.rounded_rect(100 + i * (pw + 100), length - 480, pw, 320, 60)
    s.line((0, 1350), (width, 1350))  # edge of the turned-down duvet
    s.line((0, 1250), (width, 1250), dashed=True)
    s.box("frame", WOOD, 0, 0, width, length - 80, 0, 300)
    s.box("mattress", FABRIC, 30, 30, width - 30, length - 110, 300, 520)
    s.box("back", WOOD, 0, length - 80, width, length, 0, 1000)  # headboard
    for i in range(pillows):
        x = 100 + i * (pw + 100)
        s.box("pillow%d" % i, WHITE, x, length - 480, x + pw, length - 160, 520, 620)
    return s


def sofa(seats):
    s = Sheet()
    seat = 620
    arm = 180
    width = 2 * arm + seats * seat
    depth = 900
    s.rounded_rect(0, 0, width, depth, 60)
    s.rect(arm, depth - 220, seats * seat, 220)  # back
    s.line((arm, 0), (arm, depth - 220))
    s.line((width - arm, 0), (width - arm, depth - 220))
    for i in range(1, seats):
        x = arm + i * seat
        s.line((x, 40), (x, depth - 220))
    s.line((arm, 40), (width - arm, 40))
    s.box("seat", FABRIC, arm, 0, width - arm, depth - 220, 0, 420)
    s.box("back", FABRIC, 0, depth - 220, width, depth, 0, 850)
    s.box("arm_left", FABRIC, 0, 0, arm, depth - 220, 0, 600)
    s.box("arm_right", FABRIC, width - arm, 0, width, depth - 220, 0, 600)
    return s


def dining_table():
    s = Sheet()
    s.rect(0, 0, 1400, 800)
    s.rect(40, 40, 1320, 720)
    s.box("top", WOOD, 0, 0, 1400, 800, 720, 760)
    for i, (x, y) in enumerate(((40, 40), (1300, 40), (40, 700), (1300, 700))):
        s.box("leg%d" % i, WOOD, x, y, x + 60, y + 60, 0, 720)
    s.box("back", WOOD, 100, 700, 1300, 740, 620, 720)  # apron on the wall side
    return s


def round_table():
    s = Sheet()
    s.circle((0, 0), 450)
    s.circle((0, 0), 420)
    s.cylinder("top", WOOD, 0, 0, 450, 450, 720, 760)
    s.cylinder("pedestal", METAL, 0, 0, 50, 50, 60, 720)
    s.cylinder("foot", DARK, 0, 0, 250, 250, 0, 60)
    return s


def chair():
    s = Sheet()
    s.rounded_rect(0, 0, 450, 420, 40)
    s.arc((225, 260), 240, 20, 160)  # the curved back
    s.arc((225, 260), 200, 20, 160)
    s.box("seat", WOOD, 0, 0, 450, 420, 420, 460)
    for i, (x, y) in enumerate(((20, 20), (390, 20), (20, 320), (390, 320))):
        s.box("leg%d" % i, METAL, x, y, x + 40, y + 40, 0, 420)
    # the curved back rest, boxed to the reach of its outer arc
    reach = 240 * math.cos(math.radians(20))
    s.box("back", WOOD, 225 - reach, 260 + 200 * math.sin(math.radians(20)), 225 + reach, 500, 460, 880)
    return s


def wardrobe():
    s = Sheet()
    width, depth = 1800, 600
    s.rect(0, 0, width, depth)
    s.line((0, 40), (width, 40))  # door fronts
    for x in (600, 1200):
        s.line((x, 0), (x, 40))
    s.line((40, 330), (width - 40, 330), dashed=True)  # hanging rail
    for x in range(200, width - 100, 250):
        s.line((x - 60, 230), (x + 60, 430))  # hangers
    s.box("doors", WHITE, 0, 0, width, 40, 0, 2000)
    s.box("body", WOOD, 0, 40, width, depth - 20, 0, 2000)
    s.box("back", WOOD, 0, depth - 20, width, depth, 0, 2000)
    return s


def toilet():
    s = Sheet()
    s.rounded_rect(0, 480, 500, 200, 30)  # tank
    s.ellipse((250, 250), (0, 250), 0.76)  # bowl, long axis pointing out of the wall
    s.ellipse((250, 230), (0, 190), 0.7)  # opening of the seat
    s.line((130, 480), (130, 420))
    s.line((370, 480), (370, 420))
    s.box("back", WHITE, 0, 480, 500, 680, 0, 780)  # the tank
    s.cylinder("bowl", WHITE, 250, 250, 190, 250, 0, 400)
    s.cylinder("seat", WHITE, 250, 250, 185, 245, 400, 420)
    return s


def washbasin():
    s = Sheet()
    s.rect(0, 0, 600, 450)
    s.ellipse((300, 200), (220, 0), 0.68)
    s.circle((300, 200), 20)  # drain
    s.polyline([(280, 450), (280, 340), (320, 340), (320, 450)])  # tap
    s.box("cabinet", WOOD, 0, 0, 600, 430, 0, 820)
    s.box("top", WHITE, 0, 0, 600, 430, 820, 850)
    s.box("back", WHITE, 0, 430, 600, 450, 0, 1050)  # splash-back
    s.box("tap", METAL, 280, 340, 320, 430, 850, 1000)
    return s


def bathtub():
    s = Sheet()
    s.rect(0, 0, 1700, 750)
    s.rounded_rect(70, 70, 1560, 610, 200)
    s.circle((230, 375), 30)  # drain
    s.ellipse((1420, 375), (0, 120), 0.5, math.pi / 2, 3 * math.pi / 2)  # head rest
    s.box("tub", WHITE, 0, 0, 1700, 690, 0, 550)
    s.box("back", WHITE, 0, 690, 1700, 750, 0, 600)
    return s


def kitchen_counter():
    s = Sheet()
    s.rect(0, 0, 2400, 600)
    s.line((0, 560), (2400, 560))  # splash-back edge
    s.rounded_rect(250, 100, 380, 400, 40)  # twin sink
    s.rounded_rect(670, 100, 380, 400, 40)
    s.circle((440, 300), 25)
    s.circle((860, 300), 25)
    for cx, cy, r in ((1650, 190, 110), (1650, 410, 90), (1950, 190, 90), (1950, 410, 110)):  # hob
        s.circle((cx, cy), r)
        s.circle((cx, cy), r * 0.5)
    s.rect(1500, 40, 600, 520)
    s.box("cabinets", WHITE, 0, 0, 2400, 560, 0, 860)
    s.box("worktop", DARK, 0, 0, 2400, 560, 860, 900)
    s.box("back", WHITE, 0, 560, 2400, 600, 0, 1400)  # splash-back
    s.box("hob", METAL, 1500, 40, 2100, 560, 900, 910)
    return s


def desk():
    s = Sheet()
    s.rect(0, 0, 1200, 600)
    s.rect(800, 40, 360, 520)  # drawer unit
    for y in (213, 386):
        s.line((800, y), (1160, y))
    s.box("top", WOOD, 0, 0, 1200, 600, 720, 750)
    s.box("drawers", WHITE, 800, 40, 1160, 560, 0, 720)
    s.box("leg0", METAL, 20, 40, 70, 90, 0, 720)
    s.box("leg1", METAL, 20, 510, 70, 560, 0, 720)
    s.box("back", WOOD, 70, 540, 800, 560, 300, 720)  # modesty panel
    return s


def tv_cabinet():
    s = Sheet()
    s.rect(0, 0, 1800, 400)
    s.line((600, 0), (600, 400))
    s.line((1200, 0), (1200, 400))
    s.polyline([(300, 300), (1500, 300), (1500, 340), (300, 340)], close=True)  # the screen
    s.box("body", WOOD, 0, 0, 1800, 380, 0, 500)
    s.box("back", WOOD, 0, 380, 1800, 400, 0, 500)
    s.box("stand", METAL, 850, 300, 950, 340, 500, 520)
    s.box("screen", DARK, 300, 300, 1500, 340, 520, 1220)
    return s


SYMBOLS = [
    ("双人床", "double_bed.dxf", lambda: bed(1800)),
    ("单人床", "single_bed.dxf", lambda: bed(1000)),
    ("三人沙发", "sofa_3.dxf", lambda: sofa(3)),
    ("单人沙发", "sofa_1.dxf", lambda: sofa(1)),
    ("餐桌", "dining_table.dxf", dining_table),
    ("圆桌", "round_table.dxf", round_table),
    ("椅子", "chair.dxf", chair),
    ("书桌", "desk.dxf", desk),
    ("电视柜", "tv_cabinet.dxf", tv_cabinet),
    ("衣柜", "wardrobe.dxf", wardrobe),
    ("马桶", "toilet.dxf", toilet),
    ("洗手盆", "washbasin.dxf", washbasin),
    ("浴缸", "bathtub.dxf", bathtub),
    ("橱柜", "kitchen_counter.dxf", kitchen_counter),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    entries = []
    models = ["# Solids of the shipped furniture models, written by scripts/make_symbols.py; metres, the",
              "# drawing's axes, z up from the floor. One solid a line:",
              "#   <drawing> <part> <material> box <x0> <y0> <z0> <x1> <y1> <z1>",
              "#   <drawing> <part> <material> cylinder <cx> <cy> <rx> <ry> <z0> <z1>"]
    for title, file_name, draw in SYMBOLS:
        sheet = draw()
        sheet.centre_on_origin()
        sheet.save(file_name)
        drawing = os.path.splitext(file_name)[0]
        models.extend(sheet.model_lines(drawing))
        entries.append('  <SymbolDefine title=%s file=%s iconScale="%.6f" isEmbed="0" resPath3d=%s '
                       'heightPosition="0.000000" unifiedMaterial=""/>'
                       % (quoteattr(title), quoteattr(file_name), sheet.icon_scale(),
                          quoteattr("/facility3d/%s/metaScene.xml" % drawing)))
    with open(MODEL_TABLE, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(models) + "\n")
    with open(os.path.join(OUT, "config.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<symbols>\n')
        f.write("\n".join(entries))
        f.write("\n</symbols>\n")


if __name__ == "__main__":
    main()
