#pragma once

#include "foundation/geometry/Box2d.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class DL_Dxf;
class DL_WriterA;
class DxfDryRunWriter;
class DxfSymbol;
class HomeObject;
class HomeWall;
class OrientedRect2d;
struct DL_InsertData;

// Writes the plan of the current document as a DXF drawing in millimetres (AC1015): walls as
// outlines with the marks of their doors and windows, pillars as crossed rectangles, and
// furniture objects as insertions of one block per plan symbol in use. One export each.
// A wall, pillar or object that would need a number beyond what a drawing can hold is left
// out whole, and logged; two exports of one plan give the same bytes.
class DxfExporter
{
public:
    DxfExporter() = default;
    DxfExporter(const DxfExporter&) = delete;
    DxfExporter& operator=(const DxfExporter&) = delete;

    // False when the file cannot be created or any part of it cannot be written; an
    // existing file at the path is then left as it was.
    bool exportFile(const QString& path);
    // How many walls, pillars and objects the last export left out.
    int leftOutCount() const { return leftOut; }

    // Plan metres to millimetres from the lower-left corner of the document's bounds (where
    // entities too far out to be written do not count); the point is converted in place and
    // returned.
    Vector2 toDxf(Vector2& p) const;

private:
    struct Block {
        const DxfSymbol* symbol;
        std::string name; // local 8-bit, distinct among the blocks of the drawing
    };

    const Block* blockOf(const DxfSymbol* symbol) const;
    DL_InsertData insertion(const HomeObject* object, const Block& block) const;
    // Runs write once into a writer that keeps nothing; only when every number it wrote
    // was finite is it run again into the file, else it counts as left out.
    void writeWhole(const std::function<void()>& write);
    void writeTablesAndBlocks(DL_WriterA& writer, DL_Dxf& dxf);
    void writeWall(HomeWall* wall);
    void writeRectOutline(const OrientedRect2d& rect);
    void writeRectDiagonals(const OrientedRect2d& rect);
    void writeArc(const Vector2& centre, float radius, float angle1);
    void writeLine(Vector2 a, Vector2 b);

    std::string mainLayer;
    std::string objLayer;
    std::string lineType;
    Box2d origin;
    std::vector<Block> blocks;
    int leftOut = 0;
    DL_Dxf* dxf = nullptr;
    DL_WriterA* writer = nullptr;
    // During an export: where writeWhole tries each record first.
    DxfDryRunWriter* dryRun = nullptr;
};
