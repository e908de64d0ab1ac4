#pragma once

#include "foundation/geometry/Box2d.h"

#include <QString>

#include <string>
#include <vector>

class DL_Dxf;
class DL_WriterA;
class DxfSymbol;
class HomeWall;
class OrientedRect2d;

// Writes the plan of the current document as a DXF drawing in millimetres (AC1015): walls as
// outlines with the marks of their doors and windows, pillars as crossed rectangles, and
// furniture objects as insertions of one block per plan symbol in use. One export each.
class DxfExporter
{
public:
    DxfExporter() = default;
    DxfExporter(const DxfExporter&) = delete;
    DxfExporter& operator=(const DxfExporter&) = delete;

    // False when the file cannot be created or any part of it cannot be written; an
    // existing file at the path is then left as it was.
    bool exportFile(const QString& path);

    // Plan metres to millimetres from the lower-left corner of the document's bounds; the
    // point is converted in place and returned.
    Vector2 toDxf(Vector2& p) const;

private:
    void writeTablesAndBlocks(DL_WriterA& writer, DL_Dxf& dxf, const std::vector<DxfSymbol*>& symbols);
    void writeWall(HomeWall* wall);
    void writeRectOutline(const OrientedRect2d& rect);
    void writeRectDiagonals(const OrientedRect2d& rect);
    void writeArc(const Vector2& centre, float radius, float angle1);
    void writeLine(Vector2 a, Vector2 b);

    std::string mainLayer;
    std::string objLayer;
    std::string lineType;
    Box2d origin;
    DL_Dxf* dxf = nullptr;
    DL_WriterA* writer = nullptr;
};
