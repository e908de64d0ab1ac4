#pragma once

#include "foundation/geometry/Box2d.h"

#include <dl_creationadapter.h>
#include <dl_entities.h>

#include <string>
#include <vector>

// The geometry of one plan symbol in drawing units (millimetres): the lines, arcs, circles,
// polylines and ellipses that a DXF drawing holds outside its block definitions, and their
// bounding box. The DXF reader fills it through its creation handlers; a symbol stored in a
// design replays its records through the same handlers, which rebuilds the bounds.
class DfxDataClass : public DL_CreationAdapter
{
public:
    std::vector<DL_EllipseData> ellipses;
    std::vector<DL_LineData> lines;
    std::vector<bool> lineDashed;
    std::vector<DL_ArcData> arcs;
    std::vector<DL_CircleData> circles;
    std::vector<DL_PolylineData> polylines;
    std::vector<bool> polylineDashed;
    // The vertices of polyline i are vertexLists[i]; never more than its declared count.
    std::vector<std::vector<DL_VertexData>> vertexLists;
    bool inBlock = false;
    Box2d bounds;
    // Linetypes with at least one dash element, by exact name.
    std::vector<std::string> dashedLinetypes;

    ~DfxDataClass() override;

    void addLinetype(const DL_LinetypeData& data) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addLine(const DL_LineData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void endEntity() override;
    void endSequence() override;

    // While a DXF file is read, the vertex count a polyline arrives with is not to be
    // trusted: dxflib hands a heavy POLYLINE the count of the last LWPOLYLINE it read (0 at
    // first), although its VERTEX entities follow one by one until SEQEND. In this mode a
    // polyline takes every vertex delivered before its end and then records how many it got.
    // Turning the mode off ends a polyline still under way (a file may break off inside one).
    void setCountVerticesRead(bool on);

    // True when no entity was kept.
    bool isEmpty() const;

private:
    bool isDashed() const;
    void closePolyline();

    bool m_countVerticesRead = false;
    bool m_polylineOpen = false;
};
