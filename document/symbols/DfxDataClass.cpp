/*
 * Collects drawing entities handed over one at a time, drops those that arrive while a block
 * definition is open, and grows the bounding box with what it keeps. A polyline comes in pieces:
 * addPolyline starts an entry in three parallel lists, addVertex appends to the newest entry, and
 * the end of the entity, the sequence or a block closes it. The counting mode decides whether
 * vertices are limited by that closing or by the declared number.
 */
#include "document/symbols/DfxDataClass.h"

#include "document/symbols/SymbolBounds.h"
#include "foundation/geometry/Angles.h"

#include <algorithm>

DfxDataClass::~DfxDataClass() = default;

void DfxDataClass::addLinetype(const DL_LinetypeData& data)
{
    if (data.numberOfDashes > 0)
        dashedLinetypes.push_back(data.name);
}

void DfxDataClass::addBlock(const DL_BlockData&)
{
    closePolyline();
    inBlock = true;
}

void DfxDataClass::endBlock()
{
    closePolyline();
    inBlock = false;
}

void DfxDataClass::addLine(const DL_LineData& data)
{
    if (inBlock)
        return;
    bounds.merge(static_cast<float>(data.x1), static_cast<float>(data.y1));
    bounds.merge(static_cast<float>(data.x2), static_cast<float>(data.y2));
    lines.push_back(data);
    // Pushed together with the line, so that lineDashed[i] always belongs to lines[i].
    lineDashed.push_back(isDashed());
}

void DfxDataClass::addArc(const DL_ArcData& data)
{
    if (inBlock)
        return;
    arcs.push_back(data);
    bounds.merge(arcBounds(data.cx, data.cy, data.radius, data.angle1, data.angle2));
}

void DfxDataClass::addCircle(const DL_CircleData& data)
{
    if (inBlock)
        return;
    bounds.merge(static_cast<float>(data.cx - data.radius), static_cast<float>(data.cy - data.radius));
    bounds.merge(static_cast<float>(data.cx + data.radius), static_cast<float>(data.cy + data.radius));
    circles.push_back(data);
}

void DfxDataClass::addEllipse(const DL_EllipseData& data)
{
    if (inBlock)
        return;
    ellipses.push_back(data);
    const Vector2 major(static_cast<float>(data.mx), static_cast<float>(data.my));
    const float a = major.length();
    const float b = static_cast<float>(data.ratio) * a;
    const float e1 = radToDeg(static_cast<float>(data.angle1));
    const float e2 = radToDeg(static_cast<float>(data.angle2));
    // The arc is measured in the opposite direction, from -e2 to -e1. With e1 = 270 and e2 = 90
    // degrees, start is 270 and sweep is 90 - 270 + 360 = 180. Equal angles give a sweep of 360, a
    // whole ellipse.
    const float start = 360.0f - e2;
    const float sweep = e2 > e1 ? e2 - e1 : e2 - e1 + 360.0f;
    const Vector2 centre(static_cast<float>(data.cx), static_cast<float>(data.cy));
    const Box2d box = ellipseArcBounds(a, b, major.angle(), start, sweep);
    bounds.merge(box + centre);
}

void DfxDataClass::addPolyline(const DL_PolylineData& data)
{
    if (inBlock)
        return;
    closePolyline();
    polylines.push_back(data);
    vertexLists.emplace_back();
    polylineDashed.push_back(isDashed());
    m_polylineOpen = true;
}

void DfxDataClass::addVertex(const DL_VertexData& data)
{
    // A vertex may arrive before any polyline, and back() on an empty list would be undefined.
    if (inBlock || vertexLists.empty())
        return;
    std::vector<DL_VertexData>& vertices = vertexLists.back();
    if (m_countVerticesRead) {
        if (!m_polylineOpen)
            return;
    } else if (vertices.size() >= polylines.back().number) {
        // Outside counting mode the declared number is the limit: with number 3, a fourth vertex
        // is dropped and leaves the bounds alone.
        return;
    }
    vertices.push_back(data);
    bounds.merge(static_cast<float>(data.x), static_cast<float>(data.y));
}

void DfxDataClass::endEntity()
{
    closePolyline();
}

void DfxDataClass::endSequence()
{
    closePolyline();
}

void DfxDataClass::setCountVerticesRead(bool on)
{
    // Must come before the flag changes, because closePolyline records the vertex count only while
    // the mode is still on.
    if (!on)
        closePolyline();
    m_countVerticesRead = on;
}

bool DfxDataClass::isEmpty() const
{
    return lines.empty() && arcs.empty() && circles.empty() && polylines.empty() && ellipses.empty();
}

bool DfxDataClass::isDashed() const
{
    const std::string linetype = attributes.getLinetype();
    return std::find(dashedLinetypes.begin(), dashedLinetypes.end(), linetype) != dashedLinetypes.end();
}

void DfxDataClass::closePolyline()
{
    if (!m_polylineOpen)
        return;
    m_polylineOpen = false;
    if (m_countVerticesRead)
        polylines.back().number = static_cast<unsigned int>(vertexLists.back().size());
}
