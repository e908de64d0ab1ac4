/*
 * Draws the current home as a DXF plan: walls with their openings, pillars, and objects as
 * insertions of symbol blocks. An export fixes the origin, gathers one block per writable symbol,
 * writes header, tables and blocks, then the entities, and commits the output last. The drawing
 * helpers rely on members that are set only while an export runs. Each wall, pillar or insertion
 * is first run against a writer that merely checks its numbers, so one that overflows is left out
 * whole.
 */
#include "exchange/dxf/DxfExporter.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/home/PlanExtent.h"
#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "exchange/dxf/DxfDryRunWriter.h"
#include "exchange/dxf/DxfFileWriter.h"
#include "foundation/Log.h"
#include "foundation/geometry/OrientedRect2d.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace {

// The static casts below rest on these values alone, so each must stay equal to what typeId()
// returns for its class.
constexpr int kWallType = 1;
constexpr int kDoorType = 2;
constexpr int kWindowType = 3;
constexpr int kObjectType = 4;
constexpr int kPillarType = 7;

// Objects whose symbol cannot be found or has no geometry are left out of the drawing.
const DxfSymbol* drawableSymbol(const ISymbolManager* symbols, const HomeObject* object)
{
    const DxfSymbol* symbol = symbols ? symbols->getSymbol(object->symbolUrl()) : nullptr;
    if (!symbol || symbol->isNull() || symbol->geometry()->isEmpty())
        return nullptr;
    return symbol;
}

std::string local8Bit(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// The spans are metres in the frame of origin and axis. For a wall, x runs along it from the
// origin and y across it, positive towards the left normal.
OrientedRect2d localRect(const Vector2& origin, const Vector2& axis, float x0, float x1, float y0, float y1)
{
    return OrientedRect2d(Box2d(Vector2(x0, y0), Vector2(x1, y1)), axis, origin);
}

// Plan metres beyond which an entity does not count for the drawing's origin: one far-flung
// entity, left out itself, must not push every other coordinate out of range. Two points
// inside the range lie at most 2e33 mm apart, which the drawing's floats still hold.
constexpr float kOriginRange = 1e30f;

// The plan bounds of the document as the origin takes them: over all its entities, as the
// document's own bounds, but without those reaching beyond the range.
Box2d originBounds(const HomeDocument& document)
{
    Box2d result;
    for (HomeEntityBase* entity : document.entities()) {
        const OrientedRect2d bounds = entity->bounds();
        if (!hasPlanExtent(bounds))
            continue;
        const Box2d box = bounds.boundingBox();
        // Written so that nan fails too.
        if (box.min.x >= -kOriginRange && box.min.y >= -kOriginRange && box.max.x <= kOriginRange &&
            box.max.y <= kOriginRange)
            result.merge(box);
    }
    return result;
}

// A name already taken gets "_2", "_3", ... appended. Table names compare without letter
// case, so that is how they are kept in taken.
std::string distinctName(const std::string& wanted, std::set<std::string>& taken)
{
    const auto folded = [](std::string name) {
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    std::string name = wanted;
    // The insert both tests and reserves the folded name, while the returned name keeps its case:
    // with "chair" taken, "Chair" comes back as "Chair_2".
    for (int n = 2; !taken.insert(folded(name)).second; ++n)
        name = wanted + '_' + std::to_string(n);
    return name;
}

// dxflib gives the dimension style the handle of its text style only when that style is
// spelt "Standard", and otherwise writes whatever its memory held. Table names compare
// without letter case, so our "standard" is that style: the record is run once more under
// the library's spelling, dry, with the handle that the real record is about to take.
void rememberStandardStyle(DL_Dxf& dxf, const DL_StyleData& style, unsigned long handle)
{
    DL_StyleData spelt = style;
    spelt.name = "Standard";
    DxfDryRunWriter dryRun(handle);
    dxf.writeStyle(dryRun, spelt);
}

} // namespace

// Plan metres become millimetres from the origin's lower corner: with that corner at (2, 1), the
// point (3.5, 1.25) becomes (1500, 250). The argument itself is changed, so a point must pass
// through here only once.
Vector2 DxfExporter::toDxf(Vector2& p) const
{
    p = Vector2((p.x - origin.min.x) * 1000, (p.y - origin.min.y) * 1000);
    return p;
}

bool DxfExporter::exportFile(const QString& path)
{
    HomeDocument* document = HomeDocument::current();
    std::vector<HomeEntityBase*> entities;
    // With no current document the list stays empty, and the export still writes a drawing, one
    // without plan entities.
    if (document) {
        document->collectEntities(entities, 0);
        origin = originBounds(*document);
    }
    blocks.clear();
    leftOut = 0;

    DL_Dxf library;
    DxfFileWriter output(path, DL_Codes::AC1015);
    if (!output.isOpen()) {
        writeLog("Cannot open file for writing.");
        return false;
    }
    DxfDryRunWriter entityDryRun;
    // These point at locals of this function, so they are cleared again before it ends.
    dxf = &library;
    writer = &output;
    dryRun = &entityDryRun;

    // One block per symbol in use whose drawing can be written; distinct symbols may give
    // one name ("a/b.dxf" and "a_b.dxf"), and each needs a block of its own.
    const ISymbolManager* symbolManager = ISymbolManager::service();
    std::vector<const DxfSymbol*> unwritable;
    std::set<std::string> taken;
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() != kObjectType)
            continue;
        const DxfSymbol* symbol = drawableSymbol(symbolManager, static_cast<HomeObject*>(entity));
        // A symbol found in either list has had its trial, so it is tried once however many
        // objects use it.
        const bool seen = blockOf(symbol) || std::count(unwritable.begin(), unwritable.end(), symbol) > 0;
        if (!symbol || seen)
            continue;
        // This local writer hides the member of the same name. The trial looks only for numbers
        // that are not finite, so default attributes will do.
        DxfDryRunWriter dryRun;
        symbol->writeDxfEntities(library, dryRun, DL_Attributes());
        if (dryRun.allFinite())
            blocks.push_back({symbol, distinctName(local8Bit(symbol->blockName()), taken)});
        else
            unwritable.push_back(symbol);
    }

    // Must come before the entities: it defines the blocks they insert, and it sets the layer and
    // line type members that all the attributes below are made from.
    writeTablesAndBlocks(output, library);

    output.sectionEntities();
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() == kWallType) {
            writeWhole([&] { writeWall(static_cast<HomeWall*>(entity)); });
        } else if (entity->typeId() == kPillarType) {
            const OrientedRect2d rect = static_cast<HomePillar*>(entity)->bounds();
            // Outline and diagonals share one call, so a pillar appears complete or not at all.
            writeWhole([&] {
                writeRectOutline(rect);
                writeRectDiagonals(rect);
            });
        }
    }

    const DL_Attributes symbolSet(objLayer, 0, -1, lineType, 1.0);
    // A second pass, so that the insertions follow all walls and pillars in the file.
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() != kObjectType)
            continue;
        auto* object = static_cast<HomeObject*>(entity);
        const DxfSymbol* symbol = drawableSymbol(symbolManager, object);
        if (!symbol)
            continue;
        const Block* block = blockOf(symbol);
        // The symbol is drawable, so a missing block means that its trial failed, and the object
        // counts as left out. Objects without a drawable symbol were passed over above and are not
        // counted.
        if (!block) {
            ++leftOut;
            continue;
        }
        const DL_InsertData insert = insertion(object, *block);
        writeWhole([&] { library.writeInsert(*writer, insert, symbolSet); });
    }

    output.sectionEnd();
    library.writeObjects(output, "");
    library.writeObjectsEnd(output);
    output.dxfEOF();

    dxf = nullptr;
    writer = nullptr;
    dryRun = nullptr;
    if (leftOut > 0)
        writeLog("%d walls, pillars or objects lie beyond the range of a drawing and are left out "
                 "of the DXF file.",
                 leftOut);
    // Entities left out are logged but do not make the export fail; the commit decides the result.
    if (!output.commit()) {
        writeLog("Cannot write the DXF file.");
        return false;
    }
    return true;
}

// The result points into `blocks`, so it must not be kept across an addition to that list.
const DxfExporter::Block* DxfExporter::blockOf(const DxfSymbol* symbol) const
{
    for (const Block& block : blocks)
        if (block.symbol == symbol)
            return &block;
    return nullptr;
}

// Finds the insertion point that puts the symbol's centre on the object's position once the block
// is scaled and turned. The symbol's size is used as millimetres, the unit that toDxf gives the
// position.
DL_InsertData DxfExporter::insertion(const HomeObject* object, const Block& block) const
{
    Vector2 position = object->getPosition2d();
    toDxf(position);
    const Vector2 scale = object->getScale2d();
    const float angle = object->getRotate().z;
    const Vector2 size = block.symbol->bounds().size();
    position -= (size * 0.5f) * scale;
    const Vector2 q = (-size * 0.5f) * scale;
    const float radians = angle * float(M_PI / 180.0);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector2 turned(q.x * c - q.y * s, q.x * s + q.y * c);
    // The two shifts add up to the position plus the turned q. For a symbol of 1000 by 500 at
    // scale 1, turned by 90 degrees at (3000, 2000), q is (-500, -250) and turns into (250, -500),
    // so the block goes to (3250, 1500).
    position += turned - q;
    return DL_InsertData(block.name, position.x, position.y, 0, scale.x, scale.y, 1.0, angle, 1, 1, 1.0, 1.0);
}

// Runs the callback on the dry writer and, if all its numbers were finite, once more on the real
// one. The callback must therefore write through the `writer` member and do the same on both runs.
// A single bad number in one opening drops the whole wall with all its openings and adds one to
// leftOut.
void DxfExporter::writeWhole(const std::function<void()>& write)
{
    // The dry writer is shared by all entities; without this, one that failed would make all later
    // ones fail too.
    dryRun->restart();
    DL_WriterA* const output = writer;
    writer = dryRun;
    write();
    writer = output;
    if (dryRun->allFinite())
        write();
    else
        ++leftOut;
}

void DxfExporter::writeTablesAndBlocks(DL_WriterA& w, DL_Dxf& d)
{
    // The library leaves the header section open, hence the sectionEnd that follows.
    d.writeHeader(w);
    w.sectionEnd();

    w.sectionTables();
    d.writeVPort(w);

    w.tableLinetypes(3);
    d.writeLinetype(w, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    d.writeLinetype(w, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    d.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    w.tableEnd();

    // Later attributes name these, so the line type must be in the table above and both layers in
    // the list below.
    lineType = "BYBLOCK";
    mainLayer = "mainlayer";
    objLayer = "objLayer";

    w.tableLayers(3);
    const DL_Attributes layerAttributes("", 250, 100, "CONTINUOUS", 1.0);
    for (const char* layer : {"0", "mainlayer", "objLayer"})
        d.writeLayer(w, DL_LayerData(layer, 0, false), layerAttributes);
    w.tableEnd();

    w.tableStyle(1);
    const DL_StyleData style("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", "");
    // Must stand directly before the real writeStyle: getNextHandle only reads the next handle,
    // and a record written in between would take it.
    rememberStandardStyle(d, style, w.getNextHandle());
    d.writeStyle(w, style);
    w.tableEnd();

    d.writeView(w);
    d.writeUcs(w);

    w.tableAppid(1);
    d.writeAppid(w, "ACAD");
    w.tableEnd();

    // The dimension style refers to the text style's handle, so it has to follow the style table.
    d.writeDimStyle(w, 1, 1, 1, 1, 1);

    // This call opens the table and writes the records of the library's own three blocks; ours are
    // added before the table is ended.
    d.writeBlockRecord(w);
    for (const Block& block : blocks)
        d.writeBlockRecord(w, block.name);
    w.tableEnd();
    w.sectionEnd();

    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        d.writeBlock(w, DL_BlockData(name, 0, 0, 0, 0));
        d.writeEndBlock(w, name);
    }
    const DL_Attributes symbolSet(objLayer, 0, -1, lineType, 1.0);
    // Names match the block records above and the insertions later. Only symbols that passed their
    // trial are listed, so their entities go straight to the output.
    for (const Block& block : blocks) {
        d.writeBlock(w, DL_BlockData(block.name, 0, 0, 0, 0));
        block.symbol->writeDxfEntities(d, w, symbolSet);
        d.writeEndBlock(w, block.name);
    }
    w.sectionEnd();
}

void DxfExporter::writeRectOutline(const OrientedRect2d& rect)
{
    Vector2 c0, c1, c2, c3;
    rect.corners(c0, c1, c2, c3);
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    // The flag 1 marks the polyline as closed, so the first corner is not repeated at the end.
    dxf->writePolyline(*writer, DL_PolylineData(4, 0, 0, 1), planSet);
    // c0 and c3 are opposite corners, as are c1 and c2, so c3 comes before c2 here; in numeric
    // order the outline would cross itself.
    for (Vector2* corner : {&c0, &c1, &c3, &c2}) {
        toDxf(*corner);
        dxf->writeVertex(*writer, DL_VertexData(corner->x, corner->y, 0, 0));
    }
    dxf->writePolylineEnd(*writer);
}

void DxfExporter::writeRectDiagonals(const OrientedRect2d& rect)
{
    Vector2 c0, c1, c2, c3;
    rect.corners(c0, c1, c2, c3);
    writeLine(c0, c3);
    writeLine(c1, c2);
}

// The points are taken by value because toDxf overwrites them; the caller's stay in plan metres.
void DxfExporter::writeLine(Vector2 a, Vector2 b)
{
    toDxf(a);
    toDxf(b);
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    dxf->writeLine(*writer, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), planSet);
}

// Draws a quarter circle anticlockwise from angle1, in degrees. Centre and radius come in plan
// metres; the radius is only scaled, as a length does not depend on the origin.
void DxfExporter::writeArc(const Vector2& centre, float radius, float angle1)
{
    Vector2 c = centre;
    toDxf(c);
    const float angle2 = angle1 + 90.0f;
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    dxf->writeArc(*writer, DL_ArcData(c.x, c.y, 0, radius * 1000, angle1, angle2), planSet);
}

// Everything is laid out in the wall's own frame and turned into plan points at the end. The body
// outline runs the full length, and openings are drawn over it rather than cut out of it.
void DxfExporter::writeWall(HomeWall* wall)
{
    const Vector2 p1 = wall->position1();
    const Vector2 d = wall->position2() - p1;
    const float length = d.length();
    Vector2 u = d;
    u.normalise();
    const float t = wall->thickness();
    const float o = wall->offset();
    // The body stands where the plan and the 3D view have it: offset towards the left normal.
    const float bodyLow = (-t) * 0.5f + o;
    // A wall 0.2 thick with offset 0.05 has its body from -0.05 to 0.15 across the wall's line.
    const float bodyHigh = t * 0.5f + o;

    writeRectOutline(localRect(p1, u, 0, length, bodyLow, bodyHigh));

    const float alpha = d.angle();
    for (WallAttachment* opening : wall->attachments()) {
        if (!opening->isAlive() || opening->isPreview())
            continue;
        const float pos = opening->getPosition();
        const float w = opening->getWidth();
        const float h = w * 0.5f;
        // The position is the opening's near edge, not its middle: at position 1 with width 0.9 it
        // runs from 1 to 1.9 m along the wall.
        const Vector2 s = p1 + u * pos;
        const Vector2 end = s + u * w;
        const auto box = [&](float x0, float x1, float y0, float y1) { return localRect(s, u, x0, x1, y0, y1); };

        // The jambs are 5 cm wide and stand outside the opening, leaving its full width clear, and
        // they span the body's whole thickness.
        const OrientedRect2d jamb1 = box(-0.05f, 0, bodyLow, bodyHigh);
        const OrientedRect2d jamb2 = box(w, w + 0.05f, bodyLow, bodyHigh);
        writeRectOutline(jamb1);
        writeRectDiagonals(jamb1);
        writeRectOutline(jamb2);
        writeRectDiagonals(jamb2);

        if (opening->typeId() == kDoorType) {
            const auto* door = static_cast<HomeDoor*>(opening);
            const int side = door->getOpenType();
            switch (door->getDoorType()) {
            // One leaf as long as the opening is wide, drawn open at a right angle to the wall.
            // Open types 0 and 1 swing to the right of the wall's direction, 2 and 3 to the left;
            // 0 and 2 hinge at the far edge, 1 and 3 at the near one. For type 3 the arc runs from
            // alpha, along the wall, to alpha + 90, the leaf's tip. Another value leaves just the
            // jambs.
            case 0: {
                const float leafLow = float(double(w) - 0.05);
                if (side == 0) {
                    writeRectOutline(box(leafLow, w, -w, 0));
                    writeArc(end, w, alpha - 180);
                } else if (side == 1) {
                    writeRectOutline(box(0, 0.05f, -w, 0));
                    writeArc(s, w, alpha - 90);
                } else if (side == 2) {
                    writeRectOutline(box(leafLow, w, 0, w));
                    writeArc(end, w, alpha + 90);
                } else if (side == 3) {
                    writeRectOutline(box(0, 0.05f, 0, w));
                    writeArc(s, w, alpha);
                }
                break;
            }
            // Two leaves of half the width, hinged at either edge, whose arcs meet in the middle
            // of the opening. Only the side matters here, so the open types act in pairs.
            case 1:
                if (side == 0 || side == 1) {
                    writeRectOutline(box(w - 0.05f, w, -h, 0));
                    writeRectOutline(box(0, 0.05f, -h, 0));
                    writeArc(s, h, alpha - 90);
                    writeArc(end, h, alpha + 180);
                } else if (side == 2 || side == 3) {
                    writeRectOutline(box(w - 0.05f, w, 0, h));
                    writeRectOutline(box(0, 0.05f, 0, h));
                    writeArc(s, h, alpha);
                    writeArc(end, h, alpha + 90);
                }
                break;
            // Two half-width panels, each 5 cm thick, lie on either side of the wall's line with 1
            // cm between them; the open type makes no difference.
            case 2:
                writeRectOutline(box(0, h, -0.055f, -0.005f));
                writeRectOutline(box(h, w, 0.005f, 0.055f));
                break;
            case 3:
                if (side == 0 || side == 1)
                    writeRectOutline(box(0, w, t / 2 + 0.01f, t / 2 + 0.06f));
                else if (side == 2 || side == 3)
                    writeRectOutline(box(0, w, -t / 2 - 0.06f, -t / 2 - 0.01f));
                break;
            default:
                break;
            }
        } else if (opening->typeId() == kWindowType) {
            // Window marks hang from the middle of the wall body, which the offset moves.
            const float b = static_cast<HomeWindow*>(opening)->getOffset();
            // An empty rectangle used just for its frame: toPlan turns distances along and across
            // the wall into plan points.
            const OrientedRect2d frame = box(0, 0, 0, 0);
            // Lines join the body's middle to the shifted marks at both edges; with no shift they
            // would have no length.
            if (b != 0) {
                writeLine(frame.toPlan(Vector2(0, o)), frame.toPlan(Vector2(0, b + o)));
                writeLine(frame.toPlan(Vector2(w, o)), frame.toPlan(Vector2(w, b + o)));
            }
            // The marks take half the opening each and lie 1 cm apart around o + b: with o 0.05
            // and b 0.2 they span 0.195 to 0.245 and 0.255 to 0.305.
            writeRectOutline(box(0, h, -0.055f + o + b, -0.005f + o + b));
            writeRectOutline(box(h, w, 0.005f + o + b, 0.055f + o + b));
        }
    }
}
