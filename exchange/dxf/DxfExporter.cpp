#include "exchange/dxf/DxfExporter.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "exchange/dxf/DxfFileWriter.h"
#include "foundation/Log.h"
#include "foundation/geometry/OrientedRect2d.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWallType = 1;
constexpr int kDoorType = 2;
constexpr int kWindowType = 3;
constexpr int kObjectType = 4;
constexpr int kPillarType = 7;

// Objects whose symbol cannot be found or has no geometry are left out of the drawing.
DxfSymbol* drawableSymbol(const ISymbolManager* symbols, const HomeObject* object)
{
    DxfSymbol* symbol = symbols ? symbols->getSymbol(object->symbolUrl()) : nullptr;
    if (!symbol || symbol->isNull() || symbol->geometry()->isEmpty())
        return nullptr;
    return symbol;
}

std::string local8Bit(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

OrientedRect2d localRect(const Vector2& origin, const Vector2& axis, float x0, float x1, float y0, float y1)
{
    return OrientedRect2d(Box2d(Vector2(x0, y0), Vector2(x1, y1)), axis, origin);
}

} // namespace

Vector2 DxfExporter::toDxf(Vector2& p) const
{
    p = Vector2((p.x - origin.min.x) * 1000, (p.y - origin.min.y) * 1000);
    return p;
}

bool DxfExporter::exportFile(const QString& path)
{
    HomeDocument* document = HomeDocument::current();
    std::vector<HomeEntityBase*> entities;
    if (document) {
        document->collectEntities(entities, 0);
        origin = document->getBounds2d();
    }

    DL_Dxf library;
    DxfFileWriter output(path, DL_Codes::AC1015);
    if (!output.isOpen()) {
        writeLog("Cannot open file for writing.");
        return false;
    }
    dxf = &library;
    writer = &output;

    const ISymbolManager* symbolManager = ISymbolManager::service();
    std::vector<DxfSymbol*> symbols;
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() != kObjectType)
            continue;
        DxfSymbol* symbol = drawableSymbol(symbolManager, static_cast<HomeObject*>(entity));
        if (symbol && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
            symbols.push_back(symbol);
    }

    writeTablesAndBlocks(output, library, symbols);

    output.sectionEntities();
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() == kWallType) {
            writeWall(static_cast<HomeWall*>(entity));
        } else if (entity->typeId() == kPillarType) {
            const OrientedRect2d rect = static_cast<HomePillar*>(entity)->bounds();
            writeRectOutline(rect);
            writeRectDiagonals(rect);
        }
    }

    const DL_Attributes symbolSet(objLayer, 0, -1, lineType, 1.0);
    for (HomeEntityBase* entity : entities) {
        if (entity->typeId() != kObjectType)
            continue;
        auto* object = static_cast<HomeObject*>(entity);
        const DxfSymbol* symbol = drawableSymbol(symbolManager, object);
        if (!symbol)
            continue;
        Vector2 position = object->getPosition2d();
        toDxf(position);
        const Vector2 scale = object->getScale2d();
        const float angle = object->getRotate().z;
        const Vector2 size = symbol->bounds().size();
        position -= (size * 0.5f) * scale;
        const Vector2 q = (-size * 0.5f) * scale;
        const float radians = angle * float(M_PI / 180.0);
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const Vector2 turned(q.x * c - q.y * s, q.x * s + q.y * c);
        position += turned - q;
        library.writeInsert(output,
                            DL_InsertData(local8Bit(symbol->blockName()), position.x, position.y, 0,
                                          scale.x, scale.y, 1.0, angle, 1, 1, 1.0, 1.0),
                            symbolSet);
    }

    output.sectionEnd();
    library.writeObjects(output, "");
    library.writeObjectsEnd(output);
    output.dxfEOF();

    dxf = nullptr;
    writer = nullptr;
    if (!output.commit()) {
        writeLog("Cannot write the DXF file.");
        return false;
    }
    return true;
}

void DxfExporter::writeTablesAndBlocks(DL_WriterA& w, DL_Dxf& d, const std::vector<DxfSymbol*>& symbols)
{
    d.writeHeader(w);
    w.sectionEnd();

    w.sectionTables();
    d.writeVPort(w);

    w.tableLinetypes(3);
    d.writeLinetype(w, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    d.writeLinetype(w, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    d.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    w.tableEnd();

    lineType = "BYBLOCK";
    mainLayer = "mainlayer";
    objLayer = "objLayer";

    w.tableLayers(3);
    const DL_Attributes layerAttributes("", 250, 100, "CONTINUOUS", 1.0);
    for (const char* layer : {"0", "mainlayer", "objLayer"})
        d.writeLayer(w, DL_LayerData(layer, 0, false), layerAttributes);
    w.tableEnd();

    w.tableStyle(1);
    d.writeStyle(w, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
    w.tableEnd();

    d.writeView(w);
    d.writeUcs(w);

    w.tableAppid(1);
    d.writeAppid(w, "ACAD");
    w.tableEnd();

    d.writeDimStyle(w, 1, 1, 1, 1, 1);

    std::vector<std::string> names;
    for (const DxfSymbol* symbol : symbols)
        names.push_back(local8Bit(symbol->blockName()));

    d.writeBlockRecord(w);
    for (const std::string& name : names)
        d.writeBlockRecord(w, name);
    w.tableEnd();
    w.sectionEnd();

    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        d.writeBlock(w, DL_BlockData(name, 0, 0, 0, 0));
        d.writeEndBlock(w, name);
    }
    const DL_Attributes symbolSet(objLayer, 0, -1, lineType, 1.0);
    for (size_t i = 0; i < symbols.size(); ++i) {
        d.writeBlock(w, DL_BlockData(names[i], 0, 0, 0, 0));
        symbols[i]->writeDxfEntities(d, w, symbolSet);
        d.writeEndBlock(w, names[i]);
    }
    w.sectionEnd();
}

void DxfExporter::writeRectOutline(const OrientedRect2d& rect)
{
    Vector2 c0, c1, c2, c3;
    rect.corners(c0, c1, c2, c3);
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    dxf->writePolyline(*writer, DL_PolylineData(4, 0, 0, 1), planSet);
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

void DxfExporter::writeLine(Vector2 a, Vector2 b)
{
    toDxf(a);
    toDxf(b);
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    dxf->writeLine(*writer, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), planSet);
}

void DxfExporter::writeArc(const Vector2& centre, float radius, float angle1)
{
    Vector2 c = centre;
    toDxf(c);
    const float angle2 = angle1 + 90.0f;
    const DL_Attributes planSet(mainLayer, 0, -1, lineType, 1.0);
    dxf->writeArc(*writer, DL_ArcData(c.x, c.y, 0, radius * 1000, angle1, angle2), planSet);
}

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
    const float bodyHigh = t * 0.5f + o;

    writeRectOutline(localRect(p1, u, 0, length, bodyLow, bodyHigh));

    const float alpha = d.angle();
    for (WallAttachment* opening : wall->attachments()) {
        if (!opening->isAlive() || opening->isPreview())
            continue;
        const float pos = opening->getPosition();
        const float w = opening->getWidth();
        const float h = w * 0.5f;
        const Vector2 s = p1 + u * pos;
        const Vector2 end = s + u * w;
        const auto box = [&](float x0, float x1, float y0, float y1) { return localRect(s, u, x0, x1, y0, y1); };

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
            const OrientedRect2d frame = box(0, 0, 0, 0);
            if (b != 0) {
                writeLine(frame.toPlan(Vector2(0, o)), frame.toPlan(Vector2(0, b + o)));
                writeLine(frame.toPlan(Vector2(w, o)), frame.toPlan(Vector2(w, b + o)));
            }
            writeRectOutline(box(0, h, -0.055f + o + b, -0.005f + o + b));
            writeRectOutline(box(h, w, 0.005f + o + b, 0.055f + o + b));
        }
    }
}
